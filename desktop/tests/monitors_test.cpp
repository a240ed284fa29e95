#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "desktop/monitors.h"

namespace bw {
namespace {

MonitorInfo Mon(const char16_t* id, i32 left, bool primary) {
    MonitorInfo m;
    m.id = id;
    m.bounds = {left, 0, left + 1920, 1080};
    m.primary = primary;
    return m;
}

TEST(Monitors, PrimaryFirstThenByLeftEdge) {
    struct Case {
        std::vector<MonitorInfo> in;
        std::vector<std::u16string> order;
    } cases[] = {
        {{Mon(u"A", 0, false), Mon(u"B", 1920, true)}, {u"B", u"A"}},  // primary on the right
        {{Mon(u"C", 1920, false), Mon(u"A", -1920, false), Mon(u"P", 0, true)},
         {u"P", u"A", u"C"}},
        {{Mon(u"X", 3840, false), Mon(u"Y", 1920, false)}, {u"Y", u"X"}},
        {{Mon(u"only", 500, true)}, {u"only"}},
        {{}, {}},
    };
    for (Case& c : cases) {
        SortMonitors(c.in);
        std::vector<std::u16string> ids;
        for (const MonitorInfo& m : c.in) ids.push_back(m.id);
        EXPECT_EQ(c.order, ids);
    }
}

TEST(Monitors, FriendlyNamesFirstEntryWinsAndFallBackToId) {
    FriendlyNames names;
    names.Add(u"\\\\.\\DISPLAY1", u"DELL U2720Q");
    names.Add(u"\\\\.\\DISPLAY1", u"Second entry");  // duplicate device: first wins
    names.Add(u"\\\\.\\DISPLAY2", u"");              // empty names are not kept
    names.Add(u"\\\\.\\DISPLAY3", u"LG HDR 4K");
    EXPECT_EQ(2u, names.Size());
    std::vector<MonitorInfo> mons = {Mon(u"\\\\.\\DISPLAY1", 0, true),
                                     Mon(u"\\\\.\\DISPLAY2", 1920, false),
                                     Mon(u"\\\\.\\display3", 3840, false)};
    ApplyFriendlyNames(mons, names);
    EXPECT_EQ(u"DELL U2720Q", mons[0].name);
    EXPECT_EQ(u"\\\\.\\DISPLAY2", mons[1].name);
    EXPECT_EQ(u"\\\\.\\display3", mons[2].name);  // device names compare exactly
    ApplyFriendlyNames(mons, FriendlyNames{});
    EXPECT_EQ(mons[0].id, mons[0].name);
}

TEST(Strip, HeightRoundsPerScale) {
    struct Case {
        int setting;
        float scale;
        int px;
    } cases[] = {{110, 1.5f, 165}, {110, 1.25f, 138},    {110, 1.0f, 110}, {60, 1.75f, 105},
                 {240, 2.0f, 480}, {61, 1.25f, 76},      {110, 0.0f, 110}, {110, -1.0f, 110},
                 {110, NAN, 110},  {110, INFINITY, 110}, {0, 1.0f, 0},     {-5, 1.0f, 0},
                 {110, 0.5f, 55}};
    for (const Case& c : cases)
        EXPECT_EQ(c.px, StripHeightPx(c.setting, c.scale)) << c.setting << " @ " << c.scale;
}

// Two monitors of different heights and DPI, each with a bottom taskbar of its own: every
// view's strip sits above its own monitor's taskbar at its own scale, and neither moves
// the other.
class TwoMonitorShell : public AppBarShell {
public:
    struct Screen {
        MonitorHandle handle;
        RectI bounds;
        i32 taskbarHeight;
        std::vector<std::pair<WindowHandle, RectI>> bars;
    };
    std::vector<Screen> screens{{1, {0, 0, 1920, 1080}, 40, {}},
                                {2, {1920, 0, 3200, 1024}, 60, {}}};
    std::vector<std::pair<WindowHandle, MonitorHandle>> windows;  // which monitor a window is on
    // Like Wine's shell: queries and positions avoid the bottom toolbars of every monitor,
    // not only their own, and no work area shrinks.
    bool stacksAcrossMonitors = false;

