#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <thread>

#include "sound/effects.h"
#include "sound/synth.h"

namespace bw::sound {
namespace {

struct LengthCase {
    Sfx sfx;
    std::size_t length;
};

constexpr LengthCase kLengths[] = {
    {Sfx::Bloop, 5280},    {Sfx::Plop, 7680},    {Sfx::Eat, 6720},       {Sfx::Fall, 24000},
    {Sfx::Thud, 9600},     {Sfx::Whoosh, 24000}, {Sfx::Coin, 75600},     {Sfx::Fanfare, 120960},
    {Sfx::Sparkle, 48755}, {Sfx::Chirp, 6240},   {Sfx::FriendUp, 73920}, {Sfx::WhaleSong, 112799},
};

TEST(Synth, EveryEffectHasItsLength) {
    for (const LengthCase& c : kLengths) {
        EXPECT_EQ(c.length, EffectSamples(c.sfx).size()) << SfxName(c.sfx);
    }
}

TEST(Synth, EveryEffectIsAudibleWithoutClipping) {
    for (const LengthCase& c : kLengths) {
        std::span<const float> s = EffectSamples(c.sfx);
        double peak = 0, energy = 0;
        for (float v : s) {
            ASSERT_TRUE(std::isfinite(v)) << SfxName(c.sfx);
            peak = std::fmax(peak, std::fabs(double(v)));
            energy += double(v) * v;
        }
        const double rms = std::sqrt(energy / double(s.size()));
        EXPECT_GT(peak, 0.05) << SfxName(c.sfx);
        EXPECT_LE(peak, 1.0) << SfxName(c.sfx);
        EXPECT_GT(rms, 0.003) << SfxName(c.sfx);
        EXPECT_LT(rms, 0.5) << SfxName(c.sfx);
    }
}

bool SameBits(std::span<const float> a, std::span<const float> b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 4) == 0;
}

TEST(Synth, BloopAndSparkleRepeatExactly) {
    for (Sfx s : {Sfx::Bloop, Sfx::Sparkle}) {
        const std::vector<float> first = SynthesizeEffect(s);
        // Other noisy effects in between must not disturb this effect's noise stream.
        (void)SynthesizeEffect(Sfx::Plop);
        (void)SynthesizeEffect(Sfx::Whoosh);
        const std::vector<float> second = SynthesizeEffect(s);
        EXPECT_TRUE(SameBits(first, second)) << SfxName(s);
        EXPECT_TRUE(SameBits(first, EffectSamples(s))) << SfxName(s);
    }
}

TEST(Synth, SharedBufferIsBuiltOnceAndKept) {
    std::span<const float> a = EffectSamples(Sfx::Chirp);
    EXPECT_TRUE(EffectBuilt(Sfx::Chirp));
    std::span<const float> b = EffectSamples(Sfx::Chirp);
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(a.size(), b.size());
}

TEST(Synth, ConcurrentFirstRequestsShareOneBuffer) {
    constexpr int kThreads = 6;
    std::array<std::array<const float*, kSfxCount>, kThreads> seen{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, t] {
            for (u32 n = 0; n < kSfxCount; ++n) {
                const u32 k = (n + u32(t) * 5) % kSfxCount;  // different orders per thread
                seen[t][k] = EffectSamples(static_cast<Sfx>(k)).data();
            }
        });
    }
    for (std::thread& th : threads) th.join();
    for (u32 k = 0; k < kSfxCount; ++k) {
        for (int t = 1; t < kThreads; ++t) EXPECT_EQ(seen[0][k], seen[t][k]) << k;
        EXPECT_NE(nullptr, seen[0][k]);
    }
}

