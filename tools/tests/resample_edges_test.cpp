#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>
#include "tools/wav_reader.h"

namespace bw {
namespace {

float Peak(const std::vector<float>& v) {
    float peak = 0;
    for (float x : v) peak = std::max(peak, std::fabs(x));
    return peak;
}

// The last output samples of an upsampled clip lie past its last input sample. A loud
// alternating tail there once came out at 3.3 times full scale (the kernel, cut to one side,
// summed to little and the division by it blew the samples up); holding the edge sample
// keeps them to the filter's own ringing.
TEST(ResamplerEdges, ALoudTailStaysNearItsLevel) {
    struct Case {
        uint32_t in, out;
        size_t n;
        float maxPeak;
    } cases[] = {{8000, 48000, 40, 1.5f}, {16000, 48000, 64, 1.5f}, {22050, 48000, 100, 1.5f}};
    for (const Case& c : cases) {
        std::vector<float> in(c.n, 0.0f);
        for (size_t i = c.n - 5; i < c.n; ++i) in[i] = i % 2 ? 0.9f : -0.9f;
        const std::vector<float> out = Resample(in, c.in, c.out);
        ASSERT_EQ(out.size(), c.n * c.out / c.in);
        EXPECT_LT(Peak(out), c.maxPeak) << c.in << "->" << c.out;
        EXPECT_GT(Peak(out), 0.5f);
    }
}

// A clip that starts or ends on a held level keeps that level to its very ends.
TEST(ResamplerEdges, EdgesKeepTheirLevel) {
    std::vector<float> in(200, 0.0f);
    std::fill(in.begin(), in.begin() + 80, 0.5f);
    std::fill(in.end() - 80, in.end(), -0.25f);
    const std::vector<float> out = Resample(in, 16000, 48000);
    ASSERT_EQ(out.size(), 600u);
    EXPECT_NEAR(out.front(), 0.5f, 1e-4f);
    EXPECT_NEAR(out.back(), -0.25f, 1e-4f);
    EXPECT_NEAR(out[out.size() - 2], -0.25f, 1e-4f);
}

// The first input sample is the first output sample's own: a click at the very start is
// heard at the start, at about its level.
TEST(ResamplerEdges, AClickAtTheStartIsKept) {
    std::vector<float> in(100, 0.0f);
    in[0] = 1.0f;
    for (uint32_t rate : {16000u, 44100u}) {
        const std::vector<float> out = Resample(in, rate, 48000);
        EXPECT_GT(out[0], 0.8f) << rate;
        EXPECT_LT(out[0], 1.2f) << rate;
        EXPECT_LT(std::fabs(out[20]), 0.05f) << rate;
    }
}

// 16-bit PCM at 8 kHz whose last frames swing from one end of the range to the other.
TEST(ResamplerEdges, ADecodedClipStaysInRange) {
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0,
                                0x40, 0x1F, 0, 0, 0x80, 0x3E, 0, 0, 2, 0, 16, 0,
                                'd', 'a', 't', 'a', 80, 0, 0, 0};
    for (int i = 0; i < 40; ++i) {
        const int16_t v = i < 34 ? 0 : (i % 2 ? 32767 : -32768);
        wav.push_back(static_cast<uint8_t>(v & 0xFF));
        wav.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    }
    const WavAudio a = DecodeWav(wav);
    ASSERT_TRUE(a.ok()) << WavErrorText(a.error);
    ASSERT_EQ(a.samples.size(), 240u);
    EXPECT_LT(Peak(a.samples), 1.6f);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Two channels of float samples near the largest float once averaged to infinity.
TEST(ResamplerEdges, HugeFloatSamplesStayFinite) {
    std::vector<uint8_t> wav = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                'f', 'm', 't', ' ', 16, 0, 0, 0, 3, 0, 2, 0,
                                0x44, 0xAC, 0, 0, 0x20, 0x62, 0x05, 0, 8, 0, 32, 0,
                                'd', 'a', 't', 'a', 64, 0, 0, 0};
    const float values[16] = {3e38f, 3e38f, -3e38f, -3e38f, 0.5f, 0.25f, 2.0f, 4.0f,
                              1e30f, -1e30f, 3e38f, 3e38f, 0, 0, -0.5f, 0.5f};
    for (float v : values) {
        uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        for (int k = 0; k < 4; ++k) wav.push_back(static_cast<uint8_t>(bits >> (8 * k)));
    }
    const WavAudio a = DecodeWav(wav);  // 44.1 kHz: resampled
    ASSERT_TRUE(a.ok()) << WavErrorText(a.error);
    ASSERT_EQ(a.samples.size(), 8u * 48000u / 44100u);
    for (float v : a.samples) {
        ASSERT_TRUE(std::isfinite(v));
        EXPECT_LE(std::fabs(v), 8.0f * 2.4f);
    }
    // Ordinary values past full scale are kept: 48 kHz passes them through unchanged.
    wav[24] = 0x80;
    wav[25] = 0xBB;
    const WavAudio same = DecodeWav(wav);
    ASSERT_TRUE(same.ok());
    ASSERT_EQ(same.samples.size(), 8u);
    EXPECT_EQ(same.samples[0], 8.0f);
    EXPECT_EQ(same.samples[1], -8.0f);
    EXPECT_EQ(same.samples[2], 0.375f);
    EXPECT_EQ(same.samples[3], 3.0f);
    EXPECT_EQ(same.samples[4], 0.0f);
}

}  // namespace
}  // namespace bw
