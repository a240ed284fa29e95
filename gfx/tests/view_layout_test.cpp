#include "gfx/view_layout.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

std::vector<MonitorInfo> TwoMonitors() {
    MonitorInfo a, b;
    a.id = u"\\\\.\\DISPLAY2";
    a.bounds = {1920, 0, 3840, 1080};
    a.primary = true;
    b.id = u"\\\\.\\DISPLAY1";
    b.bounds = {0, 0, 1920, 1080};
    return {a, b};
}

TEST(ViewLayout, AllWithTwoMonitorsTakesEveryMonitorInOrder) {
    const LayoutChoice c = ChooseMonitors(TwoMonitors(), u"all");
    EXPECT_TRUE(c.allMonitors);
    EXPECT_EQ(c.chosen, (std::vector<size_t>{0, 1}));
}

TEST(ViewLayout, SingleMonitorChoices) {
    auto mons = TwoMonitors();
    struct Case {
        std::u16string setting;
        std::vector<size_t> chosen;  // empty: the system's primary
    } cases[] = {
        {u"", {}},
        {u"\\\\.\\DISPLAY1", {1}},
        {u"\\\\.\\DISPLAY2", {0}},  // the first in the list
        {u"\\\\.\\display1", {}},   // exact, case-sensitive
        {u"\\\\.\\DISPLAY9", {}},   // not connected
    };
    for (const Case& c : cases) {
        const LayoutChoice got = ChooseMonitors(mons, c.setting);
        EXPECT_FALSE(got.allMonitors);
        EXPECT_EQ(got.chosen, c.chosen);
    }
    mons.resize(1);
    const LayoutChoice one = ChooseMonitors(mons, u"all");  // "all" with one monitor
    EXPECT_FALSE(one.allMonitors);
    EXPECT_TRUE(one.chosen.empty());
}

TEST(ViewLayout, KeyForms) {
    EXPECT_EQ(LayoutKey(true, {u"A", u"B"}), u"all:A,B");
    EXPECT_EQ(LayoutKey(false, {u"A"}), u"A");
    EXPECT_EQ(LayoutKey(true, {u"A"}), u"all:A");
}

TEST(ViewLayout, SameLayoutNeedsAKeyTheSameKeyAndTheSameCount) {
    EXPECT_FALSE(SameLayout(u"", u"", 0, 1));  // first build
    EXPECT_TRUE(SameLayout(u"A", u"A", 1, 1));
    EXPECT_FALSE(SameLayout(u"A", u"B", 1, 1));
    EXPECT_FALSE(SameLayout(u"all:A,B", u"all:A,B", 1, 2));
}

TEST(ViewLayout, WindowReachesDownOverTheStrip) {
    const RectI work{0, 0, 1920, 930};
    EXPECT_EQ(ViewWindowRect(work, {0, 930, 1920, 1040}), (RectI{0, 0, 1920, 1040}));
    EXPECT_EQ(ViewWindowRect(work, {}), work);                     // no strip
    EXPECT_EQ(ViewWindowRect(work, {0, 800, 1920, 900}), work);    // never shrinks
    EXPECT_EQ(ViewWindowRect(work, {0, 1040, 1920, 1040}), work);  // empty strip
}

TEST(ViewLayout, AWorkAreaNeverReachesPastItsMonitor) {
    struct Case {
        RectI work, monitor, want;
    };
    const Case cases[] = {
        // A display that shrank from 1920 x 1080 while the old work area is still reported.
        {{0, 0, 1920, 1060}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        {{0, 0, 1280, 1060}, {0, 0, 1280, 720}, {0, 0, 1280, 720}},
        // A work area inside its monitor stays as it is (taskbar on any edge).
        {{0, 0, 1920, 1040}, {0, 0, 1920, 1080}, {0, 0, 1920, 1040}},
        {{0, 40, 1920, 1080}, {0, 0, 1920, 1080}, {0, 40, 1920, 1080}},
        {{60, 0, 1920, 1080}, {0, 0, 1920, 1080}, {60, 0, 1920, 1080}},
        // A second monitor left of and above the primary, at scale 1.5.
        {{-2880, -300, -100, 1320}, {-2880, -400, 0, 1220}, {-2880, -300, -100, 1220}},
        // Wholly off the monitor, or empty: the whole monitor.
        {{1920, 0, 3840, 1040}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{0, 0, 0, 0}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        {{100, 100, 100, 900}, {0, 0, 1920, 1080}, {0, 0, 1920, 1080}},
        // No monitor rectangle known: the work area as reported.
        {{0, 0, 1920, 1040}, {}, {0, 0, 1920, 1040}},
    };
    for (const Case& c : cases) {
        const RectI got = WorkAreaWithin(c.work, c.monitor);
        EXPECT_EQ(got, c.want) << c.work.left << "," << c.work.top << "," << c.work.right << ","
                               << c.work.bottom << " on " << c.monitor.right << "x"
                               << c.monitor.bottom << " -> " << got.left << "," << got.top << ","
                               << got.right << "," << got.bottom;
    }
}

TEST(ViewLayout, BufferExtentIsAtLeastOne) {
    EXPECT_EQ(BufferExtent(-5), 1u);
    EXPECT_EQ(BufferExtent(0), 1u);
    EXPECT_EQ(BufferExtent(1), 1u);
    EXPECT_EQ(BufferExtent(2), 2u);
    EXPECT_EQ(BufferExtent(1080), 1080u);
}

// Monitors of different DPI: every view takes its own window's scale, and its strip is
// the setting at that scale; the display scale is the first view's alone.
TEST(ViewLayout, MixedDpiScalesAndStripsPerView) {
    struct Case {
        std::vector<u32> dpis;  // per view; 0: the view has no window
        int stripHeight;
        std::vector<float> scales;
        std::vector<int> strips;
    } cases[] = {
        {{96, 144}, 110, {1.0f, 1.5f}, {110, 165}},
        {{144, 96}, 110, {1.5f, 1.0f}, {165, 110}},
        {{120, 192, 96}, 110, {1.25f, 2.0f, 1.0f}, {138, 220, 110}},
        {{168, 96}, 60, {1.75f, 1.0f}, {105, 60}},
        {{96, 0}, 240, {1.0f, 1.0f}, {240, 240}},   // a secondary window that failed
        {{0, 144}, 110, {1.0f, 1.5f}, {110, 165}},  // before the main window exists
    };
    for (const Case& c : cases) {
        std::vector<float> scales;
        std::vector<int> strips;
        for (u32 dpi : c.dpis) {
            const float s = ViewDpiScale(dpi != 0, dpi);
            scales.push_back(s);
            strips.push_back(StripHeightPx(c.stripHeight, s));
        }
        EXPECT_EQ(scales, c.scales) << c.dpis[0] << "/" << c.dpis[1];
        EXPECT_EQ(strips, c.strips) << c.dpis[0] << "/" << c.dpis[1];
    }
    EXPECT_EQ(ViewDpiScale(false, 144), 1.0f);  // no window: whatever a stale DPI says
    EXPECT_EQ(ViewDpiScale(true, 0), 1.0f);
}

}  // namespace
}  // namespace bw
