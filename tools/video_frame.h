// One frame of a promotional video: the staged clip as the snapshot draws it, with the
// clip's two-line caption over it (fading in as the clip starts) or, on the closing
// segment, the card with the program's name and "Coming soon to Steam".
#pragma once

#include "render/canvas.h"
#include "render/scene.h"
#include "tools/video_stage.h"

namespace bw {

// The caption panel of a width x height frame: centred, near the top, clear of the strip.
RectF CaptionPanel(int width, int height);
// 0 at the segment's first frame, 1 from `frames` on.
float FadeIn(int frameInSegment, int frames);

void DrawVideoFrame(const ClipScene& clip, const VideoTimeline& t, const Segment& s,
                    int frameInSegment, Canvas& c, const SceneBackend* backend = nullptr);

// The deep-water blue under the closing card.
inline constexpr u32 kEndCardColour = 0x0B2140;  // (11, 33, 64)

}  // namespace bw
