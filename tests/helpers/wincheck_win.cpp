// Looks at a running Brinewick from the outside, as another program would:
//   wincheck mutex    exit 0 when the single-instance mutex exists
//   wincheck window   exit 0 when a "BrinewickOverlay" window exists; prints its styles
//   wincheck pid      prints the running instance's process id
//   wincheck warm     makes and destroys one window, so Wine's desktop process is running
//   wincheck rect     prints the window's rectangle: left top right bottom
//   wincheck post MSG WPARAM LPARAM
//                     posts a message to the window as another program (the shell) would;
//                     numbers in decimal or 0x hexadecimal
//   wincheck untray   removes the program's tray icon, as a restarting shell loses it
//   wincheck taskbar  posts "TaskbarCreated" to the window, as a restarted shell does
//   wincheck ping     exit 0 when the main window answers a message (its thread is pumping)
//   wincheck frames N [SECONDS]
//                     waits until the program has drawn at least N frames since it started
//                     ("+N": N more than when asked), at most SECONDS (default 60); prints
//                     the count reached; exit 1 on time out or when there is no program
//   wincheck cursor   prints the pointer's position as Windows programs see it: x y
//   wincheck menu [SECONDS]
//                     waits until a popup menu is shown, at most SECONDS (default 0: looks
//                     once); prints its handle; exit 1 when there is none
#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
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

int Rect() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    RECT r{};
    if (!w || !GetWindowRect(w, &r)) return 1;
    std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    return 0;
}

int Post(int argc, wchar_t** argv) {
    if (argc < 5) return 2;
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    const auto num = [](const wchar_t* s) { return std::wcstoull(s, nullptr, 0); };
    return PostMessageW(w, static_cast<UINT>(num(argv[2])), static_cast<WPARAM>(num(argv[3])),
                        static_cast<LPARAM>(num(argv[4])))
               ? 0
               : 1;
}

int Untray() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = w;
    nid.uID = 1;
    return Shell_NotifyIconW(NIM_DELETE, &nid) ? 0 : 1;
}

int Taskbar() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    const UINT id = RegisterWindowMessageW(L"TaskbarCreated");
    if (!w || !id) return 1;
    return PostMessageW(w, id, 0, 0) ? 0 : 1;
}

int Ping() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    if (!w) return 1;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutW(w, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer) ? 0 : 1;
}

// The number of frames drawn so far, as the program answers its registered message; -1
// when there is no window or it does not answer.
long long FrameCount() {
    HWND w = FindWindowW(L"BrinewickOverlay", nullptr);
    const UINT id = RegisterWindowMessageW(L"Brinewick.FrameCount");
    DWORD_PTR answer = 0;
    if (!w || !id || !SendMessageTimeoutW(w, id, 0, 0, SMTO_ABORTIFHUNG, 5000, &answer)) return -1;
    return static_cast<long long>(answer);
}

// Polls in this one process: a Wine start per poll would cost more than the frames.
int Frames(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    const bool more = argv[2][0] == L'+';
    const long long n = std::wcstoll(argv[2] + (more ? 1 : 0), nullptr, 10);
    const double seconds = argc > 3 ? std::wcstod(argv[3], nullptr) : 60.0;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
    long long target = n, count = -1;
    bool based = !more;
    do {
        count = FrameCount();
        if (count >= 0 && !based) {
            target = count + n;
            based = true;
        }
        if (based && count >= target) {
            std::printf("%lld\n", count);
            return 0;
        }
        Sleep(50);
    } while (GetTickCount64() < deadline);
    std::printf("%lld\n", count);
    return 1;
}

int Cursor() {
    POINT pt{};
    if (!GetCursorPos(&pt)) return 1;
    std::printf("%ld %ld\n", pt.x, pt.y);
    return 0;
}

// The shown popup menu window ("#32768"), of any program on this desktop; null when none.
HWND ShownMenu() {
    HWND found = nullptr;
    EnumWindows(
        [](HWND w, LPARAM out) -> BOOL {
            wchar_t cls[16] = {};
            if (GetClassNameW(w, cls, 16) && !std::wcscmp(cls, L"#32768") && IsWindowVisible(w)) {
                *reinterpret_cast<HWND*>(out) = w;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

int Menu(int argc, wchar_t** argv) {
    const double seconds = argc > 2 ? std::wcstod(argv[2], nullptr) : 0.0;
    const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(seconds * 1000.0);
    for (;;) {
        if (HWND m = ShownMenu()) {
            std::printf("%p\n", static_cast<void*>(m));
            return 0;
        }
        if (GetTickCount64() >= deadline) return 1;
        Sleep(20);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    if (!std::wcscmp(argv[1], L"mutex")) return CheckMutex();
    if (!std::wcscmp(argv[1], L"window")) return CheckWindow();
    if (!std::wcscmp(argv[1], L"pid")) return ProcessId();
    if (!std::wcscmp(argv[1], L"warm")) return Warm();
    if (!std::wcscmp(argv[1], L"rect")) return Rect();
    if (!std::wcscmp(argv[1], L"post")) return Post(argc, argv);
    if (!std::wcscmp(argv[1], L"untray")) return Untray();
    if (!std::wcscmp(argv[1], L"taskbar")) return Taskbar();
    if (!std::wcscmp(argv[1], L"ping")) return Ping();
    if (!std::wcscmp(argv[1], L"frames")) return Frames(argc, argv);
    if (!std::wcscmp(argv[1], L"cursor")) return Cursor();
    if (!std::wcscmp(argv[1], L"menu")) return Menu(argc, argv);
    return 2;
}
