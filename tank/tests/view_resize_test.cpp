// Fish follow a view that changes size (the display's mode changed): each keeps its place
// relative to the view instead of being pushed against the new edge or left in the old part.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>
#include "tank/tank.h"

namespace bw {
namespace {

// Builds a view whose monitor equals its window. With a strip height of 0 the strip keeps its
// ViewGeom default; otherwise it covers the lowest stripHeight pixels, so a bottom of 600 with 110
// puts its top at 490.
ViewGeom View(RectI window, float scale = 1.0f, int stripHeight = 0) {
    ViewGeom v;
    v.window = window;
    v.monitor = window;
    v.scale = scale;
    if (stripHeight > 0)
        v.strip = {window.left, window.bottom - stripHeight, window.right, window.bottom};
    return v;
}

// One fish placed at from under the views in before, and expected at to once after has been set.
// An empty before means no views were set earlier.
struct Case {
    const char* name;
    std::vector<ViewGeom> before, after;
    Vec2 from, to;
};

// Above the strip both axes scale with the water: x 790 of 800 becomes 1896 of 1920, y 100 of 490
// becomes 100 x 970 / 490 = 197.96. In the strip the height above the floor line is kept: 588 -
// 550 = 38, so 1068 - 38 = 1030. Without a strip the water reaches down to the floor line, so 512
// becomes 512 x 1068 / 1012 = 540.33. The result is then held inside the view: 1910 would shrink
// to 795.8 and stops at 790.
TEST(ViewResize, FishKeepTheirPlaceInTheirView) {
    const ViewGeom small = View({0, 0, 800, 600}, 1, 110);     // floor 588, strip top 490
    const ViewGeom large = View({0, 0, 1920, 1080}, 1, 110);   // floor 1068, strip top 970
    const ViewGeom big15 = View({0, 0, 2880, 1620}, 1.5f, 165);  // floor 1602, strip 1455
    const ViewGeom mid15 = View({0, 0, 1920, 1080}, 1.5f, 165);  // floor 1062, strip 915
    const ViewGeom left = View({0, 0, 1920, 1080});
    // clang-format off
    const Case cases[] = {
        {"grow: open water", {small}, {large}, {400, 245}, {960, 485}},
        {"grow: near the old right edge", {small}, {large}, {790, 100}, {1896, 197.95918f}},
        {"grow: in the strip, same height above the floor", {small}, {large},
         {700, 550}, {1680, 1030}},
        {"shrink: at the right edge, kept inside", {large}, {small},
         {1910, 500}, {790, 252.57732f}},
        {"shrink: in the strip", {large}, {small}, {960, 1040}, {400, 560}},
        {"shrink: near the left edge and the top, kept inside", {large}, {small},
         {12, 8}, {10, 10}},
        {"grow from a view two pixels wide", {View({0, 0, 2, 600})}, {View({0, 0, 1920, 600})},
         {1.5f, 300}, {1440, 300}},
        {"grow from a view one pixel wide: to the middle", {View({0, 0, 1, 600})},
         {View({0, 0, 1920, 600})}, {0.5f, 300}, {960, 300}},
        {"shrink at 1.5: open water", {big15}, {mid15}, {1440, 727.5f}, {960, 457.5f}},
        {"shrink at 1.5: in the strip", {big15}, {mid15}, {2000, 1550}, {1333.3334f, 1010}},
        {"shrink at 1.5: low in the strip, above the floor", {big15}, {mid15},
         {100, 1599}, {66.666664f, 1039.5f}},
        {"second view grows, no strip", {left, View({1920, 0, 3200, 1024})},
         {left, View({1920, 0, 3840, 1080})}, {2560, 512}, {2880, 540.3321f}},
        {"the first view of two is unchanged", {left, View({1920, 0, 3200, 1024})},
         {left, View({1920, 0, 3840, 1080})}, {700, 300}, {700, 300}},
        {"the strip is turned on", {left}, {View({0, 0, 1920, 1080}, 1, 110)},
         {500, 1000}, {500, 908.23970f}},
        {"same windows: untouched, even out of the water", {small}, {small},
         {900, -40}, {900, -40}},
        {"a view more: the population is reset instead", {left},
         {left, View({1920, 0, 3840, 1080})}, {2000, 700}, {2000, 700}},
        {"first views: untouched", {}, {small}, {1500, 900}, {1500, 900}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tank t;
        if (!c.before.empty()) SetTankViews(t, c.before);
        // The fish joins after the first views are set, so the second SetTankViews is the only
        // call that can move it.
        t.fish.resize(1);
        t.fish[0].position = c.from;
        SetTankViews(t, c.after);
        EXPECT_NEAR(t.fish[0].position.x, c.to.x, 0.01f);
        EXPECT_NEAR(t.fish[0].position.y, c.to.y, 0.01f);
    }
}

TEST(ViewResize, CallTargetsFollowAndBrokenFishAreLeftAlone) {
    Tank t;
    SetTankViews(t, {View({0, 0, 800, 600}, 1, 110)});
    t.fish.resize(3);
    t.fish[0].position = {200, 100};
    // During a call the target is carried over like a position: 600 x 1920 / 800 = 1440 and 245 x
    // 970 / 490 = 485.
    t.fish[0].callTime = 0.5f;
    t.fish[0].callTarget = {600, 245};
    // One unusable coordinate leaves the whole fish alone: y stays 100 too instead of becoming
    // 197.96.
    t.fish[1].position = {NAN, 100};
    t.fish[2].position = {400, 245};
    t.fish[2].callTarget = {600, 245};  // not being called: its old target is not looked at
    SetTankViews(t, {View({0, 0, 1920, 1080}, 1, 110)});
    EXPECT_NEAR(t.fish[0].position.x, 480, 0.01f);
    EXPECT_NEAR(t.fish[0].position.y, 197.95918f, 0.01f);
    EXPECT_NEAR(t.fish[0].callTarget.x, 1440, 0.01f);
    EXPECT_NEAR(t.fish[0].callTarget.y, 485, 0.01f);
    EXPECT_TRUE(std::isnan(t.fish[1].position.x));
    EXPECT_EQ(t.fish[1].position.y, 100);
    EXPECT_NEAR(t.fish[2].position.x, 960, 0.01f);
    EXPECT_EQ(t.fish[2].callTarget.x, 600);
    EXPECT_EQ(t.unionRect, (RectI{0, 0, 1920, 1080}));
}

TEST(ViewResize, SpreadFishStaySpreadAcrossAGrowthAndBack) {
    Tank t;
    const ViewGeom large = View({0, 0, 1920, 1080}, 1, 110);
    SetTankViews(t, {large});
    t.fish.resize(8);
    // x runs from 100 to 100 + 7 x 240 = 1780. In the 800 px view that is 41.7 to 741.7, clear of
    // both edges, so nothing is clamped and growing back can restore each place.
    for (size_t i = 0; i < t.fish.size(); ++i)
        t.fish[i].position = {100.0f + 240.0f * static_cast<float>(i), 300};
    SetTankViews(t, {View({0, 0, 800, 600}, 1, 110)});
    float lo = 1e9f, hi = -1e9f;
    for (const Fish& f : t.fish) {
        lo = std::min(lo, f.position.x);
        hi = std::max(hi, f.position.x);
    }
    EXPECT_NEAR(lo, 41.666668f, 0.01f);
    EXPECT_NEAR(hi, 741.66669f, 0.01f);
    SetTankViews(t, {large});
    for (size_t i = 0; i < t.fish.size(); ++i) {
        // Two conversions add up their rounding, so the tolerance is wider than after a single
        // one.
        EXPECT_NEAR(t.fish[i].position.x, 100.0f + 240.0f * static_cast<float>(i), 0.05f) << i;
        EXPECT_NEAR(t.fish[i].position.y, 300, 0.05f) << i;
    }
}

}  // namespace
}  // namespace bw
