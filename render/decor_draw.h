// The shop's decorations standing on the first view's floor: rock, coral, chest, castle,
// each built from rectangles, rounded rectangles, ellipses and lines.
#pragma once

#include "render/canvas.h"
#include "tank/tank.h"

namespace bw {

struct DecorEnv {
    Mat32 T;
    RectI window;   // the first view's window rectangle
    float s = 1;    // its scale
    float night = 0;
    float clock = 0;
    DecorTimers timers;
    // Shown (state 1) in catalogue order: rock, coral, chest, castle.
    bool shown[4] = {false, false, false, false};
    float posX[4] = {0.5f, 0.5f, 0.5f, 0.5f};
};

// The lid's opening 0..1: once up and down in the last two seconds of the chest's cycle.
float ChestOpening(float cycleTime);
// The castle windows' light 0..1 at a night amount.
float CastleLight(float night);

void DrawDecorations(Canvas& c, const DecorEnv& e);

}  // namespace bw
