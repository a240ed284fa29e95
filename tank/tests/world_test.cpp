/*
 * Drives the tank's night creatures, whale, seasonal particles, decorations and scenery with fixed
 * time steps and seeded random numbers. Many tests keep a second generator, ref, with the tank's
 * seed and repeat the draws in the order the code under test makes them, so adding, dropping or
 * reordering a draw there breaks the expected values even if the ranges stay the same. A Scene
 * holds the tank with its records, progress and recorded effects; the tests step one update
 * function, then read the tank's state and the effect events. Achievements are recorded only after
 * Record(true). Lengths are mostly given for scale 1 and multiplied by s, which shows up values
 * that were not scaled.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include "tank/night_life.h"
#include "tank/poke.h"
#include "tank/scenery.h"
#include "tank/season.h"
#include "tank/tests/fish_scene.h"
#include "tank/typing.h"
#include "tank/whale.h"

namespace bw {
namespace {

using test::MakeView;
using test::MakeWindow;
using test::Scene;
using Kind = RecordingEffects::Kind;

// Counts the bubbles of one speed class whose flag is not set; flagged bubbles are in neither
// count.
size_t CountBubbles(const RecordingEffects& fx, bool faster) {
    size_t n = 0;
    for (const auto& e : fx.events) n += e.kind == Kind::Bubble && e.faster == faster && !e.flag;
    return n;
}

// --- Jellyfish -------------------------------------------------------------------------

TEST(Jellyfish, EntersAtNightWithTheDrawsInOrder) {
    // Scale 1.5, strip from 1455 (2880 x 1620 view, 165 px strip), floor line 1602.
    const float s = 1.5f;
    // The last argument seeds the tank's generator, and ref below gets the same number so both
    // produce one sequence.
    Scene sc(true, s, 21);
    sc.t.night = 0.9f;
    Rng ref(21);
    // dt 0.5: the entry chance 0.5 x dt is a quarter; step until the first draw passes it.
    int steps = 0;
    // Each update without a jellyfish uses up exactly one draw. On leaving the loop ref has
    // already taken the draw that passes, while the tank takes it in the update after the loop, so
    // both are level again there.
    while (steps < 50) {
        const float chance = ref.Uniform();
        if (chance < 0.25f) break;
        UpdateJellyfish(sc.t, 0.5f);
        ASSERT_TRUE(sc.t.jellyfish.empty()) << steps;
        ++steps;
    }
    UpdateJellyfish(sc.t, 0.5f);
    ASSERT_EQ(1u, sc.t.jellyfish.size());
    // The view is drawn even when there is just one, so this number has to be skipped to keep ref
    // in step.
    ref.Next();  // the view (one view: r mod 1)
    const float x = ref.Uniform(60, 2880 - 60);
    const float y = ref.Uniform(1455 + 20 * s, 1602 - 40 * s);
    // Declarators in one declaration are evaluated left to right, so pulse is drawn before size.
    // Swapping them would swap the two draws.
    const float pulse = ref.Uniform(0, 6.28f), size = ref.Uniform(10, 16);
    const float drift = ref.Uniform(0, 6.28f);
    const Color colour = kJellyColours[ref.Next() % 3];
    const Jellyfish& j = sc.t.jellyfish[0];
    EXPECT_FLOAT_EQ(size, j.size);
    EXPECT_EQ(colour, j.colour);
    // The newcomer is already moved in the update that creates it, so its phases are half a second
    // ahead of the draws: 1.7 x 0.5 = 0.85 and 0.2 x 0.5 = 0.1.
    EXPECT_FLOAT_EQ(pulse + 1.7f * 0.5f, j.pulsePhase);
    EXPECT_FLOAT_EQ(drift + 0.2f * 0.5f, j.driftPhase);
    EXPECT_FLOAT_EQ(x + std::sin(drift + 0.1f) * 10 * s * 0.5f, j.position.x);
    // It sinks at 9 px a second and the positive half of the pulse pushes it up by as much as 26,
    // both scaled. At the peak that is (9 - 26) x 1.5 = -25.5 px a second, and y grows downwards.
    // The clamp matters at once: y can be drawn from 1485 on, but the band starts at 1492.5.
    const float moved = y + (9 * s - std::max(std::sin(pulse + 0.85f), 0.0f) * 26 * s) * 0.5f;
    EXPECT_FLOAT_EQ(std::clamp(moved, 1455 + 25 * s, 1602 - 35 * s), j.position.y);
    EXPECT_FLOAT_EQ(0.25f, j.opacity);  // fading in at 0.5 a second
    EXPECT_FALSE(j.leaving);
    // The band it keeps to: 25 px (scaled) below the strip top, 35 above the floor line.
    sc.t.jellyfish[0].position.y = 0;
    // The clamp comes after the movement, so the expected value is exactly the edge, whatever the
    // small step added.
    UpdateJellyfish(sc.t, 0.01f);
    EXPECT_FLOAT_EQ(1455 + 25 * s, sc.t.jellyfish[0].position.y);
    sc.t.jellyfish[0].position.y = 5000;
    UpdateJellyfish(sc.t, 0.01f);
    EXPECT_FLOAT_EQ(1602 - 35 * s, sc.t.jellyfish[0].position.y);
}

TEST(Jellyfish, AtMostThreeStayAndDawnSendsThemAway) {
    Scene sc(true, 1.0f, 5);
    sc.Record(true);
    sc.t.night = 1;
    // 400 steps are 20 s. At an entry chance of 0.5 a second about ten would come without a limit,
    // so finding exactly three shows the cap at work.
    for (int i = 0; i < 400; ++i) UpdateJellyfish(sc.t, 0.05f);
    EXPECT_EQ(3u, sc.t.jellyfish.size());
    for (const Jellyfish& j : sc.t.jellyfish) {
        EXPECT_GE(j.position.y, 970 + 25.0f);  // strip top 970
        EXPECT_LE(j.position.y, 1068 - 35.0f);
    }
    EXPECT_EQ(1u, std::count(sc.progress.unlocked.begin(), sc.progress.unlocked.end(), "ACH_NIGHT") > 0);
    // Dawn: night at 0.6 marks them leaving; from full opacity they are gone after 2 s.
    sc.t.night = 0.6f;
    // Full opacity gives a known start: fading by 0.5 a second takes 0.025 per step, so after 39
    // steps 0.025 is left and all three must still be there.
    for (Jellyfish& j : sc.t.jellyfish) j.opacity = 1;
    for (int i = 0; i < 39; ++i) UpdateJellyfish(sc.t, 0.05f);
    EXPECT_EQ(3u, sc.t.jellyfish.size());
    for (const Jellyfish& j : sc.t.jellyfish) EXPECT_TRUE(j.leaving);
    UpdateJellyfish(sc.t, 0.05f);
    // The fortieth step brings the opacity to about zero; one more allows for the rounding of the
    // repeated subtraction.
    UpdateJellyfish(sc.t, 0.05f);
    EXPECT_TRUE(sc.t.jellyfish.empty());
    for (int i = 0; i < 100; ++i) UpdateJellyfish(sc.t, 0.05f);
    EXPECT_TRUE(sc.t.jellyfish.empty());  // none come by day
}

TEST(Jellyfish, NothingUnlocksWhileProgressIsNotRecorded) {
    Scene sc(true, 1.0f, 5);
    sc.t.night = 1;
    for (int i = 0; i < 400; ++i) UpdateJellyfish(sc.t, 0.05f);
    // Guards the check below: with no jellyfish in the tank, an empty list of achievements would
    // prove nothing.
    ASSERT_FALSE(sc.t.jellyfish.empty());
    EXPECT_TRUE(sc.progress.unlocked.empty());
}

TEST(Jellyfish, AlwaysNightThroughTheFrameUpdate) {
    // Switching to always night: about 78 % of the way in one second at 60 frames a second,
    // and the jellyfish start once night passes 0.6.
    Scene sc(true, 1.0f, 8);
    sc.records.settings.dayNight = 2;
    for (int i = 0; i < 60; ++i) sc.Step(1.0f / 60);
    // Each frame closes 1.5 x dt, here 2.5 %, of the gap that remains to full night. After 60
    // frames 0.975 to the power 60 = 0.219 of the gap is left, so night is 0.781.
    EXPECT_NEAR(1 - std::pow(1 - 1.5f / 60, 60), sc.t.night, 1e-4);
    EXPECT_NEAR(0.78f, sc.t.night, 0.01f);
    // Another 30 s at an entry chance of 0.5 a second make a tank without a jellyfish practically
    // impossible.
    for (int i = 0; i < 60 * 30; ++i) sc.Step(1.0f / 60);
    EXPECT_FALSE(sc.t.jellyfish.empty());
}

// --- The shooting star -------------------------------------------------------------------

TEST(ShootingStar, StartsOverARandomViewAndEndsAfterItsDuration) {
    const float s = 1.5f;
    Scene sc(false, s, 31);
    sc.t.night = 0.7f;
    Rng ref(31);
    int frames = 0;
    // The chance per update is dt / 45, so 0.5 s steps give 0.0111 and about 90 updates on
    // average. The bound only stops an endless loop if no star ever starts.
    while (!sc.t.star.Active() && frames < 100000) {
        UpdateShootingStar(sc.t, 0.5f);
        ++frames;
    }
    ASSERT_TRUE(sc.t.star.Active());
    // frames includes the update that started the star, so one draw fewer must have failed. The
    // next one is the draw that passed.
    for (int i = 0; i < frames - 1; ++i) ASSERT_GE(ref.Uniform(), 0.5f / 45) << i;
    ASSERT_LT(ref.Uniform(), 0.5f / 45);
    ref.Next();  // the view
    const float e = ref.Uniform() < 0.5f ? 1.0f : -1.0f;
    // A star going right starts between 12 and 55 % of the width, one going left between 45 and 88
    // %, which leaves it room ahead in either direction.
    const float x = 2880 * (ref.Uniform(0, 0.43f) + (e > 0 ? 0.12f : 0.45f));
    const float y = 1620 * ref.Uniform(0.06f, 0.24f);
    const float v = ref.Uniform(620, 820) * s;
    const float duration = ref.Uniform(0.75f, 1.05f);
    // Unlike a new jellyfish, the star is not moved in the update that creates it: the head is
    // still exactly at the drawn point.
    EXPECT_FLOAT_EQ(x, sc.t.star.head.x);
    EXPECT_FLOAT_EQ(y, sc.t.star.head.y);
    // 0.92 and 0.39 form nearly a unit vector (0.8464 + 0.1521 = 0.9985), so v is in effect the
    // speed. The vertical part is positive for both directions: the star falls.
    EXPECT_FLOAT_EQ(0.92f * v * e, sc.t.star.velocity.x);
    EXPECT_FLOAT_EQ(0.39f * v, sc.t.star.velocity.y);
    EXPECT_FLOAT_EQ(duration, sc.t.star.duration);
    // Cleared so that the 0.2 read below can only come from the next update.
    sc.t.activityTime = 0;
    UpdateShootingStar(sc.t, 0.25f);
    EXPECT_FLOAT_EQ(x + 0.92f * v * e * 0.25f, sc.t.star.head.x);
    EXPECT_EQ(0.2f, sc.t.activityTime);
    // Together with the 0.25 s before, this runs 1 ms past the duration, so the end does not hang
    // on an exact float comparison.
    UpdateShootingStar(sc.t, duration - 0.25f + 0.001f);
    EXPECT_FALSE(sc.t.star.Active());
}

TEST(ShootingStar, NoneByDay) {
    Scene sc(false, 1.0f, 31);
    sc.t.night = 0.6f;
    // 1000 s would bring about 22 stars at night, so none at all means that 0.6 still counts as
    // too light.
    for (int i = 0; i < 2000; ++i) UpdateShootingStar(sc.t, 0.5f);
    EXPECT_FALSE(sc.t.star.Active());
}

// --- The whale ---------------------------------------------------------------------------

TEST(Whale, TheFirstComesAfter540Seconds) {
    Scene sc(true, 1.5f, 4);
    for (int i = 0; i < 5399; ++i) UpdateWhale(sc.t, 0.1f);
    EXPECT_FALSE(sc.t.whale.active);
    // 5399 x 0.1 is 539.9 s; the slightly longer step takes the total clearly past 540. The
    // interval is then drawn anew for the next whale, between 480 and 900 s.
    UpdateWhale(sc.t, 0.11f);
    ASSERT_TRUE(sc.t.whale.active);
    EXPECT_GE(sc.t.whale.interval, 480.0f);
    EXPECT_LT(sc.t.whale.interval, 900.0f);
    const auto* song = sc.fx.Last(Kind::Sound);
    ASSERT_NE(nullptr, song);
    EXPECT_EQ(sound::Sfx::WhaleSong, song->sfx);
    EXPECT_FLOAT_EQ(0.55f, song->size);
    EXPECT_FLOAT_EQ(1440, song->position.x);  // the middle of the view
}

TEST(Whale, EntersOffScreenWithItsDraws) {
    const float s = 1.5f;
    Scene sc(true, s, 12);
    // The view's top lies at 100 instead of 0, so a base height that left out the view's offset
    // would be found.
    SetTankViews(sc.t, {MakeView(0, 100, 2880, 1720, s, 165)});
    Rng ref(12);
    WhaleEnters(sc.t);
    const float dir = ref.Uniform() < 0.5f ? 1.0f : -1.0f;
    const float size = ref.Uniform(360, 460), speed = ref.Uniform(48, 64);
    const float bob = ref.Uniform(0, 6.28f), spout = ref.Uniform(1.6f, 3.0f);
    const float base = 100 + 1620 * ref.Uniform(0.28f, 0.56f);
    const Whale& w = sc.t.whale;
    EXPECT_EQ(dir, w.direction);
    EXPECT_FLOAT_EQ(size, w.size);
    EXPECT_FLOAT_EQ(speed, w.speed);
    EXPECT_FLOAT_EQ(bob, w.bobPhase);
    EXPECT_FLOAT_EQ(spout, w.spoutTime);
    EXPECT_FLOAT_EQ(base, w.baseHeight);
    // size is kept unscaled and multiplied by s where it is used. A whale of 400 starts 0.62 x 400
    // x 1.5 = 372 px outside the view, at -372 going right or 3252 going left.
    EXPECT_FLOAT_EQ(dir > 0 ? -0.62f * size * s : 2880 + 0.62f * size * s, w.centre.x);
    EXPECT_EQ(0.0f, w.opacity);
    EXPECT_EQ(0.6f, sc.t.activityTime);
}

TEST(Whale, SwimsAcrossFadesAtTheFarEdgeAndLeaves) {
    const float s = 1.5f;
    Scene sc(false, s, 3);
    PlaceWhale(sc.t, {-100, 600}, 1);
    Whale& w = sc.t.whale;
    w.opacity = 0.5f;
    // The whale's length in pixels, 660 here; the distances measured from its centre below are
    // fractions of it.
    const float S = 440 * s;
    UpdateWhale(sc.t, 0.1f);
    // 54 x 1.5 x 0.1 moves it 8.1 px, to -91.9. It is still far from the far edge, so its opacity
    // rises in the same step.
    EXPECT_FLOAT_EQ(-100 + 54 * s * 0.1f, w.centre.x);
    EXPECT_FLOAT_EQ(600 + std::sin(0.65f * 0.165f) * 20 * s, w.centre.y);
    EXPECT_FLOAT_EQ(0.5f + 0.065f, w.opacity);
    EXPECT_EQ(0.25f, sc.t.activityTime);
    // Past the far edge (2880 + 0.2 S) it fades; past 0.72 S it is gone.
    w.centre.x = 2880 + 0.2f * S + 1;
    w.opacity = 1;
    UpdateWhale(sc.t, 0.1f);
    EXPECT_FLOAT_EQ(1 - 0.055f, w.opacity);
    EXPECT_TRUE(w.active);
    struct Watcher final : TankWatcher {
        int told = 0;
        void PageStateChanged() override { ++told; }
    } watcher;
    int& told = watcher.told;
    sc.t.env.watcher = &watcher;
    // The limit is 2880 + 475.2 = 3355.2. Starting 0.01 px short of it, a single step of 8.1 px
    // crosses it.
    w.centre.x = 2880 + 0.72f * S - 0.01f;
    UpdateWhale(sc.t, 0.1f);
    EXPECT_FALSE(w.active);
    EXPECT_EQ(1, told);  // the settings page learns that no whale swims any more
    // With no whale swimming an update changes nothing for the page, so the watcher must not be
    // told a second time.
    UpdateWhale(sc.t, 0.1f);
    EXPECT_EQ(1, told);
    // Moving left the edges are mirrored.
    PlaceWhale(sc.t, {-0.72f * S + 0.01f, 600}, -1);
    UpdateWhale(sc.t, 0.1f);
    EXPECT_FALSE(sc.t.whale.active);
    // watcher was declared after sc and is destroyed before it, so the tank must not keep the
    // pointer.
    sc.t.env.watcher = nullptr;
}

TEST(Whale, TrailsFasterBubblesAndSpoutsFromTheBlowhole) {
    const float s = 1.5f;
    Scene sc(false, s, 9);
    PlaceWhale(sc.t, {1000, 600}, -1);
    // The first frame trails (trail time 0); spout time 1 runs out in the sixth step of 0.2.
    Rng ref(9);
    // Moving left, the whale goes from 1000 to 983.8 before the bubble is placed. The bubble
    // belongs behind it, so to the right: 983.8 + 277.2 = 1261, give or take 24.
    UpdateWhale(sc.t, 0.2f);
    // The time until the next trail bubble is drawn first; its value is not needed, but the draw
    // has to be used up.
    ref.Uniform();  // trail time
    const float radius = ref.Uniform(2.4f, 5.2f) * s;
    const float S = 440 * s;
    const float x = sc.t.whale.centre.x + 0.42f * S + ref.Uniform(-16, 16) * s;
    ASSERT_EQ(1u, CountBubbles(sc.fx, true));
    const auto* b = sc.fx.Last(Kind::Bubble);
    EXPECT_FLOAT_EQ(radius, b->size);
    EXPECT_FLOAT_EQ(x, b->position.x);
    EXPECT_TRUE(b->faster);
    sc.fx.events.clear();
    sc.t.whale.trailTime = 100;  // only the spout from here on
    for (int i = 0; i < 4; ++i) UpdateWhale(sc.t, 0.2f);
    EXPECT_EQ(0u, sc.fx.Count(Kind::Particle));
    UpdateWhale(sc.t, 0.2f);
    EXPECT_EQ(6u, sc.fx.Count(Kind::Particle));
    EXPECT_EQ(4u, CountBubbles(sc.fx, true));
    const Whale& w = sc.t.whale;
    // The blowhole is ahead of the centre and above it. For a whale going left that is 0.25 x 660
    // = 165 px to the left and 92.4 px up.
    const Vec2 hole{w.centre.x - 0.25f * S, w.centre.y - 0.14f * S};
    for (const auto& e : sc.fx.events) {
        if (e.kind != Kind::Particle) continue;
        EXPECT_EQ(hole, e.position);
        EXPECT_LT(e.velocity.y, 0);  // upwards, within 0.48 rad of straight up
        // An angle of at most 0.48 rad from the vertical means that the sideways part is no more
        // than tan(0.48) = 0.52 of the upward part. The small addition covers float rounding.
        EXPECT_LE(std::fabs(e.velocity.x), std::fabs(e.velocity.y) * std::tan(0.48f) + 1e-3f);
        const float speed = e.velocity.Length();
        EXPECT_GE(speed, 42 * s - 1e-3f);
        EXPECT_LT(speed, 88 * s + 1e-3f);
        EXPECT_GE(e.size, 2 * s);
        EXPECT_LT(e.size, 3.5f * s);
    }
    for (const auto& e : sc.fx.events) {
        if (e.kind != Kind::Bubble) continue;
        EXPECT_LE(std::fabs(e.position.x - hole.x), 10 * s);
        EXPECT_GE(e.position.y - hole.y, -8 * s);
        EXPECT_LT(e.position.y - hole.y, 4 * s);
    }
    // The spout sets a new waiting time of at least 2.2 s; one step of 0.2 s may already have been
    // taken off it.
    EXPECT_GE(sc.t.whale.spoutTime, 2.2f - 0.2f);
}

TEST(Whale, SpoutsPaleBlueOrPaleGoldAndTrailsPaleBlue) {
    Scene sc(false, 1.0f, 19);
    PlaceWhale(sc.t, {1000, 600}, 1);
    // Five spouts of six particles give 30 colour draws, enough with this seed to show both
    // colours.
    for (int i = 0; i < 5; ++i) WhaleSpouts(sc.t);
    std::vector<Color> seen;
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::Particle && std::find(seen.begin(), seen.end(), e.colour) == seen.end())
            seen.push_back(e.colour);
    ASSERT_EQ(2u, seen.size());
    for (const Color& c : {Rgb(0xBDF6FF, 0.92f), Rgb(0xFFF3B0, 0.9f)})
        EXPECT_NE(std::find(seen.begin(), seen.end(), c), seen.end()) << c.r << " " << c.a;
    // The trail: a particle now and then behind the swimming whale, all of one colour.
    sc.fx.events.clear();
    // In these 10 s the whale also spouts by itself, so the two spout colours are accepted beside
    // the trail's; a fourth colour fails.
    for (int i = 0; i < 200; ++i) UpdateWhale(sc.t, 0.05f);
    size_t trail = 0;
    for (const auto& e : sc.fx.events) {
        if (e.kind != Kind::Particle) continue;
        const bool spout = e.colour == Rgb(0xFFF3B0, 0.9f) || e.colour == Rgb(0xBDF6FF, 0.92f);
        if (e.colour == Rgb(0x9EEBFF, 0.85f))
            ++trail;
        else
            EXPECT_TRUE(spout) << e.colour.r << " " << e.colour.g << " " << e.colour.b;
    }
    EXPECT_GT(trail, 0u);
}

TEST(Whale, ParticlesStopAtTheWhalesLimit) {
    Scene sc(false, 1.0f, 9);
    PlaceWhale(sc.t, {1000, 600}, 1);
    // Fills the tank exactly to the whale's limit, so not even the first of the six particles
    // fits.
    sc.t.particles.resize(limits::kWhaleParticles);
    WhaleSpouts(sc.t);
    EXPECT_EQ(0u, sc.fx.Count(Kind::Particle));
    EXPECT_EQ(4u, CountBubbles(sc.fx, true));  // the bubbles are not limited by particles
}

TEST(Whale, SummoningTwiceWithinTwentySecondsBringsOne) {
    Scene sc(true, 1.0f, 2);
    EXPECT_TRUE(SummonWhale(sc.t));
    EXPECT_FALSE(SummonWhale(sc.t));  // one swims
    // Takes the whale away by hand, so that from here only the waiting time can refuse a summons.
    sc.t.whale.active = false;
    for (int i = 0; i < 199; ++i) UpdateWhale(sc.t, 0.1f);
    EXPECT_FALSE(SummonWhale(sc.t));  // 19.9 s
    // The waiting time runs in UpdateWhale, not on a clock: 19.9 s was still refused, and 20.01 s
    // is enough.
    UpdateWhale(sc.t, 0.11f);
    EXPECT_TRUE(SummonWhale(sc.t));
}

TEST(Whale, ThreeClicksPayFifteenOnce) {
    const float s = 1.5f;
    Scene sc(false, s, 6);
    sc.Record(true);
    CreatureReactions reactions;
    sc.t.env.reactions = &reactions;
    PlaceWhale(sc.t, {1400, 700}, 1);
    // The click lands 264 px right of the centre, still on the whale. That distance lets the
    // checks below tell effects at the click from effects at the centre.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(DesktopClick(sc.t, {1400 + 0.4f * 440 * s, 700}));
    EXPECT_EQ(15.0, sc.progress.coins);
    EXPECT_EQ(1, sc.progress.coinCommits);
    EXPECT_EQ(1u, sc.fx.Count(Kind::TextPopup));
    const auto* pop = sc.fx.Last(Kind::TextPopup);
    EXPECT_EQ(u"+15", pop->text);
    EXPECT_FLOAT_EQ(700 - 18 * s, pop->position.y);
    EXPECT_EQ(3u, sc.fx.CountSound(sound::Sfx::WhaleSong));
    // The song answers each click, but the sparkle sound, the popup and the coins come once for
    // all three.
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Sparkle));
    for (const auto& e : sc.fx.events) {
        if (e.kind != Kind::Sound) continue;
        EXPECT_FLOAT_EQ(e.sfx == sound::Sfx::WhaleSong ? 0.85f : 0.72f, e.size);
        EXPECT_EQ(1.0f, e.extra);
    }
    EXPECT_EQ(6u, sc.fx.Count(Kind::Sparkles));       // 16 at the click, 12 at the centre
    EXPECT_EQ(Rgb(0x7DF9FF), pop->colour);
    for (const auto& e : sc.fx.events) {
        if (e.kind != Kind::Sparkles) continue;
        // The dividing line is 132 px right of the centre, halfway to the click, so the scatter of
        // positions cannot mix up the two groups.
        const bool atClick = e.position.x > 1400 + 0.2f * 440 * s;
        EXPECT_EQ(atClick ? Rgb(0x9EEBFF) : Rgb(0xFFE066), e.colour) << e.position.x;
    }
    EXPECT_EQ(3u * (12 + 4), CountBubbles(sc.fx, true));  // twelve, and the spout's four
    EXPECT_FLOAT_EQ(1.9f, sc.t.whale.reactionTime);
    // A faint whale takes no click.
    PlaceWhale(sc.t, {1400, 700}, 1);
    sc.t.whale.opacity = 0.2f;
    EXPECT_FALSE(DesktopClick(sc.t, {1400, 700}));
}

TEST(Whale, NoWhaleWhileTheToolsScriptTheWindows) {
    Scene sc(true, 1.0f, 2);
    sc.t.scriptedWindows.emplace();
    // 600 s is more than the 540 s until the first whale. The interval must keep its starting
    // value too, since a new one is drawn only when a whale arrives.
    for (int i = 0; i < 6000; ++i) UpdateWhale(sc.t, 0.1f);
    EXPECT_FALSE(sc.t.whale.active);
    EXPECT_EQ(540.0f, sc.t.whale.interval);
}

// --- Seasonal events ---------------------------------------------------------------------

TEST(Season, TwoViewsHold106AndHalfArriveAtOnce) {
    Scene sc(false, 1.0f, 17);
    SetTankViews(sc.t, {MakeView(0, 0, 1920, 1080, 1, 110), MakeView(1920, 0, 3840, 1080, 1, 110)});
    sc.Record(true);
    sc.t.env.event = SeasonEvent::Snow;
    EXPECT_EQ(106u, SeasonTarget(sc.t));
    // One frame is too short for the steady arrivals (14 / 60 is less than one), so the 53 are
    // purely the half that comes at once.
    UpdateSeason(sc.t, 1.0f / 60);
    EXPECT_EQ(53u, sc.t.season.size());
    EXPECT_EQ(std::vector<std::string>{"ACH_EVENT"}, sc.progress.unlocked);
    for (const SeasonParticle& p : sc.t.season) {
        EXPECT_GE(p.size, 1.4f);
        EXPECT_LT(p.size, 3.2f);
        EXPECT_GE(p.fallSpeed, 22.0f);
        EXPECT_LT(p.fallSpeed, 45.0f);
    }
    // One more at a time (14 a second) up to the target, never over; those reaching the
    // sand make room for new ones.
    size_t most = 0;
    // Two minutes cover several generations: even the slowest flake, at 22 px a second, falls 1068
    // px in about 49 s.
    for (int i = 0; i < 60 * 120; ++i) {
        UpdateSeason(sc.t, 1.0f / 60);
        ASSERT_LE(sc.t.season.size(), 106u);
        most = std::max(most, sc.t.season.size());
    }
    EXPECT_EQ(106u, most);
    EXPECT_GE(sc.t.season.size(), 100u);
    for (const SeasonParticle& p : sc.t.season) EXPECT_LE(p.position.y, 1068.0f);
}

// One particle for every 36 scaled pixels of width: 1920 / 36 and 2880 / 54 both give 53. A narrow
// view is raised to 20 (400 / 36 would be 11), a huge one is cut to kMaxSeasonParticles, and
// without an event the target is 0, not the minimum.
TEST(Season, TargetFollowsWidthAndScale) {
    struct Case {
        int width;
        float scale;
        SeasonEvent event;
        size_t target;
    };
    const Case cases[] = {
        {1920, 1.0f, SeasonEvent::Snow, 53},   {2880, 1.5f, SeasonEvent::Sakura, 53},
        {400, 1.0f, SeasonEvent::Snow, 20},    {1920, 1.0f, SeasonEvent::None, 0},
        {1000000, 1.0f, SeasonEvent::Snow, kMaxSeasonParticles},
    };
    for (const Case& c : cases) {
        Scene sc(false, 1.0f, 1);
        SetTankViews(sc.t, {MakeView(0, 0, c.width, 1080, c.scale, 0)});
        sc.t.env.event = c.event;
        EXPECT_EQ(c.target, SeasonTarget(sc.t)) << c.width << " " << c.scale;
    }
}

TEST(Season, PetalsFallSlowerAndTheEndLetsThemFinish) {
    Scene sc(true, 1.5f, 23);
    sc.t.env.event = SeasonEvent::Sakura;
    UpdateSeason(sc.t, 0.05f);
    ASSERT_EQ(26u, sc.t.season.size());  // 2880 / 54 = 53, half at once
    for (const SeasonParticle& p : sc.t.season) {
        EXPECT_GE(p.size, 3.0f);
        EXPECT_LT(p.size, 4.5f);
        // Fall speeds are stored already scaled, while the sizes above keep their range for scale
        // 1.
        EXPECT_GE(p.fallSpeed, 18 * 1.5f);
        EXPECT_LT(p.fallSpeed, 32 * 1.5f);
    }
    sc.t.env.event = SeasonEvent::None;
    size_t before = sc.t.season.size();
    // The limit of 200 s is generous: at 27 px a second the slowest petal needs about 59 s for the
    // 1602 px to the floor line.
    for (int i = 0; i < 20 * 200 && !sc.t.season.empty(); ++i) {
        UpdateSeason(sc.t, 0.05f);
        EXPECT_LE(sc.t.season.size(), before);
        before = sc.t.season.size();
    }
    EXPECT_TRUE(sc.t.season.empty());
    EXPECT_TRUE(sc.progress.unlocked.empty());  // progress was not recorded
}

TEST(Season, EventIdentifiers) {
    EXPECT_EQ(SeasonEvent::Snow, SeasonEventFromId(u"snow"));
    EXPECT_EQ(SeasonEvent::Sakura, SeasonEventFromId(u"sakura"));
    // Identifiers must match exactly: capitals, a trailing space, an unknown name and an empty one
    // all mean no event.
    for (std::u16string_view id : {u"", u"Snow", u"halloween", u"snow "})
        EXPECT_EQ(SeasonEvent::None, SeasonEventFromId(id));
}

// --- Decorations ---------------------------------------------------------------------------

TEST(Decorations, OnlyShownOnesLive) {
    Scene sc(true, 1.5f, 40);
    // Of the values used in these tests only 1 shows a decoration; 2 and 0 must both stay silent.
    // A shown castle would send a bubble in the very first update.
    sc.records.decor.Set(u"castle", 2);  // owned, hidden
    sc.records.decor.Set(u"coral", 0);
    for (int i = 0; i < 400; ++i) UpdateDecorations(sc.t, 0.05f);
    EXPECT_TRUE(sc.fx.events.empty());
}

TEST(Decorations, CastleBreathesABubbleEverySixToElevenSeconds) {
    const float s = 1.5f;
    Scene sc(true, s, 41);
    sc.records.decor.Set(u"castle", 1);
    Rng ref(41);
    UpdateDecorations(sc.t, 0.05f);  // the timer starts at 0: a bubble at once
    // The waiting time is drawn before the bubble's radius and place, so ref has to follow that
    // order.
    const float next = ref.Uniform(6, 11);
    const float radius = ref.Uniform(2.2f, 3.8f) * s;
    const float x = 2880 * 0.86f + ref.Uniform(-4, 4) * s;
    ASSERT_EQ(1u, sc.fx.Count(Kind::Bubble));
    const auto* b = sc.fx.Last(Kind::Bubble);
    EXPECT_FLOAT_EQ(radius, b->size);
    EXPECT_FLOAT_EQ(x, b->position.x);
    EXPECT_FLOAT_EQ(1602 - 12 * s, b->position.y);
    EXPECT_FALSE(b->faster);
    EXPECT_FLOAT_EQ(next, sc.t.decorTimers.castleBubbleTime);
    // The next one comes when that time has run out, not earlier.
    int frames = 0;
    while (sc.fx.Count(Kind::Bubble) < 2 && frames < 1000) {
        UpdateDecorations(sc.t, 0.05f);
        ++frames;
    }
    // The bubble comes in the first frame at or after the time, so the count is at most one frame
    // late: 7.32 s would take 147 frames, 7.35 s.
    EXPECT_NEAR(next, frames * 0.05f, 0.051f);
}

TEST(Decorations, CoralGlowsPinkByDayAndCyanAtNight) {
    const float s = 1.5f;
    // The two values sit on either side of the switch: 0.4 still counts as day, 0.41 as night.
    for (float night : {0.4f, 0.41f}) {
        Scene sc(true, s, 42);
        sc.records.decor.Set(u"coral", 1);
        sc.t.night = night;
        for (int i = 0; i < 200; ++i) UpdateDecorations(sc.t, 0.05f);
        ASSERT_GT(sc.fx.Count(Kind::Particle), 5u);
        EXPECT_LT(sc.fx.Count(Kind::Particle), 25u);  // 1.4 a second over 10 s
        for (const auto& e : sc.fx.events) {
            const Color want = night <= 0.4f ? Color{1, 0.839f, 0.894f, 0.75f}
                                             : Color{0.620f, 0.969f, 1, 0.85f};
            EXPECT_EQ(want, e.colour);
            EXPECT_TRUE(e.flag);  // a sparkle
            EXPECT_NEAR(2880 * 0.36f, e.position.x, 22 * s);
            EXPECT_LE(e.position.y, 1602 - 10 * s);
            EXPECT_GE(e.position.y, 1602 - 48 * s);
            EXPECT_LT(e.velocity.y, 0);
        }
    }
}

TEST(Decorations, ChestPaysThreeAboutOnceEveryFortyFourSeconds) {
    const float s = 1.5f;
    Scene sc(true, s, 43);
    sc.Record(true);
    sc.records.decor.Set(u"chest", 1);
    int opened = 0;
    for (int i = 0; i < 20 * 4400; ++i) {
        const float before = sc.t.decorTimers.chestOpenTime;
        UpdateDecorations(sc.t, 0.05f);
        // The open time otherwise only runs down, so a rise within one update marks an opening.
        if (sc.t.decorTimers.chestOpenTime > before) {
            ++opened;
            EXPECT_FLOAT_EQ(1.4f, sc.t.decorTimers.chestOpenTime);
        }
    }
    // Three coins per opening and nothing else: the total ties the payments to the openings
    // counted here, whatever their number.
    EXPECT_EQ(opened * 3.0, sc.progress.coins);
    EXPECT_EQ(0, sc.progress.coinCommits);  // the next periodic save stores them
    EXPECT_EQ(opened, sc.progress.coinRefreshes);  // an open page shows them at once
    EXPECT_GT(opened, 75);   // 4400 s / 44 s = 100 on average
    EXPECT_LT(opened, 125);
    EXPECT_EQ(size_t(opened), sc.fx.CountSound(sound::Sfx::Coin));
    for (const auto& e : sc.fx.events) {
        if (e.kind == Kind::Sound) {
            EXPECT_FLOAT_EQ(0.45f, e.size);
            EXPECT_EQ(1.0f, e.extra);
        }
        if (e.kind == Kind::Bubble) {
            EXPECT_LE(std::fabs(e.position.x - 2880 * 0.62f), 10 * s);
            EXPECT_FLOAT_EQ(1602 - 26 * s, e.position.y);
            EXPECT_GE(e.size, 2.5f * s);
            EXPECT_LT(e.size, 4.5f * s);
        }
    }
    // Five bubbles rise each time the timer passes 9 s: 400 times in 4400 s.
    EXPECT_EQ(400u * 5, sc.fx.Count(Kind::Bubble));
    const auto* pop = sc.fx.Last(Kind::TextPopup);
    ASSERT_NE(nullptr, pop);
    EXPECT_EQ(u"+3", pop->text);
    EXPECT_TRUE(pop->flag);
    EXPECT_FLOAT_EQ(1602 - 36 * s, pop->position.y);
    EXPECT_FLOAT_EQ(2880 * 0.62f, pop->position.x);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// --- Scenery ------------------------------------------------------------------------------

TEST(Scenery, OneViewDrawsStrandsThenPebblesInOrder) {
    // A 1700 px wide view at scale 1.25 from x = 300: 1700 / 212.5 = 8 strands,
    // 1700 / 17.5 = 97 pebbles.
    Tank t;
    t.rng.Seed(77);
    BuildViewScenery(t, {300, 0, 2000, 1000}, 1.25f, true);
    ASSERT_EQ(8u, t.seaweed.size());
    ASSERT_EQ(97u, t.pebbles.size());
    Rng ref(77);
    // Five draws for each strand, and all strands before the first pebble. The x is measured from
    // the view's left edge, and the height is a random 40 to 95 that the scale does not change.
    for (const SeaweedStrand& st : t.seaweed) {
        EXPECT_FLOAT_EQ(300 + ref.Uniform() * 1700, st.x);
        EXPECT_FLOAT_EQ(40 + ref.Uniform() * 55, st.height);
        EXPECT_FLOAT_EQ(ref.Uniform() * 6.28f, st.swayPhase);
        EXPECT_FLOAT_EQ(1 + ref.Uniform() * 5, st.bubbleTime);
        EXPECT_EQ(kSeaweedColours[ref.Next() % 4], st.colour);
    }
    for (const Pebble& p : t.pebbles) {
        EXPECT_FLOAT_EQ(300 + ref.Uniform() * 1700, p.x);
        EXPECT_FLOAT_EQ(3 + ref.Uniform() * 8, p.depth);
        EXPECT_FLOAT_EQ(1 + ref.Uniform() * 1.6f, p.size);
        EXPECT_EQ(kPebbleColours[ref.Next() % 5], p.colour);
    }
}

// A strand for every 170 scaled pixels and a pebble for every 14: 1920 gives 11 and 137, and so
// does 2880 at 1.5. Empty and negative widths still get the three strands but no pebbles. Strands
// may grow to 95 with a strip and to 120 without one.
TEST(Scenery, CountsFollowWidthScaleAndStrip) {
    struct Case {
        RectI window;
        float scale;
        bool strip;
        size_t strands, pebbles;
        float tallest;  // the height range's top
    };
    const Case cases[] = {
        {{0, 0, 1920, 1080}, 1.0f, true, 11, 137, 95},
        {{0, 0, 2880, 1620}, 1.5f, false, 11, 137, 120},
        {{0, 0, 300, 200}, 1.0f, true, 3, 21, 95},  // at least three strands
        {{0, 0, 0, 0}, 1.0f, false, 3, 0, 120},
        {{0, 0, -50, 10}, 1.0f, false, 3, 0, 120},
        {{0, 0, 1920, 1080}, 0.0f, true, 11, 137, 95},  // a broken scale counts as 1
    };
    for (const Case& c : cases) {
        Tank t;
        t.rng.Seed(3);
        BuildViewScenery(t, c.window, c.scale, c.strip);
        SCOPED_TRACE(testing::Message() << c.window.right << " x " << c.scale);
        EXPECT_EQ(c.strands, t.seaweed.size());
        EXPECT_EQ(c.pebbles, t.pebbles.size());
        for (const SeaweedStrand& st : t.seaweed) EXPECT_LT(st.height, c.tallest);
    }
}

TEST(Scenery, RebuildEmptiesAndCoversEveryView) {
    Tank t;
    SetTankViews(t, {test::MakeView(0, 0, 1920, 1080, 1, 110),
                     test::MakeView(1920, 0, 4800, 1620, 1.5f, 0)});
    // Leftovers from an earlier build; the exact counts below hold only if they are cleared first.
    t.seaweed.resize(50);
    t.pebbles.resize(50);
    t.rng.Seed(5);
    BuildScenery(t);
    EXPECT_EQ(11u + 11u, t.seaweed.size());
    EXPECT_EQ(137u + 137u, t.pebbles.size());
    for (size_t i = 0; i < t.seaweed.size(); ++i) {
        // Scenery is stored view by view, so the first 11 strands belong to the left view. The
        // second view has no strip, hence its taller limit.
        const float lo = i < 11 ? 0.0f : 1920.0f, hi = i < 11 ? 1920.0f : 4800.0f;
        EXPECT_GE(t.seaweed[i].x, lo);
        EXPECT_LT(t.seaweed[i].x, hi);
        EXPECT_LT(t.seaweed[i].height, i < 11 ? 95.0f : 120.0f);
    }
    // With no views, the union rectangle stands in.
    Tank none;
    // 1000 px at scale 1 give 1000 / 170 = 5 strands and 1000 / 14 = 71 pebbles, both rounded
    // down.
    none.unionRect = {0, 0, 1000, 500};
    BuildScenery(none);
    EXPECT_EQ(5u, none.seaweed.size());
    EXPECT_EQ(71u, none.pebbles.size());
}

}  // namespace
}  // namespace bw
