/*
 * Composes and renders a looping chord backing for a video of a given length. MusicNotes lays out
 * the arpeggio as a list of timed notes; GenerateMusic turns each into samples through Voice,
 * mixes them with a pad and a bass into one interleaved stereo buffer, and fades the end.
 * textureChange is the time in seconds from which the upper voice and the bass join in.
 */
#include "tools/music.h"

#include <cmath>
#include <span>

#include "sound/effects.h"
#include "sound/synth.h"

namespace bw {

namespace {

using sound::AddTone;
using sound::NoteFrequency;
using sound::ToneShape;

// Which chord tone each eighth of a bar plays (0 root, 1 third, 2 fifth, 3 seventh).
constexpr std::array<int, 8> kPattern = {0, 2, 1, 3, 2, 1, 3, 2};
// Eighths of a bar on which the bass plays once the texture has changed.
constexpr std::array<int, 4> kBassEighths = {0, 3, 4, 6};

// Adds a decaying tone and, if overtone is above 0, a second one an octave up into the same
// samples. That one dies away sooner: amp 0.09, overtone 0.25 and decay 0.24 give it 0.0225 and
// 0.144.
std::vector<float> Voice(double freq, double seconds, double attack, double decay, double amp,
                         double overtone) {
    std::vector<float> v;
    ToneShape s;
    s.count = sound::SecondsToSamples(seconds);
    s.attack = attack;
    s.decay = decay;
    s.amp = amp;
    AddTone(v, s, [freq](double) { return freq; });
    if (overtone > 0) {
        s.amp = amp * overtone;
        s.decay = decay * 0.6;
        AddTone(v, s, [freq](double) { return 2 * freq; });
    }
    return v;
}

size_t BarCount(double seconds) {
    // Rounds up so a partly used last bar counts; callers drop the eighths that start past the
    // end.
    return seconds > 0 ? size_t(std::ceil(seconds / kMusicBarSeconds)) : 0;
}

}  // namespace

std::array<int, 4> ChordTones(int root) {
    // Semitones above the root: these two roots get a major seventh chord, others a minor seventh.
    if (root == 65 || root == 68) return {0, 4, 7, 11};
    return {0, 3, 7, 10};
}

std::vector<MusicNote> MusicNotes(double seconds, double textureChange) {
    std::vector<MusicNote> notes;
    // Written as a negation so that NaN is refused along with zero and negative lengths.
    if (!(seconds > 0) || seconds > 3600) return notes;
    int count = 0;
    for (size_t bar = 0; bar < BarCount(seconds); ++bar) {
        const int root = kMusicRoots[bar % kMusicRoots.size()];
        const auto tones = ChordTones(root);
        for (size_t k = 0; k < kPattern.size(); ++k) {
            const double t = double(bar) * kMusicBarSeconds + double(k) * kMusicEighthSeconds;
            if (t >= seconds) break;
            MusicNote n;
            n.start = t;
            // For root 65 and k = 1 the pattern picks the fifth: 65 + 12 + 7 = 84, and the upper
            // voice below would play 96.
            n.note = root + 12 + tones[size_t(kPattern[k])];
            n.pan = count % 2 == 0 ? -kMusicNotePan : kMusicNotePan;
            // Counts only the main notes, so the left and right alternation is not upset by the
            // upper voices.
            ++count;
            notes.push_back(n);
            // After the change every other eighth gets a second voice an octave up.
            if (t >= textureChange && k % 2 == 1) {
                MusicNote u = n;
                u.note += 12;
                u.upper = true;
                u.pan = -n.pan;
                notes.push_back(u);
            }
        }
    }
    return notes;
}

std::vector<float> GenerateMusic(double seconds, double textureChange) {
    if (!(seconds > 0) || seconds > 3600) return {};
    std::vector<float> out(size_t(sound::SecondsToSamples(seconds)) * 2, 0.0f);
    const std::span<float> stereo(out);

    for (const MusicNote& n : MusicNotes(seconds, textureChange)) {
        const auto v = Voice(NoteFrequency(n.note), 0.7, 0.006, 0.24, n.upper ? 0.035 : 0.09,
                             n.upper ? 0 : 0.25);
        sound::MixIntoStereo(stereo, v, n.start, 1.0f, n.pan);
    }
    for (size_t bar = 0; bar < BarCount(seconds); ++bar) {
        const int root = kMusicRoots[bar % kMusicRoots.size()];
        const auto tones = ChordTones(root);
        const double t0 = double(bar) * kMusicBarSeconds;
        // The pad: root, third and fifth below the arpeggio, swelling over the bar.
        for (int i = 0; i < 3; ++i) {
            const auto v =
                Voice(NoteFrequency(root + tones[size_t(i)]), kMusicBarSeconds, 0.5, 2.0, 0.035, 0);
            sound::MixIntoStereo(stereo, v, t0, 1.0f, 0.0f);
        }
        for (int k : kBassEighths) {
            const double t = t0 + k * kMusicEighthSeconds;
            // The bass sounds two octaves below the root, and only from the texture change on.
            if (t < textureChange || t >= seconds) continue;
            const auto v = Voice(NoteFrequency(root - 24), 0.34, 0.004, 0.16, 0.16, 0.15);
            sound::MixIntoStereo(stereo, v, t, 1.0f, 0.0f);
        }
    }
    // Fade out over the last second so the video does not end on a cut note.
    const size_t frames = out.size() / 2;
    const size_t fade = std::min<size_t>(frames, 48000);
    // Runs backwards from the last frame, which gets gain 0. Music shorter than 48000 frames is
    // faded over its whole length. It must follow all mixing, or later voices would escape the
    // fade.
    for (size_t i = 0; i < fade; ++i) {
        const float g = float(i) / float(fade);
        out[2 * (frames - 1 - i)] *= g;
        out[2 * (frames - 1 - i) + 1] *= g;
    }
    return out;
}

}  // namespace bw
