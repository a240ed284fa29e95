// Small drawing pieces the icon artwork is built from, drawn through a Canvas in target
// pixels: a cartoon fish, bubbles, stars, hearts, arcs. `detail` says how small the
// picture is: pieces drop what would blur at a few pixels.
#pragma once

#include "render/canvas.h"

namespace bw::art {

// 0: a few pixels (16-24 px pictures); 1: small (32-48); 2: full detail.
int DetailFor(int size);

struct FishColors {
    Color body;
    Color fin;
    Color belly;
    Color eye = Rgb(0x14213D);
};
FishColors Tangerine();

// A fish facing right (or left) whose body is `length` long, centred on `centre`.
void DrawFish(Canvas& c, Vec2 centre, float length, const FishColors& colors, int detail,
              bool facingLeft = false);

// A bubble: a thin bright ring with a highlight (a plain dot at detail 0).
void DrawBubble(Canvas& c, Vec2 centre, float radius, int detail);

// A five-pointed star, point up.
void FillStar(Canvas& c, Vec2 centre, float outer, float inner, const Paint& p);
// A heart whose top lobes span about 2 x radius.
void FillHeart(Canvas& c, Vec2 centre, float radius, const Paint& p);

// Points of a circular arc (angles in degrees, clockwise from +x on screen) added to the
// open figure of `path`, `segments` straight pieces.
void ArcTo(Path& path, Vec2 centre, float radius, float fromDeg, float toDeg, int segments);

// The rounded square of side `size` inset by `inset`, corner radius `radius`, as a closed
// path (arcs as short lines, so both back ends fill the same outline).
void RoundedSquare(Path& path, float size, float inset, float radius);

// A two-stop vertical gradient over [top, bottom].
Paint VerticalGradient(Canvas& c, Color top, Color bottom, float y0, float y1);

}  // namespace bw::art
