// The build's icon generator: writes the program icon (the --make-icon ICO) to the path
// given, for the resource compiler. It draws on the CPU canvas, so it needs no display
// and no graphics device, and runs wherever the build runs.
#include <windows.h>

#include <cstdio>
#include "base/win_util.h"
#include "tools/tool_modes.h"

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: brinewick-icon-gen OUT.ico\n");
        return 2;
    }
    bw::ToolOptions options;
    options.path = bw::FromW(argv[1]);
    options.snapshot.cpu = true;
    return bw::RunMakeIcon(options);
}
