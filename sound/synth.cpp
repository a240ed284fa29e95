#include "sound/synth.h"

#include <algorithm>
#include <array>

namespace bw::sound {

void EnsureLength(std::vector<float>& buf, std::size_t n) {
    if (buf.size() < n) buf.resize(n, 0.0f);
}

u32 SecondsToSamples(double seconds) {
    if (!(seconds > 0.0)) return 0;
    return static_cast<u32>(seconds * kRate + 1e-6);
}

void AddSteadyTone(std::vector<float>& buf, const ToneShape& s, double freq) {
    if (s.count == 0) return;
    EnsureLength(buf, std::size_t(s.start) + s.count);
    const double window = s.window < 0 ? double(s.count) / kRate : s.window;
    const double step = freq / kRate;
    // Offsets within one block: sine and cosine of k phase steps, and k samples of decay.
    std::array<double, kResyncSamples> offCos, offSin, offFall;
    for (u32 k = 0; k < kResyncSamples; ++k) {
        offCos[k] = std::cos(kTau * step * k);
        offSin[k] = std::sin(kTau * step * k);
        offFall[k] = std::exp(-double(k) / (kRate * s.decay));
    }
    const double invAttack = 1.0 / s.attack;
    constexpr double kInvRate = 1.0 / kRate;
    // Three stretches per block: rising (t < attack), plain decay, and the fade where the
    // window drops below 1. The window is exactly 1 in the middle, so skipping it there
    // changes nothing; the split keeps the busiest loop short and free of branches.
    u32 attackEnd = 0;
    while (attackEnd < s.count && double(attackEnd) * kInvRate < s.attack) ++attackEnd;
    u32 fadeStart = s.count;
    while (fadeStart > attackEnd && (window - double(fadeStart - 1) * kInvRate) * 100.0 < 1.0) {
        --fadeStart;
    }
    float* out = buf.data() + s.start;
    for (u32 base = 0; base < s.count; base += kResyncSamples) {
        // The phase has advanced base + 1 steps at the block's first sample.
        const double phase = double(base + 1) * step;
        const double baseCos = std::cos(kTau * phase);
        const double baseSin = std::sin(kTau * phase);
        const double baseDecay = std::exp(-(double(base) / kRate - s.attack) / s.decay);
        const u32 n = std::min(kResyncSamples, s.count - base);
        const u32 rising = attackEnd > base ? std::min(attackEnd - base, n) : 0;
        const u32 plainEnd = std::max(rising, fadeStart > base ? std::min(fadeStart - base, n) : 0);
        // Products with reciprocals instead of divisions: a last-bit difference at most.
        for (u32 k = 0; k < rising; ++k) {
            const double t = double(base + k) * kInvRate;
            const double sn = baseSin * offCos[k] + baseCos * offSin[k];
            const double w = std::min((window - t) * 100.0, 1.0);
            out[base + k] += static_cast<float>(sn * (t * invAttack) * s.amp * w);
        }
        for (u32 k = rising; k < plainEnd; ++k) {
            const double sn = baseSin * offCos[k] + baseCos * offSin[k];
            out[base + k] += static_cast<float>(sn * (baseDecay * offFall[k]) * s.amp);
        }
        for (u32 k = plainEnd; k < n; ++k) {
            const double t = double(base + k) * kInvRate;
            const double sn = baseSin * offCos[k] + baseCos * offSin[k];
            const double w = std::min((window - t) * 100.0, 1.0);
            out[base + k] += static_cast<float>(sn * (baseDecay * offFall[k]) * s.amp * w);
        }
    }
}

void AddBell(std::vector<float>& buf, double freq, double startSeconds, double decay, double gain) {
    struct Partial {
        double ratio;
        double amp;
    };
    static constexpr Partial kPartials[5] = {
        {1.0, 1.0}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.08}, {5.43, 0.05},
    };
    const double length = 5.0 * decay;
    ToneShape shape;
    shape.start = SecondsToSamples(startSeconds);
    shape.count = SecondsToSamples(length);
    shape.attack = 0.003;
    shape.window = length;
    for (const Partial& p : kPartials) {
        const double f = freq * p.ratio;
        shape.decay = decay / ((p.ratio - 1.0) * 0.6 + 1.0);
        shape.amp = p.amp * gain;
        AddSteadyTone(buf, shape, f);
    }
}

}  // namespace bw::sound
