// Modes that this build does not have yet. They tell so on the console they were started
// from (if any) and end with exit code 1 rather than pretend to work.
#include <windows.h>

#include <cstdio>
#include "tools/tool_modes.h"

namespace bw {

namespace {
int Missing(const char* mode) {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        FILE* f = nullptr;
        if (freopen_s(&f, "CONOUT$", "w", stderr) == 0 && f) {
            std::fprintf(stderr, "Brinewick: %s is not available in this build.\n", mode);
            std::fflush(stderr);
        }
    }
    return 1;
}
}  // namespace

int RunMakeIcon(const ToolOptions&) { return Missing("--make-icon"); }
int RunMakeStoreAssets(const ToolOptions&) { return Missing("--make-store-assets"); }
int RunMakeAchievementIcons(const ToolOptions&) { return Missing("--make-achievement-icons"); }
int RunMakePng(const ToolOptions&) { return Missing("--make-png"); }

}  // namespace bw
