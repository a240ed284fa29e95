// The crash handler and the crash report at the next start.
#pragma once

#include <windows.h>

namespace bw {

// The unhandled-exception filter: writes crash.log (the note comes first and needs
// nothing else), then the CRASH log line, and returns EXCEPTION_CONTINUE_SEARCH so the
// system's own crash handling follows. It never touches the heap and waits for the
// diagnostics lock at most a second, writing its line either way.
LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info);

// Installs the filter (and reserves the note's room first); the undo puts back the
// filter that was there before.
void InstallCrashHandler();
void RemoveCrashHandler();

// At start-up: a crash.log left by an earlier run is moved to crash.log.sent and, when
// telemetry is on and the note reads as one flat JSON object, sent once as a crash event.
void ReportEarlierCrash();

}  // namespace bw
