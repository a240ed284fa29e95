// Background music of the generated videos: a four-bar chord loop at 84 beats a minute,
// played as eighth-note arpeggios over a soft pad, with a bass line and a brighter upper
// voice joining at a chosen time. Deterministic: the same arguments give the same samples.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace bw {

constexpr double kMusicBarSeconds = 2.857143;
constexpr double kMusicEighthSeconds = 0.357143;
constexpr float kMusicNotePan = 0.35f;  // alternates left, right per arpeggio note

// Root note numbers of the loop's bars (F major 7, A minor 7, G minor 7, A flat major 7).
inline constexpr std::array<int, 4> kMusicRoots = {65, 69, 67, 68};

struct MusicNote {
    double start = 0;  // seconds
    int note = 0;
    float pan = 0;
    bool upper = false;  // the brighter voice after the texture change
};

// The arpeggio notes of `seconds` of music, in time order.
std::vector<MusicNote> MusicNotes(double seconds, double textureChange);
// The chord tones above the root for a bar: major sevenths on 65 and 68, minor on the rest.
std::array<int, 4> ChordTones(int root);

// Interleaved stereo at 48 kHz, trunc(seconds * 48000) frames, peak below 0.5, fading out
// over the last second.
std::vector<float> GenerateMusic(double seconds, double textureChange);

}  // namespace bw
