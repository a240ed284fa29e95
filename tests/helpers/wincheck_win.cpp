// Looks at a running Brinewick from the outside, as another program would:
//   wincheck mutex    exit 0 when the single-instance mutex exists
//   wincheck window   exit 0 when a "BrinewickOverlay" window exists; prints its styles
//   wincheck pid      prints the running instance's process id
//   wincheck warm     makes and destroys one window, so Wine's desktop process is running
//   wincheck ping     exit 0 when the main window answers a message (its thread is pumping)
#include <windows.h>

#include <cstdio>
#include <cwchar>

namespace {

int CheckMutex() {
    HANDLE m = OpenMutexW(SYNCHRONIZE, FALSE, L"Brinewick.SingleInstance");
    if (!m) return 1;
    CloseHandle(m);
    return 0;
}

int CheckWindow() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    std::printf("exstyle %08lX style %08lX\n", static_cast<unsigned long>(GetWindowLongW(w, GWL_EXSTYLE)),
                static_cast<unsigned long>(GetWindowLongW(w, GWL_STYLE)));
    return 0;
}

int ProcessId() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    DWORD pid = 0;
    GetWindowThreadProcessId(w, &pid);
    std::printf("%lu\n", static_cast<unsigned long>(pid));
    return 0;
}

int Warm() {
    HWND w = CreateWindowExW(0, L"STATIC", L"warm", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                             GetModuleHandleW(nullptr), nullptr);
    if (!w) return 1;
    DestroyWindow(w);
    return 0;
}

int Ping() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    if (!std::wcscmp(argv[1], L"mutex")) return CheckMutex();
    if (!std::wcscmp(argv[1], L"window")) return CheckWindow();
    if (!std::wcscmp(argv[1], L"pid")) return ProcessId();
    if (!std::wcscmp(argv[1], L"warm")) return Warm();
    if (!std::wcscmp(argv[1], L"ping")) return Ping();
    return 2;
}
