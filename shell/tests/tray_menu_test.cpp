// The tray menu: what it shows for each state, and what every command does to the live
// records, the tank and the run flags.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "desktop/power.h"
#include "shell/tray_menu.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using Kind = TrayMenuItem::Kind;

// The menu as one line: "c<id>" commands ("*" checked, "!" default), "-" separators,
// "[" and "]" around the submenu.
std::string Shape(const std::vector<TrayMenuItem>& items) {
    std::string s;
    for (const TrayMenuItem& i : items) {
        if (!s.empty()) s += ' ';
        switch (i.kind) {
            case Kind::Separator: s += '-'; break;
            case Kind::SubmenuBegin: s += '[' + std::to_string(static_cast<int>(i.text)); break;
            case Kind::SubmenuEnd: s += ']'; break;
            case Kind::Command:
                s += std::to_string(i.command) + ':' + std::to_string(static_cast<int>(i.text));
                if (i.checked) s += '*';
                if (i.isDefault) s += '!';
                break;
        }
    }
    return s;
}

TEST(TrayMenu, ItemsTextsAndCheckMarksFollowTheState) {
    struct Case {
        TrayMenuState state;
        const char* shape;
    } cases[] = {
        {{false, 0, true, false, false},
         "1007:3! - 1001:4 1004:7 1006:8 [9 1010:10* 1011:11 1012:12 ] 1005:13* - 1099:15"},
        {{true, 1, false, false, false},
         "1007:3! - 1001:5 1004:7 1006:8 [9 1010:10 1011:11* 1012:12 ] 1005:13 - 1099:15"},
        // Shift held: the debug item, unchecked while the overlay is off.
        {{false, 2, true, false, true},
         "1007:3! - 1001:4 1004:7 1006:8 [9 1010:10 1011:11 1012:12* ] 1005:13* 1002:14 - 1099:15"},
        // The overlay on: shown without Shift, checked.
        {{false, 0, false, true, false},
         "1007:3! - 1001:4 1004:7 1006:8 [9 1010:10* 1011:11 1012:12 ] 1005:13 1002:14* - 1099:15"},
        {{true, 0, true, true, true},
         "1007:3! - 1001:5 1004:7 1006:8 [9 1010:10* 1011:11 1012:12 ] 1005:13* 1002:14* - 1099:15"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.shape, Shape(BuildTrayMenu(c.state)));
}

TEST(TrayMenu, TheDayAndNightSubmenuHasExactlyOneCheckedItemForEveryValue) {
    for (int dayNight = 0; dayNight <= 2; ++dayNight) {
        TrayMenuState st;
        st.dayNight = dayNight;
        int checked = 0, checkedCommand = 0;
        bool inSub = false;
        for (const TrayMenuItem& i : BuildTrayMenu(st)) {
            if (i.kind == Kind::SubmenuBegin) inSub = true;
            if (i.kind == Kind::SubmenuEnd) inSub = false;
            if (inSub && i.kind == Kind::Command && i.checked) {
                ++checked;
                checkedCommand = i.command;
            }
        }
        EXPECT_EQ(1, checked) << dayNight;
        EXPECT_EQ(tray_cmd::kAuto + dayNight, checkedCommand);
    }
}

int gSaves = 0, gOpened = 0, gQuits = 0;

// Counts the calls; the strip and debug switches are plain flags, as in the program.
struct CountingHost final : TrayHost {
    bool stripShown = true;
    bool debug = false;
    bool rebuild = false;
    int refreshes = 0;
    void Save() override { ++gSaves; }
    void OpenSettings() override { ++gOpened; }
    void RefreshSettings() override { ++refreshes; }
    void Quit() override { ++gQuits; }
    bool StripShown() const override { return stripShown; }
    void SetStripShown(bool shown) override { stripShown = shown; }
    bool DebugShown() const override { return debug; }
    void SetDebugShown(bool shown) override { debug = shown; }
    void RequestViewsRebuild() override { rebuild = true; }
};

struct Harness {
    test::Scene scene;
    AwarenessState awareness;
    CountingHost host;
    bool& stripShown = host.stripShown;
    bool& debug = host.debug;
    bool& rebuild = host.rebuild;
    TrayCommandContext c;

    explicit Harness(bool canSave = true, float scale = 1.0f)
        : scene(true, scale, 5), c{awareness, scene.records, scene.t, host, canSave} {
        gSaves = gOpened = gQuits = 0;
    }
};

TEST(TrayCommands, PauseTogglesWithoutSavingAndSettingsAndQuitCallTheirParts) {
    Harness h;
    EXPECT_TRUE(PerformTrayCommand(tray_cmd::kPause, h.c));
    EXPECT_TRUE(h.awareness.paused);
    EXPECT_TRUE(PerformTrayCommand(tray_cmd::kPause, h.c));
    EXPECT_FALSE(h.awareness.paused);
    EXPECT_EQ(0, gSaves);
    PerformTrayCommand(tray_cmd::kSettings, h.c);
    EXPECT_EQ(1, gOpened);
    EXPECT_EQ(0, gQuits);
    PerformTrayCommand(tray_cmd::kQuit, h.c);
    EXPECT_EQ(1, gQuits);
    EXPECT_EQ(0, gSaves);
}

TEST(TrayCommands, AddACrabCountsUpToTenRebuildsThePopulationAndSaves) {
    Harness h;
    h.scene.records.settings.crabCount = 8;
    SyncPopulation(h.scene.t);
    ASSERT_EQ(8u, h.scene.t.crabs.size());
    const int expected[] = {9, 10, 10, 10};
    for (int i = 0; i < 4; ++i) {
        PerformTrayCommand(tray_cmd::kAddCrab, h.c);
        EXPECT_EQ(expected[i], h.scene.records.settings.crabCount);
        EXPECT_EQ(static_cast<size_t>(expected[i]), h.scene.t.crabs.size());
        EXPECT_EQ(i + 1, gSaves);  // saved at 10 as well
    }
}

TEST(TrayCommands, DayAndNightSetTheSettingAndSave) {
    Harness h;
    const int commands[] = {tray_cmd::kNight, tray_cmd::kDay, tray_cmd::kAuto, tray_cmd::kNight};
    const int values[] = {2, 1, 0, 2};
    for (int i = 0; i < 4; ++i) {
        PerformTrayCommand(commands[i], h.c);
        EXPECT_EQ(values[i], h.scene.records.settings.dayNight);
        EXPECT_EQ(i + 1, gSaves);
    }
}

TEST(TrayCommands, TheStripTogglesBothFlagsAsksForARebuildAndSaves) {
    Harness h;
    PerformTrayCommand(tray_cmd::kStrip, h.c);
    EXPECT_FALSE(h.stripShown);
    EXPECT_FALSE(h.scene.records.settings.strip);
    EXPECT_TRUE(h.rebuild);
    EXPECT_EQ(1, gSaves);
    h.rebuild = false;
    PerformTrayCommand(tray_cmd::kStrip, h.c);
    EXPECT_TRUE(h.stripShown);
    EXPECT_TRUE(h.scene.records.settings.strip);
    EXPECT_TRUE(h.rebuild);
    EXPECT_EQ(2, gSaves);
}

TEST(TrayCommands, TheDebugOverlayTogglesUnsaved) {
    Harness h;
    PerformTrayCommand(tray_cmd::kLedges, h.c);
    EXPECT_TRUE(h.debug);
    PerformTrayCommand(tray_cmd::kLedges, h.c);
    EXPECT_FALSE(h.debug);
    EXPECT_EQ(0, gSaves);
}

TEST(TrayCommands, WithoutTheSaveFileNothingIsWritten) {
    Harness h(false);
    for (int cmd : {tray_cmd::kAddCrab, tray_cmd::kNight, tray_cmd::kStrip}) PerformTrayCommand(cmd, h.c);
    EXPECT_EQ(0, gSaves);
    EXPECT_EQ(2, h.scene.records.settings.dayNight);  // the change itself still happens
}

TEST(TrayCommands, FeedDropsAHandfulOverTheMiddleOfViewZeroAtTheStripTop) {
    for (float scale : {1.0f, 1.5f}) {
        Harness h(true, scale);
        Rng ref(5);
        const float W = 1920 * scale;
        const float x = ref.Uniform(0.3f * W, W - 0.3f * W);
        PerformTrayCommand(tray_cmd::kFeed, h.c);
        ASSERT_EQ(6u, h.scene.t.pellets.size()) << scale;
        // The strip's top is within 36 px of the drop, so the food enters at its surface.
        const float stripTop = 1080 * scale - static_cast<float>(static_cast<int>(110 * scale));
        for (const FoodPellet& p : h.scene.t.pellets) {
            EXPECT_NEAR(x, p.position.x, 16 * scale + 0.01f) << scale;
            EXPECT_NEAR(stripTop + 14 * scale, p.position.y, 6 * scale + 0.01f) << scale;
        }
        EXPECT_EQ(0, gSaves);
    }
}

TEST(TrayCommands, DismissedAndUnknownCommandsDoNothing) {
    Harness h;
    const Records before = h.scene.records;
    for (int cmd : {0, 1000, 1003, 1008, 1013, 1098, 1100, -1}) {
        EXPECT_FALSE(PerformTrayCommand(cmd, h.c)) << cmd;
    }
    EXPECT_EQ(before.settings.crabCount, h.scene.records.settings.crabCount);
    EXPECT_EQ(before.settings.dayNight, h.scene.records.settings.dayNight);
    EXPECT_FALSE(h.awareness.paused || h.rebuild || h.debug);
    EXPECT_TRUE(h.stripShown);
    EXPECT_EQ(0, gSaves + gOpened + gQuits);
    EXPECT_TRUE(h.scene.t.pellets.empty());
}

TEST(TrayCommands, EveryMenuCommandIsOneOfTheMenus) {
    Harness h;
    for (int cmd : {1001, 1002, 1004, 1005, 1006, 1007, 1010, 1011, 1012, 1099})
        EXPECT_TRUE(PerformTrayCommand(cmd, h.c)) << cmd;
    EXPECT_EQ(0, h.host.refreshes);  // the page's refresh is the tray's, after the menu
}

}  // namespace
}  // namespace bw