    Screen& On(WindowHandle w) {
        for (const auto& e : windows)
            if (e.first == w)
                for (Screen& s : screens)
                    if (s.handle == e.second) return s;
        ADD_FAILURE() << "window " << w << " on no monitor";
        return screens[0];
    }
    bool New(WindowHandle w, u32) override {
        On(w).bars.push_back({w, {}});
        return true;
    }
    RectI QueryPos(WindowHandle w, const RectI& proposed) override {
        const Screen& s = On(w);
        RectI r = proposed;
        r.bottom = std::min(r.bottom, s.bounds.bottom - s.taskbarHeight);
        for (const Screen& other : screens)
            if (&other == &s || stacksAcrossMonitors)
                for (const auto& b : other.bars)
                    if (b.first != w && !b.second.Empty())
                        r.bottom = std::min(r.bottom, b.second.top);
        return r;
    }
    RectI SetPos(WindowHandle w, const RectI& rect) override {
        const RectI r = QueryPos(w, rect);
        for (auto& b : On(w).bars)
            if (b.first == w) b.second = r;
        return r;
    }
    void Remove(WindowHandle) override {}
    bool WorkArea(MonitorHandle m, RectI& out) override {
        for (const Screen& s : screens) {
            if (s.handle != m) continue;
            out = s.bounds;
            out.bottom -= s.taskbarHeight;
            if (stacksAcrossMonitors) return true;
            for (const auto& b : s.bars)
                if (!b.second.Empty()) out.bottom = std::min(out.bottom, b.second.top);
            return true;
        }
        return false;
    }
    u64 TickMs() override { return 5000; }
};

TEST(Strip, EveryViewKeepsItsOwnMonitorAndScale) {
    struct Case {
        float scale0, scale1;
        int height;
        RectI strip0, strip1;
    } cases[] = {
        {1.0f, 1.5f, 110, {0, 930, 1920, 1040}, {1920, 964 - 165, 3200, 964}},
        {1.5f, 1.0f, 110, {0, 1040 - 165, 1920, 1040}, {1920, 854, 3200, 964}},
        {1.25f, 2.0f, 60, {0, 965, 1920, 1040}, {1920, 844, 3200, 964}},
        {1.0f, 1.0f, 240, {0, 800, 1920, 1040}, {1920, 724, 3200, 964}},
    };
    for (const Case& c : cases)
        for (const bool stacked : {false, true}) {
            TwoMonitorShell shell;
            shell.stacksAcrossMonitors = stacked;
            shell.windows = {{10, 1}, {11, 2}};
            StripGuard guard;
            const StripTarget views[2] = {{10, 1, shell.screens[0].bounds, c.scale0},
                                          {11, 2, shell.screens[1].bounds, c.scale1}};
            RectI strips[2];
            bool registered[2] = {false, false};
            for (int round = 0; round < 2; ++round)  // a second pass changes nothing
                for (int i = 0; i < 2; ++i)
                    RegisterStrip(shell, guard, views[i], c.height, strips[i], registered[i]);
            EXPECT_EQ(c.strip0, strips[0]) << c.scale0 << "/" << c.scale1 << " stacked " << stacked;
            EXPECT_EQ(c.strip1, strips[1]) << c.scale0 << "/" << c.scale1 << " stacked " << stacked;
            EXPECT_EQ(c.strip0.Height(), StripHeightPx(c.height, c.scale0));
            EXPECT_EQ(c.strip1.Height(), StripHeightPx(c.height, c.scale1));
            if (stacked) continue;
            RectI work;
            ASSERT_TRUE(shell.WorkArea(2, work));
            EXPECT_EQ(c.strip1.top, work.bottom);  // the second monitor's work area shrank
            ASSERT_TRUE(shell.WorkArea(1, work));
            EXPECT_EQ(c.strip0.top, work.bottom);
        }
}

// A shell with one taskbar and the toolbars the program registers, as far as the strip
// code can see it: queries avoid the taskbar and the other toolbars at the bottom, and the
// work area shrinks by every toolbar set.
class FakeShell : public AppBarShell {
public:
    RectI monitor{0, 0, 1920, 1080};
    RectI taskbar{0, 1040, 1920, 1080};  // bottom
    bool acceptNew = true;
    bool workAreaWorks = true;
    RectI staleWork;  // when set, the work area reported whatever the monitor is now
    u64 tick = 1000;
    int news = 0, queries = 0, setPositions = 0, removes = 0;
    std::vector<std::pair<WindowHandle, RectI>> bars;
    StripGuard* guard = nullptr;
    std::vector<bool> echoesRebuilt;  // what the debounced rule said for each echo

