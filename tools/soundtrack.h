// The soundtrack of a generated video: an interleaved stereo float buffer at 48 kHz for the
// whole video, into which the music, the effects the scene asks for and the narration are
// mixed at their video times, then written out as 16-bit PCM.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "base/geom.h"
#include "base/sfx.h"
#include "sound/effects.h"
#include "tools/video_script.h"

namespace bw {

constexpr uint32_t kSoundtrackRate = 48000;
constexpr uint32_t kVideoFps = 60;
constexpr uint32_t kAudioFramesPerVideoFrame = kSoundtrackRate / kVideoFps;  // 800

struct Soundtrack {
    std::vector<float> stereo;  // left, right, left, right...

    size_t Frames() const { return stereo.size() / 2; }
};

// Silent, exactly as long as the video's frames: 800 stereo frames per video frame.
Soundtrack MakeSoundtrack(uint32_t videoFrames);

// An effect heard in the scene: its volume (times kEffectGain), and the pan of a sound request at
// desktop x within `bounds` (the edges give -0.6 and +0.6).
void MixEffect(Soundtrack& s, sound::EffectCache& effects, sound::Sfx sfx, double seconds, float x,
               float volume, const RectI& bounds);
// The same with a pan given directly (scripted effects, the narration).
void MixSamples(Soundtrack& s, std::span<const float> mono, double seconds, float gain, float pan);

// The timeline's music (times kMusicGain) and its scripted effects (times kEffectGain).
void MixMusicAndScript(Soundtrack& s, sound::EffectCache& effects, const VideoTimeline& t);

// The largest magnitude of any sample (0 for silence).
float Peak(std::span<const float> stereo);

// Clamped to [-1, 1], times 32767, truncated toward zero; anything not a number is 0.
int16_t ToPcm16(float v);
// Mix levels: the music sits under the scene, the narration above it.
constexpr float kMusicGain = 0.6f;
constexpr float kEffectGain = 0.7f;
constexpr float kVoiceGain = 0.9f;

// A soft knee at 0.9: quieter samples pass unchanged, louder ones bend toward 1 instead of
// being cut flat, so a loud moment is not heard as a crackle.
constexpr float kLimiterKnee = 0.9f;
float Limit(float v);

// Frames [first, first + count) of the soundtrack, limited, as 16-bit stereo PCM, 4 bytes a
// frame; frames past the end are silence.
void WritePcm16(const Soundtrack& s, size_t firstFrame, size_t count, std::span<uint8_t> out);

}  // namespace bw
