// The overlay layer through a canvas, in its order: name tags, rising hearts, icon pops,
// text popups. Drawn after the windows are erased, so all of it shows over them.
#pragma once

#include "render/canvas.h"
#include "render/overlay_look.h"

namespace bw {

// A heart of scale k at p: the prebuilt heart, with a shine while it is mostly opaque.
void DrawHeartOn(Canvas& c, const Mat32& T, Vec2 p, float k, Color colour);

void DrawNameTagsOn(Canvas& c, const LayerEnv& env, std::span<const Fish> fish);
void DrawRisingHeartsOn(Canvas& c, const LayerEnv& env, std::span<const Heart> hearts);
void DrawIconPopsOn(Canvas& c, const LayerEnv& env, std::span<const IconPop> icons);
void DrawTextPopupsOn(Canvas& c, const LayerEnv& env, std::span<const TextPopup> popups);

// All four, in order.
void DrawOverlayOn(Canvas& c, const LayerEnv& env, const Tank& tank);

// The label font at the scale.
inline TextStyle LabelStyle(float s) {
    return {12.5f * s, true, TextAlign::Leading};
}

}  // namespace bw
