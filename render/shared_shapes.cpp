/*
 * Turns the outline tables into paths and holds the colour stops of the built-in gradients.
 * PrebuiltShapePath fills a path the caller owns, going through Polygon for straight outlines,
 * AddCubics for curved ones and AddJellyBell for the one that mixes both. The gradient functions
 * look up an id against constant tables, so nothing here keeps state between calls.
 */
#include "render/shared_shapes.h"

namespace bw {

namespace {

// A quarter ellipse as one cubic keeps its radius within 0.03 %.
constexpr float kKappa = 0.5522847498f;

// Each segment starts where the last one ended. The heart and drop tables come back to their start
// point, but the whale crescent ends at (-0.21, -0.085) and the flipper at (0.03, 0.058), so
// closing the figure adds their last straight edge.
template <size_t N>
void AddCubics(Path& out, Vec2 start, const std::array<CubicSegment, N>& segments) {
    out.BeginFigure(start);
    for (const CubicSegment& s : segments) out.CubicTo(s.c1, s.c2, s.end);
    out.EndFigure(true);
}

void AddJellyBell(Path& out) {
    // Dome from (-1, 0) over (0, -0.9) to (1, 0): radii (1, 0.9), clockwise on screen.
    constexpr float rx = 1.0f, ry = 0.9f;
    out.BeginFigure({-rx, 0});
    out.CubicTo({-rx, -ry * kKappa}, {-rx * kKappa, -ry}, {0, -ry});
    out.CubicTo({rx * kKappa, -ry}, {rx, -ry * kKappa}, {rx, 0});
    // The hem stops at (-0.66, 0.14); closing the figure draws the last edge back to (-1, 0).
    for (Vec2 p : kJellyHemPoints) out.LineTo(p);
    out.EndFigure(true);
}

constexpr GradientStop kDayWaterStops[] = {
    {0.0f, Rgb(0x88E0FF, 0.0f)}, {0.28f, Rgb(0x4FC3F7, 0.18f)}, {1.0f, Rgb(0x1565B8, 0.42f)}};
constexpr GradientStop kNightWaterStops[] = {
    {0.0f, Rgb(0x162954, 0.0f)}, {0.3f, Rgb(0x0B1A3D, 0.38f)}, {1.0f, Rgb(0x040A20, 0.68f)}};
// Both stops share one colour and differ only in alpha, so the glow fades out without a shift in
// hue.
constexpr GradientStop kGlowStops[] = {{0.0f, Rgb(0xBFF4FF, 0.9f)}, {1.0f, Rgb(0xBFF4FF, 0.0f)}};
constexpr GradientStop kWhaleDayStops[] = {
    {0.0f, Rgb(0x1B6CA8, 1.0f)}, {0.58f, Rgb(0x33A8DC, 0.96f)}, {1.0f, Rgb(0x9EF2FF, 0.88f)}};
constexpr GradientStop kWhaleNightStops[] = {
    {0.0f, Rgb(0x1E56A8, 1.0f)}, {0.58f, Rgb(0x3596D8, 0.96f)}, {1.0f, Rgb(0x9EF2FF, 0.88f)}};
constexpr GradientStop kWhaleGlowStops[] = {
    {0.0f, Rgb(0x45B7F8, 1.0f)}, {0.58f, Rgb(0x88F3FF, 0.96f)}, {1.0f, Rgb(0xFFF3B8, 0.88f)}};

}  // namespace

void PrebuiltShapePath(ShapeId shape, Path& out) {
    // A reused path would otherwise keep its old figures; Count adds none and leaves it empty.
    out.Clear();
    switch (shape) {
        case ShapeId::FishTail:
            out.Polygon(kFishTailPoints);
            break;
        case ShapeId::FishDorsal:
            out.Polygon(kFishDorsalPoints);
            break;
        case ShapeId::FishVentral:
            out.Polygon(kFishVentralPoints);
            break;
        case ShapeId::JellyBell:
            AddJellyBell(out);
            break;
        case ShapeId::Heart:
            AddCubics(out, kHeartStart, kHeartSegments);
            break;
        case ShapeId::WhaleCrescent:
            AddCubics(out, kWhaleCrescentStart, kWhaleCrescentSegments);
            break;
        case ShapeId::WhaleFlipper:
            AddCubics(out, kWhaleFlipperStart, kWhaleFlipperSegments);
            break;
        case ShapeId::Drop:
            AddCubics(out, kDropStart, kDropSegments);
            break;
        case ShapeId::Count:
            break;
    }
}

std::span<const GradientStop> BuiltInGradientStops(GradientId id) {
    switch (id) {
        case gradients::kDayWater:
            return kDayWaterStops;
        case gradients::kNightWater:
            return kNightWaterStops;
        case gradients::kGlow:
            return kGlowStops;
        case gradients::kWhaleDay:
            return kWhaleDayStops;
        case gradients::kWhaleNight:
            return kWhaleNightStops;
        case gradients::kWhaleGlow:
            return kWhaleGlowStops;
        default:
            return {};
    }
}

bool BuiltInGradientIsRadial(GradientId id) {
    return id == gradients::kGlow;
}

}  // namespace bw
