#include "tools/snapshot_stage.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

ToolOptions Chaos(float seconds) {
    ToolOptions o;
    o.snapshot.chaos = true;
    o.snapshot.seconds = seconds;
    return o;
}

TEST(SnapshotStage, DefaultSceneHasItsViewStripAndCreatures) {
    ToolOptions o;
    o.snapshot.seconds = 1;
    const auto sc = StageSnapshot(o);
    EXPECT_EQ(sc->view, (RectI{0, 0, kSnapshotWidth, kSnapshotHeight}));
    ASSERT_GE(sc->stripTop, 0);
    EXPECT_EQ(sc->strip, (RectI{0, sc->stripTop, kSnapshotWidth, kSnapshotHeight}));
    EXPECT_EQ(sc->tank.fish.size(), 7u);
    EXPECT_EQ(sc->tank.crabs.size(), 4u);
    ASSERT_EQ(sc->tank.views.size(), 1u);
    EXPECT_EQ(sc->tank.views[0].strip, sc->strip);
    // The front window rose by one pixel a frame for n/3 < i < n/2 of the 60 frames.
    ASSERT_EQ(sc->windows.size(), 3u);
    EXPECT_EQ(sc->windows[0].rect.top, 380 - 9);
    ASSERT_TRUE(sc->tank.scriptedWindows.has_value());
    EXPECT_EQ((*sc->tank.scriptedWindows)[0].rect, sc->windows[0].rect);
    EXPECT_EQ(sc->tank.env.records, &sc->records);
    EXPECT_EQ(sc->tank.env.effects, &sc->effects);
}

TEST(SnapshotStage, NoStripLeavesTheViewWithoutOne) {
    ToolOptions o;
    o.noStrip = true;
    o.snapshot.seconds = 1;
    const auto sc = StageSnapshot(o);
    EXPECT_LT(sc->stripTop, 0);
    EXPECT_TRUE(sc->strip.Width() <= 0 || sc->strip.Height() <= 0);
}

TEST(SnapshotStage, ChaosRunsItsWholeScript) {
    const auto sc = StageSnapshot(Chaos(3));
    const Tank& t = sc->tank;
    EXPECT_EQ(t.fish.size(), 20u);
    EXPECT_EQ(t.crabs.size(), 8u);
    EXPECT_TRUE(t.whale.active);
    // Every decoration is set out; the party's popup is up; the front window's shake ended
    // where it began.
    for (int d = 0; d < kDecorCount; ++d) EXPECT_EQ(sc->records.decor.Get(DecorAt(d).id), 1) << d;
    bool party = false;
    for (const TextPopup& p : t.popups) party = party || p.text == kChaosPartyText;
    EXPECT_TRUE(party);
    EXPECT_EQ(sc->windows[0].rect, SnapshotWindows(Chaos(3).snapshot, sc->stripTop)[0].rect);
}

TEST(SnapshotStage, SameOptionsStageTheSameRecordedScene) {
    // Pinned from a run: the seed and the fixed step make the script repeatable.
    const auto sc = StageSnapshot(Chaos(3));
    const Fish& f = sc->tank.fish[0];
    EXPECT_NEAR(f.position.x, 998.18f, 0.02f);
    EXPECT_NEAR(f.position.y, 693.0f, 0.02f);
    EXPECT_NEAR(sc->tank.crabs[0].position.x, 191.93f, 0.02f);
    EXPECT_NEAR(sc->tank.crabs[0].position.y, 708.0f, 0.02f);
}

}  // namespace
}  // namespace bw
