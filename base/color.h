// One colour type for the whole program: straight alpha, each channel a float in 0..1. The
// effect records of the tank and the drawing share it.
#pragma once

#include "base/platform.h"

namespace bw {

// A default colour is opaque black; records that start out white say so with kWhite.
struct Color {
    float r = 0, g = 0, b = 0, a = 1;
    constexpr bool operator==(const Color&) const = default;
};

inline constexpr Color kWhite{1, 1, 1, 1};

// 0xRRGGBB with a separate alpha.
constexpr Color Rgb(u32 rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
            static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
            a};
}
// Colour channels multiplied by k, alpha kept.
constexpr Color Scaled(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}
// Each channel moved towards the target by the fraction k (alpha kept).
constexpr Color Towards(Color c, Color target, float k) {
    return {c.r + (target.r - c.r) * k, c.g + (target.g - c.g) * k, c.b + (target.b - c.b) * k,
            c.a};
}
constexpr Color WithAlpha(Color c, float a) {
    return {c.r, c.g, c.b, a};
}

}  // namespace bw
