// The build's icon generator: writes the program icon (the --make-icon ICO) to the path
// given, for the resource compiler, or with --achievements the achievement pictures (the
// --make-achievement-icons PNGs, 128 pixels) into a folder, for the settings page. With
// --cpu (the cross build under Wine, which may have no display) it draws on the CPU canvas
// and needs no graphics device; without it the back end is chosen as the program's modes
// choose it, so the files are what those modes write on the build machine.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include "base/win_util.h"
#include "tools/tool_modes.h"

int wmain(int argc, wchar_t** argv) {
    int i = 1;
    bw::ToolOptions options;
    if (i < argc && std::wcscmp(argv[i], L"--cpu") == 0) {
        options.snapshot.cpu = true;
        ++i;
    }
    bool achievements = false;
    if (i < argc && std::wcscmp(argv[i], L"--achievements") == 0) {
        achievements = true;
        ++i;
    }
    if (argc != i + 1) {
        std::fprintf(stderr,
                     "usage: brinewick-icon-gen [--cpu] [--achievements FOLDER | OUT.ico]\n");
        return 2;
    }
    options.path = bw::FromW(argv[i]);
    if (!achievements) return bw::RunMakeIcon(options);
    options.size = 128;
    return bw::RunMakeAchievementIcons(options);
}
