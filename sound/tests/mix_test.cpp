/*
 * Checks how MixIntoStereo places a mono sound in an interleaved stereo buffer: the gain per side,
 * the starting frame, the clipping at both ends and the arguments that must mix nothing. Most
 * tests mix a short ramp, whose distinct values show which sample landed on which frame, into a
 * buffer guarded by sentinels. The last one mixes a synthesised effect into a longer track.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "sound/effects.h"

namespace bw::sound {
namespace {

// Far above what the guarded tests mix in, at most about 2 * 8 * 1.41421 = 22.6.
constexpr float kSentinel = 1000.0f;

// A stereo buffer of `frames` frames with sentinels on both sides, to catch stray writes.
struct Stereo {
    // One guard frame on each side: 16 frames take 36 floats, of which Inner hands out the middle
    // 32.
    explicit Stereo(std::size_t frames) : data(2 * frames + 4, 0.0f) {
        data[0] = data[1] = data[data.size() - 1] = data[data.size() - 2] = kSentinel;
    }
    std::span<float> Inner() { return std::span<float>(data).subspan(2, data.size() - 4); }
    float L(std::size_t f) const { return data[2 + 2 * f]; }
    float R(std::size_t f) const { return data[3 + 2 * f]; }
    bool SentinelsIntact() const {
        return data[0] == kSentinel && data[1] == kSentinel && data[data.size() - 1] == kSentinel &&
               data[data.size() - 2] == kSentinel;
    }
    std::vector<float> data;
};

const std::vector<float> kRamp = {1, 2, 3, 4, 5, 6, 7, 8};

TEST(MixIntoStereo, CentreGivesTheGainOnBothSides) {
    Stereo st(16);
    // Part of a longer buffer: nothing past the part's end is read.
    MixIntoStereo(st.Inner(), std::span<const float>(kRamp).first(7), 0.0, 0.5f, 0.0f);
    // At pan 0 each side gets sqrt(0.5), which 1.41421 brings back to about 1, so g is close to
    // the gain of 0.5.
    const float g = std::sqrt(0.5f) * 0.5f * 1.41421f;
    for (std::size_t i = 0; i < 7; ++i) {
        EXPECT_FLOAT_EQ(kRamp[i] * g, st.L(i));
        EXPECT_FLOAT_EQ(kRamp[i] * g, st.R(i));
    }
    EXPECT_EQ(0.0f, st.L(7));
    EXPECT_TRUE(st.SentinelsIntact());
}

TEST(MixIntoStereo, StartsAtTheTruncatedFrameAndAdds) {
    Stereo st(16);
    // 3.9 frames in: starts at frame 3.
    MixIntoStereo(st.Inner(), kRamp, 3.9 / 48000.0, 1.0f, -1.0f);
    MixIntoStereo(st.Inner(), kRamp, 3.9 / 48000.0, 1.0f, -1.0f);
    EXPECT_EQ(0.0f, st.L(2));
    // The two passes add up. The ramp's last sample, 8, lands on frame 3 + 7 = 10.
    EXPECT_FLOAT_EQ(2 * 1.0f * 1.41421f, st.L(3));
    EXPECT_FLOAT_EQ(2 * 8.0f * 1.41421f, st.L(10));
    EXPECT_EQ(0.0f, st.R(3));  // hard left
    EXPECT_EQ(0.0f, st.L(11));
}

TEST(MixIntoStereo, SkipsFramesBeforeTheStartAndStopsAtTheEnd) {
    Stereo st(5);
    MixIntoStereo(st.Inner(), kRamp, -3.0 / 48000.0, 1.0f, 1.0f);  // hard right
    EXPECT_FLOAT_EQ(4.0f * 1.41421f, st.R(0));                     // sample 3 lands on frame 0
    EXPECT_FLOAT_EQ(8.0f * 1.41421f, st.R(4));
    EXPECT_TRUE(st.SentinelsIntact());

    Stereo tail(5);
    // From frame 2 only the first three samples fit into five frames.
    MixIntoStereo(tail.Inner(), kRamp, 2.0 / 48000.0, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(3.0f * 1.41421f, tail.R(4));  // cut at the buffer's end
    EXPECT_TRUE(tail.SentinelsIntact());
}

TEST(MixIntoStereo, OutOfReachOrBadArgumentsMixNothing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    Stereo st(8);
    MixIntoStereo(st.Inner(), kRamp, 1.0, 1.0f, 0.0f);   // after the end
    MixIntoStereo(st.Inner(), kRamp, -1.0, 1.0f, 0.0f);  // wholly before the start
    // Neither this start nor the infinite and NaN ones below fit an integer frame number, and C++
    // leaves such a conversion undefined, so they have to be ruled out while still floating point.
    MixIntoStereo(st.Inner(), kRamp, 1e300, 1.0f, 0.0f);
    MixIntoStereo(st.Inner(), kRamp, -inf, 1.0f, 0.0f);
    MixIntoStereo(st.Inner(), kRamp, std::nan(""), 1.0f, 0.0f);
    MixIntoStereo(st.Inner(), kRamp, 0.0, nan, 0.0f);
    MixIntoStereo(st.Inner(), kRamp, 0.0, 1.0f, nan);
    for (std::size_t f = 0; f < 8; ++f) {
        EXPECT_EQ(0.0f, st.L(f));
        EXPECT_EQ(0.0f, st.R(f));
    }
    EXPECT_TRUE(st.SentinelsIntact());
    // An odd-sized buffer: the last half frame is never touched.
    std::vector<float> odd(5, 0.0f);
    MixIntoStereo(odd, kRamp, 0.0, 1.0f, 0.0f);
    EXPECT_EQ(0.0f, odd[4]);
}

TEST(MixIntoStereo, MixesARealEffect) {
    EffectCache effects;
    std::span<const float> coin = effects.Samples(Sfx::Coin);
    // Three seconds are 144000 frames; the coin's 75600 samples from frame 48000 end at 123600, so
    // nothing is cut.
    std::vector<float> track(2 * 48000 * 3, 0.0f);
    MixIntoStereo(track, coin, 1.0, 0.75f, 0.2f);
    // Pan 0.2 splits the power into (1 - 0.2) / 2 = 0.4 on the left and 0.6 on the right.
    const float gl = std::sqrt(0.4f) * 0.75f * 1.41421f;
    const float gr = std::sqrt(0.6f) * 0.75f * 1.41421f;
    for (std::size_t i : {std::size_t(1), std::size_t(500), coin.size() - 1}) {
        EXPECT_FLOAT_EQ(coin[i] * gl, track[2 * (48000 + i)]);
        EXPECT_FLOAT_EQ(coin[i] * gr, track[2 * (48000 + i) + 1]);
    }
    EXPECT_EQ(0.0f, track[2 * 47999]);
    EXPECT_EQ(0.0f, track[2 * (48000 + coin.size())]);
}

}  // namespace
}  // namespace bw::sound