    bool New(WindowHandle w, u32 msg) override {
        EXPECT_EQ(kMsgStripNotify, msg);
        Echo();
        ++news;
        if (!acceptNew) return false;
        bars.push_back({w, {}});
        return true;
    }
    RectI QueryPos(WindowHandle w, const RectI& proposed) override {
        ++queries;
        RectI r = proposed;
        const bool bottomTaskbar = taskbar.bottom == monitor.bottom && taskbar.left == monitor.left &&
                                   taskbar.right == monitor.right;
        if (bottomTaskbar) r.bottom = std::min(r.bottom, taskbar.top);
        for (const auto& b : bars)
            if (b.first != w && !b.second.Empty()) r.bottom = std::min(r.bottom, b.second.top);
        return r;
    }
    RectI SetPos(WindowHandle w, const RectI& rect) override {
        ++setPositions;
        Echo();
        const RectI r = QueryPos(w, rect);
        --queries;
        for (auto& b : bars)
            if (b.first == w) b.second = r;
        return r;
    }
    void Remove(WindowHandle w) override {
        ++removes;
        Echo();
        bars.erase(std::remove_if(bars.begin(), bars.end(),
                                  [&](const auto& b) { return b.first == w; }),
                   bars.end());
    }
    bool WorkArea(MonitorHandle, RectI& out) override {
        if (!workAreaWorks) return false;
        if (!staleWork.Empty()) {
            out = staleWork;
            return true;
        }
        out = monitor;
        if (taskbar.left == monitor.left && taskbar.top == monitor.top &&
            taskbar.bottom == monitor.bottom)
            out.left = taskbar.right;  // left taskbar
        else
            out.bottom = std::min(out.bottom, taskbar.top);
        for (const auto& b : bars)
            if (!b.second.Empty()) out.bottom = std::min(out.bottom, b.second.top);
        return true;
    }
    u64 TickMs() override { return tick; }

    // The shell notifies the program while it handles the program's own call.
    void Echo() {
        if (guard) echoesRebuilt.push_back(guard->NoticeRebuilds(tick));
    }
};

struct StripFixture : ::testing::Test {
    FakeShell shell;
    StripGuard guard;
    StripTarget view{7, 1, {0, 0, 1920, 1080}, 1.0f};
    RectI strip;
    bool registered = false;

