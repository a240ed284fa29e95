// Everything that decides how one fish looks in a frame, worked out without the graphics
// device: its drawn size, tilt, squeeze, hop and wiggle, its colours, and the transform of
// each part in fish units. The Direct2D side only walks this record.
#pragma once

#include <array>
#include "base/color.h"
#include "render/draw_math.h"
#include "render/shared_shapes.h"
#include "tank/tank.h"

namespace bw {

struct EllipseF {
    Vec2 centre;
    float rx = 0, ry = 0;
};

// What the fish drawing needs from around the fish.
struct FishSurroundings {
    Mat32 view;           // the view transform T
    float scale = 1;      // global scale s
    float night = 0;      // n
    float twilight = 0;   // w
    float clock = 0;      // tank run time t
    float floorLine = 0;  // F of the view containing the fish
};

struct FishSparkle {
    Vec2 centre;  // fish units
    float alpha = 0;
};

struct FishLook {
    float drawnSize = 0;  // S, pixels per fish unit
    float tiltDeg = 0;
    float facing = 1;
    float bob = 0;
    float wiggleDeg = 0;
    float aspect = 0.56f;
    int pattern = 0;

    Color body, fin, accent;

    Mat32 model;  // M: fish units to the target

    bool shadow = false;
    EllipseF shadowEllipse;  // tank coordinates, drawn with T
    Color shadowColor;

    float haloOpacity = 0;  // 0: no halo

    bool shiny = false;
    std::array<FishSparkle, 3> sparkles{};

    Mat32 tail;
    float tailAlpha = 1;
    Mat32 dorsal;
    Mat32 ventral;
    Mat32 pectoral;
};

// Fills `out`; never allocates.
void ComputeFishLook(const Fish& fish, const SpeciesInfo& species, const FishSurroundings& env,
                     FishLook& out);

// Half-height of the body ellipse at x (fish units).
float FishHalfHeight(float x, float aspect);

}  // namespace bw
