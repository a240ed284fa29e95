// The scripts of the promotional videos, without any drawing: which staged clip plays at
// which frame, its captions, the effects and narration lines placed at fixed times, and the
// music's length. The long video runs the ten clips in order; the short one is vertical,
// about 24 s, ending on a card.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "base/sfx.h"
#include "tools/tool_options.h"

namespace bw {

enum class ClipKind : uint8_t { Poke, Hide, Night, Debug, Shiny, Sakura, Snow, Feed, Whale, Chaos };
constexpr int kClipCount = 10;

struct ClipInfo {
    ClipKind kind;
    std::string_view id;        // "poke", "hide", ...
    float hour;                 // the tank's clock
    std::u16string_view event;  // seasonal event id, empty for none
    uint32_t seed;
    std::array<std::u16string_view, 2> ja, en;  // the caption's two lines
};

const ClipInfo& ClipAt(int index);
// The clip of an id, or null.
const ClipInfo* FindClip(std::string_view id);

struct Segment {
    ClipKind clip = ClipKind::Poke;
    int firstFrame = 0;
    int frames = 0;
    bool captions = true;  // the clip's caption is drawn over it
    bool endCard = false;  // the closing card instead of a caption
};

struct ScriptedSound {
    sound::Sfx sfx;
    double seconds;
    float volume;
    float pan;
};

struct VoiceCue {
    int number;  // narration file number, from 1
    double seconds;
};

struct VideoTimeline {
    uint32_t width = 0, height = 0;
    int frames = 0;
    std::vector<Segment> segments;  // in order, covering every frame
    std::vector<ScriptedSound> sounds;
    std::vector<VoiceCue> voices;
    double musicSeconds = 0;
    double textureChange = 0;
    bool japanese = false;
    SnapshotOptions scene;  // mock apps, whale, chaos for every clip of the short
};

constexpr int kClipFrames = 300;       // five seconds a clip in the long video
constexpr int kShortFrames = 24 * 60;  // the short runs 24 s

VideoTimeline LongVideoTimeline(bool vertical, bool japanese, bool voice);
// raw: the footage alone, without captions, narration or the closing card.
VideoTimeline ShortVideoTimeline(bool japanese, bool raw, const SnapshotOptions& scene);

// The segment that shows the frame, or null past the end.
const Segment* SegmentAt(const VideoTimeline& t, int frame);

// The caption of a segment in the chosen language; empty lines when it has none.
std::array<std::u16string_view, 2> CaptionFor(const VideoTimeline& t, const Segment& s);

// The closing card reads the same in both languages: it names the store.
inline constexpr std::u16string_view kEndCardText = u"Coming soon to Steam";

}  // namespace bw
