#include "tank/effects.h"
#include "tools/snapshot_script.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace bw {
namespace {

TEST(SnapshotScript, FrameCountIsSixtyPerSecondWithAFloor) {
    EXPECT_EQ(SnapshotFrameCount(0.5f), 60);  // short runs still simulate 60 frames
    EXPECT_EQ(SnapshotFrameCount(0), 60);
    EXPECT_EQ(SnapshotFrameCount(-3), 60);
    EXPECT_EQ(SnapshotFrameCount(10), 600);
    EXPECT_EQ(SnapshotFrameCount(2.51f), 150);  // truncated, not rounded
    EXPECT_EQ(SnapshotFrameCount(std::numeric_limits<float>::quiet_NaN()), 60);
    // A mistyped huge value must not overflow or run for hours.
    EXPECT_EQ(SnapshotFrameCount(1e30f), 36000);
    EXPECT_EQ(SnapshotFrameCount(std::numeric_limits<float>::infinity()), 36000);
}

TEST(SnapshotScript, WindowsForEachVariant) {
    SnapshotOptions o;
    auto w = SnapshotWindows(o, 610);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[0].rect, (RectI{520, 380, 860, 600}));
    EXPECT_EQ(w[2].rect, (RectI{90, 250, 560, 560}));

    o.maximized = true;
    w = SnapshotWindows(o, 610);
    ASSERT_EQ(w.size(), 1u);
    EXPECT_EQ(w[0].rect, (RectI{0, 0, 1280, 610}));  // stops at the strip
    w = SnapshotWindows(o, -1);
    EXPECT_EQ(w[0].rect, (RectI{0, 0, 1280, 720}));

    o.maximized = false;
    o.mockApps = true;
    w = SnapshotWindows(o, 610);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(w[1].rect, (RectI{768, 86, 1236, 412}));
    EXPECT_EQ(w[0].appKind, 2);
    EXPECT_EQ(w[1].appKind, 1);
    EXPECT_EQ(w[2].appKind, 0);
}

TEST(SnapshotScript, FrontWindowRisesBetweenAThirdAndAHalf) {
    const int n = 600;
    int rises = 0, first = -1, last = -1;
    for (int i = 0; i < n; ++i) {
        if (!FrontWindowRises(i, n)) continue;
        ++rises;
        if (first < 0) first = i;
        last = i;
    }
    EXPECT_EQ(first, 201);
    EXPECT_EQ(last, 299);
    EXPECT_EQ(rises, 99);
}

TEST(SnapshotScript, ChaosShakeGoesLeftThenRightThenRests) {
    const int n = 600;
    int sum = 0;
    for (int i = 0; i < n; ++i) sum += ChaosShakeStep(i, n);
    EXPECT_EQ(ChaosShakeStep(n - 23, n), 0);
    EXPECT_EQ(ChaosShakeStep(n - 22, n), -38);
    EXPECT_EQ(ChaosShakeStep(n - 17, n), -38);
    EXPECT_EQ(ChaosShakeStep(n - 16, n), 38);
    EXPECT_EQ(ChaosShakeStep(n - 11, n), 38);
    EXPECT_EQ(ChaosShakeStep(n - 10, n), 0);
    EXPECT_EQ(sum, 0);  // six frames each way: the window ends where it started
    int cheers = 0;
    for (int i = 0; i < n; ++i) cheers += ChaosCheerFrame(i, n) ? 1 : 0;
    EXPECT_TRUE(ChaosCheerFrame(n - 94, n));
    EXPECT_FALSE(ChaosCheerFrame(n - 93, n));
    EXPECT_EQ(cheers, 26);
    EXPECT_EQ(ChaosCrabFrame(600), 490);
    EXPECT_EQ(ChaosCrabFrame(60), 1);
}

