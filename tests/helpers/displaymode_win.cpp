// The display's mode as another program sees and changes it, for the end-to-end scripts:
//   displaymode get         prints the primary display's current width and height
//   displaymode set W H     changes the primary display to W x H (ChangeDisplaySettingsExW);
//                           prints the call's result, exit 0 when it is DISP_CHANGE_SUCCESSFUL
//   displaymode modes       prints the sizes the display offers, one "W H" a line
//   displaymode work        prints the primary monitor's rectangle and work area:
//                           "left top right bottom / left top right bottom"
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <cwctype>

namespace {

int Get() {
    DEVMODEW dm{};
    dm.dmSize = sizeof(dm);
    if (!EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &dm)) return 1;
    std::printf("%lu %lu\n", static_cast<unsigned long>(dm.dmPelsWidth),
                static_cast<unsigned long>(dm.dmPelsHeight));
    return 0;
}

int Modes() {
    DEVMODEW dm{};
    dm.dmSize = sizeof(dm);
    for (DWORD i = 0; EnumDisplaySettingsW(nullptr, i, &dm); ++i)
        std::printf("%lu %lu\n", static_cast<unsigned long>(dm.dmPelsWidth),
                    static_cast<unsigned long>(dm.dmPelsHeight));
    return 0;
}

int Work() {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi)) return 1;
    std::printf("%ld %ld %ld %ld / %ld %ld %ld %ld\n", mi.rcMonitor.left, mi.rcMonitor.top,
                mi.rcMonitor.right, mi.rcMonitor.bottom, mi.rcWork.left, mi.rcWork.top,
                mi.rcWork.right, mi.rcWork.bottom);
    return 0;
}

int Set(const wchar_t* w, const wchar_t* h) {
    DEVMODEW dm{};
    dm.dmSize = sizeof(dm);
    dm.dmPelsWidth = static_cast<DWORD>(std::wcstoul(w, nullptr, 10));
    dm.dmPelsHeight = static_cast<DWORD>(std::wcstoul(h, nullptr, 10));
    dm.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT;
    const LONG r = ChangeDisplaySettingsExW(nullptr, &dm, nullptr, 0, nullptr);
    std::printf("%ld\n", static_cast<long>(r));
    return r == DISP_CHANGE_SUCCESSFUL ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc >= 2 && !std::wcscmp(argv[1], L"get")) return Get();
    if (argc >= 2 && !std::wcscmp(argv[1], L"modes")) return Modes();
    if (argc >= 2 && !std::wcscmp(argv[1], L"work")) return Work();
    if (argc >= 4 && !std::wcscmp(argv[1], L"set")) return Set(argv[2], argv[3]);
    std::fprintf(stderr, "usage: displaymode get | modes | work | set W H\n");
    return 2;
}
