// Building blocks of the effect recipes: tone layers, the bell voice, noise and a filter.
// Everything runs in double precision and adds into a mono float buffer at 48 kHz; the
// buffer grows as a layer needs it, new samples being zero.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/platform.h"
#include "sound/sfx.h"

namespace bw::sound {

constexpr double kRate = 48000.0;
constexpr double kTau = 6.283185307179586476925;
constexpr double kPiD = 3.141592653589793238463;

// Linear rise over `attack` seconds, then exponential fall with time constant `decay`.
inline double Envelope(double t, double attack, double decay) {
    return t < attack ? t / attack : std::exp(-(t - attack) / decay);
}

// Whole samples in a span of seconds, truncated. A millionth of a sample is forgiven first so
// that binary rounding does not lose one: 5 x 0.09 s must be 21 600 samples, not 21 599.
u32 SecondsToSamples(double seconds);

// Grows the buffer with zeros so it holds at least n samples.
void EnsureLength(std::vector<float>& buf, std::size_t n);

struct ToneShape {
    u32 count = 0;       // N samples
    u32 start = 0;       // S, first sample written
    double attack = 0;   // A seconds
    double decay = 1;    // tau seconds
    double amp = 0;      // a
    double window = -1;  // W seconds; negative means N / 48000
};

// One sine layer whose frequency follows freq(t), t in seconds from the layer's start. The
// phase is a double counted in cycles and advanced before each sample, so the first
// sample already carries one step of phase.
template <class FreqCurve>
void AddTone(std::vector<float>& buf, const ToneShape& s, FreqCurve freq) {
    if (s.count == 0) return;
    EnsureLength(buf, std::size_t(s.start) + s.count);
    const double window = s.window < 0 ? double(s.count) / kRate : s.window;
    float* out = buf.data() + s.start;
    double phase = 0.0;
    for (u32 i = 0; i < s.count; ++i) {
        const double t = double(i) / kRate;
        phase += freq(t) / kRate;
        const double e = Envelope(t, s.attack, s.decay);
        const double w = std::min((window - t) / 0.01, 1.0);
        out[i] += static_cast<float>(std::sin(kTau * phase) * e * s.amp * w);
    }
}

// AddTone for a constant frequency, as the bells use, at a fraction of the cost: within
// blocks of kResyncSamples the sine and the decay come from the block's start by the angle
// sum and by a table, so the result matches AddTone to far below float resolution.
constexpr u32 kResyncSamples = 128;
void AddSteadyTone(std::vector<float>& buf, const ToneShape& s, double freq);

// Frequency in Hz of a MIDI-style note number (69 = 440 Hz).
inline double NoteFrequency(int note) {
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

// Five inharmonic partials, each a constant tone layer; higher partials die away sooner.
void AddBell(std::vector<float>& buf, double freq, double startSeconds, double decay, double gain);

// 32-bit xorshift, one stream per effect so every effect is the same on every run.
class Noise {
public:
    explicit Noise(Sfx sfx) {
        state_ = static_cast<u32>(SfxIndex(sfx) * 77u + 1234u);
        if (state_ == 0) state_ = 1;
    }
    u32 Step() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    // In [0, 1).
    double Uniform() { return double(Step() >> 8) / 16777216.0; }
    // In [-1, 1).
    double Sample() { return Uniform() * 2.0 - 1.0; }

private:
    u32 state_ = 1;
};

// Chamberlin state-variable filter; the band-pass output is the one the recipes use.
struct StateVariableFilter {
    double low = 0;
    double band = 0;

    static double Coefficient(double cutoff) {
        return 2.0 * std::sin(kPiD * std::fmin(cutoff, 8000.0) / kRate);
    }
    double Step(double in, double k, double damping) {
        low += k * band;
        band += k * (in - low - damping * band);
        return band;
    }
};

}  // namespace bw::sound
