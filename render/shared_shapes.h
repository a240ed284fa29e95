// The outlines of the prebuilt shapes and the stops of the built-in gradients, in one place
// so the Direct2D and CPU back ends build exactly the same numbers.
#pragma once

#include <array>
#include <span>

#include "render/canvas.h"

namespace bw {

// The three polygons every fish is built from, in fish units (head towards +x).
inline constexpr std::array<Vec2, 4> kFishTailPoints = {
    {{-0.85f, 0}, {-1.6f, -0.55f}, {-1.4f, 0}, {-1.6f, 0.55f}}};
inline constexpr std::array<Vec2, 3> kFishDorsalPoints = {
    {{-0.5f, -0.35f}, {-0.1f, -0.85f}, {0.3f, -0.45f}}};
inline constexpr std::array<Vec2, 3> kFishVentralPoints = {
    {{-0.25f, 0.45f}, {-0.05f, 0.78f}, {0.15f, 0.45f}}};

// The jellyfish bell's hem after the dome, from (1, 0) back towards (-1, 0).
inline constexpr std::array<Vec2, 5> kJellyHemPoints = {
    {{0.66f, 0.14f}, {0.33f, 0}, {0, 0.14f}, {-0.33f, 0}, {-0.66f, 0.14f}}};

// A cubic's control points and end, as the shape tables list them.
struct CubicSegment {
    Vec2 c1, c2, end;
};

inline constexpr Vec2 kHeartStart{0, 0.9f};
inline constexpr std::array<CubicSegment, 4> kHeartSegments = {{
    {{-0.2f, 0.7f}, {-1, 0.25f}, {-1, -0.2f}},
    {{-1, -0.65f}, {-0.45f, -0.9f}, {0, -0.45f}},
    {{0.45f, -0.9f}, {1, -0.65f}, {1, -0.2f}},
    {{1, 0.25f}, {0.2f, 0.7f}, {0, 0.9f}},
}};

inline constexpr Vec2 kDropStart{0, -6};
inline constexpr std::array<CubicSegment, 2> kDropSegments = {{
    {{3.8f, -0.8f}, {4.2f, 3.6f}, {0, 4.6f}},
    {{-4.2f, 3.6f}, {-3.8f, -0.8f}, {0, -6}},
}};

inline constexpr Vec2 kWhaleCrescentStart{-0.13f, -0.105f};
inline constexpr std::array<CubicSegment, 2> kWhaleCrescentSegments = {{
    {{-0.17f, -0.165f}, {-0.21f, -0.16f}, {-0.225f, -0.145f}},
    {{-0.205f, -0.12f}, {-0.205f, -0.095f}, {-0.21f, -0.085f}},
}};

inline constexpr Vec2 kWhaleFlipperStart{0.13f, 0.055f};
inline constexpr std::array<CubicSegment, 2> kWhaleFlipperSegments = {{
    {{0.08f, 0.14f}, {0, 0.21f}, {-0.085f, 0.225f}},
    {{-0.035f, 0.15f}, {-0.01f, 0.095f}, {0.03f, 0.058f}},
}};

// Replaces the path's contents with the shape's closed, filled outline in its own units.
// Curved parts are cubics; the bell's elliptical dome is two quarter-ellipse cubics.
void PrebuiltShapePath(ShapeId shape, Path& out);

// The stops of a built-in gradient in position order; empty for an id that is not one.
std::span<const GradientStop> BuiltInGradientStops(GradientId id);

// Whether a built-in gradient is laid out radially (the glow) rather than linearly.
bool BuiltInGradientIsRadial(GradientId id);

}  // namespace bw
