// Runs the program's diagnostics in a test process, for the end-to-end scripts. FOLDER
// stands for the data folder (its save.ini may name a [dev] telemetryUrl).
//   diagrun crash FOLDER        starts the diagnostics and dies of an access violation
//   diagrun crash-held FOLDER   the same while another thread holds the diagnostics lock
//                               and never lets go
//   diagrun crash-own FOLDER    the same while this thread holds the lock
//   diagrun errors FOLDER [off] reports four graphics errors and one webview2 error, then
//                               waits a few seconds for the posts; "off": telemetry off
//   diagrun report FOLDER on|off  the crash report of the start-up, with telemetry on or off
#include <windows.h>

#include <cwchar>

#include "base/report.h"
#include "base/win_util.h"
#include "diag/crash_win.h"
#include "diag/diagnostics_win.h"
#include "diag/log_win.h"

namespace {

volatile int* gNowhere = nullptr;

[[noreturn]] void Fault() {
    // No debugger dialog: the test watches the handler, not the system's crash window.
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX);
    *gNowhere = 1;
    ExitProcess(9);  // not reached: the write faults
}

DWORD WINAPI HoldLockForever(void* ready) {
    bw::LockDiagnostics();
    SetEvent(static_cast<HANDLE>(ready));
    Sleep(INFINITE);
    return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    using namespace bw;
    if (argc < 3) return 2;
    const std::u16string folder = FromW(argv[2]);
    const bool off = argc > 3 && !std::wcscmp(argv[3], L"off");
    StartDiagnostics(folder, !off);
    if (!std::wcscmp(argv[1], L"report")) {
        ReportEarlierCrash();
        Sleep(3000);
        return 0;
    }
    if (!std::wcscmp(argv[1], L"crash")) Fault();
    if (!std::wcscmp(argv[1], L"crash-held")) {
        HANDLE ready = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        CloseHandle(CreateThread(nullptr, 0, HoldLockForever, ready, 0, nullptr));
        WaitForSingleObject(ready, INFINITE);
        Fault();
    }
    if (!std::wcscmp(argv[1], L"crash-own")) {
        LockDiagnostics();
        Fault();
    }
    if (!std::wcscmp(argv[1], L"errors")) {
        for (int i = 1; i <= 4; ++i)
            Report(ReportLevel::Error, ReportArea::Graphics, u"Device lost on Present",
                   static_cast<ResultCode>(0x887A0005u));
        Report(ReportLevel::Error, ReportArea::WebView2, u"CreateCoreWebView2Controller failed",
               static_cast<ResultCode>(0x80004005u));
        Report(ReportLevel::Warn, ReportArea::Desktop, u"SHAppBarMessage failed", kNoResultCode);
        Sleep(4000);
        StopDiagnostics();
        return 0;
    }
    return 2;
}
