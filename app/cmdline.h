// The command line: which kind of run this is and the options that shape it.
#pragma once

#include <string>
#include <vector>
#include "tools/tool_options.h"

namespace bw {

// What the command line asks for. A tool action or a control command ends the start-up
// at once with its exit code; the snapshot runs after every argument was read.
enum class ToolAction {
    None,
    Snapshot,
    MakeIcon,
    MakeVideo,
    MakeShort,
    MakeStoreAssets,
    MakeAchievementIcons,
    MakePng,
    Relaunch,
    Quit,
};

// The tool modes' options, and what only the shell itself reads.
struct CommandLine : ToolOptions {
    ToolAction action = ToolAction::None;
    bool probe = false;
    bool profile = false;
    int processId = 0;  // --relaunch
};

// args excludes argument 0. Unknown arguments and options missing their values are ignored.
CommandLine ParseCommandLine(const std::vector<std::u16string>& args);

}  // namespace bw
