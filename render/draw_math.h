// The drawing's 3x2 affine matrices, shared by the portable scene maths and the Direct2D
// side, in the row-vector convention (a point p lands at p * M). Colours are base/color.h.
#pragma once

#include <cmath>
#include "base/geom.h"

namespace bw {

// Same layout as D2D1_MATRIX_3X2_F: x' = x*m11 + y*m21 + dx, y' = x*m12 + y*m22 + dy.
struct Mat32 {
    float m11 = 1, m12 = 0, m21 = 0, m22 = 1, dx = 0, dy = 0;

    static constexpr Mat32 Identity() { return {}; }
    static constexpr Mat32 Translate(float x, float y) { return {1, 0, 0, 1, x, y}; }
    static constexpr Mat32 Scale(float sx, float sy) { return {sx, 0, 0, sy, 0, 0}; }
    static constexpr Mat32 Scale(float s) { return {s, 0, 0, s, 0, 0}; }
    // Scales y about the line y = y0: y -> y0 + (y - y0) * k.
    static constexpr Mat32 ScaleYAbout(float k, float y0) { return {1, 0, 0, k, 0, y0 * (1 - k)}; }
    // Clockwise on screen (y down) by `degrees` about (cx, cy).
    static Mat32 Rotate(float degrees, float cx = 0, float cy = 0) {
        const float r = degrees * (kPi / 180.0f);
        const float c = std::cos(r), s = std::sin(r);
        return {c, s, -s, c, cx - cx * c + cy * s, cy - cx * s - cy * c};
    }

    // (*this) applied first, then o.
    constexpr Mat32 operator*(const Mat32& o) const {
        return {m11 * o.m11 + m12 * o.m21,      m11 * o.m12 + m12 * o.m22,
                m21 * o.m11 + m22 * o.m21,      m21 * o.m12 + m22 * o.m22,
                dx * o.m11 + dy * o.m21 + o.dx, dx * o.m12 + dy * o.m22 + o.dy};
    }
    constexpr Vec2 Apply(Vec2 p) const {
        return {p.x * m11 + p.y * m21 + dx, p.x * m12 + p.y * m22 + dy};
    }
};

}  // namespace bw
