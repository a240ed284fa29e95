#include <gtest/gtest.h>

#include <cmath>
#include "app/pacing.h"
#include "desktop/power.h"

namespace bw {
namespace {

TEST(Pacing, FrameRateTable) {
    EXPECT_EQ(60, TargetFrameRate(true, false));
    EXPECT_EQ(30, TargetFrameRate(false, false));
    EXPECT_EQ(30, TargetFrameRate(true, true));
    EXPECT_EQ(20, TargetFrameRate(false, true));
    EXPECT_EQ(10000000 / 60, FramePeriod(10000000, 60));
}

TEST(Pacing, DeadlineAdvancesByWholePeriods) {
    const i64 p = 1000;
    i64 d = AdvanceDeadline(0, 5000, p);  // first frame starts from now
    EXPECT_EQ(6000, d);
    d = AdvanceDeadline(d, 6100, p);  // slightly late: keep the rhythm
    EXPECT_EQ(7000, d);
    d = AdvanceDeadline(d, 9900, p);  // 2.9 periods late: still catch up
    EXPECT_EQ(8000, d);
}

TEST(Pacing, StallOfMoreThanThreePeriodsResetsTheDeadline) {
    const i64 p = 1000;
    EXPECT_EQ(11001, AdvanceDeadline(7000, 10001, p));  // 3 periods + 1 tick late
    EXPECT_EQ(8000, AdvanceDeadline(7000, 10000, p));   // exactly three: no reset
}

TEST(Pacing, TimerDueTime) {
    EXPECT_EQ(0, TimerDueTime100ns(100, 100, 1000));
    EXPECT_EQ(0, TimerDueTime100ns(99, 100, 1000));
    EXPECT_EQ(10000, TimerDueTime100ns(101, 100, 1000));  // 1 ms
    EXPECT_EQ(25000000, TimerDueTime100ns(2600, 100, 1000));  // 2.5 s: whole seconds count too
    // A 10 MHz counter maps one to one; no overflow near the top of the range.
    EXPECT_EQ(166666, TimerDueTime100ns(INT64_MAX, INT64_MAX - 166666, 10000000));
    EXPECT_EQ(5000000, TimerDueTime100ns(INT64_MAX, INT64_MAX - 1500000000, 3000000000));
}

TEST(Pacing, FrameTimeCap) {
    EXPECT_EQ(0.05f, CappedFrameTime(0.5f));
    EXPECT_EQ(0.05f, CappedFrameTime(0.06f));  // just over the cap is cut too
    EXPECT_EQ(0.016f, CappedFrameTime(0.016f));
    EXPECT_EQ(0.0f, CappedFrameTime(-1.0f));
    EXPECT_EQ(0.0f, CappedFrameTime(std::nanf("")));
}

TEST(Visibility, ForegroundWindowCoveringTheMonitorHidesIt) {
    const RectI mon{0, 0, 1920, 1080};
    struct C {
        const char16_t* cls;
        RectI rect;
        bool main, view;
        bool covers;
    };
    const C cases[] = {
        {u"Chrome_WidgetWin_1", {0, 0, 1920, 1080}, false, false, true},
        {u"ToolWindowClass", {-5, -5, 1925, 1085}, false, false, true},  // tool windows too
        {u"Notepad", {0, 0, 1920, 1040}, false, false, false},            // maximised only
        {u"Progman", {0, 0, 1920, 1080}, false, false, false},
        {u"WorkerW", {0, 0, 1920, 1080}, false, false, false},
        {u"Shell_TrayWnd", {0, 0, 1920, 1080}, false, false, false},
        {u"Shell_SecondaryTrayWnd", {0, 0, 1920, 1080}, false, false, false},
        {u"#32769", {0, 0, 1920, 1080}, false, false, false},  // the desktop window
        {u"BrinewickOverlay", {0, 0, 1920, 1080}, true, false, false},
        {u"BrinewickView", {0, 0, 1920, 1080}, false, true, false},
    };
    for (const C& c : cases) {
        ForegroundFacts fg{true, c.main, c.view, c.cls, c.rect};
        EXPECT_EQ(c.covers, ForegroundCoversView(fg, mon)) << std::string(c.cls, c.cls + 4);
    }
    EXPECT_FALSE(ForegroundCoversView(ForegroundFacts{}, mon));
    // A full-screen window on the second monitor leaves the first alone.
    ForegroundFacts game{true, false, false, u"Game", {1920, 0, 3840, 1080}};
    EXPECT_FALSE(ForegroundCoversView(game, mon));
    EXPECT_TRUE(ForegroundCoversView(game, {1920, 0, 3840, 1080}));
}

}  // namespace
}  // namespace bw