    void SetUp() override { shell.guard = &guard; }
    void Register(int height = 110) {
        RegisterStrip(shell, guard, view, height, strip, registered);
    }
};

TEST_F(StripFixture, SitsRightAboveABottomTaskbar) {
    Register();
    EXPECT_TRUE(registered);
    EXPECT_TRUE(guard.anyAppBar);
    EXPECT_EQ((RectI{0, 930, 1920, 1040}), strip);
    RectI work;
    ASSERT_TRUE(shell.WorkArea(1, work));
    EXPECT_EQ(930, work.bottom);
    EXPECT_EQ(1, shell.setPositions);
}

TEST_F(StripFixture, WithALeftTaskbarReachesTheMonitorBottom) {
    shell.taskbar = {0, 0, 60, 1080};
    view.dpiScale = 1.25f;
    Register();
    EXPECT_EQ((RectI{0, 1080 - 138, 1920, 1080}), strip);
}

TEST_F(StripFixture, SecondRegistrationWithSameSizesSendsNoSetPos) {
    Register();
    const RectI first = strip;
    Register();
    Register();
    EXPECT_EQ(first, strip);
    EXPECT_EQ(1, shell.news);
    EXPECT_EQ(1, shell.setPositions);
}

TEST_F(StripFixture, NewHeightMovesTheTopAndKeepsTheBottom) {
    Register(110);
    Register(150);
    EXPECT_EQ((RectI{0, 890, 1920, 1040}), strip);
    EXPECT_EQ(2, shell.setPositions);
    view.dpiScale = 2.0f;  // a DPI change
    Register(150);
    EXPECT_EQ((RectI{0, 740, 1920, 1040}), strip);
}

TEST_F(StripFixture, RefusedRegistrationLeavesNoStripAndIsRetried) {
    shell.acceptNew = false;
    Register();
    EXPECT_FALSE(registered);
    EXPECT_FALSE(guard.anyAppBar);
    EXPECT_TRUE(strip.Empty());
    EXPECT_EQ(0, shell.queries);
    EXPECT_EQ(0, shell.setPositions);
    shell.acceptNew = true;
    Register();
    EXPECT_TRUE(registered);
    EXPECT_EQ(2, shell.news);
    EXPECT_EQ((RectI{0, 930, 1920, 1040}), strip);
}

TEST_F(StripFixture, UnreadableWorkAreaFallsBackToTheMonitor) {
    shell.workAreaWorks = false;
    Register();
    EXPECT_EQ((RectI{0, 930, 1920, 1040}), strip);  // the query still avoids the taskbar
}

TEST_F(StripFixture, AStaleWorkAreaBelowAShrunkDisplayKeepsTheStripOnIt) {
    // The display went from 1920 x 1080 to 1280 x 720; the old work area is still reported.
    shell.monitor = view.monitorRect = {0, 0, 1280, 720};
    shell.taskbar = {};
    shell.staleWork = {0, 0, 1920, 1060};
    Register();
    EXPECT_EQ((RectI{0, 610, 1280, 720}), strip);
}

TEST_F(StripFixture, OwnCallsAreQuietForHalfASecondOtherChangesRebuild) {
    Register();
    // Every echo during our own calls is ignored.
    ASSERT_FALSE(shell.echoesRebuilt.empty());
    for (bool rebuilt : shell.echoesRebuilt) EXPECT_FALSE(rebuilt);
    EXPECT_FALSE(guard.inAppBarCall);
    EXPECT_EQ(1500u, guard.appBarQuietUntil);
    EXPECT_FALSE(guard.NoticeRebuilds(1000));
    EXPECT_FALSE(guard.NoticeRebuilds(1499));
    EXPECT_TRUE(guard.NoticeRebuilds(1500));  // the user moved the taskbar later
    // Re-registering without changes sends nothing, so it does not extend the quiet time.
    shell.tick = 5000;
    Register();
    EXPECT_EQ(1500u, guard.appBarQuietUntil);
    EXPECT_TRUE(guard.NoticeRebuilds(5000));
}

TEST_F(StripFixture, RemoveUnregistersOnceAndEmptiesTheStrip) {
    Register();
    shell.tick = 3000;
    RemoveStrip(shell, guard, view.window, strip, registered);
    EXPECT_FALSE(registered);
    EXPECT_TRUE(strip.Empty());
    EXPECT_EQ(1, shell.removes);
    EXPECT_EQ(3500u, guard.appBarQuietUntil);
    RemoveStrip(shell, guard, view.window, strip, registered);
    EXPECT_EQ(1, shell.removes);
    // Registering again after a removal starts from scratch.
    Register();
    EXPECT_EQ(2, shell.news);
    EXPECT_EQ((RectI{0, 930, 1920, 1040}), strip);
}

TEST_F(StripFixture, EmergencyRemovalUndoesEveryRegistrationOnce) {
    Register();
    StripTarget second{8, 2, {1920, 0, 3840, 1080}, 1.0f};
    RectI strip2;
    bool reg2 = false;
    RegisterStrip(shell, guard, second, 110, strip2, reg2);
    StripTarget refused{9, 3, {3840, 0, 5760, 1080}, 1.0f};
    shell.acceptNew = false;
    RectI strip3;
    bool reg3 = false;
    RegisterStrip(shell, guard, refused, 110, strip3, reg3);
    EXPECT_EQ(2u, guard.registeredCount);

    RemoveAllRegisteredStrips(shell, guard);
    EXPECT_EQ(2, shell.removes);
    EXPECT_TRUE(shell.bars.empty());
    EXPECT_FALSE(guard.anyAppBar);
    RemoveAllRegisteredStrips(shell, guard);  // a second exit path
    EXPECT_EQ(2, shell.removes);
}

TEST_F(StripFixture, ViewWithoutWindowGetsNothing) {
    view.window = 0;
    Register();
    EXPECT_FALSE(registered);
    EXPECT_EQ(0, shell.news);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The exit path removes every strip behind the views' backs; a view destroyed afterwards
// must not send its own ABM_REMOVE a second time.
TEST_F(StripFixture, ViewRemovedAfterTheExitPathSendsNoSecondRemove) {
    const StripTarget views[2] = {{7, 1, {0, 0, 1920, 1080}, 1.0f},
                                  {8, 2, {1920, 0, 3840, 1080}, 1.0f}};
    RectI strips[2];
    bool flags[2] = {false, false};
    for (int i = 0; i < 2; ++i) RegisterStrip(shell, guard, views[i], 110, strips[i], flags[i]);
    RemoveAllRegisteredStrips(shell, guard);
    EXPECT_EQ(2, shell.removes);
    ASSERT_TRUE(flags[0] && flags[1]);  // the views' own flags did not see the exit path
    for (int i = 1; i >= 0; --i) RemoveStrip(shell, guard, views[i].window, strips[i], flags[i]);
    EXPECT_EQ(2, shell.removes);
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(flags[i]) << i;
        EXPECT_TRUE(strips[i].Empty()) << i;
    }
}

// Only as many windows are registered as the exit paths can remember, so none is left
// behind when the program ends.
TEST_F(StripFixture, NoMoreStripsThanTheExitPathCanUndo) {
    std::vector<RectI> strips(kMaxViews + 1);
    std::vector<char> flags(kMaxViews + 1, 0);
    for (size_t i = 0; i <= kMaxViews; ++i) {
        const StripTarget t{100 + i, 1, {0, 0, 1920, 1080}, 1.0f};
        bool reg = false;
        RegisterStrip(shell, guard, t, 110, strips[i], reg);
        flags[i] = reg;
    }
    EXPECT_EQ(static_cast<int>(kMaxViews), shell.news);
    EXPECT_FALSE(flags[kMaxViews]);
    EXPECT_EQ(kMaxViews, guard.registeredCount);
    RemoveAllRegisteredStrips(shell, guard);
    EXPECT_EQ(static_cast<int>(kMaxViews), shell.removes);
    EXPECT_TRUE(shell.bars.empty());
}

}  // namespace
}  // namespace bw
