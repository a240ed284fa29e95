// Effect buffers: mono 32-bit float at 48 kHz, synthesised on first use and then kept
// unchanged for the life of their cache, so a playing voice may read one at any time.
#pragma once

#include <array>
#include <atomic>
#include <mutex>
#include <span>
#include <vector>

#include "sound/sfx.h"

namespace bw::sound {

// The buffers of a player: each built on first request under a lock (so the video
// generators and the player may ask from different threads), then kept unchanged while the
// cache lives; a voice reads one while it plays, so the cache outlives its voices.
class EffectCache {
public:
    // The effect's buffer; empty for an unknown value.
    std::span<const float> Samples(Sfx sfx);
    // True once the buffer exists.
    bool Built(Sfx sfx) const;

private:
    std::mutex lock_;
    std::array<std::atomic<bool>, kSfxCount> ready_{};
    std::array<std::vector<float>, kSfxCount> buffers_;
};

// Runs a recipe into a fresh buffer without touching the shared ones.
std::vector<float> SynthesizeEffect(Sfx sfx);

// Adds mono samples into an interleaved left/right buffer from frame trunc(time * 48000),
// with equal-power gains. Frames before the buffer's start are skipped and mixing stops
// at its end. Non-finite time, gain or pan mix nothing; pan is clamped to [-1, 1].
void MixIntoStereo(std::span<float> stereo, std::span<const float> samples, double timeSeconds,
                   float gain, float pan);

}  // namespace bw::sound
