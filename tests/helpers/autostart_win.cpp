// Turns start-with-Windows on or off through the program's own code, as the settings page
// does, so a test can read the Run value back with an independent reader:
//   autostart on      writes the value (this program's quoted path); prints the path
//   autostart off     deletes it
//   autostart query   exit 0 when the program reads the option as enabled
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include "shell/autostart_win.h"

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 2;
    if (!std::wcscmp(argv[1], L"on")) {
        bw::SetAutostart(true);
        const std::u16string path = bw::ExecutablePath();
        std::wprintf(L"%ls\n", reinterpret_cast<const wchar_t*>(path.c_str()));
        return bw::AutostartEnabled() ? 0 : 1;
    }
    if (!std::wcscmp(argv[1], L"off")) {
        bw::SetAutostart(false);
        return bw::AutostartEnabled() ? 1 : 0;
    }
    if (!std::wcscmp(argv[1], L"query")) return bw::AutostartEnabled() ? 0 : 1;
    return 2;
}
