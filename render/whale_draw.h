// The whale behind everything: a soft blue body that bends with its swim phase, glow, light
// spots along its back, fin, eye, mouth and spout, drawn through a canvas.
#pragma once

#include "render/canvas.h"
#include "tank/tank.h"

namespace bw {

// Draws nothing unless the whale is active and more than faintly visible. The two bending
// outlines are rebuilt into the paths the caller keeps, so a frame allocates nothing.
void DrawWhale(Canvas& c, const Whale& whale, const Mat32& T, float s, float night, float clock,
               Path& flukes, Path& body);

// The whale's matrix: its size and roll, mirrored when it swims left, at its centre.
Mat32 WhaleMatrix(const Whale& whale, const Mat32& T, float s);

}  // namespace bw
