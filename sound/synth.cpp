#include "sound/synth.h"

namespace bw::sound {

const char* SfxName(Sfx s) {
    static constexpr const char* kNames[kSfxCount] = {
        "Bloop", "Plop", "Eat", "Fall", "Thud", "Whoosh",
        "Coin", "Fanfare", "Sparkle", "Chirp", "FriendUp", "WhaleSong",
    };
    return IsValidSfx(s) ? kNames[SfxIndex(s)] : "?";
}

void EnsureLength(std::vector<float>& buf, std::size_t n) {
    if (buf.size() < n) buf.resize(n, 0.0f);
}

void AddBell(std::vector<float>& buf, double freq, double startSeconds, double decay,
             double gain) {
    struct Partial {
        double ratio;
        double amp;
    };
    static constexpr Partial kPartials[5] = {
        {1.0, 1.0}, {2.0, 0.35}, {3.01, 0.12}, {4.2, 0.08}, {5.43, 0.05},
    };
    const double length = 5.0 * decay;
    ToneShape shape;
    shape.start = static_cast<u32>(startSeconds * kRate);
    shape.count = static_cast<u32>(length * kRate);
    shape.attack = 0.003;
    shape.window = length;
    for (const Partial& p : kPartials) {
        const double f = freq * p.ratio;
        shape.decay = decay / ((p.ratio - 1.0) * 0.6 + 1.0);
        shape.amp = p.amp * gain;
        AddTone(buf, shape, [f](double) { return f; });
    }
}

}  // namespace bw::sound
