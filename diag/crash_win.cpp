#include "diag/crash_win.h"

#include <string>

#include "base/text.h"
#include "base/win_util.h"
#include "diag/crash.h"
#include "diag/log_win.h"
#include "diag/telemetry_win.h"

namespace bw {
namespace {

// How long the handler waits for a lock another thread holds before it writes anyway.
constexpr DWORD kCrashLockWaitMs = 1000;

// The unhandled-exception filter is a process-wide callback with no argument of ours: what it
// needs is kept where it can reach it. Reserved at install time: building the note in it
// never allocates.
std::u16string gNote;
LPTOP_LEVEL_EXCEPTION_FILTER gPreviousFilter = nullptr;
bool gInstalled = false;

// The handler's working space is static: after a stack overflow little stack is left.
struct CrashSpace {
    wchar_t modulePath[261];
    CrashFields fields;
    char16_t message[320];
    char utf8[kCrashNoteCapacity * 3];
};
CrashSpace gSpace;

void WriteNote(const CrashFields& fields) {
    const wchar_t* path = CrashNotePath();
    if (path[0] == L'\0') return;
    BuildCrashNote(fields, gNote);
    char* utf8 = gSpace.utf8;
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, reinterpret_cast<const wchar_t*>(gNote.data()),
                                          static_cast<int>(gNote.size()), utf8, sizeof(gSpace.utf8),
                                          nullptr, nullptr);
    if (bytes <= 0) return;
    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    (void)WriteFile(file, utf8, static_cast<DWORD>(bytes), &written, nullptr);
    CloseHandle(file);
}

}  // namespace

LONG WINAPI CrashFilter(EXCEPTION_POINTERS* info) {
    u32 code = 0;
    void* address = nullptr;
    if (info && info->ExceptionRecord) {
        code = static_cast<u32>(info->ExceptionRecord->ExceptionCode);
        address = info->ExceptionRecord->ExceptionAddress;
    }
    wchar_t* modulePath = gSpace.modulePath;
    modulePath[0] = L'\0';
    u64 offset = 0;
    HMODULE module = nullptr;
    if (address &&
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS |
                               GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                           static_cast<LPCWSTR>(address), &module) &&
        module) {
        const DWORD n = GetModuleFileNameW(module, modulePath, 260);
        modulePath[n < 260 ? n : 260] = L'\0';
        offset = reinterpret_cast<u64>(address) - reinterpret_cast<u64>(module);
    }
    CrashFields& fields = gSpace.fields;
    FillCrashFields(code, reinterpret_cast<const char16_t*>(modulePath), offset, fields);
    WriteNote(fields);

    char16_t* message = gSpace.message;
    const size_t length = FormatCrashLogMessage(fields, message);
    LogTextUnlocked(u"CRASH", u"crash", std::u16string_view(message, length), kCrashLockWaitMs);
    return EXCEPTION_CONTINUE_SEARCH;
}

void InstallCrashHandler() {
    gNote.reserve(kCrashNoteCapacity);
    if (gInstalled) return;  // the filter to put back stays the one found the first time
    // After a stack overflow the handler runs on what is left of the faulting stack; keep
    // room there for its buffers (about 15 KB) on the thread that starts the program.
    ULONG guarantee = 64 * 1024;
    (void)SetThreadStackGuarantee(&guarantee);
    gPreviousFilter = SetUnhandledExceptionFilter(CrashFilter);
    gInstalled = true;
}

void RemoveCrashHandler() {
    if (!gInstalled) return;
    SetUnhandledExceptionFilter(gPreviousFilter);
    gPreviousFilter = nullptr;
    gInstalled = false;
}

void ReportEarlierCrash() {
    const wchar_t* path = CrashNotePath();
    if (path[0] == L'\0') return;
    std::string content;
    {
        UniqueHandle file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file.Valid()) return;
        LARGE_INTEGER size{};
        if (GetFileSizeEx(file.Get(), &size) && CrashNoteSizeReadable(static_cast<u64>(size.QuadPart))) {
            content.resize(static_cast<size_t>(size.QuadPart));
            DWORD read = 0;
            if (!ReadFile(file.Get(), content.data(), static_cast<DWORD>(content.size()), &read,
                          nullptr))
                read = 0;
            content.resize(read);
        }
    }
    // Moved aside whatever telemetry says, so a note is looked at once only.
    if (!MoveFileExW(path, SentCrashNotePath(), MOVEFILE_REPLACE_EXISTING)) {
        Report(ReportLevel::Warn, ReportArea::App, u"MoveFileExW (crash.log) failed",
               ResultFromWin32(GetLastError()));
        return;  // left in place it would be sent again at every start
    }
    if (!TelemetryEnabled() || content.empty()) return;
    const std::optional<CrashReport> crash = ReadCrashNote(Utf8ToUtf16(content));
    if (crash) SendCrashEvent(*crash);
}

}  // namespace bw
