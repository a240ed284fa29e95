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
    sound::SetBackend(&backend);
    sound::SetMasterVolume(1.0f);
    AppState app;
    app.progressRecorded = true;
    const RectI bounds{0, 0, 1920, 1080};

    SetAllViewsHidden(app, false, true, bounds);
    EXPECT_FALSE(app.allViewsHidden);
    EXPECT_TRUE(sound::GateAllowsPlay(sound::Gate()));
    sound::PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(1u, backend.submitted.size());

    SetAllViewsHidden(app, true, true, bounds);
    EXPECT_TRUE(app.allViewsHidden);
    EXPECT_TRUE(sound::Gate().allViewsHidden);
    sound::PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(1u, backend.submitted.size());

    SetAllViewsHidden(app, false, true, bounds);
    sound::PlayEffect(sound::Sfx::Bloop, 960, 1.0f);
    EXPECT_EQ(2u, backend.submitted.size());
    sound::SetBackend(nullptr);
    sound::SetGate({});
}

TEST(SoundGate, ReadsTheRunAndTheSetting) {
    AppState app;
    app.progressRecorded = true;
    const RectI bounds{-1920, 0, 1920, 1080};
    RefreshSoundGate(app, true, bounds);
    EXPECT_TRUE(sound::GateAllowsPlay(sound::Gate()));
    EXPECT_EQ(bounds, sound::Gate().overlayBounds);
    RefreshSoundGate(app, false, bounds);  // the sound setting off
    EXPECT_FALSE(sound::GateAllowsPlay(sound::Gate()));
    app.probe = true;
    RefreshSoundGate(app, true, bounds);
    EXPECT_FALSE(sound::GateAllowsPlay(sound::Gate()));
    app.probe = false;
    app.progressRecorded = false;
    RefreshSoundGate(app, true, bounds);
    EXPECT_FALSE(sound::GateAllowsPlay(sound::Gate()));
    sound::SetGate({});
}

}  // namespace
}  // namespace bw
