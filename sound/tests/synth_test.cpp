/*
 * Checks the synthesised effects and the blocks they are built from. The central test renders each
 * effect a second time from its recipe, in the separate code of the reference namespace, and
 * compares the two sample by sample; a change to a recipe therefore has to be made in both places.
 * Other tests cover lengths, loudness, exact repetition and the cache, which must build a buffer
 * once and hand the same memory to all callers, also across threads. The last ones compare the
 * fast tone layer with the plain one and try the small helpers.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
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

// The latest layer to end sets the length. Coin's second bell starts at 0.075 s, sample 3600, and
// lasts 5 * 0.3 s, or 72000 samples, which makes 75600.
constexpr LengthCase kLengths[] = {
    {Sfx::Bloop, 5280},    {Sfx::Plop, 7680},    {Sfx::Eat, 6720},       {Sfx::Fall, 24000},
    {Sfx::Thud, 9600},     {Sfx::Whoosh, 24000}, {Sfx::Coin, 75600},     {Sfx::Fanfare, 120960},
    {Sfx::Sparkle, 48755}, {Sfx::Chirp, 6240},   {Sfx::FriendUp, 73920}, {Sfx::WhaleSong, 112799},
};

TEST(Synth, EveryEffectHasItsLength) {
    EffectCache effects;
    for (const LengthCase& c : kLengths) {
        EXPECT_EQ(c.length, effects.Samples(c.sfx).size()) << SfxName(c.sfx);
    }
}

TEST(Synth, EveryEffectIsAudibleWithoutClipping) {
    EffectCache effects;
    for (const LengthCase& c : kLengths) {
        std::span<const float> s = effects.Samples(c.sfx);
        double peak = 0, energy = 0;
        for (float v : s) {
            // Checked for each sample because fmax ignores a NaN, so the peak alone would not show
            // one.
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
    // Comparing bytes is stricter than comparing floats: 0 and -0 count as different. The sizes
    // are compared first so that memcmp stays inside both buffers.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 4) == 0;
}

TEST(Synth, BloopAndSparkleRepeatExactly) {
    EffectCache effects;
    for (Sfx s : {Sfx::Bloop, Sfx::Sparkle}) {
        const std::vector<float> first = SynthesizeEffect(s);
        // Other noisy effects in between must not disturb this effect's noise stream.
        (void)SynthesizeEffect(Sfx::Plop);
        (void)SynthesizeEffect(Sfx::Whoosh);
        const std::vector<float> second = SynthesizeEffect(s);
        EXPECT_TRUE(SameBits(first, second)) << SfxName(s);
        // The cached buffer must equal a direct synthesis too, so it makes no difference which way
        // an effect was obtained.
        EXPECT_TRUE(SameBits(first, effects.Samples(s))) << SfxName(s);
    }
}

TEST(Synth, SharedBufferIsBuiltOnceAndKept) {
    EffectCache effects;
    std::span<const float> a = effects.Samples(Sfx::Chirp);
    EXPECT_TRUE(effects.Built(Sfx::Chirp));
    std::span<const float> b = effects.Samples(Sfx::Chirp);
    // The same address shows that the second request returned the stored buffer instead of
    // building another.
    EXPECT_EQ(a.data(), b.data());
    EXPECT_EQ(a.size(), b.size());
}

TEST(Synth, ConcurrentFirstRequestsShareOneBuffer) {
    EffectCache effects;
    constexpr int kThreads = 6;
    // Each thread writes only its own row and the rows are read after the joins, so the table
    // needs no lock.
    std::array<std::array<const float*, kSfxCount>, kThreads> seen{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&seen, &effects, t] {
            for (u32 n = 0; n < kSfxCount; ++n) {
                // The threads start at effects 0, 5, 10, 3, 8 and 1, so first requests for
                // different effects overlap, and each thread still visits all twelve.
                const u32 k = (n + u32(t) * 5) % kSfxCount;  // different orders per thread
                seen[t][k] = effects.Samples(static_cast<Sfx>(k)).data();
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
    EffectCache effects;
    EXPECT_TRUE(effects.Samples(static_cast<Sfx>(12)).empty());
    EXPECT_TRUE(effects.Samples(static_cast<Sfx>(0xFFFFFFFFu)).empty());
    EXPECT_TRUE(SynthesizeEffect(static_cast<Sfx>(99)).empty());
    // Built has to check the number as well, or it would look past the end of its table.
    EXPECT_FALSE(effects.Built(static_cast<Sfx>(12)));
    EXPECT_FALSE(IsValidSfx(SfxFromNumber(-1)));
    EXPECT_FALSE(IsValidSfx(SfxFromNumber(12)));
    EXPECT_EQ(Sfx::WhaleSong, SfxFromNumber(11));
}

// A second synthesiser, written here straight from the recipes in plain double arithmetic
// and sharing nothing with the program's: every effect must match it sample by sample.
namespace reference {

// Hides the constant of the same name from synth.h, so a wrong value there shows up as a mismatch
// instead of being shared.
constexpr double kRate = 48000.0;
const double kPi = std::acos(-1.0);
using Buffer = std::vector<double>;

void Grow(Buffer& b, std::size_t n) {
    if (b.size() < n) b.resize(n, 0.0);
}

// N samples from S; f(t) in Hz; attack A, decay tau, amplitude a; window W seconds (N / rate
// unless given).
template <class F>
void Tone(Buffer& b, int n, int start, F f, double attack, double tau, double amp, double w = -1) {
    if (w < 0) w = n / kRate;
    Grow(b, std::size_t(start + n));
    double phase = 0;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        // Advancing the phase before the sine is part of the recipe; doing it afterwards would
        // shift the whole layer by one step.
        phase += f(t) / kRate;
        const double e = t < attack ? t / attack : std::exp(-(t - attack) / tau);
        // The window stays at 1 until 10 ms before w and then falls linearly. With w = n / kRate,
        // the last sample is 1/48000 s before the end and gets 1/480, so the layer stops without a
        // click.
        const double win = std::min((w - t) / 0.01, 1.0);
        b[std::size_t(start + i)] += std::sin(2 * kPi * phase) * e * amp * win;
    }
}

// Start and length in whole samples: the recipe's times are decimal values, so they are
// rounded here rather than truncated after binary rounding (5 x 0.09 s is 21 600 samples).
void Bell(Buffer& b, double freq, int start, double decay, double gain) {
    const double ratio[5] = {1, 2, 3.01, 4.2, 5.43};
    const double amp[5] = {1, 0.35, 0.12, 0.08, 0.05};
    const int n = int(std::lround(5 * decay * kRate));
    for (int p = 0; p < 5; ++p) {
        const double f = freq * ratio[p];
        // Higher partials fade faster: ratio 5.43 divides the decay by 4.43 * 0.6 + 1 = 3.658. All
        // five share one length and one window, so they end together.
        Tone(b, n, start, [f](double) { return f; }, 0.003, decay / ((ratio[p] - 1) * 0.6 + 1),
             amp[p] * gain, 5 * decay);
    }
}

int At(double seconds) { return int(std::lround(seconds * kRate)); }
double Note(int n) { return 440.0 * std::pow(2.0, (n - 69) / 12.0); }

struct XorShift {
    uint32_t x;
    explicit XorShift(uint32_t sfx) : x(sfx * 77u + 1234u) {
        // Shifts and exclusive ors of 0 give 0 again, so a zero state would never leave zero.
        if (x == 0) x = 1;
    }
    double Uniform() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Keeps the top 24 bits and divides by 2 to the 24th, so the result is exact and stays
        // below 1.
        return double(x >> 8) / 16777216.0;
    }
    double Sample() { return Uniform() * 2 - 1; }
};

struct Svf {
    double low = 0, band = 0;
    double Step(double in, double cutoff, double q) {
        const double k = 2 * std::sin(kPi * std::min(cutoff, 8000.0) / kRate);
        // The low output is updated first, from the band value of the previous step, and the band
        // then uses the new low. Swapping the two lines would give a different filter.
        low += k * band;
        band += k * (in - low - q * band);
        return band;
    }
};

Buffer Effect(int sfx) {
    Buffer b;
    switch (sfx) {
        case 0:  // Bloop
            Tone(b, 5280, 0, [](double t) { return 520 * std::exp(11 * t); }, 0.002, 0.035, 0.5);
            break;
        case 1: {  // Plop
            Tone(b, 7680, 0, [](double t) { return 260 * std::exp(7 * t); }, 0.002, 0.05, 0.6);
            Tone(b, 5760, 0, [](double t) { return 95 - 30 * t; }, 0.002, 0.04, 0.35);
            XorShift noise(1);
            // Adds a 6 ms click that falls linearly to zero. It writes straight into the buffer,
            // which the tones above have already grown far enough.
            for (int i = 0; i < 288; ++i) b[std::size_t(i)] += noise.Sample() * 0.25 * (1 - i / 288.0);
            break;
        }
        case 2:  // Eat
            Tone(b, 2880, 0, [](double t) { return 760 * std::exp(14 * t); }, 0.002, 0.018, 0.4);
            // Starts at sample 3360, while the first bite ends at 2880, which leaves 480 samples
            // of silence between them.
            Tone(b, 3360, 3360, [](double t) { return 980 * std::exp(12 * t); }, 0.002, 0.02, 0.3);
            break;
        case 3:  // Fall
            Tone(b, 24000, 0,
                 [](double t) { return (1150 - 1500 * t) * (1 + 0.03 * std::sin(2 * kPi * 8 * t)); },
                 0.02, 0.5, 0.32);
            Tone(b, 24000, 0, [](double t) { return 2 * (1150 - 1500 * t); }, 0.02, 0.3, 0.05);
            break;
        case 4: {  // Thud
            Tone(b, 9600, 0, [](double t) { return 150 * std::exp(-8 * t) + 50; }, 0.002, 0.06, 0.7);
            XorShift noise(4);
            Svf svf;
            for (int i = 0; i < 1440; ++i) {
                // The noise burst has its own envelope, a 1 ms rise and then a fall with a time
                // constant of 8 ms, within 1440 samples or 30 ms.
                const double t = i / kRate;
                const double e = t < 0.001 ? t / 0.001 : std::exp(-(t - 0.001) / 0.008);
                b[std::size_t(i)] += svf.Step(noise.Sample(), 900, 0.8) * 0.5 * e;
            }
            break;
        }
        case 5: {  // Whoosh
            // No tone layer has sized the buffer here, so it must be grown before the loop writes
            // to it.
            Grow(b, 24000);
            XorShift noise(5);
            Svf svf;
            for (int i = 0; i < 24000; ++i) {
                // Over the half second m rises from 0 to 1 and returns, so the cut-off moves from
                // 350 Hz to 2950 Hz and back while m * m shapes the loudness.
                const double m = std::sin(2 * kPi * (i / kRate));
                b[std::size_t(i)] = svf.Step(noise.Sample(), 350 + 2600 * m, 0.9) * m * m * 0.55;
            }
            break;
        }
        case 6:  // Coin
            Bell(b, Note(88), 0, 0.12, 0.28);
            Bell(b, Note(95), At(0.075), 0.3, 0.28);
            break;
        case 7: {  // Fanfare
            const int notes[4] = {84, 88, 91, 96};
            for (int i = 0; i < 4; ++i) Bell(b, Note(notes[i]), At(0.09 * i), 0.45, 0.2);
            break;
        }
        case 8: {  // Sparkle: start 0.07 i + 0.04 u1 s is 3360 i + 1920 u1 samples, truncated.
            XorShift noise(8);
            for (int i = 0; i < 9; ++i) {
                // Two separate statements fix the order of the draws, start first and pitch
                // second. As arguments of one call they could be evaluated in either order and
                // swap their values.
                const double u1 = noise.Uniform();
                const double u2 = noise.Uniform();
                Bell(b, 2000 + 2200 * u2, 3360 * i + int(std::floor(1920 * u1)), 0.09,
                     0.08 * (1 - i / 12.0));
            }
            break;
        }
        case 9: {  // Chirp
            auto curve = [](double t) {
                // The pitch rises from 620 Hz to 1520 Hz at 0.075 s, falls back a little, and from
                // 0.09 s holds at about 1476 Hz because min stops the curve there.
                return 620 + 900 * std::sin(0.6 * kPi * std::min(t / 0.09, 1.0));
            };
            Tone(b, 6240, 0, curve, 0.004, 0.04, 0.38);
            Tone(b, 4800, 0, [&](double t) { return 2 * curve(t); }, 0.004, 0.025, 0.06);
            break;
        }
        case 10: {  // FriendUp
            const int notes[3] = {88, 93, 97};
            for (int i = 0; i < 3; ++i) Bell(b, Note(notes[i]), At(0.07 * i), 0.28, 0.16);
            break;
        }
        case 11: {  // WhaleSong
            // u runs from 0 to 1 over a layer: 74400 samples are 1.55 s, hence t / 1.55 below. The
            // pitch starts at 165 Hz and ends at 165 - 32 = 133 Hz.
            auto g = [](double u) { return 165 + 95 * std::sin(kPi * std::pow(u, 0.78)) - 32 * u; };
            Tone(b, 74400, 0,
                 [&](double t) { return g(t / 1.55) * (1 + 0.018 * std::sin(2 * kPi * 4.2 * t)); },
                 0.24, 0.72, 0.34);
            Tone(b, 69600, 960,
                 [&](double t) { return 2 * g(t / 1.45) * (1 + 0.016 * std::sin(2 * kPi * 4.2 * t)); },
                 0.28, 0.55, 0.11);
            Tone(b, 57600, 29760,
                 [](double t) { return (320 - 105 * t / 1.2) * (1 + 0.014 * std::sin(2 * kPi * 5 * t)); },
                 0.22, 0.58, 0.14);
            const int len = 112799;
            // The layers end at sample 29760 + 57600 = 87360; the added zeros make room for the
            // echoes to ring on.
            b.resize(len, 0.0);
            // The echoes are collected apart so that each tap reads the dry sound. Added into b at
            // once, they would be echoed again by the later taps.
            Buffer wet(len, 0.0);
            const int delay[4] = {9120, 17760, 27840, 39360};
            const double gain[4] = {0.36, 0.24, 0.15, 0.09};
            for (int k = 0; k < 4; ++k) {
                double y = 0;
                for (int i = delay[k]; i < len; ++i) {
                    // A one-pole low-pass: each echo takes 0.22 of the delayed sample and keeps
                    // 0.78 of its last value, which makes it duller than the original. y starts at
                    // 0 for each tap.
                    y = 0.22 * b[std::size_t(i - delay[k])] + 0.78 * y;
                    wet[std::size_t(i)] += gain[k] * y;
                }
            }
            for (int i = 0; i < len; ++i) {
                // Stays at 1 until 2.35 - 0.22 = 2.13 s and then falls linearly. It multiplies
                // after tanh, so the limiting does not bend the fade.
                const double fade = std::clamp((2.35 - i / kRate) / 0.22, 0.0, 1.0);
                b[std::size_t(i)] = std::tanh(1.15 * (b[std::size_t(i)] + wet[std::size_t(i)])) * fade;
            }
            break;
        }
    }
    return b;
}

}  // namespace reference

TEST(Synth, EveryEffectMatchesItsRecipeSampleBySample) {
    EffectCache effects;
    for (u32 k = 0; k < kSfxCount; ++k) {
        const Sfx sfx = static_cast<Sfx>(k);
        const reference::Buffer want = reference::Effect(int(k));
        std::span<const float> got = effects.Samples(sfx);
        // Stops at a length mismatch, because the loop below indexes both buffers by the length of
        // one.
        ASSERT_EQ(want.size(), got.size()) << SfxName(sfx);
        // Float buffers and summation order differ from the reference by rounding only.
        std::size_t worst = 0;
        double worstDiff = 0;
        for (std::size_t i = 0; i < got.size(); ++i) {
            const double d = std::fabs(want[i] - double(got[i]));
            if (d > worstDiff) worstDiff = d, worst = i;
        }
        // Neighbouring floats near 1 are about 1e-7 apart, so the limit allows for several rounded
        // additions per sample but hardly more.
        EXPECT_LT(worstDiff, 1e-6) << SfxName(sfx) << " at sample " << worst << ": "
                                   << got[worst] << " instead of " << want[worst];
    }
}

TEST(Synth, EatLeavesAGapBetweenItsTwoBites) {
    const std::vector<float> s = SynthesizeEffect(Sfx::Eat);
    ASSERT_EQ(6720u, s.size());
    double before = 0, gap = 0, after = 0;
    for (std::size_t i = 0; i < 2880; ++i) before += std::fabs(s[i]);
    for (std::size_t i = 2880; i < 3360; ++i) gap += std::fabs(s[i]);
    for (std::size_t i = 3360; i < 6720; ++i) after += std::fabs(s[i]);
    EXPECT_GT(before, 1.0);
    // Exactly zero, not just quiet: no layer writes here, so the samples keep the value they had
    // when the buffer grew.
    EXPECT_EQ(0.0, gap);
    EXPECT_GT(after, 1.0);
}

TEST(Synth, WhaleSongFadesOutAndStaysBounded) {
    EffectCache effects;
    std::span<const float> s = effects.Samples(Sfx::WhaleSong);
    ASSERT_EQ(112799u, s.size());
    // The last 0.22 s fade linearly to zero: the final sample is almost silent.
    EXPECT_LT(std::fabs(s.back()), 1e-3);
    double tail = 0, body = 0;
    // The last 2400 samples are 50 ms, where the fade has already dropped below 0.05 / 0.22, or
    // about 0.23.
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
        double window;  // negative: the layer's own length
    };
    // The cases aim at the borders inside AddSteadyTone. 129 samples are one more than a block, so
    // the second block holds a single sample. In the 1000-sample case the rise takes 960 samples
    // and the closing fade begins at about 568, so the two overlap. The windows 1 ms longer than
    // their layer end before the fade reaches zero.
    const Case cases[] = {
        {5274.04, 0.003, 0.45, 0.2, 108000, 0, 108000 / 48000.0 + 0.001},
        {3852.2, 0.003, 0.09 / 3.6, 0.01, 21600, 27155, 21600 / 48000.0 + 0.001},
        {440.0, 0.02, 0.3, 0.9, 1000, 7, 1000 / 48000.0 + 0.001},
        {12000.0, 0.003, 0.05, 0.5, 129, 0, 129 / 48000.0 + 0.001},
        {880.0, 0.003, 0.2, 0.5, 4800, 0, -1},
    };
    for (const Case& c : cases) {
        ToneShape shape{c.count, c.start, c.attack, c.decay, c.amp, c.window};
        std::vector<float> plain, steady;
        AddTone(plain, shape, [&](double) { return c.freq; });
        AddSteadyTone(steady, shape, c.freq);
        // Both buffers start empty, so equal sizes also show that the two functions grow them
        // alike, to start plus count.
        ASSERT_EQ(plain.size(), steady.size());
        float worst = 0;
        for (std::size_t i = 0; i < plain.size(); ++i) {
            worst = std::max(worst, std::fabs(plain[i] - steady[i]));
        }
        EXPECT_LT(worst, 1e-7f) << c.freq;
    }
}

TEST(Synth, SecondsToSamplesForgivesBinaryRounding) {
    EXPECT_EQ(21600u, SecondsToSamples(5 * 0.09));
    EXPECT_EQ(3600u, SecondsToSamples(0.075));
    // The fraction .514 is dropped, not rounded up: only a millionth of a sample is forgiven.
    EXPECT_EQ(27155u, SecondsToSamples(27155.514 / 48000.0));
    EXPECT_EQ(0u, SecondsToSamples(-1.0));
    // NaN fails each comparison, so the test for greater than zero has to be the one that lets a
    // value through.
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
    // The band output is 0.25 * (1 - 0 - 0.8 * 0) = 0.25, since both states start at 0.
    EXPECT_DOUBLE_EQ(k * 1.0, f.Step(1.0, k, 0.8));  // low stays 0 on the first step
    Noise n(Sfx::Bloop);
    for (int i = 0; i < 10000; ++i) {
        const double u = n.Uniform();
        ASSERT_GE(u, 0.0);
        ASSERT_LT(u, 1.0);
    }
    EXPECT_NEAR(440.0, NoteFrequency(69), 1e-12);
    // Twelve notes up is one octave, which doubles the frequency.
    EXPECT_NEAR(880.0, NoteFrequency(81), 1e-9);
}

}  // namespace
}  // namespace bw::sound