TEST(Synth, UnknownEffectHasNoSamples) {
    EXPECT_TRUE(EffectSamples(static_cast<Sfx>(12)).empty());
    EXPECT_TRUE(EffectSamples(static_cast<Sfx>(0xFFFFFFFFu)).empty());
    EXPECT_TRUE(SynthesizeEffect(static_cast<Sfx>(99)).empty());
    EXPECT_FALSE(EffectBuilt(static_cast<Sfx>(12)));
    EXPECT_FALSE(IsValidSfx(SfxFromNumber(-1)));
    EXPECT_FALSE(IsValidSfx(SfxFromNumber(12)));
    EXPECT_EQ(Sfx::WhaleSong, SfxFromNumber(11));
}

// Bloop worked out here from its recipe: f = 520 e^(11t), attack 2 ms, decay 35 ms,
// amplitude 0.5, window at the buffer's end; the phase is advanced before each sample.
TEST(Synth, BloopFollowsItsRecipe) {
    const std::vector<float> s = SynthesizeEffect(Sfx::Bloop);
    ASSERT_EQ(5280u, s.size());
    const double pi = std::acos(-1.0);
    double phase = 0;
    for (int i = 0; i < 5280; ++i) {
        const double t = i / 48000.0;
        phase += 520.0 * std::exp(11.0 * t) / 48000.0;
        if (i % 331 != 0 && i != 5279 && i != 95 && i != 96) continue;
        const double env = t < 0.002 ? t / 0.002 : std::exp(-(t - 0.002) / 0.035);
        const double win = std::min((5280.0 / 48000.0 - t) / 0.01, 1.0);
        const double expect = std::sin(2 * pi * phase) * env * 0.5 * win;
        EXPECT_NEAR(expect, s[std::size_t(i)], 2e-6) << i;
    }
    EXPECT_EQ(0.0f, s[0]);  // the envelope starts at zero
}

TEST(Synth, EatLeavesAGapBetweenItsTwoBites) {
    const std::vector<float> s = SynthesizeEffect(Sfx::Eat);
    ASSERT_EQ(6720u, s.size());
    double before = 0, gap = 0, after = 0;
    for (std::size_t i = 0; i < 2880; ++i) before += std::fabs(s[i]);
    for (std::size_t i = 2880; i < 3360; ++i) gap += std::fabs(s[i]);
    for (std::size_t i = 3360; i < 6720; ++i) after += std::fabs(s[i]);
    EXPECT_GT(before, 1.0);
    EXPECT_EQ(0.0, gap);
    EXPECT_GT(after, 1.0);
}

// The tones start at zero envelope, so Plop's first sample is the click alone: the first
// xorshift output of the seed 1 * 77 + 1234, as a sample in [-1, 1), times 0.25.
TEST(Synth, PlopClickStartsFromItsSeed) {
    uint32_t x = 1 * 77 + 1234;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    const double noise = double(x >> 8) / 16777216.0 * 2.0 - 1.0;
    EXPECT_FLOAT_EQ(float(noise * 0.25), SynthesizeEffect(Sfx::Plop)[0]);
}

TEST(Synth, WhaleSongFadesOutAndStaysBounded) {
    std::span<const float> s = EffectSamples(Sfx::WhaleSong);
    ASSERT_EQ(112799u, s.size());
    // The last 0.22 s fade linearly to zero: the final sample is almost silent.
    EXPECT_LT(std::fabs(s.back()), 1e-3);
    double tail = 0, body = 0;
    for (std::size_t i = s.size() - 2400; i < s.size(); ++i)
        tail = std::fmax(tail, std::fabs(s[i]));
    for (std::size_t i = 24000; i < 48000; ++i) body = std::fmax(body, std::fabs(s[i]));
    EXPECT_LT(tail, body * 0.2);
    // tanh keeps every sample inside (-1, 1).
    for (float v : s) ASSERT_LT(std::fabs(v), 1.0f);
}

