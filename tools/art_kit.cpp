/*
 * Builds the cartoon shapes from curves whose points are fractions of one length or radius, so
 * each keeps its proportions at any scale. DrawFish sets a transform of its own on top of the
 * caller's and puts the old one back; the other drawing functions work under the current one.
 * ArcTo and RoundedSquare add points to a path and leave the painting to the caller. The caller
 * passes the detail level in, because lengths here may be in scaled units and do not tell the size
 * in pixels.
 */
#include "tools/art_kit.h"

#include <algorithm>
#include <cmath>

namespace bw::art {

namespace {

Vec2 At(Vec2 c, float x, float y) {
    return {c.x + x, c.y + y};
}

}  // namespace

// The limits belong to the higher level: 31 gives 0, 32 and 63 give 1, 64 gives 2.
int DetailFor(int size) {
    if (size < 32) return 0;
    if (size < 64) return 1;
    return 2;
}

FishColors Tangerine() {
    return {Rgb(0xFF8A3D), Rgb(0xFF5E1A), Rgb(0xFFC48F)};
}

// Adds both end points, so the first LineTo also joins the path's current point to the arc; a
// figure must already be open. Angles may fall as well as rise, which Moon uses for its hollow
// side. From 0 to 90 in 3 segments gives points at 0, 30, 60 and 90.
void ArcTo(Path& path, Vec2 centre, float radius, float fromDeg, float toDeg, int segments) {
    // At least one segment, as n divides below.
    const int n = std::max(segments, 1);
    for (int i = 0; i <= n; ++i) {
        const float a = (fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(n)) *
                        (kPi / 180.0f);
        path.LineTo({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
}

void RoundedSquare(Path& path, float size, float inset, float radius) {
    const float lo = inset, hi = size - inset;
    // At most half the side: size 100, inset 10 and radius 50 give 40, a full circle. The size
    // must be at least twice the inset, since std::clamp needs its bounds in order.
    const float r = std::clamp(radius, 0.0f, (hi - lo) / 2);
    // Larger corners get more pieces: radius 2 takes 3, radius 8 takes 8, radius 40 takes 12.
    const int seg = std::clamp(static_cast<int>(r), 3, 12);
    path.BeginFigure({lo + r, lo});
    // The straight sides come from the first LineTo of each arc, which starts where the next
    // corner begins. The order runs clockwise from the top right and ends at the starting point.
    ArcTo(path, {hi - r, lo + r}, r, -90, 0, seg);
    ArcTo(path, {hi - r, hi - r}, r, 0, 90, seg);
    ArcTo(path, {lo + r, hi - r}, r, 90, 180, seg);
    ArcTo(path, {lo + r, lo + r}, r, 180, 270, seg);
    path.EndFigure(true);
}

Paint VerticalGradient(Canvas& c, Color top, Color bottom, float y0, float y1) {
    const GradientStop stops[] = {{0, top}, {1, bottom}};
    // Both ends have x 0, so the colour changes with y alone.
    return Paint::Linear(c.MakeGradient(stops), {0, y0}, {0, y1});
}

void DrawFish(Canvas& c, Vec2 o, float L, const FishColors& k, int detail, bool facingLeft) {
    const Mat32 saved = c.Transform();
    // Drawn facing right about the origin, then placed (and mirrored) by the transform.
    Mat32 m = Mat32::Translate(o.x, o.y);
    // The mirror has to apply before the move. The other way round it would flip the position too,
    // sending a fish at x 60 to -60.
    if (facingLeft) m = Mat32::Scale(-1, 1) * m;
    c.SetTransform(m * saved);
    const float h = L * 0.62f;  // body height

    // Tail: a forked fan behind the body.
    Path p;
    // The tail starts inside the body, which is painted later and hides the joint. It reaches 0.74
    // L back, so the whole fish spans 1.24 L: at length 50, from -37 to 25.
    p.BeginFigure({-0.36f * L, 0});
    p.CubicTo({-0.52f * L, -0.10f * L}, {-0.62f * L, -0.30f * L}, {-0.74f * L, -0.36f * L});
    p.CubicTo({-0.70f * L, -0.16f * L}, {-0.64f * L, -0.06f * L}, {-0.66f * L, 0});
    p.CubicTo({-0.64f * L, 0.06f * L}, {-0.70f * L, 0.16f * L}, {-0.74f * L, 0.36f * L});
    p.CubicTo({-0.62f * L, 0.30f * L}, {-0.52f * L, 0.10f * L}, {-0.36f * L, 0});
    p.EndFigure(true);
    c.FillPath(p, FillMode::NonZero, Paint::Solid(k.fin));

    // Dorsal and (from small on) ventral fins.
    p.Clear();
    p.BeginFigure({-0.22f * L, -0.24f * L});
    p.CubicTo({-0.12f * L, -0.46f * L}, {0.06f * L, -0.50f * L}, {0.16f * L, -0.42f * L});
    p.CubicTo({0.10f * L, -0.34f * L}, {0.10f * L, -0.30f * L}, {0.14f * L, -0.24f * L});
    p.EndFigure(true);
    if (detail >= 1) {
        // A second figure in the same path, so one fill paints both fins. Their bases lie within
        // the body ellipse and are covered by it.
        p.BeginFigure({-0.10f * L, 0.26f * L});
        p.CubicTo({-0.06f * L, 0.40f * L}, {0.04f * L, 0.44f * L}, {0.10f * L, 0.40f * L});
        p.CubicTo({0.08f * L, 0.34f * L}, {0.08f * L, 0.30f * L}, {0.10f * L, 0.26f * L});
        p.EndFigure(true);
    }
    c.FillPath(p, FillMode::NonZero, Paint::Solid(k.fin));

    // Body, with a lighter belly below the middle from small sizes on.
    c.FillEllipse({0, 0}, 0.5f * L, h / 2, Paint::Solid(k.body));
    if (detail >= 1) {
        p.Clear();
        p.BeginFigure({-0.40f * L, 0.08f * h});
        p.CubicTo({-0.20f * L, 0.22f * h}, {0.20f * L, 0.22f * h}, {0.44f * L, 0.06f * h});
        p.CubicTo({0.36f * L, 0.36f * h}, {0.10f * L, 0.50f * h}, {-0.04f * L, 0.50f * h});
        p.CubicTo({-0.22f * L, 0.50f * h}, {-0.36f * L, 0.36f * h}, {-0.40f * L, 0.08f * h});
        p.EndFigure(true);
        c.FillPath(p, FillMode::NonZero, Paint::Solid(WithAlpha(k.belly, 0.9f)));
    }
    if (detail >= 1) {
        // Gill line and a soft sheen on the back.
        p.Clear();
        p.BeginFigure({0.14f * L, -0.30f * h});
        p.CubicTo({0.04f * L, -0.10f * h}, {0.04f * L, 0.10f * h}, {0.14f * L, 0.30f * h});
        p.EndFigure(false);
        // The minimum is one unit of the caller's transform, which takes over below a length of
        // about 28.6. In a badge that is a box unit, not a pixel.
        c.StrokePath(p, std::max(0.035f * L, 1.0f), Paint::Solid(WithAlpha(k.fin, 0.85f)));
        c.FillEllipse({-0.06f * L, -0.24f * h}, 0.22f * L, 0.07f * L,
                      Paint::Solid({1, 1, 1, 0.35f}));
    }

    // Eye: white with a dark pupil, a plain dark dot where it would be a pixel or two.
    const Vec2 eye{0.27f * L, -0.08f * L};
    if (detail == 0) {
        c.FillEllipse(eye, std::max(0.085f * L, 0.9f), std::max(0.085f * L, 0.9f),
                      Paint::Solid(k.eye));
    } else {
        c.FillEllipse(eye, 0.11f * L, 0.11f * L, Paint::Solid(kWhite));
        // Set slightly towards the nose, yet within the white: its edge comes to about 0.086 L of
        // 0.11 L.
        c.FillEllipse(At(eye, 0.02f * L, 0.005f * L), 0.065f * L, 0.065f * L, Paint::Solid(k.eye));
        if (detail >= 2)
            c.FillEllipse(At(eye, 0.04f * L, -0.03f * L), 0.022f * L, 0.022f * L,
                          Paint::Solid(kWhite));
    }
    if (detail >= 2) {
        // A small smile.
        p.Clear();
        p.BeginFigure({0.38f * L, 0.08f * L});
        p.CubicTo({0.41f * L, 0.12f * L}, {0.45f * L, 0.11f * L}, {0.47f * L, 0.07f * L});
        p.EndFigure(false);
        c.StrokePath(p, 0.022f * L, Paint::Solid(WithAlpha(k.eye, 0.8f)));
    }
    // Callers go on drawing with their own transform, so any early return added above must restore
    // it too.
    c.SetTransform(saved);
}

void DrawBubble(Canvas& c, Vec2 centre, float radius, int detail) {
    if (detail == 0) {
        c.FillEllipse(centre, radius, radius, Paint::Solid({0.85f, 0.96f, 1.0f, 0.9f}));
        return;
    }
    c.FillEllipse(centre, radius, radius, Paint::Solid({0.75f, 0.92f, 1.0f, 0.25f}));
    // The ring is 0.22 of the radius wide, but not under one unit, which applies below a radius of
    // about 4.5.
    c.StrokeEllipse(centre, radius, radius, std::max(radius * 0.22f, 1.0f),
                    Paint::Solid({0.9f, 0.98f, 1.0f, 0.95f}));
    c.FillEllipse(At(centre, -radius * 0.35f, -radius * 0.35f), radius * 0.28f, radius * 0.28f,
                  Paint::Solid({1, 1, 1, 0.95f}));
}

void FillStar(Canvas& c, Vec2 centre, float outer, float inner, const Paint& paint) {
    Path p;
    for (int i = 0; i < 10; ++i) {
        // Ten corners 36 degrees apart, outer and inner in turn, starting straight up: -90 outer,
        // -54 inner, -18 outer.
        const float a = (-90.0f + 36.0f * static_cast<float>(i)) * (kPi / 180.0f);
        const float r = (i % 2 == 0) ? outer : inner;
        const Vec2 q{centre.x + r * std::cos(a), centre.y + r * std::sin(a)};
        if (i == 0) p.BeginFigure(q);
        else p.LineTo(q);
    }
    p.EndFigure(true);
    c.FillPath(p, FillMode::NonZero, paint);
}

void FillHeart(Canvas& c, Vec2 o, float r, const Paint& paint) {
    Path p;
    // Starts at the lower tip, climbs the left side to the notch, then comes down the right with
    // the same points mirrored in reverse; change both halves together. For radius 13 at y 30 the
    // tip is at 42.35 and the notch at 24.15.
    p.BeginFigure({o.x, o.y + 0.95f * r});
    p.CubicTo({o.x - 0.3f * r, o.y + 0.6f * r}, {o.x - 1.05f * r, o.y + 0.2f * r},
              {o.x - 1.0f * r, o.y - 0.3f * r});
    p.CubicTo({o.x - 0.95f * r, o.y - 0.9f * r}, {o.x - 0.2f * r, o.y - 1.0f * r},
              {o.x, o.y - 0.45f * r});
    p.CubicTo({o.x + 0.2f * r, o.y - 1.0f * r}, {o.x + 0.95f * r, o.y - 0.9f * r},
              {o.x + 1.0f * r, o.y - 0.3f * r});
    p.CubicTo({o.x + 1.05f * r, o.y + 0.2f * r}, {o.x + 0.3f * r, o.y + 0.6f * r},
              {o.x, o.y + 0.95f * r});
    p.EndFigure(true);
    c.FillPath(p, FillMode::NonZero, paint);
}

}  // namespace bw::art
