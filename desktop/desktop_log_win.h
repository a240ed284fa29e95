// Reports from the desktop code until the program's log takes them over: the log module
// installs a sink; until then lines go to the debugger output.
#pragma once

namespace bw {

using DesktopLogSink = void (*)(const wchar_t* line);

// Replaces where desktop reports go (nullptr: back to OutputDebugStringW).
void SetDesktopLogSink(DesktopLogSink sink);

// Formats and reports one line (printf style, wide).
void DesktopLog(const wchar_t* format, ...);

// Reports a missing platform feature once per flag, so a failing call in every scan does
// not flood the log.
void DesktopLogOnce(bool& reported, const wchar_t* format, ...);

}  // namespace bw
