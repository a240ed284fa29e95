// The diagnostics start-up step and its undo: the telemetry switch, the log's rotation,
// the crash handler, the start line, and the log as the sink of every Report.
#pragma once

#include <string_view>

namespace bw {

// Called once right after the save file is loaded, with the data folder and the
// `telemetry` setting. From here on every report reaches app.log (and the debugger
// output); errors of the graphics and webview2 areas also go out as error events.
void StartDiagnostics(std::u16string_view dataFolder, bool telemetry);
// Puts back the report sink and the crash filter that were there before.
void StopDiagnostics();

}  // namespace bw
