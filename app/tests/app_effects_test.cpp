/*
 * Checks that AppEffects, built over a tank and a sound player, sends sound requests to the player
 * and turns visual requests into entries in the tank's lists. Two tests read the sounds through a
 * capture that stores them in a global list; the gate test counts what reaches a fake backend
 * instead. The throwing tests go through ShakeOffCrab, which reaches the effects by way of
 * tank.env.effects, so that pointer is set before a crab is thrown.
 */
#include <gtest/gtest.h>

#include <vector>
#include "app/app_effects.h"
#include "tank/crab.h"
#include "sound/sound.h"
#include "sound/tests/fake_backend.h"

namespace bw {
namespace {

struct Heard {
    sound::Sfx sfx;
    float x, volume;
};
// Global, so it outlives each test: a test that reads it clears it first, or the counts would
// include sounds of an earlier test.
std::vector<Heard> gHeard;
struct Hearing final : sound::SoundCapture {
    void Capture(sound::Sfx sfx, float x, float volume) override {
        gHeard.push_back({sfx, x, volume});
    }
};

TEST(AppEffects, TankSoundRequestsReachTheSoundModule) {
    gHeard.clear();
    Rng rng;
    sound::SoundPlayer player(rng);
    Hearing hearing;
    player.SetCapture(&hearing);
    Tank tank;
    AppEffects fx(tank, player);
    fx.PlaySound(sound::Sfx::Bloop, 640, 0.5f, 1.0f);
    fx.PlaySound(sound::SfxFromNumber(-1), 10, 1, 1);   // no such effect
    fx.PlaySound(sound::SfxFromNumber(999), 10, 1, 1);  // out of range
    ASSERT_EQ(1u, gHeard.size());
    EXPECT_EQ(sound::Sfx::Bloop, gHeard[0].sfx);
    EXPECT_EQ(640.0f, gHeard[0].x);
    EXPECT_EQ(0.5f, gHeard[0].volume);
    EXPECT_TRUE(tank.bubbles.empty());  // a sound leaves no record behind
}

TEST(AppEffects, VisualRequestsFillTheTanksLists) {
    Rng rng;
    sound::SoundPlayer player(rng);
    Tank tank;
    AppEffects fx(tank, player);
    fx.SpawnHeart({100, 200}, 7, 0.25f);
    fx.SpawnRipple({300, 400}, 26);
    fx.SpawnTextPopup({500, 600}, u"+3", kWhite, true);
    ASSERT_EQ(1u, tank.hearts.size());
    // The delay becomes a negative starting age: 0.25 gives -0.25.
    EXPECT_EQ(-0.25f, tank.hearts[0].age);
    ASSERT_EQ(1u, tank.ripples.size());
    EXPECT_EQ(26.0f, tank.ripples[0].size);
    ASSERT_EQ(1u, tank.popups.size());
    EXPECT_EQ(u"+3", tank.popups[0].text);
}

TEST(AppEffects, AThrownCrabShowsInTheTankAndIsHeard) {
    gHeard.clear();
    Rng rng;
    sound::SoundPlayer player(rng);
    Hearing hearing;
    player.SetCapture(&hearing);
    Tank tank;
    AppEffects fx(tank, player);
    tank.env.effects = &fx;
    tank.crabs.resize(2);
    ShakeOffCrab(tank, 0, {2500, 0});
    ShakeOffCrab(tank, 1, {2500, 0});
    EXPECT_EQ(4u, tank.iconPops.size());  // an exclamation mark and drops each
    // Two throws share one popup, which carries the count, and the single coin sound comes after
    // both falls.
    ASSERT_EQ(1u, tank.popups.size());
    EXPECT_EQ(u"2x CRAB DROP! +5", tank.popups[0].text);
    EXPECT_EQ(10u, tank.particles.size());
    ASSERT_EQ(3u, gHeard.size());
    EXPECT_EQ(sound::Sfx::Fall, gHeard[0].sfx);
    EXPECT_EQ(sound::Sfx::Fall, gHeard[1].sfx);
    EXPECT_EQ(sound::Sfx::Coin, gHeard[2].sfx);
    EXPECT_EQ(0.72f, gHeard[2].volume);
}

// The sound trigger: a thrown crab is heard only through an open gate (a normal run with
// progress recorded, sound on and a view visible); its effects show either way.
TEST(AppEffects, SoundFollowsTheGateAndEffectsShowRegardless) {
    struct Case {
        bool probe, recorded, soundOn, hidden;
        bool heard;
    };
    // The first row has every condition open; each later row changes exactly one of them, so a
    // silent case points at the condition that closed the gate.
    const Case cases[] = {{false, true, true, false, true},
                          {true, true, true, false, false},
                          {false, false, true, false, false},
                          {false, true, false, false, false},
                          {false, true, true, true, false}};
    sound::testing::FakeBackend fake;
    Rng rng;
    sound::SoundPlayer player(rng);
    player.SetMasterVolume(1.0f);
    player.SetBackend(&fake);
    for (const Case& k : cases) {
        fake.submitted.clear();
        // All cases share one player and backend, so voices left busy by the case before are
        // released along with its record.
        fake.busy.fill(false);
        AppState app;
        app.probe = k.probe;
        app.progressRecorded = k.recorded;
        // Hands the run's flags to the player, so the probe and recorded flags are set on app
        // before this call.
        SetAllViewsHidden(player, app, k.hidden, k.soundOn, {0, 0, 1920, 1080});
        Tank tank;
        AppEffects fx(tank, player);
        tank.env.effects = &fx;
        tank.crabs.resize(1);
        // The middle of the 1920 wide view given above.
        tank.crabs[0].position = {960, 500};
        ShakeOffCrab(tank, 0, {2500, 0});
        EXPECT_EQ(k.heard ? 1u : 0u, fake.submitted.size()) << k.probe << k.recorded
                                                             << k.soundOn << k.hidden;
        EXPECT_EQ(2u, tank.iconPops.size());
    }
}

}  // namespace
}  // namespace bw
