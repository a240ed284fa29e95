#include "tools/music.h"
#include "tools/soundtrack.h"
#include "tools/video_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound/effects.h"

namespace bw {
namespace {

using sound::Sfx;

TEST(Soundtrack, LengthFollowsTheVideoFrames) {
    EXPECT_EQ(MakeSoundtrack(0).Frames(), 0u);
    EXPECT_EQ(MakeSoundtrack(1).Frames(), 800u);
    const Soundtrack s = MakeSoundtrack(24 * 60);
    EXPECT_EQ(s.Frames(), 1'152'000u);  // 24 s at 48 kHz
    EXPECT_EQ(Peak(s.stereo), 0.0f);
}

TEST(Soundtrack, EffectsLandAtTheirTimeWithVolumeAndPan) {
    sound::EffectCache effects;
    Soundtrack s = MakeSoundtrack(120);  // 2 s
    const RectI bounds{0, 0, 1920, 1080};
    MixEffect(s, effects, Sfx::Coin, 0.5, 1920, 0.5f, bounds);  // right edge: pan +0.6
    const auto coin = effects.Samples(Sfx::Coin);
    const size_t at = 24000;
    for (size_t f = 0; f < at; ++f) ASSERT_EQ(s.stereo[2 * f], 0.0f) << f;
    const float g = 0.5f * kEffectGain;
    const float left = std::sqrt(0.2f) * g * 1.41421f, right = std::sqrt(0.8f) * g * 1.41421f;
    for (size_t j : {size_t(5), size_t(1000), size_t(30000)}) {
        EXPECT_FLOAT_EQ(s.stereo[2 * (at + j)], coin[j] * left);
        EXPECT_FLOAT_EQ(s.stereo[2 * (at + j) + 1], coin[j] * right);
    }
    // The centre of the bounds is heard in the middle, a scaled bounds keeps its centre.
    Soundtrack c = MakeSoundtrack(60);
    MixEffect(c, effects, Sfx::Bloop, 0.0, 960 * 1.5f, 1.0f, {0, 0, 2880, 1620});
    const auto bloop = effects.Samples(Sfx::Bloop);
    EXPECT_NEAR(c.stereo[200], bloop[100] * kEffectGain, 1e-5f);
    EXPECT_NEAR(c.stereo[201], bloop[100] * kEffectGain, 1e-5f);
    // An unknown effect mixes nothing.
    Soundtrack u = MakeSoundtrack(10);
    MixEffect(u, effects, sound::SfxFromNumber(99), 0.0, 0, 1, bounds);
    EXPECT_EQ(Peak(u.stereo), 0.0f);
}

TEST(Soundtrack, PcmIsClampedScaledAndTruncated) {
    struct Case {
        float in;
        int16_t out;
    };
    const Case cases[] = {{0.0f, 0},
                          {1.0f, 32767},
                          {-1.0f, -32767},
                          {2.5f, 32767},
                          {-7.0f, -32767},
                          {0.5f, 16383},
                          {-0.5f, -16383},
                          {0.99999f, 32766},
                          {1.0f / 32767, 1},
                          {-1.5f / 32767, -1},
                          {std::numeric_limits<float>::quiet_NaN(), 0},
                          {std::numeric_limits<float>::infinity(), 32767}};
    for (const Case& c : cases) EXPECT_EQ(ToPcm16(c.in), c.out) << c.in;

    // Written through the limiter: below its knee nothing changes.
    Soundtrack s = MakeSoundtrack(1);
    s.stereo[0] = 0.5f;
    s.stereo[1] = -0.25f;
    s.stereo[1598] = 0.75f;
    std::vector<uint8_t> bytes(12, 0xEE);
    WritePcm16(s, 799, 3, bytes);  // the last frame, then two past the end
    EXPECT_EQ(bytes[0], 0xFF);     // 24575 = 0x5FFF
    EXPECT_EQ(bytes[1], 0x5F);
    for (size_t i = 4; i < 12; ++i) EXPECT_EQ(bytes[i], 0) << i;
    // Never past the span it is given, whatever the count.
    std::vector<uint8_t> wide(16, 0xEE);
    WritePcm16(s, 798, 50, std::span(wide).first(8));
    for (size_t i = 8; i < 16; ++i) EXPECT_EQ(wide[i], 0xEE) << i;
    EXPECT_EQ(wide[4], 0xFF);
    EXPECT_EQ(wide[5], 0x5F);
    WritePcm16(s, 0, 1, bytes);
    EXPECT_EQ(bytes[0], 0xFF);  // 16383 = 0x3FFF
    EXPECT_EQ(bytes[1], 0x3F);
    EXPECT_EQ(bytes[2], 0x01);  // -8191 = 0xE001
    EXPECT_EQ(bytes[3], 0xE0);
}

TEST(Soundtrack, TheLimiterBendsOnlyAboveItsKnee) {
    EXPECT_EQ(Limit(0.0f), 0.0f);
    EXPECT_EQ(Limit(0.5f), 0.5f);
    EXPECT_EQ(Limit(-0.9f), -0.9f);
    EXPECT_NEAR(Limit(1.0f), 0.9f + 0.1f * std::tanh(1.0f), 1e-6f);
    EXPECT_NEAR(Limit(-1.2f), -(0.9f + 0.1f * std::tanh(3.0f)), 1e-6f);
    EXPECT_LE(Limit(50.0f), 1.0f);
    EXPECT_GT(Limit(0.95f), Limit(0.92f));  // still rising: loud stays louder
    EXPECT_EQ(Limit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
    Soundtrack s = MakeSoundtrack(1);
    s.stereo[0] = 1.0f;
    std::vector<uint8_t> b(4);
    WritePcm16(s, 0, 1, b);
    EXPECT_EQ(int16_t(b[0] | (b[1] << 8)), 31985);  // trunc((0.9 + 0.1 tanh 1) x 32767)
}

// The short's scripted sounds, found in its soundtrack by an independent measure: the
// first difference (noise is bright, the music is not) and the fanfare's first bell.
double Brightness(const Soundtrack& s, double from, double len) {
    double e = 0;
    const size_t a = size_t(from * 48000), n = size_t(len * 48000);
    for (size_t f = a; f < a + n; ++f) {
        const double d = s.stereo[2 * (f + 1)] - s.stereo[2 * f];
        e += d * d;
    }
    return std::sqrt(e / double(n));
}

TEST(Soundtrack, TheShortsScriptIsHeardAtItsTimes) {
    sound::EffectCache effects;
    const VideoTimeline t = ShortVideoTimeline(false, false, {});
    Soundtrack s = MakeSoundtrack(u32(t.frames));
    MixMusicAndScript(s, effects, t);
    const float peak = Peak(s.stereo);
    EXPECT_GT(peak, 0.15f);
    EXPECT_LT(peak, 0.5f);
    for (double at : {6.5, 9.0, 15.0}) {
        EXPECT_GT(Brightness(s, at + 0.05, 0.4), 4 * Brightness(s, at - 0.45, 0.4)) << at;
    }
    // Nothing is mixed ahead of the fanfare's first sample; it is there right after.
    const auto fanfare = effects.Samples(Sfx::Fanfare);
    Soundtrack only = MakeSoundtrack(u32(t.frames));
    VideoTimeline noMusic = t;
    noMusic.musicSeconds = 0;
    noMusic.sounds = {t.sounds[3]};
    MixMusicAndScript(only, effects, noMusic);
    const size_t at = 960000;
    EXPECT_EQ(only.stereo[2 * (at - 1)], 0.0f);
    // Centred: each side gets sqrt(1/2) x 1.41421 of the gain.
    EXPECT_NEAR(only.stereo[2 * (at + 100)], fanfare[100] * 0.6f * kEffectGain, 1e-6f);
}

TEST(Music, NotesFollowTheLoopAndAlternatePan) {
    const auto notes = MusicNotes(24.0, 16.0);
    ASSERT_FALSE(notes.empty());
    // Bar 1 (A minor 7) starts on its root an octave up; its third eighth plays the third.
    const auto at = [&](double t) {
        for (const MusicNote& n : notes)
            if (!n.upper && std::fabs(n.start - t) < 1e-9) return n;
        return MusicNote{};
    };
    EXPECT_EQ(at(0).note, 77);
    EXPECT_EQ(at(kMusicEighthSeconds).note, 84);      // F major's fifth: 65 + 12 + 7
    EXPECT_EQ(at(2 * kMusicEighthSeconds).note, 81);  // its third
    EXPECT_EQ(at(kMusicBarSeconds).note, 81);
    EXPECT_EQ(at(kMusicBarSeconds + 2 * kMusicEighthSeconds).note, 84);      // 69 + 12 + 3
    EXPECT_EQ(at(3 * kMusicBarSeconds + 3 * kMusicEighthSeconds).note, 91);  // 68 + 12 + 11
    EXPECT_EQ(at(4 * kMusicBarSeconds).note, 77);                            // the loop comes round
    int plain = 0, upperBefore = 0, upperAfter = 0;
    float lastPan = kMusicNotePan;
    for (const MusicNote& n : notes) {
        ASSERT_LT(n.start, 24.0);
        if (n.upper) {
            (n.start < 16.0 ? upperBefore : upperAfter)++;
            continue;
        }
        EXPECT_FLOAT_EQ(n.pan, -lastPan) << n.start;
        lastPan = n.pan;
        ++plain;
    }
    EXPECT_EQ(plain, 68);  // 8 bars of 8 eighths, and 4 of the ninth bar before 24 s
    EXPECT_EQ(upperBefore, 0);
    EXPECT_EQ(upperAfter, 12);  // 2 in bar 5 (from 16.07 s), 4 in bars 6 and 7, 2 in bar 8
    EXPECT_TRUE(MusicNotes(std::numeric_limits<double>::quiet_NaN(), 0).empty());
    EXPECT_TRUE(MusicNotes(-1, 0).empty());
}

double Energy(const std::vector<float>& s, double from, double to) {
    double e = 0;
    for (size_t f = size_t(from * 48000); f < size_t(to * 48000); ++f)
        e += double(s[2 * f]) * s[2 * f] + double(s[2 * f + 1]) * s[2 * f + 1];
    return e / ((to - from) * 48000);
}

TEST(Music, TextureChangesAtItsTimeAndTheEndFades) {
    const auto m = GenerateMusic(24.0, 16.0);
    ASSERT_EQ(m.size(), 2u * 1'152'000u);
    const float peak = Peak(m);
    EXPECT_GT(peak, 0.1f);
    EXPECT_LT(peak, 0.5f);
    // The same four bars before and after the change: the bass adds energy.
    const double before = Energy(m, 4 * kMusicBarSeconds, 5 * kMusicBarSeconds);
    const double after = Energy(m, 6 * kMusicBarSeconds, 7 * kMusicBarSeconds);
    EXPECT_GT(after, before * 1.3);
    // Without a change the two bars sound alike.
    const auto flat = GenerateMusic(24.0, 100.0);
    EXPECT_NEAR(Energy(flat, 6 * kMusicBarSeconds, 7 * kMusicBarSeconds), before, before * 0.1);
    EXPECT_EQ(m[m.size() - 2], 0.0f);
    EXPECT_LT(Peak(std::span(m).subspan(m.size() - 2 * 4800)), 0.05f);
    EXPECT_EQ(GenerateMusic(24.0, 16.0), m);  // the same every run
    EXPECT_TRUE(GenerateMusic(0, 0).empty());
}

TEST(Music, NotesArePannedAlternately) {
    // Only the first note sounds in the first eighth: it is left of centre.
    const auto m = GenerateMusic(0.3, 100.0);
    double l = 0, r = 0;
    for (size_t f = 0; f < 4800; ++f) {
        l += std::fabs(m[2 * f]);
        r += std::fabs(m[2 * f + 1]);
    }
    EXPECT_GT(l, r * 1.2);
}

TEST(VideoFormat, SinkWriterPlan) {
    const SinkWriterPlan p = PlanSinkWriter(1080, 1920);
    EXPECT_TRUE(p.hardwareTransforms);
    EXPECT_EQ(p.videoOut.subtype, MediaSubtype::H264);
    EXPECT_EQ(p.videoOut.width, 1080u);
    EXPECT_EQ(p.videoOut.height, 1920u);
    EXPECT_EQ(p.videoOut.averageBitrate, 16'000'000u);
    EXPECT_EQ(p.videoOut.profile, 100u);
    EXPECT_EQ(p.videoOut.fpsNumerator, 60u);
    EXPECT_EQ(p.videoOut.fpsDenominator, 1u);
    EXPECT_EQ(p.videoOut.aspectNumerator, 1u);
    EXPECT_EQ(p.videoOut.aspectDenominator, 1u);
    EXPECT_TRUE(p.videoOut.progressive);
    EXPECT_EQ(p.videoIn.subtype, MediaSubtype::Rgb32);
    EXPECT_EQ(p.videoIn.width, 1080u);
    EXPECT_EQ(p.videoIn.height, 1920u);
    EXPECT_EQ(p.videoIn.defaultStride, 4320);
    EXPECT_EQ(p.videoIn.fpsNumerator, 60u);
    EXPECT_TRUE(p.videoIn.progressive);
    EXPECT_EQ(p.videoIn.averageBitrate, 0u);
    EXPECT_EQ(p.gopSize, 60u);
    EXPECT_EQ(p.audioOut.subtype, MediaSubtype::Aac);
    EXPECT_EQ(p.audioOut.bitsPerSample, 16u);
    EXPECT_EQ(p.audioOut.samplesPerSecond, 48000u);
    EXPECT_EQ(p.audioOut.channels, 2u);
    EXPECT_EQ(p.audioOut.averageBytesPerSecond, 24'000u);
    EXPECT_EQ(p.audioIn.subtype, MediaSubtype::Pcm);
    EXPECT_EQ(p.audioIn.bitsPerSample, 16u);
    EXPECT_EQ(p.audioIn.samplesPerSecond, 48000u);
    EXPECT_EQ(p.audioIn.channels, 2u);
    EXPECT_EQ(p.audioIn.blockAlignment, 4u);
    EXPECT_EQ(p.audioIn.averageBytesPerSecond, 192'000u);
    EXPECT_EQ(PlanSinkWriter(1920, 1080).videoIn.defaultStride, 7680);
}

TEST(VideoFormat, SampleTimes) {
    EXPECT_EQ(VideoFrameTime(0), 0);
    EXPECT_EQ(VideoFrameTime(1), 166666);
    EXPECT_EQ(VideoFrameTime(60), 10'000'000);
    EXPECT_EQ(VideoFrameDuration(0), 166666);
    EXPECT_EQ(VideoFrameDuration(1), 166667);
    int64_t sum = 0;
    for (int i = 0; i < 1440; ++i) sum += VideoFrameDuration(i);
    EXPECT_EQ(sum, 240'000'000);  // 24 s, no drift
    EXPECT_EQ(AudioFrameTime(800), VideoFrameTime(1));
    EXPECT_EQ(AudioFrameTime(48000), 10'000'000);
}

}  // namespace
}  // namespace bw
