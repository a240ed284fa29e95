// Positions and rectangles in physical pixels of the virtual desktop, y pointing down.
#pragma once

#include <cmath>
#include "base/platform.h"

namespace bw {

struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float k) const { return {x * k, y * k}; }
    constexpr Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    constexpr Vec2& operator-=(Vec2 o) { x -= o.x; y -= o.y; return *this; }
    constexpr Vec2& operator*=(float k) { x *= k; y *= k; return *this; }
    constexpr bool operator==(const Vec2&) const = default;

    float Length() const { return std::sqrt(x * x + y * y); }
    constexpr float LengthSq() const { return x * x + y * y; }
};

struct RectF {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    constexpr float Width() const { return right - left; }
    constexpr float Height() const { return bottom - top; }
    constexpr bool Contains(Vec2 p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr bool operator==(const RectF&) const = default;
};

// Integer rectangle: left, top inclusive; right, bottom exclusive (as Windows's RECT).
struct RectI {
    i32 left = 0;
    i32 top = 0;
    i32 right = 0;
    i32 bottom = 0;

    constexpr i32 Width() const { return right - left; }
    constexpr i32 Height() const { return bottom - top; }
    constexpr bool Empty() const { return right <= left || bottom <= top; }
    // True when this rectangle covers the whole of `o` (edges may coincide).
    constexpr bool ContainsRect(const RectI& o) const {
        return left <= o.left && top <= o.top && right >= o.right && bottom >= o.bottom;
    }
    constexpr RectF ToF() const {
        return {float(left), float(top), float(right), float(bottom)};
    }
    constexpr bool operator==(const RectI&) const = default;
};

// Smallest rectangle holding both; an empty rectangle adds nothing.
constexpr RectI UnionRect(const RectI& a, const RectI& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 6.28318530717959f;

constexpr float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }
constexpr float Clamp01(float v) { return Clamp(v, 0.0f, 1.0f); }

}  // namespace bw
