// The command line: which kind of run this is and the options that shape it.
#pragma once

#include <string>
#include <vector>

namespace bw {

struct SnapshotOptions {
    float seconds = 10;
    bool maximized = false;
    bool feed = false;
    bool all = false;
    bool poke = false;
    bool mockApps = false;
    bool whale = false;
    bool chaos = false;
};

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

struct CommandLine {
    ToolAction action = ToolAction::None;

    bool debug = false;
    bool probe = false;
    bool profile = false;
    bool noStrip = false;
    float hourOverride = -1;  // negative: follow the clock
    std::u16string forcedEvent;
    SnapshotOptions snapshot;

    std::u16string snapshotPath;
    std::u16string path;        // --make-icon, --make-video, first of --make-short, folders
    std::u16string secondPath;  // --make-short
    bool vertical = false;      // --make-video
    bool japanese = false;      // --make-video, --make-short
    bool voice = true;          // --make-video
    bool raw = false;           // --make-short
    int size = 0;               // --make-png size, --make-achievement-icons size (0 -> 256)
    int processId = 0;          // --relaunch
};

// args excludes argument 0. Unknown arguments and options missing their values are ignored.
CommandLine ParseCommandLine(const std::vector<std::u16string>& args);

}  // namespace bw
