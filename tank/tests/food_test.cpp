/*
 * Exercises FeedAt, FeedFromMenu, UpdatePellets and DropTypingCrumb on a test Scene and checks the
 * pellet list they share. Feeding appends pellets and logs effects, UpdatePellets then moves,
 * settles and removes them, and typing crumbs join the same list under limits of their own. Where
 * a place or speed is random, a second Rng with the scene's seed repeats the draws, so the
 * expected values hold only while the tested code draws in the same order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include "tank/food.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using test::MakeView;
using test::MakeWindow;
using test::Scene;
using Kind = RecordingEffects::Kind;

struct DropCase {
    float scale;
    bool strip;
    Vec2 point;
    bool overWindow;
    float expectHeight;  // where the handful starts (before its spread)
    float expectX;
};

// A 1920x1080 view at scale 1: strip top 970, floor line 1068. At scale 1.5 the view is
// 2880x1620: strip top 1455, floor line 1602, and the margins around the strip grow too.
TEST(Feeding, WhereTheFoodEntersTheWater) {
    // With a strip, a pointer 36 px (scaled) or less above its top, or lower, sends the food to 14
    // px below that top: 970 - 36 = 934, so 940 becomes 984 while 930 stays. Without a strip the
    // pointer's height is kept.
    const DropCase cases[] = {
        {1, true, {500, 400}, false, 400, 500},     // open water: from the pointer
        {1, true, {500, 400}, true, 984, 500},      // behind a window: the strip's surface
        {1, false, {500, 400}, true, 400, 500},     // no strip: behind the window
        {1, true, {500, 1075}, false, 984, 500},    // below the sand
        {1, false, {500, 1075}, false, 1075, 500},  // no strip: it lies on the sand at once
        {1, true, {500, 940}, false, 984, 500},     // within 36 px of the strip top
        {1, true, {500, 930}, false, 930, 500},
        {1, true, {2500, 400}, false, 400, 1900},  // past the right edge: 20 px inside
        {1, true, {-300, 400}, false, 400, 20},
        {1.5f, true, {500, 400}, true, 1476, 500},  // strip top + 14 * 1.5
        {1.5f, true, {500, 1610}, false, 1476, 500},
        {1.5f, true, {500, 1401}, false, 1476, 500},  // exactly 36 * 1.5 above the strip
        {1.5f, true, {500, 1400}, false, 1400, 500},
        {1.5f, false, {500, 1610}, false, 1610, 500},
        {1.5f, true, {3000, 400}, false, 400, 2860},  // the 20 px margin is not scaled
    };
    for (const DropCase& c : cases) {
        Scene sc(c.strip, c.scale, 11);
        if (c.overWindow) sc.t.windows = {MakeWindow(1, 300, 200, 700, 600)};
        FeedAt(sc.t, c.point);
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " strip " << c.strip
                                        << " scale " << c.scale);
        ASSERT_EQ(6u, sc.t.pellets.size());
        // Same seed as the scene, and one Rng for all six pellets, so the draws run on from pellet
        // to pellet: x offset, height offset, fall speed, sway phase. Reordering these checks
        // breaks the match.
        Rng ref(11);
        const float s = c.scale;
        for (const FoodPellet& p : sc.t.pellets) {
            EXPECT_FLOAT_EQ(c.expectX + ref.Uniform(-16, 16) * s, p.position.x);
            EXPECT_FLOAT_EQ(c.expectHeight + ref.Uniform(-6, 6) * s, p.position.y);
            EXPECT_FLOAT_EQ(ref.Uniform(30, 50) * s, p.fallSpeed);
            EXPECT_FLOAT_EQ(ref.Uniform(0, 6.28f), p.swayPhase);
            EXPECT_EQ(30.0f, p.life);
            EXPECT_FALSE(p.settled || p.taken || p.crumb);
        }
        const auto* ripple = sc.fx.Last(Kind::Ripple);
        ASSERT_NE(nullptr, ripple);
        EXPECT_EQ(Vec2(c.expectX, c.expectHeight), ripple->position);
        EXPECT_EQ(26.0f, ripple->size);
        EXPECT_EQ(4, sc.fx.Last(Kind::Splash)->number);
        EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Plop));
        EXPECT_FLOAT_EQ(0.8f, sc.fx.Last(Kind::Sound)->size);
        EXPECT_EQ(c.expectX, sc.fx.Last(Kind::Sound)->position.x);
    }
}

// Six pellets a feeding: ten feedings reach 60 and the eleventh adds none. A feeding into a full
// tank still plops, ripples and counts for the daily task, hence 13 of each.
TEST(Feeding, ElevenFeedingsFillSixtyAndNoMore) {
    Scene sc(true);
    sc.Record(true);
    for (int i = 0; i < 11; ++i) FeedAt(sc.t, {900, 400});
    EXPECT_EQ(60u, sc.t.pellets.size());
    FeedAt(sc.t, {900, 400});
    FeedAt(sc.t, {900, 400});
    EXPECT_EQ(60u, sc.t.pellets.size());
    EXPECT_EQ(13u, sc.fx.CountSound(sound::Sfx::Plop));
    EXPECT_EQ(13u, sc.fx.Count(Kind::Ripple));
    EXPECT_EQ(13u, sc.progress.DailyCount(DailyTaskType::Feed));
    // Once the update has removed the taken pellet 59 are left, so the next feeding adds one of
    // its six and stops at 60.
    sc.t.pellets[3].taken = true;
    UpdatePellets(sc.t, 0.016f);
    FeedAt(sc.t, {900, 400});
    EXPECT_EQ(60u, sc.t.pellets.size());
}

TEST(Feeding, NoDailyTaskWithoutProgress) {
    Scene sc(true);
    FeedAt(sc.t, {900, 400});
    EXPECT_EQ(0u, sc.progress.daily.size());
}

TEST(Feeding, FromTheMenuOverTheMiddleOfTheFirstView) {
    for (bool strip : {true, false}) {
        Scene sc(strip, 1, 21);
        // A second view to the left comes later in view order: the first one counts.
        SetTankViews(sc.t, {sc.t.views[0], MakeView(-1280, 0, 0, 720, 1, strip ? 80 : 0)});
        Rng ref(21);
        // 576 and 1344 are 0.3 and 0.7 of the 1920 px width. This draw must come before those of
        // the pellets, or the replay fails.
        const float x = ref.Uniform(576, 1344);
        FeedFromMenu(sc.t);
        const auto* ripple = sc.fx.Last(Kind::Ripple);
        ASSERT_NE(nullptr, ripple);
        EXPECT_FLOAT_EQ(x, ripple->position.x);
        EXPECT_FLOAT_EQ(strip ? 984.0f : 540.0f, ripple->position.y);
    }
}

TEST(Pellets, SinkSwaySettleAndExpire) {
    Scene sc(true, 1.5f);  // floor line 1620 - 18
    FoodPellet& p = sc.AddPellet({600, 1400}, false);
    p.swayPhase = 0;
    p.fallSpeed = 40;
    UpdatePellets(sc.t, 0.05f);
    const FoodPellet& q = sc.t.pellets[0];
    // 40 px/s for 0.05 s is 2 px. The phase moves on by 0.15 before its sine is used; with the old
    // phase of 0 the pellet would not shift sideways at all.
    EXPECT_FLOAT_EQ(1402, q.position.y);
    EXPECT_FLOAT_EQ(600 + std::sin(0.15f) * 8 * 1.5f * 0.05f, q.position.x);
    float settledAt = -1;
    // Starts at 2 because one update has already run. The pellet has 199 px to fall at 40 px/s,
    // about 4.98 s, and the tolerance allows one 0.05 s step.
    for (int i = 2; i < 200 && settledAt < 0; ++i) {
        UpdatePellets(sc.t, 0.05f);
        if (sc.t.pellets[0].settled) settledAt = 0.05f * static_cast<float>(i);
    }
    EXPECT_NEAR((1599.0f - 1400) / 40, settledAt, 0.051f);
    EXPECT_EQ(1599.0f, sc.t.pellets[0].position.y);  // F - 2 * 1.5
    // 599 steps are 29.95 s. The pellet is still there although it fell for about 5 s before, so
    // its life runs down only after settling. Two more steps instead of one leave room for
    // rounding.
    for (int i = 0; i < 599; ++i) UpdatePellets(sc.t, 0.05f);
    EXPECT_EQ(1u, sc.t.pellets.size());  // 30 s on the sand
    UpdatePellets(sc.t, 0.05f);
    UpdatePellets(sc.t, 0.05f);
    EXPECT_TRUE(sc.t.pellets.empty());
}

TEST(Pellets, SettleOnTheFloorOfTheViewBelowThem) {
    Scene sc(false);
    // Floors differ by view: 1000 - 12 - 2 = 986 on the left, and at scale 2 both distances
    // double, 800 - 24 - 4 = 772.
    SetTankViews(sc.t, {MakeView(0, 0, 1000, 1000, 1, 0), MakeView(1000, 0, 2000, 800, 2, 0)});
    sc.AddPellet({500, 900}, false);
    sc.AddPellet({1500, 700}, false);
    for (int i = 0; i < 100; ++i) UpdatePellets(sc.t, 0.05f);
    EXPECT_FLOAT_EQ(1000 - 12 - 2, sc.t.pellets[0].position.y);
    EXPECT_FLOAT_EQ(800 - 24 - 4, sc.t.pellets[1].position.y);
}

TEST(Pellets, TakenOnesGoAndTheRestKeepTheirOrder) {
    Scene sc(true);
    for (int i = 0; i < 5; ++i) sc.AddPellet({100.0f * static_cast<float>(i + 1), 500});
    sc.t.pellets[1].taken = true;
    sc.t.pellets[3].life = 0.01f;
    UpdatePellets(sc.t, 0.05f);
    ASSERT_EQ(3u, sc.t.pellets.size());
    EXPECT_EQ(100.0f, sc.t.pellets[0].position.x);
    EXPECT_EQ(300.0f, sc.t.pellets[1].position.x);
    EXPECT_EQ(500.0f, sc.t.pellets[2].position.x);
}

TEST(Pellets, ZeroOrBadFrameTimeMovesNothing) {
    Scene sc(true);
    sc.AddPellet({600, 900}, false);
    // NAN fails every ordered comparison, so a guard written as dt <= 0 would let it through.
    for (float dt : {0.0f, -1.0f, NAN}) {
        UpdatePellets(sc.t, dt);
        EXPECT_EQ(Vec2(600, 900), sc.t.pellets[0].position);
    }
}

TEST(Pellets, BrokenPelletsAreDropped) {
    Scene sc(true);
    sc.AddPellet({NAN, 900}, false);
    sc.AddPellet({600, 900}, false);
    UpdatePellets(sc.t, 0.05f);
    ASSERT_EQ(1u, sc.t.pellets.size());
    EXPECT_FLOAT_EQ(600 + std::sin(0.15f) * 8 * 0.05f, sc.t.pellets[0].position.x);
}

TEST(Crumbs, LimitsOfEighteenUntakenAndSeventyTwoInAll) {
    Scene sc(true);
    const ViewGeom v = ViewAtIndex(sc.t, 0);
    int added = 0;
    // The last argument true bypasses the chance test, so only the limits can refuse a crumb.
    for (int i = 0; i < 30; ++i) added += DropTypingCrumb(sc.t, v, 900, true) ? 1 : 0;
    EXPECT_EQ(18, added);
    // A taken crumb stays in the list until the next UpdatePellets but no longer counts towards
    // the 18.
    sc.t.pellets[0].taken = true;
    EXPECT_TRUE(DropTypingCrumb(sc.t, v, 900, true));
    EXPECT_EQ(18u, UntakenCrumbCount(sc.t));

    Scene full(true);
    for (int i = 0; i < 10; ++i) FeedAt(full.t, {900, 400});
    for (int i = 0; i < 12; ++i) ASSERT_TRUE(DropTypingCrumb(full.t, v, 900, true));
    EXPECT_EQ(72u, full.t.pellets.size());
    // Only 12 crumbs are here, so it is the total of 60 + 12 = 72 that refuses this one.
    EXPECT_FALSE(DropTypingCrumb(full.t, v, 900, true));
}

TEST(Crumbs, PlaceAndChance) {
    Scene sc(true, 1.5f, 31);  // strip top 1455
    const ViewGeom v = ViewAtIndex(sc.t, 0);
    Rng ref(31);
    int added = 0;
    for (int i = 0; i < 200; ++i) {
        // One draw decides; the other three follow only on success, so a refused crumb uses up a
        // single draw.
        const bool expect = ref.Uniform() < 0.62f;
        float x = 0, fall = 0, sway = 0;
        if (expect) {
            x = 900 + ref.Uniform(-20, 20) * 1.5f;
            fall = ref.Uniform(20, 34) * 1.5f;
            sway = ref.Uniform(0, 6.28f);
        }
        ASSERT_EQ(expect, DropTypingCrumb(sc.t, v, 900, false));
        if (expect) {
            const FoodPellet& p = sc.t.pellets.back();
            EXPECT_FLOAT_EQ(x, p.position.x);
            EXPECT_FLOAT_EQ(1473, p.position.y);  // strip top + 12 * 1.5
            EXPECT_FLOAT_EQ(fall, p.fallSpeed);
            EXPECT_FLOAT_EQ(sway, p.swayPhase);
            EXPECT_TRUE(p.crumb);
            EXPECT_EQ(14.0f, p.life);
            ++added;
            // Emptied after each success, or the limit of 18 would refuse crumbs that the chance
            // lets through.
            sc.t.pellets.clear();
        }
    }
    EXPECT_GT(added, 100);
    EXPECT_LT(added, 150);

    Scene bare(false, 1.5f);
    ASSERT_TRUE(DropTypingCrumb(bare.t, ViewAtIndex(bare.t, 0), 900, true));
    EXPECT_FLOAT_EQ(1602 - 90 * 1.5f, bare.t.pellets[0].position.y);
}

}  // namespace
}  // namespace bw
