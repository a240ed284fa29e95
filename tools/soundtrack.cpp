/*
 * Builds a video's sound as one interleaved stereo float buffer and turns it into 16-bit samples.
 * MakeSoundtrack fixes the length and the Mix functions add music and effects, whose sum may pass
 * 1; WritePcm16 bends such peaks back through Limit before ToPcm16 converts them. A range has to
 * be fully mixed before WritePcm16 reads it.
 */
#include "tools/soundtrack.h"

#include <algorithm>
#include <cmath>

#include "sound/effects.h"
#include "tools/music.h"
#include "sound/playback.h"

namespace bw {

Soundtrack MakeSoundtrack(uint32_t videoFrames) {
    Soundtrack s;
    s.stereo.assign(size_t(videoFrames) * kAudioFramesPerVideoFrame * 2, 0.0f);
    return s;
}

void MixEffect(Soundtrack& s, sound::EffectCache& effects, sound::Sfx sfx, double seconds, float x,
               float volume, const RectI& bounds) {
    if (!sound::IsValidSfx(sfx)) return;
    MixSamples(s, effects.Samples(sfx), seconds, volume * kEffectGain, sound::PanForX(x, bounds));
}

void MixSamples(Soundtrack& s, std::span<const float> mono, double seconds, float gain, float pan) {
    sound::MixIntoStereo(s.stereo, mono, seconds, gain, pan);
}

void MixMusicAndScript(Soundtrack& s, sound::EffectCache& effects, const VideoTimeline& t) {
    const std::vector<float> music = GenerateMusic(t.musicSeconds, t.textureChange);
    const size_t n = std::min(music.size(), s.stereo.size());
    for (size_t i = 0; i < n; ++i) s.stereo[i] += music[i] * kMusicGain;
    for (const ScriptedSound& e : t.sounds)
        MixSamples(s, effects.Samples(e.sfx), e.seconds, e.volume * kEffectGain, e.pan);
}

float Peak(std::span<const float> stereo) {
    float peak = 0;
    for (float v : stereo)
        if (std::fabs(v) > peak) peak = std::fabs(v);
    return peak;
}

int16_t ToPcm16(float v) {
    // NaN is the one value that fails v == v; clamp would let it through to an integer cast with
    // undefined result.
    if (!(v == v)) return 0;
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<int16_t>(v * 32767.0f);
}

float Limit(float v) {
    if (!(v == v)) return 0;
    const float a = std::fabs(v);
    if (a <= kLimiterKnee) return v;
    const float room = 1.0f - kLimiterKnee;
    // The curve leaves the knee with slope 1, so there is no kink, and flattens towards 1. With a
    // knee of 0.8, for example, an input of 1.0 gives 0.8 + 0.2 * tanh(1), about 0.95.
    const float bent = kLimiterKnee + room * std::tanh((a - kLimiterKnee) / room);
    return v < 0 ? -bent : bent;
}

void WritePcm16(const Soundtrack& s, size_t firstFrame, size_t count, std::span<uint8_t> out) {
    const size_t frames = std::min(count, out.size() / 4);
    for (size_t i = 0; i < frames; ++i) {
        const size_t f = firstFrame + i;
        for (size_t c = 0; c < 2; ++c) {
            // Frames past the end are written as silence, so a last block can be asked for at full
            // length.
            const int16_t v = f < s.Frames() ? ToPcm16(Limit(s.stereo[2 * f + c])) : int16_t(0);
            const auto u = static_cast<uint16_t>(v);
            // Low byte first: -2 is 0xFFFE and is stored as FE, FF.
            out[4 * i + 2 * c] = static_cast<uint8_t>(u & 0xFF);
            out[4 * i + 2 * c + 1] = static_cast<uint8_t>(u >> 8);
        }
    }
}

}  // namespace bw
