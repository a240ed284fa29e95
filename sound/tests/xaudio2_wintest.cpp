#include <gtest/gtest.h>

#include <cstdio>

#include "base/tests/report_capture.h"
#include "base/text.h"
#include "sound/sound.h"
#include "sound/xaudio2_win.h"

namespace bw::sound {
namespace {

SoundGate OpenGate() {
    SoundGate g;
    g.normalRun = true;
    g.progressRecorded = true;
    g.soundOn = true;
    g.allViewsHidden = false;
    g.overlayBounds = {0, 0, 1920, 1080};
    return g;
}

class SystemAudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        player.SetBackend(&audio);
        player.SetGate(OpenGate());
        player.SetMasterVolume(0.0f);  // silence for the machine running the tests
    }
    void TearDown() override {
        player.StopEngine();
        player.SetBackend(nullptr);
    }
    XAudio2Backend audio;
    Rng rng;
    SoundPlayer player{rng};
};

// Whether this machine has an audio device or not, start either works or fails cleanly,
// and requests afterwards neither crash nor leave half an engine behind.
TEST_F(SystemAudioTest, StartsOrFailsCleanly) {
    const bool started = player.StartEngine();
    std::printf("[ audio    ] %s (library %s, failed step \"%s\", 0x%08lX)\n",
                started ? "engine started" : "no engine",
                audio.LibraryLoaded() ? "loaded" : "not loaded",
                Utf16ToUtf8(audio.FailedStep()).c_str(),
                static_cast<unsigned long>(audio.FailedResult()));
    player.SetMasterVolume(0.01f);
    if (started) {
        EXPECT_TRUE(audio.Running());
        EXPECT_GE(audio.OutputChannels(), 1u);
        EXPECT_GT(audio.VoiceCount(), 0u);
        EXPECT_TRUE(player.StartEngine());  // already running
        for (u32 n = 0; n < 2 * kSfxCount; ++n) {
            player.PlayEffect(static_cast<Sfx>(n % kSfxCount), float(n) * 100.0f, 0.5f, 1.0f);
        }
        // The voices just given long effects are still busy.
        u32 busy = 0;
        for (u32 v = 0; v < kVoiceCount; ++v) busy += audio.VoiceBusy(v) ? 1u : 0u;
        EXPECT_GT(busy, 0u);
    } else {
        EXPECT_FALSE(audio.Running());
        EXPECT_EQ(0u, audio.VoiceCount());
        player.PlayEffect(Sfx::Coin, 100.0f, 0.5f, 1.0f);
        player.PlayBuffer(Sfx::Fanfare, 0.5f, 0.0f, 1.0f);
        EXPECT_FALSE(audio.Running());
    }
    player.StopEngine();
    EXPECT_FALSE(audio.Running());
    EXPECT_EQ(0u, audio.VoiceCount());
    EXPECT_EQ(0u, audio.OutputChannels());
    for (u32 v = 0; v < kVoiceCount; ++v) EXPECT_FALSE(audio.VoiceBusy(v));
}

// A start that fails is reported with the code of the call that failed, and the same
// failure on every later request adds nothing. A running engine reports nothing until its
// thread flags a critical error; tearing it down then reports that error's code.
TEST_F(SystemAudioTest, FailuresAreReportedOnceWithTheirCode) {
    ReportCapture reports;
    XAudio2Backend own;
    if (own.Start()) {
        EXPECT_TRUE(reports.Seen().empty());
        own.Callback().OnCriticalError(XAUDIO2_E_DEVICE_INVALIDATED);
        own.Stop();
        ASSERT_EQ(reports.Seen().size(), 1u);
        EXPECT_EQ(reports.Seen()[0].message, u"XAudio2 engine failed");
        EXPECT_EQ(reports.Seen()[0].code, static_cast<ResultCode>(XAUDIO2_E_DEVICE_INVALIDATED));
        EXPECT_FALSE(own.Failed());
        own.Stop();  // nothing left to report
        EXPECT_EQ(reports.Seen().size(), 1u);
        return;
    }
    ASSERT_EQ(reports.Seen().size(), 1u);
    const SeenReport& r = reports.Seen()[0];
    EXPECT_EQ(r.level, ReportLevel::Warn);
    EXPECT_EQ(r.area, ReportArea::Sound);
    EXPECT_EQ(r.message, std::u16string(own.FailedStep()) + u" failed");
    EXPECT_EQ(r.code, static_cast<ResultCode>(own.FailedResult()));
    EXPECT_LT(r.code, 0) << "a failure code, not " << r.code;
    EXPECT_FALSE(own.Start());
    EXPECT_FALSE(own.Start());
    EXPECT_EQ(reports.Seen().size(), 1u);
}

TEST_F(SystemAudioTest, SilentMasterDoesNotStartTheEngine) {
    player.StopEngine();
    player.SetMasterVolume(0.0f);
    player.PlayEffect(Sfx::Bloop, 10.0f, 1.0f, 1.0f);
    player.PlayBuffer(Sfx::WhaleSong, 1.0f, 0.0f, 1.0f);
    EXPECT_FALSE(audio.Running());
}

TEST_F(SystemAudioTest, CriticalErrorRebuildsAtTheNextRequest) {
    const bool device = player.StartEngine();
    player.SetMasterVolume(0.01f);
    // As the engine's thread reports when the device goes away.
    audio.Callback().OnCriticalError(E_FAIL);
    EXPECT_TRUE(audio.Failed());
    EXPECT_EQ(E_FAIL, audio.Callback().LastError());
    player.PlayEffect(Sfx::Chirp, 0.0f, 0.5f, 1.0f);
    if (device) {
        // Torn down and built again for this request.
        EXPECT_FALSE(audio.Failed());
        EXPECT_TRUE(audio.Running());
        EXPECT_GT(audio.VoiceCount(), 0u);
    } else {
        // Torn down, and no device to build on: nothing half-made is left to play into.
        EXPECT_FALSE(audio.Running());
        EXPECT_EQ(0u, audio.VoiceCount());
    }
}

TEST_F(SystemAudioTest, BadRequestsAreHarmless) {
    player.SetMasterVolume(0.01f);
    player.PlayEffect(static_cast<Sfx>(77), 0.0f, 1.0f, 1.0f);
    // Voices out of range are refused, not indexed.
    EXPECT_FALSE(audio.HasVoice(kVoiceCount));
    EXPECT_FALSE(audio.VoiceBusy(kVoiceCount + 5));
    audio.CutVoice(kVoiceCount);
    const float one = 1.0f;
    EXPECT_FALSE(audio.Submit(kVoiceCount, player.Effects().Samples(Sfx::Bloop), {&one, 1}, 1.0f));
}

}  // namespace
}  // namespace bw::sound
