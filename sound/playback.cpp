/*
 * Turns positions, levels and voice states into pans, gains and a voice choice, with no state of
 * its own; the caller keeps the round-robin index between picks.
 */
#include "sound/playback.h"

#include <cmath>

namespace bw::sound {

float PanForX(float x, const RectI& bounds) {
    // At least 1, so empty bounds cannot divide by zero. With bounds from 0 to 1920, x = 1440
    // gives 0.5 and a pan of 0.3.
    const float half = std::fmax(float(bounds.Width()) * 0.5f, 1.0f);
    const float centre = float(bounds.left) + half;
    return Clamp((x - centre) / half, -1.0f, 1.0f) * kPanReach;
}

float ClampPitchRatio(float pitch) {
    return Clamp(pitch, kMinPitchRatio, kMaxPitchRatio);
}

StereoGains EqualPowerGains(float gain, float pan) {
    const float p = Clamp(pan, -1.0f, 1.0f);
    return {std::sqrt((1.0f - p) * 0.5f) * gain * kEqualPowerBoost,
            std::sqrt((1.0f + p) * 0.5f) * gain * kEqualPowerBoost};
}

OutputMatrix MakeOutputMatrix(float master, float volume, float pan, u32 outputChannels) {
    OutputMatrix m;
    const float v = master * master * volume;
    if (outputChannels < 2) {
        m.gains[0] = v;
        m.channels = 1;
        return m;
    }
    const StereoGains g = EqualPowerGains(v, pan);
    m.gains[0] = g.left;
    m.gains[1] = g.right;
    m.channels = outputChannels < kMaxOutputChannels ? outputChannels : kMaxOutputChannels;
    return m;
}

VoicePick PickVoice(u32 next, std::span<const VoiceSlot, kVoiceCount> slots) {
    next %= kVoiceCount;
    for (u32 k = 0; k < kVoiceCount; ++k) {
        const u32 i = (next + k) % kVoiceCount;
        if (slots[i].exists && !slots[i].busy) return {int(i), false, (i + 1) % kVoiceCount};
    }
    // Nothing is free. If the voice at the index does not exist, the pick stays -1, yet the index
    // still advances so the next request starts elsewhere.
    VoicePick pick;
    pick.next = (next + 1) % kVoiceCount;
    if (slots[next].exists) {
        pick.voice = int(next);
        pick.steal = true;
    }
    return pick;
}

}  // namespace bw::sound
