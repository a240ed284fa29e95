// The log file app.log in the data folder, and the diagnostics lock that every log write
// and the building of telemetry events hold. Lines are opened, appended in one write and
// closed, so other programs can read the log at any time.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace bw {

// Where app.log, app.log.old, crash.log and crash.log.sent live. Set once by the
// diagnostics start-up before any line is written; the paths are kept in fixed buffers so
// the crash handler can use them without the heap. A folder too long for them leaves the
// log off.
void SetDiagnosticsFolder(std::u16string_view folder);
// Full path of the crash note in that folder; empty before the folder is set.
const wchar_t* CrashNotePath();
const wchar_t* SentCrashNotePath();

// The diagnostics lock. A kernel mutex: it can be waited for with a bound (the crash
// handler must never wait forever) and a thread that already holds it gets it again.
void LockDiagnostics();
// False when the bound ran out; the caller goes on without the lock.
bool LockDiagnosticsFor(DWORD milliseconds);
void UnlockDiagnostics();

class DiagnosticsLock {
public:
    DiagnosticsLock() { LockDiagnostics(); }
    ~DiagnosticsLock() { UnlockDiagnostics(); }
    DiagnosticsLock(const DiagnosticsLock&) = delete;
    DiagnosticsLock& operator=(const DiagnosticsLock&) = delete;
};

// One line, printf-style with wide strings (%ls); the message is cut to 1023 characters.
// A log that cannot be opened loses the line silently.
void Log(const wchar_t* level, const wchar_t* area, const wchar_t* format, ...);
// The same for a message that is already text.
void LogText(std::u16string_view level, std::u16string_view area, std::u16string_view message);

// For the crash handler: no heap, hardly any stack (its buffers are static, so it is for
// that one caller), and the lock only as long as lockWaitMs allows; the line is written
// either way.
void LogTextUnlocked(std::u16string_view level, std::u16string_view area,
                     std::u16string_view message, DWORD lockWaitMs);

// At start-up, under the lock: an app.log above 131072 bytes becomes app.log.old.
void RotateLogIfLarge();

}  // namespace bw
