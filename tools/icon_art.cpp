#include "tools/icon_art.h"

#include <algorithm>
#include <cmath>

#include "tools/art_kit.h"

namespace bw {

namespace {

constexpr Color kWaterTop = Rgb(0x4CC9F0);
constexpr Color kWaterBottom = Rgb(0x0B3C8C);
constexpr Color kSand = Rgb(0xF2D59B);
constexpr Color kSandShade = Rgb(0xD9B574);
constexpr Color kWeed = Rgb(0x2BB673);
constexpr Color kWeedDark = Rgb(0x168A55);

// The sand along the bottom of the rounded square: a gentle dune from the left edge to
// the right, following the square's bottom corners.
void DrawSand(Canvas& c, float S, float inset, float radius, float top) {
    const float lo = inset, hi = S - inset;
    const float cy = hi - radius;  // centre height of the bottom corner arcs
    // Where the sand's top meets the corner arcs (or the straight sides above them).
    const float dyL = std::max(top - cy, 0.0f);
    const float dx = std::sqrt(std::max(radius * radius - dyL * dyL, 0.0f));
    const float angle = std::atan2(dyL, dx) * 180.0f / kPi;  // from +x, clockwise
    Path p;
    p.BeginFigure({lo + radius - dx, top});
    if (top < cy) p.LineTo({lo, cy});
    art::ArcTo(p, {lo + radius, cy}, radius, top < cy ? 180.0f : 180.0f - angle, 90.0f, 10);
    art::ArcTo(p, {hi - radius, cy}, radius, 90.0f, top < cy ? 0.0f : angle, 10);
    if (top < cy) p.LineTo({hi, top});
    p.LineTo({hi - radius + dx, top});
    p.CubicTo({S * 0.70f, top - S * 0.05f}, {S * 0.40f, top + S * 0.04f}, {lo + radius - dx, top});
    p.EndFigure(true);
    c.FillPath(p, FillMode::NonZero, Paint::Solid(kSand));
    // A few pebbles of darker sand.
    c.FillEllipse({S * 0.66f, top + S * 0.07f}, S * 0.035f, S * 0.018f, Paint::Solid(kSandShade));
    c.FillEllipse({S * 0.36f, top + S * 0.09f}, S * 0.025f, S * 0.014f, Paint::Solid(kSandShade));
}

void DrawWeed(Canvas& c, float S, float x, float bottom, float height, float width, Color col) {
    Path p;
    p.BeginFigure({x, bottom});
    p.CubicTo({x - S * 0.05f, bottom - height * 0.35f}, {x + S * 0.06f, bottom - height * 0.65f},
              {x - S * 0.01f, bottom - height});
    p.EndFigure(false);
    c.StrokePath(p, width, Paint::Solid(col), true);
}

}  // namespace

void DrawProgramIcon(Canvas& c, int size) {
    if (size < 1) return;
    const float S = static_cast<float>(size);
    const int detail = art::DetailFor(size);
    c.SetTransform(Mat32::Identity());

    // The water: a rounded square, inset a little from 32 px on so the rim is not cut.
    const float inset = detail == 0 ? 0.0f : std::round(S * 0.03f);
    const float radius = detail == 0 ? std::max(2.0f, std::round(S * 0.18f)) : S * 0.2f;
    Path square;
    art::RoundedSquare(square, S, inset, radius);
    c.FillPath(square, FillMode::NonZero, art::VerticalGradient(c, kWaterTop, kWaterBottom, inset, S - inset));

    if (detail >= 2) {
        // Light falling in from the surface.
        Path ray;
        const Vec2 wide[] = {
            {S * 0.22f, inset}, {S * 0.40f, inset}, {S * 0.30f, S * 0.70f}, {S * 0.18f, S * 0.70f}};
        ray.Polygon(wide);
        c.FillPath(ray, FillMode::NonZero, Paint::Solid({1, 1, 1, 0.10f}));
        ray.Clear();
        const Vec2 narrow[] = {
            {S * 0.50f, inset}, {S * 0.60f, inset}, {S * 0.52f, S * 0.62f}, {S * 0.45f, S * 0.62f}};
        ray.Polygon(narrow);
        c.FillPath(ray, FillMode::NonZero, Paint::Solid({1, 1, 1, 0.07f}));
    }
    if (detail >= 1) {
        const float sandTop = S * 0.80f;
        if (size >= 48) {
            DrawWeed(c, S, S * 0.20f, sandTop + S * 0.05f, S * 0.42f, S * 0.05f, kWeed);
            DrawWeed(c, S, S * 0.28f, sandTop + S * 0.05f, S * 0.26f, S * 0.04f, kWeedDark);
            DrawWeed(c, S, S * 0.82f, sandTop + S * 0.04f, S * 0.22f, S * 0.04f, kWeed);
        }
        DrawSand(c, S, inset, radius, sandTop);
    }

    // The fish: big and central, turned a little up as if swimming to the surface.
    const float length = detail == 0 ? S * 0.70f : S * 0.58f;
    const Vec2 centre = detail == 0 ? Vec2{S * 0.56f, S * 0.52f} : Vec2{S * 0.54f, S * 0.47f};
    const Mat32 tilt = Mat32::Rotate(detail == 0 ? 0.0f : -8.0f, centre.x, centre.y);
    c.SetTransform(tilt);
    art::DrawFish(c, centre, length, art::Tangerine(), detail);
    c.SetTransform(Mat32::Identity());

    // Bubbles rising from its mouth.
    if (detail == 0) {
        if (size >= 20) art::DrawBubble(c, {S * 0.86f, S * 0.20f}, S * 0.07f, 0);
    } else {
        // Rings only where they have room to read as rings.
        const int ring = size >= 48 ? detail : 0;
        art::DrawBubble(c, {S * 0.86f, S * 0.30f}, S * 0.055f, ring);
        art::DrawBubble(c, {S * 0.78f, S * 0.15f}, S * 0.04f, ring);
        if (detail >= 2) art::DrawBubble(c, {S * 0.88f, S * 0.10f}, S * 0.028f, detail);
    }

    if (detail >= 1) {
        // A thin bright rim keeps the square apart from dark taskbars.
        Path rim;
        const float w = std::max(1.0f, S * 0.015f);
        art::RoundedSquare(rim, S, inset + w / 2, radius - w / 2);
        c.StrokePath(rim, w, Paint::Solid({1, 1, 1, 0.45f}), true);
    }
}

}  // namespace bw
