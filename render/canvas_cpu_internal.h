// What the CPU canvas's two files share: the prepared paint of a draw, clamping to 0..1,
// a byte of coverage, and floor and ceiling without the slow rounding sequence of
// baseline x86-64.
#pragma once

#include <array>

#include "base/platform.h"
#include "render/canvas_cpu.h"

namespace bw::cpu_canvas {

inline float Unit(float v) {
    return v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;  // NaN gives 0
}

inline u32 Byte(float v01) {
    return static_cast<u32>(v01 * 255.0f + 0.5f);
}

inline int FloorToInt(float v) {
    if (!(v > -1e9f)) return -1000000000;
    if (!(v < 1e9f)) return 1000000000;
    // Truncation then a step down for negatives: std::floor is a slow sequence on
    // baseline x86-64, and this is per pixel in image runs. A float this size truncates
    // to an integer it holds exactly.
    const int i = static_cast<int>(v);
    return i - (v < static_cast<float>(i) ? 1 : 0);
}

inline int CeilToInt(float v) {
    if (!(v > -1e9f)) return -1000000000;
    if (!(v < 1e9f)) return 1000000000;
    const int i = static_cast<int>(v);
    return i + (v > static_cast<float>(i) ? 1 : 0);
}

}  // namespace bw::cpu_canvas

namespace bw {

// What a span needs to colour its pixels, worked out once per draw.
struct CpuCanvas::PaintSetup {
    Paint::Kind kind = Paint::Kind::Solid;
    u32 solid = 0;      // premultiplied, opacity applied
    u32 opacity = 255;  // gradients and images: applied per pixel
    const std::array<u32, 256>* ramp = nullptr;
    std::array<u32, 256> scaled;  // the ramp with the opacity applied (gradients only)
    // Linear: t = gx * x + gy * y + g0 at a pixel centre (x, y) of the target.
    float gx = 0, gy = 0, g0 = 0;
    // Radial: the unit-circle position is (ux x + uy y + u0, vx x + vy y + v0).
    float ux = 0, uy = 0, u0 = 0, vx = 0, vy = 0, v0 = 0;
    Vec2 focus;               // in unit-circle space
    bool degenerate = false;  // zero-length or zero-radius: the last stop's colour
    // Images: source pixel (su x + sv y + s0, tu x + tv y + t0).
    const Image* image = nullptr;
    RectI source;
    bool linear = false;
    float su = 0, sv = 0, s0 = 0, tu = 0, tv = 0, t0 = 0;
};

}  // namespace bw
