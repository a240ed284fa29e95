// Pure playback rules: when a request is heard, where it sits in the stereo field, which
// voice takes it and how loud each output channel gets it. No platform calls here.
#pragma once

#include <array>
#include <span>

#include "base/geom.h"
#include "sound/sfx.h"

namespace bw::sound {

constexpr u32 kVoiceCount = 10;
// A matrix must name every channel of the device, or XAudio2 rejects it and plays at the
// default level with no pan and no volume: so it covers as many as XAudio2 allows.
constexpr u32 kMaxOutputChannels = 64;
constexpr float kPanReach = 0.6f;             // desktop edges sit this far off centre
constexpr float kEqualPowerBoost = 1.41421f;  // keeps the centre at unit gain
constexpr float kMinPitchRatio = 0.5f;
constexpr float kMaxPitchRatio = 2.0f;

// The app state that decides whether a request is heard, refreshed by the app each frame.
struct SoundGate {
    bool normalRun = false;         // not a developer or tool mode
    bool progressRecorded = false;  // the save file was loaded
    bool soundOn = false;           // the `sound` setting
    bool allViewsHidden = true;     // paused, locked, display off or full screen everywhere
    RectI overlayBounds{};          // union of the overlay views, desktop pixels
};

constexpr bool GateAllowsPlay(const SoundGate& g) {
    return g.normalRun && g.progressRecorded && g.soundOn && !g.allViewsHidden;
}

// Stereo position of an event at desktop x: the edges of the bounds give -0.6 and +0.6.
float PanForX(float x, const RectI& bounds);

// Bloop, Plop and Chirp get a small random pitch change so repeats do not sound mechanical.
constexpr bool JittersPitch(Sfx s) {
    return s == Sfx::Bloop || s == Sfx::Plop || s == Sfx::Chirp;
}
constexpr float kJitterLow = 0.94f;
constexpr float kJitterHigh = 1.06f;

float ClampPitchRatio(float pitch);

struct StereoGains {
    float left = 0;
    float right = 0;
};
// Equal-power pan (pan clamped to [-1, 1]) scaled so pan 0 keeps `gain` on both sides.
StereoGains EqualPowerGains(float gain, float pan);

struct OutputMatrix {
    std::array<float, kMaxOutputChannels> gains{};
    u32 channels = 0;  // destination channels the matrix covers
};
// The master volume is squared so the volume slider feels even; a mono device gets the
// plain level, further channels of a surround device stay silent.
OutputMatrix MakeOutputMatrix(float master, float volume, float pan, u32 outputChannels);

struct VoiceSlot {
    bool exists = false;
    bool busy = false;  // a buffer is still queued
};
struct VoicePick {
    int voice = -1;      // -1: nothing to play on
    bool steal = false;  // the voice must be stopped and flushed first
    u32 next = 0;        // the round-robin index after this pick
};
// Round robin from `next`: the first free existing voice; when all are busy the voice at
// `next` is cut off (its sound is lost) and the index moves on by one.
VoicePick PickVoice(u32 next, std::span<const VoiceSlot, kVoiceCount> slots);

}  // namespace bw::sound
