// The diagnostic file of the profile and probe modes: UTF-8 text in the temporary folder,
// replaced on each run. Lines are dropped while no file is open. UI thread only.
#pragma once

namespace bw {

void OpenDiagnosticFile(const wchar_t* fileName);
// A printf-style wide line, then a newline; flushed at once.
void DiagLine(const wchar_t* format, ...);
void CloseDiagnosticFile();

}  // namespace bw
