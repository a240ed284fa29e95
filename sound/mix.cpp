/*
 * Adds one mono effect into an interleaved stereo track at a given time, clipping it to the part
 * that overlaps the track.
 */
#include <cmath>

#include "sound/effects.h"
#include "sound/playback.h"

namespace bw::sound {

void MixIntoStereo(std::span<float> stereo, std::span<const float> samples, double timeSeconds,
                   float gain, float pan) {
    if (!std::isfinite(timeSeconds) || !std::isfinite(gain) || !std::isfinite(pan)) return;
    const StereoGains g = EqualPowerGains(gain, pan);
    // Kept as a double until the range check has passed, since converting a huge or infinite value
    // to an integer is undefined.
    const double startFrame = std::trunc(timeSeconds * double(kSampleRate));
    const double frames = double(stereo.size() / 2);
    // Whole buffer before the start or after the end: nothing to add (and no huge index).
    if (startFrame >= frames || startFrame + double(samples.size()) <= 0.0) return;
    const std::ptrdiff_t start = static_cast<std::ptrdiff_t>(startFrame);
    const std::ptrdiff_t frameCount = static_cast<std::ptrdiff_t>(frames);
    // A sound that began before the track loses its head: with start at -100, sample 100 lands on
    // frame 0.
    std::ptrdiff_t j = start < 0 ? -start : 0;
    for (; j < std::ptrdiff_t(samples.size()); ++j) {
        const std::ptrdiff_t frame = start + j;
        if (frame >= frameCount) break;
        stereo[2 * std::size_t(frame)] += samples[std::size_t(j)] * g.left;
        stereo[2 * std::size_t(frame) + 1] += samples[std::size_t(j)] * g.right;
    }
}

}  // namespace bw::sound
