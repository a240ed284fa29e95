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
    MissingValue,  // a tool option at the end without its values: said, then its code
};

// The tool modes' options, and what only the shell itself reads.
struct CommandLine : ToolOptions {
    ToolAction action = ToolAction::None;
    bool probe = false;
    bool profile = false;
    int processId = 0;  // --relaunch
    std::u16string missingOption;  // MissingValue: the option, and what it lacks
    std::u16string missingWhat;
    int missingExitCode = 0;
};

// args excludes argument 0. Unknown arguments, and the run's own options missing their
// values (`--hour`, `--event`, `--seconds`, `--relaunch`), are ignored; a tool option
// missing its values is the MissingValue action, so a mistyped tool command says why
// instead of starting the aquarium.
CommandLine ParseCommandLine(const std::vector<std::u16string>& args);

}  // namespace bw
