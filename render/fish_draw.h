// The fish drawn through a canvas: the look (fish_look.h) walked part by part, back to
// front: shadow, night halo, shiny sparkles, tail and fins, body, pattern, lights, eye.
#pragma once

#include "render/canvas.h"
#include "render/fish_look.h"

namespace bw {

void PaintFish(Canvas& c, const FishLook& look, const FishSurroundings& env);
// ComputeFishLook (the catalogue's first species for a fish without one), then PaintFish.
void DrawFishOn(Canvas& c, const Fish& fish, const FishSurroundings& env);

}  // namespace bw