TEST(SnapshotScript, CrabPartyTurnsTwoFrontWindowCrabsToEachOther) {
    Tank t;
    TankEffects fx(t);
    t.env.effects = &fx;
    t.crabs.resize(8);
    // Crabs 1 and 6 stand on the front window, 6 left of 1; 2 is on it but in the air.
    t.crabs[1].ledgeWindow = 1;
    t.crabs[1].position = {700, 380};
    t.crabs[2].ledgeWindow = 1;
    t.crabs[2].airborne = true;
    t.crabs[6].ledgeWindow = 1;
    t.crabs[6].position = {600, 380};
    ASSERT_TRUE(ChaosCrabParty(t, 1));
    EXPECT_FLOAT_EQ(t.crabs[6].direction, 1);
    EXPECT_FLOAT_EQ(t.crabs[1].direction, -1);
    EXPECT_EQ(t.crabs[6].waveSide, 1);
    EXPECT_EQ(t.crabs[1].waveSide, -1);
    for (size_t i : {size_t{1}, size_t{6}}) {
        EXPECT_GT(t.crabs[i].cheerTime, 0);
        EXPECT_GT(t.crabs[i].greetTime, 0);
    }
    EXPECT_EQ(t.crabs[2].cheerTime, 0);
    EXPECT_EQ(t.crabs[3].cheerTime, 0);
    ASSERT_EQ(t.popups.size(), 1u);
    EXPECT_EQ(t.popups[0].text, kChaosPartyText);
    EXPECT_NEAR(t.popups[0].position.x, 650, 1);

    // Nobody on the window: the crabs the script placed there, 3 and 4.
    Tank u;
    u.crabs.resize(5);
    EXPECT_TRUE(ChaosCrabParty(u, 1));
    EXPECT_GT(u.crabs[3].cheerTime, 0);
    EXPECT_GT(u.crabs[4].cheerTime, 0);
    Tank few;
    few.crabs.resize(2);
    EXPECT_FALSE(ChaosCrabParty(few, 1));
}

// The whale's spot: in open water for its whole swim, whichever way it swims, and nearest
// the preferred place where the water is open everywhere.
TEST(SnapshotScript, TheWhaleIsPutWhereItStaysInOpenWater) {
    const std::vector<SnapshotWindow> left = {{{0, 0, 500, 400}, 0}};
    const RectF water{0, 0, 1000, 400};
    struct Case {
        float direction;
    } cases[] = {{1}, {-1}};
    for (const Case& c : cases) {
        const Vec2 at = OpenWaterSpot(left, water, c.direction, 0, 50, {500, 200});
        for (float k : {0.0f, 25.0f, 50.0f}) {
            const Vec2 p{at.x + c.direction * k, at.y};
            EXPECT_EQ(WhaleCovered(left, p), 0.0f) << c.direction << " " << k;
            EXPECT_GE(p.x + kWhaleBox.left, water.left) << c.direction;
            EXPECT_LE(p.x + kWhaleBox.right, water.right) << c.direction << " " << k;
            EXPECT_GE(p.y + kWhaleBox.top, water.top);
            EXPECT_LE(p.y + kWhaleBox.bottom, water.bottom);
        }
    }
    // Half covered where the window stands over the box's left half.
    EXPECT_FLOAT_EQ(WhaleCovered(left, {500 - kWhaleBox.left - 220, 200}), 0.5f);
    // And where one stands over the upper half (the box is 158 px tall).
    const std::vector<SnapshotWindow> above = {{{0, 0, 1000, 100}, 0}};
    EXPECT_FLOAT_EQ(WhaleCovered(above, {500, 100 - kWhaleBox.top - 79}), 0.5f);
    // Swimming left from near the left edge: started far enough in for its whole swim.
    const Vec2 west = OpenWaterSpot({}, water, -1, 0, 100, {0, 200});
    EXPECT_GE(west.x - 100 + kWhaleBox.left, water.left - 1);
    EXPECT_NEAR(west.x, water.left - kWhaleBox.left + 100, 20);
    // Too narrow a water (its height would do): the preferred place.
    const Vec2 narrow = OpenWaterSpot({}, {0, 0, 300, 400}, 1, 0, 0, {10, 20});
    EXPECT_EQ(narrow.x, 10);
    EXPECT_EQ(narrow.y, 20);
    EXPECT_EQ(WhaleCovered({}, {500, 200}), 0.0f);
    // Open water: the preferred place (within the search grid's step).
    const Vec2 free = OpenWaterSpot({}, {0, 0, 2000, 800}, 1, 100, 100, {900, 300});
    EXPECT_NEAR(free.x, 900, 40);
    EXPECT_NEAR(free.y, 300, 20);
    // Water too small for the box: the preferred place as it is.
    const Vec2 none = OpenWaterSpot(left, {0, 0, 300, 100}, 1, 0, 0, {10, 20});
    EXPECT_EQ(none.x, 10);
    EXPECT_EQ(none.y, 20);
}

}  // namespace
}  // namespace bw
