// Effect buffers: mono 32-bit float at 48 kHz, synthesised on first use and then kept
// unchanged for the life of the process, so a playing voice may read one at any time.
#pragma once

#include <span>
#include <vector>

#include "sound/sfx.h"

namespace bw::sound {

// The shared buffer of an effect, built on first request under a lock (so the video
// generators and the player may ask from different threads). Empty for an unknown value.
std::span<const float> EffectSamples(Sfx sfx);

// True once the shared buffer exists.
bool EffectBuilt(Sfx sfx);

// Runs a recipe into a fresh buffer without touching the shared ones.
std::vector<float> SynthesizeEffect(Sfx sfx);

// Adds mono samples into an interleaved left/right buffer from frame trunc(time * 48000),
// with equal-power gains. Frames before the buffer's start are skipped and mixing stops
// at its end. Non-finite time, gain or pan mix nothing; pan is clamped to [-1, 1].
void MixIntoStereo(std::span<float> stereo, std::span<const float> samples, double timeSeconds,
                   float gain, float pan);

}  // namespace bw::sound
