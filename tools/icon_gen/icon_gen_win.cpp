// The build's icon generator: writes the program icon (the --make-icon ICO) to the path
// given, for the resource compiler. With --cpu (the cross build under Wine, which may
// have no display) it draws on the CPU canvas and needs no graphics device; without it
// the back end is chosen as --make-icon chooses it, so the resource is what --make-icon
// writes on the build machine.
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include "base/win_util.h"
#include "tools/tool_modes.h"

int wmain(int argc, wchar_t** argv) {
    const bool cpu = argc == 3 && std::wcscmp(argv[1], L"--cpu") == 0;
    if (argc != 2 && !cpu) {
        std::fprintf(stderr, "usage: brinewick-icon-gen [--cpu] OUT.ico\n");
        return 2;
    }
    bw::ToolOptions options;
    options.path = bw::FromW(argv[argc - 1]);
    options.snapshot.cpu = cpu;
    return bw::RunMakeIcon(options);
}