// The bells' fast constant-frequency layer must give what the plain layer gives.
TEST(Synth, SteadyToneMatchesThePlainToneLayer) {
    struct Case {
        double freq, attack, decay, amp;
        u32 count, start;
    };
    const Case cases[] = {
        {5274.04, 0.003, 0.45, 0.2, 108000, 0},
        {3852.2, 0.003, 0.09 / 3.6, 0.01, 21600, 27155},
        {440.0, 0.02, 0.3, 0.9, 1000, 7},
        {12000.0, 0.003, 0.05, 0.5, 129, 0},
    };
    for (const Case& c : cases) {
        ToneShape shape{c.count, c.start, c.attack, c.decay, c.amp, c.count / 48000.0 + 0.001};
        std::vector<float> plain, steady;
        AddTone(plain, shape, [&](double) { return c.freq; });
        AddSteadyTone(steady, shape, c.freq);
        ASSERT_EQ(plain.size(), steady.size());
        float worst = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            worst = std::max(worst, std::fabs(plain[i] - steady[i]));
        }
        EXPECT_LT(worst, 1e-7f) << c.freq;
    }
}

// Coin worked out here from its recipe: two five-partial bells, notes 88 and 95.
TEST(Synth, CoinFollowsTheBellRecipe) {
    const double pi = std::acos(-1.0);
    struct Bell {
        double freq, start, decay;
    };
    const Bell bells[2] = {{440.0 * std::pow(2.0, 19 / 12.0), 0.0, 0.12},
                           {440.0 * std::pow(2.0, 26 / 12.0), 0.075, 0.3}};
    const double ratios[5] = {1, 2, 3.01, 4.2, 5.43};
    const double amps[5] = {1, 0.35, 0.12, 0.08, 0.05};
    std::span<const float> s = EffectSamples(Sfx::Coin);
    for (int i : {1, 50, 144, 145, 1000, 3599, 3600, 3700, 9000, 28799, 28800, 40000, 75599}) {
        double expect = 0;
        for (const Bell& b : bells) {
            const int first = int(std::lround(b.start * 48000));
            const int n = int(std::lround(5 * b.decay * 48000));
            const int j = i - first;
            if (j < 0 || j >= n) continue;
            const double t = j / 48000.0;
            for (int p = 0; p < 5; ++p) {
                const double tau = b.decay / ((ratios[p] - 1) * 0.6 + 1);
                const double env = t < 0.003 ? t / 0.003 : std::exp(-(t - 0.003) / tau);
                const double win = std::min((5 * b.decay - t) / 0.01, 1.0);
                const double phase = (j + 1) * b.freq * ratios[p] / 48000.0;
                expect += std::sin(2 * pi * phase) * env * amps[p] * 0.28 * win;
            }
        }
        EXPECT_NEAR(expect, s[std::size_t(i)], 1e-6) << i;
    }
}

TEST(Synth, SecondsToSamplesForgivesBinaryRounding) {
    EXPECT_EQ(21600u, SecondsToSamples(5 * 0.09));
    EXPECT_EQ(3600u, SecondsToSamples(0.075));
    EXPECT_EQ(27155u, SecondsToSamples(27155.514 / 48000.0));
    EXPECT_EQ(0u, SecondsToSamples(-1.0));
    EXPECT_EQ(0u, SecondsToSamples(std::nan("")));
}

TEST(Synth, FilterAndNoiseBuildingBlocks) {
    // Cut-offs above 8 kHz are held there so the filter stays stable.
    EXPECT_DOUBLE_EQ(StateVariableFilter::Coefficient(8000.0),
                     StateVariableFilter::Coefficient(20000.0));
    EXPECT_NEAR(2.0 * std::sin(std::acos(-1.0) * 900.0 / 48000.0),
                StateVariableFilter::Coefficient(900.0), 1e-15);
    StateVariableFilter f;
    const double k = 0.25;
    EXPECT_DOUBLE_EQ(k * 1.0, f.Step(1.0, k, 0.8));  // low stays 0 on the first step
    Noise n(Sfx::Bloop);
    for (int i = 0; i < 10000; ++i) {
        const double u = n.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_NEAR(440.0, NoteFrequency(69), 1e-12);
    EXPECT_NEAR(880.0, NoteFrequency(81), 1e-9);
}

}  // namespace
}  // namespace bw::sound
