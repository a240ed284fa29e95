// The jellyfish, food pellets, crabs and bubbles drawn through a canvas, from their looks
// (small_life_look.h). Each list is drawn in list order.
#pragma once

#include <span>

#include "render/canvas.h"
#include "render/small_life_look.h"

namespace bw {

void DrawJellyfishOn(Canvas& c, const LayerEnv& env, std::span<const Jellyfish> list);
void DrawFoodOn(Canvas& c, const LayerEnv& env, std::span<const FoodPellet> list);
void DrawCrabOn(Canvas& c, const LayerEnv& env, const Crab& crab);
// Plain bubbles use the sprite when there is one (0: drawn as circles instead).
void DrawBubblesOn(Canvas& c, const LayerEnv& env, std::span<const Bubble> list, ImageId sprite);

// Makes the 64 x 64 plain-bubble image on the canvas and draws it; 0 when the canvas has
// no room for it.
ImageId MakeBubbleSprite(Canvas& c);
// Draws the sprite into an image made for it (again, after its device was lost); false
// when the drawing failed.
bool PaintBubbleSprite(Canvas& c, ImageId id);

}  // namespace bw
