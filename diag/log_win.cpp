#include "diag/log_win.h"

#include <cstdarg>
#include <cwchar>

#include "base/win_util.h"
#include "diag/log.h"

namespace bw {
namespace {

constexpr size_t kPathCapacity = MAX_PATH + 32;

// Fixed buffers: the crash handler reads them in a process whose heap may be damaged.
wchar_t gLogPath[kPathCapacity];
wchar_t gOldLogPath[kPathCapacity];
wchar_t gCrashPath[kPathCapacity];
wchar_t gSentCrashPath[kPathCapacity];

// Created before main runs, so every thread finds it.
const HANDLE gDiagLock = CreateMutexW(nullptr, FALSE, nullptr);

bool JoinPath(wchar_t* out, std::u16string_view folder, const wchar_t* name) {
    const size_t nameLength = std::wcslen(name);
    if (folder.size() + 1 + nameLength + 1 > kPathCapacity) {
        out[0] = L'\0';
        return false;
    }
    size_t n = 0;
    for (char16_t c : folder) out[n++] = static_cast<wchar_t>(c);
    if (n > 0 && out[n - 1] != L'\\' && out[n - 1] != L'/') out[n++] = L'\\';
    for (size_t i = 0; i < nameLength; ++i) out[n++] = name[i];
    out[n] = L'\0';
    return true;
}

std::u16string_view View(const wchar_t* s) {
    return s ? std::u16string_view(reinterpret_cast<const char16_t*>(s)) : std::u16string_view();
}

LogTime LocalNow() {
    SYSTEMTIME st{};
    GetLocalTime(&st);
    LogTime t;
    t.year = st.wYear;
    t.month = st.wMonth;
    t.day = st.wDay;
    t.hour = st.wHour;
    t.minute = st.wMinute;
    t.second = st.wSecond;
    return t;
}

// Room for one line and its UTF-8 form (up to three bytes per UTF-16 unit).
struct LineBuffers {
    char16_t line[kLogLineCapacity];
    char utf8[kLogLineCapacity * 3];
};

// The crash line's buffers: not on the stack, which may be all but gone after a stack
// overflow, and not on the heap.
LineBuffers gCrashBuffers;

// Appends one line in one WriteFile; called with the lock held (or its bound run out).
void AppendLine(std::u16string_view level, std::u16string_view area,
                std::u16string_view message, LineBuffers& b) {
    if (gLogPath[0] == L'\0') return;
    const size_t length = FormatLogLine(LocalNow(), level, area, message, b.line);
    char* utf8 = b.utf8;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(b.line),
                                          static_cast<int>(length), utf8, sizeof(b.utf8),
                                          nullptr, nullptr);
    if (bytes <= 0) return;
    UniqueHandle file(CreateFileW(gLogPath, FILE_APPEND_DATA, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return;  // no log today: nothing else may fail because of it
    DWORD written = 0;
    (void)WriteFile(file.Get(), utf8, static_cast<DWORD>(bytes), &written, nullptr);
}

}  // namespace

void SetDiagnosticsFolder(std::u16string_view folder) {
    // All or nothing: a log without its crash note (or the reverse) would be half a set.
    if (folder.empty() || !JoinPath(gLogPath, folder, L"app.log") ||
        !JoinPath(gOldLogPath, folder, L"app.log.old") ||
        !JoinPath(gCrashPath, folder, L"crash.log") ||
        !JoinPath(gSentCrashPath, folder, L"crash.log.sent")) {
        gLogPath[0] = gOldLogPath[0] = gCrashPath[0] = gSentCrashPath[0] = L'\0';
    }
}

const wchar_t* CrashNotePath() { return gCrashPath; }
const wchar_t* SentCrashNotePath() { return gSentCrashPath; }

void LockDiagnostics() {
    // An abandoned mutex (its owner thread ended holding it) is ours now: carry on.
    if (gDiagLock) WaitForSingleObject(gDiagLock, INFINITE);
}

bool LockDiagnosticsFor(DWORD milliseconds) {
    if (!gDiagLock) return false;
    const DWORD r = WaitForSingleObject(gDiagLock, milliseconds);
    return r == WAIT_OBJECT_0 || r == WAIT_ABANDONED;
}

void UnlockDiagnostics() {
    if (gDiagLock) ReleaseMutex(gDiagLock);
}

void Log(const wchar_t* level, const wchar_t* area, const wchar_t* format, ...) {
    // One more than the cut, so the cut sees whether there was more.
    wchar_t message[kMaxLogMessage + 2];
    va_list args;
    va_start(args, format);
    int n = _vsnwprintf(message, kMaxLogMessage + 1, format, args);
    va_end(args);
    // A message longer than the buffer is not terminated and n is negative.
    if (n < 0 || n > static_cast<int>(kMaxLogMessage + 1)) n = kMaxLogMessage + 1;
    message[n] = L'\0';
    LogText(View(level), View(area),
            std::u16string_view(reinterpret_cast<const char16_t*>(message), static_cast<size_t>(n)));
}

void LogText(std::u16string_view level, std::u16string_view area, std::u16string_view message) {
    LineBuffers buffers;
    DiagnosticsLock lock;
    AppendLine(level, area, message, buffers);
}

void LogTextUnlocked(std::u16string_view level, std::u16string_view area,
                     std::u16string_view message, DWORD lockWaitMs) {
    const bool locked = LockDiagnosticsFor(lockWaitMs);
    AppendLine(level, area, message, gCrashBuffers);
    if (locked) UnlockDiagnostics();
}

void RotateLogIfLarge() {
    if (gLogPath[0] == L'\0') return;
    DiagnosticsLock lock;
    UniqueHandle file(CreateFileW(gLogPath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) return;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) return;
    file.Reset();
    if (ShouldRotateLog(static_cast<u64>(size.QuadPart)))
        (void)MoveFileExW(gLogPath, gOldLogPath, MOVEFILE_REPLACE_EXISTING);
}

}  // namespace bw
