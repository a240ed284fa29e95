#include <gtest/gtest.h>

#include <vector>
#include "app/app_effects.h"
#include "tank/crab.h"
#include "sound/sound.h"

namespace bw {
namespace {

struct Heard {
    sound::Sfx sfx;
    float x, volume;
};
std::vector<Heard> gHeard;
void Capture(void*, sound::Sfx sfx, float x, float volume) { gHeard.push_back({sfx, x, volume}); }

TEST(AppEffects, TankSoundRequestsReachTheSoundModule) {
    gHeard.clear();
    sound::SetCaptureHook(Capture, nullptr);
    Tank tank;
    AppEffects fx(tank);
    fx.PlaySound(sound::Sfx::Bloop, 640, 0.5f, 1.0f);
    fx.PlaySound(sound::SfxFromNumber(-1), 10, 1, 1);   // no such effect
    fx.PlaySound(sound::SfxFromNumber(999), 10, 1, 1);  // out of range
    sound::SetCaptureHook(nullptr, nullptr);
    ASSERT_EQ(1u, gHeard.size());
    EXPECT_EQ(sound::Sfx::Bloop, gHeard[0].sfx);
    EXPECT_EQ(640.0f, gHeard[0].x);
    EXPECT_EQ(0.5f, gHeard[0].volume);
    EXPECT_TRUE(tank.bubbles.empty());  // a sound leaves no record behind
}

TEST(AppEffects, VisualRequestsFillTheTanksLists) {
    Tank tank;
    AppEffects fx(tank);
    fx.SpawnHeart({100, 200}, 7, 0.25f);
    fx.SpawnRipple({300, 400}, 26);
    fx.SpawnTextPopup({500, 600}, u"+3", kWhite, true);
    ASSERT_EQ(1u, tank.hearts.size());
    EXPECT_EQ(-0.25f, tank.hearts[0].age);
    ASSERT_EQ(1u, tank.ripples.size());
    EXPECT_EQ(26.0f, tank.ripples[0].size);
    ASSERT_EQ(1u, tank.popups.size());
    EXPECT_EQ(u"+3", tank.popups[0].text);
}

TEST(AppEffects, AThrownCrabShowsInTheTankAndIsHeard) {
    gHeard.clear();
    sound::SetCaptureHook(Capture, nullptr);
    Tank tank;
    AppEffects fx(tank);
    tank.env.effects = &fx;
    tank.crabs.resize(2);
    ShakeOffCrab(tank, 0, {2500, 0});
    ShakeOffCrab(tank, 1, {2500, 0});
    sound::SetCaptureHook(nullptr, nullptr);
    EXPECT_EQ(4u, tank.iconPops.size());  // an exclamation mark and drops each
    ASSERT_EQ(1u, tank.popups.size());
    EXPECT_EQ(u"2x CRAB DROP! +5", tank.popups[0].text);
    EXPECT_EQ(10u, tank.particles.size());
    ASSERT_EQ(3u, gHeard.size());
    EXPECT_EQ(sound::Sfx::Fall, gHeard[0].sfx);
    EXPECT_EQ(sound::Sfx::Fall, gHeard[1].sfx);
    EXPECT_EQ(sound::Sfx::Coin, gHeard[2].sfx);
    EXPECT_EQ(0.72f, gHeard[2].volume);
}

}  // namespace
}  // namespace bw
