// The twelve effect recipes, and the process-wide cache of their buffers.
#include "sound/effects.h"

#include <array>
#include <atomic>
#include <mutex>

#include "sound/synth.h"

namespace bw::sound {
namespace {

using Buffer = std::vector<float>;

// The pitch rises exponentially: 5280 samples are 0.11 s at 48 kHz, which takes it from 520 Hz to
// about 1740 Hz.
void BuildBloop(Buffer& b) {
    AddTone(b, {.count = 5280, .attack = 0.002, .decay = 0.035, .amp = 0.5},
            [](double t) { return 520.0 * std::exp(11.0 * t); });
}

void BuildPlop(Buffer& b) {
    AddTone(b, {.count = 7680, .attack = 0.002, .decay = 0.05, .amp = 0.6},
            [](double t) { return 260.0 * std::exp(7.0 * t); });
    AddTone(b, {.count = 5760, .attack = 0.002, .decay = 0.04, .amp = 0.35},
            [](double t) { return 95.0 - 30.0 * t; });
    // The loop below indexes the buffer directly, so it must stay after the tones that have
    // already grown it past 288 samples. The burst fades linearly over 6 ms.
    Noise noise(Sfx::Plop);
    for (u32 i = 0; i < 288; ++i) {
        b[i] += static_cast<float>(noise.Sample() * 0.25 * (1.0 - double(i) / 288.0));
    }
}

void BuildEat(Buffer& b) {
    AddTone(b, {.count = 2880, .attack = 0.002, .decay = 0.018, .amp = 0.4},
            [](double t) { return 760.0 * std::exp(14.0 * t); });
    // Starts 70 ms in, while the first tone ends after 60 ms, which leaves a 10 ms gap between the
    // two.
    AddTone(b, {.count = 3360, .start = 3360, .attack = 0.002, .decay = 0.02, .amp = 0.3},
            [](double t) { return 980.0 * std::exp(12.0 * t); });
}

void BuildFall(Buffer& b) {
    AddTone(b, {.count = 24000, .attack = 0.02, .decay = 0.5, .amp = 0.32}, [](double t) {
        return (1150.0 - 1500.0 * t) * (1.0 + 0.03 * std::sin(kTau * 8.0 * t));
    });
    AddTone(b, {.count = 24000, .attack = 0.02, .decay = 0.3, .amp = 0.05},
            [](double t) { return 2.0 * (1150.0 - 1500.0 * t); });
}

void BuildThud(Buffer& b) {
    AddTone(b, {.count = 9600, .attack = 0.002, .decay = 0.06, .amp = 0.7},
            [](double t) { return 150.0 * std::exp(-8.0 * t) + 50.0; });
    Noise noise(Sfx::Thud);
    StateVariableFilter svf;
    const double k = StateVariableFilter::Coefficient(900.0);
    for (u32 i = 0; i < 1440; ++i) {
        const double band = svf.Step(noise.Sample(), k, 0.8);
        const double e = Envelope(double(i) / kRate, 0.001, 0.008);
        b[i] += static_cast<float>(band * 0.5 * e);
    }
}

void BuildWhoosh(Buffer& b) {
    // No tone comes first in this recipe, so the buffer must be sized before the loop adds into
    // it.
    EnsureLength(b, 24000);
    Noise noise(Sfx::Whoosh);
    StateVariableFilter svf;
    for (u32 i = 0; i < 24000; ++i) {
        const double t = double(i) / kRate;
        // Half a sine period over the 0.5 s: 0 at both ends and 1 at 0.25 s. It sweeps the filter
        // from 350 Hz up to 2950 Hz and back, and its square shapes the loudness.
        const double m = std::sin(kTau * t);
        const double k = StateVariableFilter::Coefficient(350.0 + 2600.0 * m);
        const double band = svf.Step(noise.Sample(), k, 0.9);
        b[i] += static_cast<float>(band * m * m * 0.55);
    }
}

void BuildCoin(Buffer& b) {
    AddBell(b, NoteFrequency(88), 0.0, 0.12, 0.28);
    AddBell(b, NoteFrequency(95), 0.075, 0.3, 0.28);
}

void BuildFanfare(Buffer& b) {
    constexpr int kNotes[4] = {84, 88, 91, 96};
    constexpr double kStarts[4] = {0.0, 0.09, 0.18, 0.27};
    for (int i = 0; i < 4; ++i) AddBell(b, NoteFrequency(kNotes[i]), kStarts[i], 0.45, 0.2);
}

void BuildSparkle(Buffer& b) {
    Noise noise(Sfx::Sparkle);
    for (int i = 0; i < 9; ++i) {
        // Two separate statements fix the order of the draws; as call arguments their order would
        // be unspecified and the sound could differ between builds.
        const double u1 = noise.Uniform();
        const double u2 = noise.Uniform();
        AddBell(b, 2000.0 + 2200.0 * u2, 0.07 * i + 0.04 * u1, 0.09,
                0.08 * (1.0 - double(i) / 12.0));
    }
}

// Rises from 620 Hz to a peak of 1520 Hz at 75 ms, dips to about 1476 Hz at 90 ms and holds there,
// because the clamp stops the sine at 0.6 of a half turn.
double ChirpCurve(double t) {
    return 620.0 + 900.0 * std::sin(0.6 * kPiD * std::fmin(t / 0.09, 1.0));
}

void BuildChirp(Buffer& b) {
    AddTone(b, {.count = 6240, .attack = 0.004, .decay = 0.04, .amp = 0.38}, ChirpCurve);
    AddTone(b, {.count = 4800, .attack = 0.004, .decay = 0.025, .amp = 0.06},
            [](double t) { return 2.0 * ChirpCurve(t); });
}

void BuildFriendUp(Buffer& b) {
    constexpr int kNotes[3] = {88, 93, 97};
    constexpr double kStarts[3] = {0.0, 0.07, 0.14};
    for (int i = 0; i < 3; ++i) AddBell(b, NoteFrequency(kNotes[i]), kStarts[i], 0.28, 0.16);
}

// Expects u from 0 to 1; a negative u would make the power NaN. The pitch goes from 165 Hz to
// about 247 Hz near u = 0.41 and ends at 133 Hz. Callers divide by their tone's length in seconds,
// as 74400 samples are 1.55 s.
double WhaleContour(double u) {
    return 165.0 + 95.0 * std::sin(kPiD * std::pow(u, 0.78)) - 32.0 * u;
}

void BuildWhaleSong(Buffer& dry) {
    AddTone(dry, {.count = 74400, .attack = 0.24, .decay = 0.72, .amp = 0.34}, [](double t) {
        return WhaleContour(t / 1.55) * (1.0 + 0.018 * std::sin(kTau * 4.2 * t));
    });
    AddTone(dry, {.count = 69600, .start = 960, .attack = 0.28, .decay = 0.55, .amp = 0.11},
            [](double t) {
                return 2.0 * WhaleContour(t / 1.45) * (1.0 + 0.016 * std::sin(kTau * 4.2 * t));
            });
    AddTone(dry, {.count = 57600, .start = 29760, .attack = 0.22, .decay = 0.58, .amp = 0.14},
            [](double t) {
                return (320.0 - 105.0 * t / 1.2) * (1.0 + 0.014 * std::sin(kTau * 5.0 * t));
            });
    constexpr std::size_t kLength = 112799;  // 2.35 s, truncated
    // The last tone ends at sample 87360 (29760 + 57600), so this appends silence for the echo to
    // ring into.
    dry.resize(kLength, 0.0f);

    // Echo: four delayed taps, each darkened by its own one-pole low-pass.
    struct Tap {
        std::size_t delay;
        double gain;
    };
    static constexpr Tap kTaps[4] = {{9120, 0.36}, {17760, 0.24}, {27840, 0.15}, {39360, 0.09}};
    // The echo is gathered apart from the dry signal, so each tap reads the unechoed song and no
    // tap feeds another.
    std::vector<double> wet(kLength, 0.0);
    for (const Tap& tap : kTaps) {
        double y = 0.0;
        for (std::size_t i = tap.delay; i < kLength; ++i) {
            // The weights add up to 1, so the low-pass dulls the tap without changing its level at
            // low frequencies; the tap's gain alone sets that.
            y = 0.22 * double(dry[i - tap.delay]) + 0.78 * y;
            wet[i] += tap.gain * y;
        }
    }
    for (std::size_t i = 0; i < kLength; ++i) {
        const double t = double(i) / kRate;
        // Full level until 2.13 s, half at 2.24 s, then down to almost nothing at the end. Without
        // it the latest echoes, which would run past the buffer, would stop with a click.
        const double fade = std::fmin(std::fmax((2.35 - t) / 0.22, 0.0), 1.0);
        dry[i] = static_cast<float>(std::tanh(1.15 * (double(dry[i]) + wet[i])) * fade);
    }
}

using Recipe = void (*)(Buffer&);
// Indexed by SfxIndex, so the order must match the effect numbering. An entry left out would leave
// a null pointer at the end of the array, and synthesis would call it.
constexpr Recipe kRecipes[kSfxCount] = {
    BuildBloop, BuildPlop,    BuildEat,     BuildFall,  BuildThud,     BuildWhoosh,
    BuildCoin,  BuildFanfare, BuildSparkle, BuildChirp, BuildFriendUp, BuildWhaleSong,
};

}  // namespace

std::vector<float> SynthesizeEffect(Sfx sfx) {
    Buffer b;
    if (!IsValidSfx(sfx)) return b;
    kRecipes[SfxIndex(sfx)](b);
    return b;
}

// Checks the flag once without the lock and again under it, so a built effect costs no locking and
// two threads asking at once build it a single time. The one lock covers all effects, so a first
// request can wait for another effect's synthesis.
std::span<const float> EffectCache::Samples(Sfx sfx) {
    if (!IsValidSfx(sfx)) return {};
    const u32 i = SfxIndex(sfx);
    if (!ready_[i].load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> hold(lock_);
        if (!ready_[i].load(std::memory_order_relaxed)) {
            buffers_[i] = SynthesizeEffect(sfx);
            // Set only after the buffer is in place: the release pairs with the acquire above, so
            // a thread that sees true also sees the finished samples. If synthesis throws, the
            // flag stays false and the next request tries again.
            ready_[i].store(true, std::memory_order_release);
        }
    }
    return {buffers_[i].data(), buffers_[i].size()};
}

bool EffectCache::Built(Sfx sfx) const {
    return IsValidSfx(sfx) && ready_[SfxIndex(sfx)].load(std::memory_order_acquire);
}

}  // namespace bw::sound
