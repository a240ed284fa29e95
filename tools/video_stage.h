// A clip of a promotional video as a staged scene: the snapshot's made-up desktop scaled to
// the video's frame, the clip's hour, event, seed and cast, warmed up for two seconds and
// then stepped one frame (1/60 s) at a time by the clip's own script. Sounds the scene asks
// for go to the sound requests (and so to a capture hook, when one is installed).
#pragma once

#include <memory>

#include "sound/sound.h"
#include "tank/effects.h"
#include "tools/snapshot_stage.h"
#include "tools/video_script.h"

namespace bw {

// The tank's effect records, with its sound requests passed on to the tool's player.
class ClipEffects final : public TankEffects {
public:
    ClipEffects(Tank& tank, sound::SoundPlayer& player) : TankEffects(tank), player_(player) {}
    void PlaySound(sound::Sfx effect, float x, float volume, float pitch) override;
    bool muted = false;  // the warm-up is not heard

private:
    sound::SoundPlayer& player_;
};

struct ClipScene {
    std::unique_ptr<SnapshotScene> scene;
    std::unique_ptr<ClipEffects> effects;
    ClipKind kind = ClipKind::Poke;
    int frames = 0;           // length of the clip
    int frame = 0;            // frames stepped since the warm-up
    ToolOptions drawOptions;  // what DrawSnapshot is told (debug, mock apps)
    // The mock desktop's gradients, made once on the canvas the clip's frames are drawn on.
    mutable MockPaints paints;
};

constexpr int kClipWarmupFrames = 120;

// Stages the segment's clip at the timeline's size, its sounds going to the player. Seeds
// the shared random generator.
ClipScene StageClip(const VideoTimeline& t, const Segment& s, sound::SoundPlayer& player);

// The clip's actions for its next frame, then one tank update of 1/60 s.
void StepClip(ClipScene& c);

// The made-up windows of a clip, the snapshot's layout scaled to the frame.
std::vector<SnapshotWindow> ClipWindows(const SnapshotOptions& o, uint32_t width, uint32_t height,
                                        int32_t stripTop);

}  // namespace bw
