// What the portable layers of the scene read besides their records: where they draw and
// the frame's scale, night and clock. The scene fills it once per view.
#pragma once

#include <cmath>
#include <vector>

#include "base/geom.h"
#include "base/lang.h"
#include "render/draw_math.h"
#include "tank/terrain.h"

namespace bw {

struct LayerEnv {
    Mat32 T;             // tank coordinates to the target
    float s = 1;         // the global scale
    float night = 0;     // 0 day .. 1 night
    float clock = 0;     // the tank's run time in seconds
    RectI overlayBounds; // where name tags must stay inside
    Lang lang = Lang::English;
    const std::vector<WindowInfo>* windows = nullptr;  // a tag hides behind these
};

// A record with a position that is not a number is left out rather than smeared.
inline bool Drawable(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace bw
