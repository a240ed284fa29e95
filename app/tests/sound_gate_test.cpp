#include <gtest/gtest.h>

#include "app/app_effects.h"
#include "sound/sound.h"
#include "sound/tests/fake_backend.h"

namespace bw {
namespace {

// The loop's visibility outcome carries the gate with it: a sound asked for from a
// message after the views went hidden (no tank step in between) must not be heard.
TEST(SoundGate, FollowsTheViewsHiddenFlagAtOnce) {
    sound::testing::FakeBackend backend;
    Rng rng;
    sound::SoundPlayer player(rng);
    player.SetBackend(&backend);
    player.SetMasterVolume(1.0f);
    AppState app;
    app.progressRecorded = true;
    const RectI bounds{0, 0, 1920, 1080};

    SetAllViewsHidden(player, app, false, true, bounds);
    EXPECT_FALSE(app.allViewsHidden);
    EXPECT_TRUE(sound::GateAllowsPlay(player.Gate()));
    player.PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(1u, backend.submitted.size());

    SetAllViewsHidden(player, app, true, true, bounds);
    EXPECT_TRUE(app.allViewsHidden);
    EXPECT_TRUE(player.Gate().allViewsHidden);
    player.PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(1u, backend.submitted.size());

    SetAllViewsHidden(player, app, false, true, bounds);
    player.PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(2u, backend.submitted.size());
}

TEST(SoundGate, ReadsTheRunAndTheSetting) {
    Rng rng;
    sound::SoundPlayer player(rng);
    AppState app;
    app.progressRecorded = true;
    const RectI bounds{-1920, 0, 1920, 1080};
    RefreshSoundGate(player, app, true, bounds);
    EXPECT_TRUE(sound::GateAllowsPlay(player.Gate()));
    EXPECT_EQ(bounds, player.Gate().overlayBounds);
    RefreshSoundGate(player, app, false, bounds);  // the sound setting off
    EXPECT_FALSE(sound::GateAllowsPlay(player.Gate()));
    app.probe = true;
    RefreshSoundGate(player, app, true, bounds);
    EXPECT_FALSE(sound::GateAllowsPlay(player.Gate()));
    app.probe = false;
    app.progressRecorded = false;
    RefreshSoundGate(player, app, true, bounds);
    EXPECT_FALSE(sound::GateAllowsPlay(player.Gate()));
}

}  // namespace
}  // namespace bw
