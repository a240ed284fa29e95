/*
 * Checks how a list of arguments becomes a CommandLine, and how ApplyCommandLine carries its flags
 * into the run state. Run options such as --debug only set fields and reading goes on; --snapshot
 * notes its path and also lets reading go on, while tools such as --make-icon and --quit settle
 * the action where they stand. A missing value is ignored for a run option but reported for a
 * tool. The last test feeds the parser UTF-16 strings directly, since its values are too long or
 * too odd for the helper.
 */
#include <gtest/gtest.h>

#include "app/app_state.h"
#include "app/cmdline.h"
#include "base/text.h"

namespace bw {
namespace {

// Widens plain ASCII literals for the parser. The list holds only the arguments, without a program
// name in front.
CommandLine Parse(std::initializer_list<const char*> args) {
    std::vector<std::u16string> v;
    for (const char* a : args) v.push_back(Ascii16(a));
    return ParseCommandLine(v);
}

TEST(CommandLine, NoArgumentsIsANormalRun) {
    CommandLine c = Parse({});
    EXPECT_EQ(ToolAction::None, c.action);
    EXPECT_FALSE(c.probe);
    // A negative hour means that none was given, which keeps 0 free as a real value.
    EXPECT_LT(c.hourOverride, 0);
    EXPECT_EQ(10.0f, c.snapshot.seconds);
}

TEST(CommandLine, RunOptionMissingItsValueIsIgnored) {
    // The option stands last, so its value is missing. --debug in front of it shows that what was
    // read earlier still holds, and --relaunch without a process id stays a normal run instead of
    // becoming an action.
    for (const char* opt : {"--hour", "--seconds", "--event", "--relaunch"}) {
        CommandLine c = Parse({"--debug", opt});
        EXPECT_EQ(ToolAction::None, c.action) << opt;
        EXPECT_LT(c.hourOverride, 0) << opt;
        EXPECT_EQ(10.0f, c.snapshot.seconds) << opt;
        EXPECT_TRUE(c.forcedEvent.empty()) << opt;
        EXPECT_TRUE(c.debug) << opt;
    }
}

TEST(CommandLine, ToolOptionMissingItsValueSaysWhatItLacksAndItsCode) {
    // One row per way of lacking a value. A second --snapshot without a path is an error even
    // though the first had one, and a tool that takes two values names just the part still
    // lacking: --make-png 64 asks for a path after the size. The code is 3 for the two video tools
    // and 1 for the others.
    struct Case {
        std::initializer_list<const char*> args;
        const char16_t* option;
        const char16_t* what;
        int code;
    } cases[] = {
        {{"--debug", "--snapshot"}, u"--snapshot", u"a path for the PNG file", 1},
        {{"--snapshot", "a.png", "--snapshot"}, u"--snapshot", u"a path for the PNG file", 1},
        {{"--make-icon"}, u"--make-icon", u"a path for the ICO file", 1},
        {{"--make-video"}, u"--make-video", u"a path for the video", 3},
        {{"--make-short"}, u"--make-short", u"a path for the video and the voice folder", 3},
        {{"--make-short", "a.mp4"}, u"--make-short", u"the voice folder after the video's path", 3},
        {{"--make-store-assets"}, u"--make-store-assets", u"a folder", 1},
        {{"--make-achievement-icons"}, u"--make-achievement-icons", u"a folder", 1},
        {{"--make-png"}, u"--make-png", u"a size and a path", 1},
        {{"--hour", "3", "--make-png", "64"}, u"--make-png", u"a path after the size", 1},
    };
    for (const Case& c : cases) {
        const CommandLine got = Parse(c.args);
        EXPECT_EQ(ToolAction::MissingValue, got.action) << Utf16ToUtf8(c.option);
        EXPECT_EQ(c.option, got.missingOption);
        EXPECT_EQ(c.what, got.missingWhat) << Utf16ToUtf8(c.option);
        EXPECT_EQ(c.code, got.missingExitCode) << Utf16ToUtf8(c.option);
    }
    // With its values, the same options are their tools.
    EXPECT_EQ(ToolAction::MakePng, Parse({"--make-png", "64", "a.png"}).action);
    EXPECT_EQ(ToolAction::MakeShort, Parse({"--make-short", "a.mp4", "voice"}).action);
    // An unknown word is skipped, and a longer word that begins with a tool's name is not that
    // tool.
    EXPECT_EQ(ToolAction::None, Parse({"--unknown", "--make-pngx"}).action);
}

TEST(CommandLine, SnapshotRunsAfterAllArgumentsWereRead) {
    // Options on both sides of the second --snapshot take effect, so the snapshot cannot start at
    // the point where its option is read.
    CommandLine c = Parse({"--snapshot", "a.png", "--feed", "--seconds", "2.5", "--snapshot",
                           "b.png", "--whale", "--hour", "21.5"});
    EXPECT_EQ(ToolAction::Snapshot, c.action);
    EXPECT_EQ(u"b.png", c.snapshotPath);  // the last path counts
    EXPECT_TRUE(c.snapshot.feed);
    EXPECT_TRUE(c.snapshot.whale);
    EXPECT_EQ(2.5f, c.snapshot.seconds);
    EXPECT_EQ(21.5f, c.hourOverride);
}

TEST(CommandLine, CpuDrawsTheSnapshotOnTheCpuCanvas) {
    EXPECT_FALSE(Parse({"--snapshot", "a.png"}).snapshot.cpu);
    // The flag counts on either side of --snapshot, again because the action waits for the end of
    // the list.
    for (auto args :
         {std::initializer_list<const char*>{"--snapshot", "a.png", "--cpu"},
          std::initializer_list<const char*>{"--cpu", "--all", "--snapshot", "a.png"}}) {
        CommandLine c = Parse(args);
        EXPECT_EQ(ToolAction::Snapshot, c.action);
        EXPECT_TRUE(c.snapshot.cpu);
        EXPECT_EQ(u"a.png", c.snapshotPath);
    }
}

TEST(CommandLine, ToolOptionsActWhereTheyAreRead) {
    CommandLine c = Parse({"--make-icon", "icon.png", "--debug", "--quit"});
    EXPECT_EQ(ToolAction::MakeIcon, c.action);
    EXPECT_EQ(u"icon.png", c.path);
    EXPECT_FALSE(c.debug);  // arguments after it are not examined

    // Of two such tools the first one read wins, so the icon option is never reached.
    EXPECT_EQ(ToolAction::Quit, Parse({"--quit", "--make-icon", "x"}).action);
    // A snapshot path before a tool option loses to the tool option.
    EXPECT_EQ(ToolAction::MakeIcon, Parse({"--snapshot", "s.png", "--make-icon", "i"}).action);
}

TEST(CommandLine, MakeVideoWordsInAnyOrder) {
    // The path comes directly after the option; the words behind it are matched by name, not by
    // place. Voice is on unless novoice turns it off, as the second parse shows.
    CommandLine c = Parse({"--make-video", "out.mp4", "novoice", "ja", "vertical"});
    EXPECT_EQ(ToolAction::MakeVideo, c.action);
    EXPECT_EQ(u"out.mp4", c.path);
    EXPECT_TRUE(c.vertical);
    EXPECT_TRUE(c.japanese);
    EXPECT_FALSE(c.voice);
    CommandLine d = Parse({"--make-video", "out.mp4"});
    EXPECT_TRUE(d.voice);
    EXPECT_FALSE(d.vertical);
}

TEST(CommandLine, MakeShortReadsItsOwnWords) {
    // The two values directly after the option are taken by position, whatever they look like. The
    // words after them are still read, unlike those after --make-icon.
    CommandLine c = Parse({"--make-short", "a.mp4", "b.png", "--raw", "ja", "--chaos"});
    EXPECT_EQ(ToolAction::MakeShort, c.action);
    EXPECT_EQ(u"a.mp4", c.path);
    EXPECT_EQ(u"b.png", c.secondPath);
    EXPECT_TRUE(c.raw);
    EXPECT_TRUE(c.japanese);
    EXPECT_TRUE(c.snapshot.chaos);
    EXPECT_FALSE(c.snapshot.whale);
    CommandLine d = Parse({"--make-short", "a.mp4", "b.png", "--whale"});
    EXPECT_TRUE(d.snapshot.whale);
    EXPECT_FALSE(d.japanese);
    EXPECT_FALSE(d.raw);
}

TEST(CommandLine, FolderToolsTakeTheFolderAfterThem) {
    // A run flag in front does not hide the tool or shift which argument is its folder.
    const CommandLine store = Parse({"--debug", "--make-store-assets", "out"});
    EXPECT_EQ(ToolAction::MakeStoreAssets, store.action);
    EXPECT_EQ(u"out", store.path);
    const CommandLine icons = Parse({"--debug", "--make-achievement-icons", "pics"});
    EXPECT_EQ(ToolAction::MakeAchievementIcons, icons.action);
    EXPECT_EQ(u"pics", icons.path);
}

TEST(CommandLine, AchievementIconSize) {
    // The size after the folder is optional: none, zero and a word that is no number all fall back
    // to 256, so a size of 0 does not come out of this option.
    EXPECT_EQ(256, Parse({"--make-achievement-icons", "dir"}).size);
    EXPECT_EQ(256, Parse({"--make-achievement-icons", "dir", "0"}).size);
    EXPECT_EQ(256, Parse({"--make-achievement-icons", "dir", "big"}).size);
    EXPECT_EQ(128, Parse({"--make-achievement-icons", "dir", "128"}).size);
}

TEST(CommandLine, NumbersThatDoNotParseAreZero) {
    // Text that is no number gives 0, which differs from the negative value of a run without
    // --hour: the option still counts as given.
    EXPECT_EQ(0.0f, Parse({"--hour", "noon"}).hourOverride);
    EXPECT_EQ(0, Parse({"--relaunch", "abc"}).processId);
    CommandLine png = Parse({"--make-png", "x", "out.png"});
    EXPECT_EQ(ToolAction::MakePng, png.action);
    // Unlike the achievement icons there is no fallback size here. The action stays MakePng with
    // size 0, so the code that draws has to expect it.
    EXPECT_EQ(0, png.size);
    EXPECT_EQ(u"out.png", png.path);
}

TEST(CommandLine, MatchingIsWholeAndCaseSensitive) {
    // Covers another case, extra letters, a single dash and a value joined with an equals sign;
    // none of them matches.
    CommandLine c = Parse({"--DEBUG", "--debugx", "-debug", "--Quit", "--probe=1"});
    EXPECT_FALSE(c.debug);
    EXPECT_FALSE(c.probe);
    EXPECT_EQ(ToolAction::None, c.action);
}

TEST(CommandLine, RunFlags) {
    // The word snow is consumed as the value of --event, and the flags after it are still read.
    CommandLine c = Parse({"--probe", "--no-strip", "--event", "snow", "--mock-apps", "--all",
                           "--poke", "--maximized", "--profile"});
    EXPECT_TRUE(c.probe);
    EXPECT_TRUE(c.noStrip);
    EXPECT_TRUE(c.profile);
    EXPECT_EQ(u"snow", c.forcedEvent);
    EXPECT_TRUE(c.snapshot.mockApps && c.snapshot.all && c.snapshot.poke && c.snapshot.maximized);
    // A value that is the last argument still belongs to its option.
    EXPECT_EQ(u"sakura", Parse({"--event", "sakura"}).forcedEvent);
    EXPECT_FLOAT_EQ(22, Parse({"--probe", "--hour", "22"}).hourOverride);
    const CommandLine relaunch = Parse({"--relaunch", "4242"});
    // With its value --relaunch is an action of its own, and the number is the process id it
    // carries.
    EXPECT_EQ(ToolAction::Relaunch, relaunch.action);
    EXPECT_EQ(4242, relaunch.processId);
}

TEST(CommandLine, TheRunFlagsReachTheRunState) {
    AppState app;
    ApplyCommandLine(app, Parse({"--probe", "--no-strip", "--debug", "--profile", "--event", "snow",
                                 "--hour", "22"}));
    EXPECT_TRUE(app.probe && app.debug && app.profile);
    EXPECT_FALSE(app.stripShown);
    EXPECT_EQ(u"snow", app.forcedEvent);
    EXPECT_FLOAT_EQ(22, app.hourOverride);
    // Without --no-strip the strip stays as it was, shown or hidden by the settings.
    AppState plain;
    // An empty command line leaves a fresh state at its defaults, with the strip shown.
    ApplyCommandLine(plain, Parse({}));
    EXPECT_TRUE(plain.stripShown);
    EXPECT_FALSE(plain.probe || plain.debug || plain.profile);
    plain.stripShown = false;
    ApplyCommandLine(plain, Parse({"--debug"}));
    EXPECT_FALSE(plain.stripShown);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Hostile arguments are data: a path of any length or with any characters is kept whole
// for the mode that writes it, an option word inside a value is not an option, and a value
// never turns into another action.
TEST(CommandLine, HostileValuesAreKeptWholeAndActNoFurther) {
    using namespace std::string_literals;
    const std::u16string longPath = u"C:\\" + std::u16string(100000, u'a') + u".png";
    // The s suffix keeps the embedded zero: it builds the string from the literal's length, while
    // a plain pointer would end the text at the zero and lose the part with --quit.
    const std::u16string control = u"a\x01\t\r\n\x1b[2J\0--quit.png"s;
    // The last path is itself an option word; directly after --snapshot or --make-icon it is taken
    // as the value and does not quit.
    for (const std::u16string& path : {longPath, control, u"..\\..\\Windows\\win.ini"s, u"--quit"s}) {
        const CommandLine c = ParseCommandLine({u"--snapshot", path, u"--seconds", u"2"});
        EXPECT_EQ(ToolAction::Snapshot, c.action);
        EXPECT_EQ(path, c.snapshotPath);
        EXPECT_EQ(2.0f, c.snapshot.seconds);
        EXPECT_TRUE(c.path.empty());
        // The --quit after the path is not reached, since the icon tool ends the reading.
        const CommandLine icon = ParseCommandLine({u"--make-icon", path, u"--quit"});
        EXPECT_EQ(ToolAction::MakeIcon, icon.action);
        EXPECT_EQ(path, icon.path);
    }
    // The event name is only ever compared against the known ones.
    const CommandLine e = ParseCommandLine({u"--event", control, u"--profile"});
    EXPECT_EQ(control, e.forcedEvent);
    EXPECT_TRUE(e.profile);
    EXPECT_EQ(ToolAction::None, e.action);
    // Numbers beyond every range saturate instead of wrapping.
    const CommandLine r = ParseCommandLine({u"--relaunch", u"99999999999999999999"});
    EXPECT_EQ(ToolAction::Relaunch, r.action);
    // The largest 32-bit int.
    EXPECT_EQ(2147483647, r.processId);
    // The smallest 32-bit int, written as a subtraction because the literal 2147483648 does not
    // fit an int. The size of --make-png is clamped in the same way, so it can come out negative.
    EXPECT_EQ(-2147483647 - 1, ParseCommandLine({u"--relaunch", u"-99999999999999999999"}).processId);
    EXPECT_EQ(-2147483647 - 1, ParseCommandLine({u"--make-png", u"-99999999999", u"x.png"}).size);
}

}  // namespace
}  // namespace bw
