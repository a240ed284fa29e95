/*
 * Turns the argument list into a CommandLine in one pass from left to right. Run options only set
 * fields and let the pass go on, while a tool option with its values sets its action and returns
 * at once, so what follows it counts only where its own branch looks. The snapshot is noted in a
 * flag and becomes the action after the loop, which lets a tool option met later win over it. The
 * last branches catch tool options whose values are missing, and an argument that matches nothing
 * is passed over.
 */
#include "app/cmdline.h"

#include "base/text.h"

namespace bw {

namespace {

// The code each tool gives for a missing output: the video modes' "output" code 3, the
// others their failure code 1.
CommandLine Missing(CommandLine c, std::u16string option, std::u16string what, int code) {
    // The copy brings along the options read so far, so they survive beside the missing-value
    // fields.
    c.action = ToolAction::MissingValue;
    c.missingOption = std::move(option);
    c.missingWhat = std::move(what);
    c.missingExitCode = code;
    return c;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::u16string>& args) {
    CommandLine c;
    bool snapshot = false;
    const size_t n = args.size();
    // How many arguments follow position i.
    auto left = [&](size_t i) { return n - 1 - i; };
    // i stays below n, so the unsigned subtraction in left cannot wrap: with three arguments
    // left(0) is 2 and left(2) is 0.
    for (size_t i = 0; i < n; ++i) {
        const std::u16string& a = args[i];
        if (a == u"--snapshot" && left(i) >= 1) {
            c.snapshotPath = args[++i];  // the last one counts
            snapshot = true;
        } else if (a == u"--seconds" && left(i) >= 1) {
            c.snapshot.seconds = ParseFloat(args[++i]);
        } else if (a == u"--debug") {
            c.debug = true;
        } else if (a == u"--probe") {
            c.probe = true;
        } else if (a == u"--profile") {
            c.profile = true;
        } else if (a == u"--no-strip") {
            c.noStrip = true;
        } else if (a == u"--maximized") {
            c.snapshot.maximized = true;
        } else if (a == u"--hour" && left(i) >= 1) {
            c.hourOverride = ParseFloat(args[++i]);
        } else if (a == u"--feed") {
            c.snapshot.feed = true;
        } else if (a == u"--event" && left(i) >= 1) {
            // A value is taken as it stands, even when it looks like an option: `--event --debug`
            // forces an event named "--debug" and leaves debug false.
            c.forcedEvent = args[++i];
        } else if (a == u"--all") {
            c.snapshot.all = true;
        } else if (a == u"--poke") {
            c.snapshot.poke = true;
        } else if (a == u"--mock-apps") {
            c.snapshot.mockApps = true;
        } else if (a == u"--whale") {
            c.snapshot.whale = true;
        } else if (a == u"--chaos") {
            c.snapshot.chaos = true;
        } else if (a == u"--cpu") {
            c.snapshot.cpu = true;
        } else if (a == u"--make-icon" && left(i) >= 1) {
            c.action = ToolAction::MakeIcon;
            c.path = args[i + 1];
            return c;
        } else if (a == u"--make-video" && left(i) >= 1) {
            c.action = ToolAction::MakeVideo;
            c.path = args[i + 1];
            // These words may come in any order, and others are skipped. Run options are not read
            // here: after `--make-video out`, `ja --whale` sets japanese but not whale.
            for (size_t k = i + 2; k < n; ++k) {
                if (args[k] == u"vertical") c.vertical = true;
                if (args[k] == u"ja") c.japanese = true;
                if (args[k] == u"novoice") c.voice = false;
            }
            return c;
        } else if (a == u"--make-short" && left(i) >= 2) {
            c.action = ToolAction::MakeShort;
            c.path = args[i + 1];
            c.secondPath = args[i + 2];
            // The snapshot options are matched again here because the return below ends the main
            // pass; without this they would count only when placed before --make-short.
            for (size_t k = i + 3; k < n; ++k) {
                if (args[k] == u"ja") c.japanese = true;
                if (args[k] == u"--raw") c.raw = true;
                if (args[k] == u"--mock-apps") c.snapshot.mockApps = true;
                if (args[k] == u"--whale") c.snapshot.whale = true;
                if (args[k] == u"--chaos") c.snapshot.chaos = true;
            }
            return c;
        } else if (a == u"--make-store-assets" && left(i) >= 1) {
            c.action = ToolAction::MakeStoreAssets;
            c.path = args[i + 1];
            return c;
        } else if (a == u"--make-achievement-icons" && left(i) >= 1) {
            c.action = ToolAction::MakeAchievementIcons;
            c.path = args[i + 1];
            // The size is optional, and 0 stands for not given: a folder alone yields 256, a
            // folder followed by 64 yields 64.
            int size = left(i) >= 2 ? ParseInt(args[i + 2]) : 0;
            c.size = size == 0 ? 256 : size;
            return c;
        } else if (a == u"--make-png" && left(i) >= 2) {
            c.action = ToolAction::MakePng;
            // Here the size comes before the path, the reverse of --make-achievement-icons.
            c.size = ParseInt(args[i + 1]);
            c.path = args[i + 2];
            return c;
        } else if (a == u"--relaunch" && left(i) >= 1) {
            c.action = ToolAction::Relaunch;
            c.processId = ParseInt(args[i + 1]);
            return c;
        } else if (a == u"--quit") {
            c.action = ToolAction::Quit;
            return c;
        } else if (a == u"--snapshot") {
            // Reached only when nothing follows the option, as the first branch takes it
            // otherwise. It returns even if an earlier --snapshot had its path.
            return Missing(c, a, u"a path for the PNG file", 1);
        } else if (a == u"--make-icon") {
            return Missing(c, a, u"a path for the ICO file", 1);
        } else if (a == u"--make-video") {
            return Missing(c, a, u"a path for the video", 3);
        } else if (a == u"--make-short") {
            // Two values are needed, so the text depends on how many are there: with one argument
            // left, only the voice folder is named as lacking.
            return Missing(c, a,
                           left(i) == 0 ? u"a path for the video and the voice folder"
                                        : u"the voice folder after the video's path",
                           3);
        } else if (a == u"--make-store-assets" || a == u"--make-achievement-icons") {
            return Missing(c, a, u"a folder", 1);
        } else if (a == u"--make-png") {
            return Missing(c, a, left(i) == 0 ? u"a size and a path" : u"a path after the size", 1);
        }
    }
    // The action is still None at this point, since each branch that sets another one returns.
    if (snapshot) c.action = ToolAction::Snapshot;
    return c;
}

}  // namespace bw
