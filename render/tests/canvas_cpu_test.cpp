#include "render/canvas_cpu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "render/tests/cpu_surface.h"

namespace bw {
namespace {

using test::kOpaqueWhite;
using test::kPad;
using test::Surface;

TEST(CpuCanvas, IntegerRectangleCoversExactlyItsPixels) {
    Surface s(32, 24);
    s.canvas.FillRect({4, 3, 12, 9}, kOpaqueWhite);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            const bool inside = x >= 4 && x < 12 && y >= 3 && y < 9;
            ASSERT_EQ(s.At(x, y), inside ? 0xFFFFFFFFu : 0u) << x << "," << y;
        }
    EXPECT_EQ(s.canvas.DrawnBounds(), (RectI{4, 3, 12, 9}));
}

struct FracCase {
    RectF r;
    int x, y, alpha;
};

TEST(CpuCanvas, FractionalRectangleCoversByArea) {
    const FracCase cases[] = {
        {{1.25f, 2.5f, 4.75f, 3.5f}, 1, 2, 96},   // 0.75 x 0.5
        {{1.25f, 2.5f, 4.75f, 3.5f}, 2, 2, 128},  // 1 x 0.5
        {{1.25f, 2.5f, 4.75f, 3.5f}, 4, 3, 96},   // 0.75 x 0.5
        {{1.25f, 2.5f, 4.75f, 3.5f}, 0, 2, 0},
        {{2.1f, 2.1f, 2.9f, 2.9f}, 2, 2, 163},  // 0.8 x 0.8 = 0.64
        {{0.5f, 0, 1.5f, 10}, 0, 5, 128},
        {{0.5f, 0, 1.5f, 10}, 1, 5, 128},
    };
    for (const FracCase& c : cases) {
        Surface s(8, 12);
        s.canvas.FillRect(c.r, kOpaqueWhite);
        EXPECT_NEAR(s.Alpha(c.x, c.y), c.alpha, 1) << c.x << "," << c.y;
        // Each edge pixel rounds its coverage to a byte.
        EXPECT_NEAR(s.Area(), c.r.Width() * c.r.Height(), 0.1);
    }
}

TEST(CpuCanvas, EllipseAndPolygonAreas) {
    for (float scale : {1.0f, 1.5f}) {
        SCOPED_TRACE(scale);
        Surface s(160, 120);
        s.canvas.SetTransform(Mat32::Scale(scale) * Mat32::Translate(3.3f, 2.7f));
        s.canvas.FillEllipse({50, 40}, 30, 17, kOpaqueWhite);
        // Flattened within 0.2 px of the curve: at most the perimeter times that short.
        const double area = kPi * 30 * 17 * scale * scale, perimeter = 150 * scale;
        EXPECT_LE(s.Area(), area + 0.5);
        EXPECT_GE(s.Area(), area - 0.2 * perimeter);
        // The centre is full, a point just outside the rim empty.
        EXPECT_EQ(s.Alpha(static_cast<int>(50 * scale + 3.3f), static_cast<int>(40 * scale + 2.7f)),
                  255);
        EXPECT_EQ(s.Alpha(static_cast<int>(81 * scale + 3.3f), static_cast<int>(40 * scale + 2.7f)),
                  0);

        Surface t(160, 120);
        t.canvas.SetTransform(Mat32::Scale(scale));
        const Vec2 tri[] = {{10, 10}, {50, 10}, {10, 40}};
        Path p;
        p.Polygon(tri);
        t.canvas.FillPath(p, FillMode::NonZero, kOpaqueWhite);
        EXPECT_NEAR(t.Area(), 600 * scale * scale, 0.1);
    }
}

void AddEllipse(Path& p, Vec2 c, float rx, float ry) {
    constexpr float k = 0.5522847498f;
    p.BeginFigure({c.x + rx, c.y});
    p.CubicTo({c.x + rx, c.y + k * ry}, {c.x + k * rx, c.y + ry}, {c.x, c.y + ry});
    p.CubicTo({c.x - k * rx, c.y + ry}, {c.x - rx, c.y + k * ry}, {c.x - rx, c.y});
    p.CubicTo({c.x - rx, c.y - k * ry}, {c.x - k * rx, c.y - ry}, {c.x, c.y - ry});
    p.CubicTo({c.x + k * rx, c.y - ry}, {c.x + rx, c.y - k * ry}, {c.x + rx, c.y});
    p.EndFigure(true);
}

Path EllipsePath(Vec2 c, float rx, float ry) {
    Path p;
    AddEllipse(p, c, rx, ry);
    return p;
}

TEST(CpuCanvas, DiscsAndLinesFromDistancesMatchTheirPolygons) {
    // Ellipses and lines are covered from their distance to the rim where they are large
    // enough; the answer must be the polygon rasterizer's up to a few levels along the edge.
    struct Case {
        const char* what;
        Mat32 m;
        bool line, round;
        Vec2 a, b;    // a line's ends, or an ellipse's centre and radii
        float width;  // a line's, or an ellipse's outline (0: filled)
    };
    const Mat32 turned = Mat32::Rotate(33) * Mat32::Scale(1.5f) * Mat32::Translate(40, 8);
    const Mat32 mirrored = Mat32::Scale(-1.5f, 1.5f) * Mat32::Translate(150, 4);
    const Mat32 squashed = Mat32::Rotate(20) * Mat32::Scale(2.0f, 1.2f) * Mat32::Translate(20, 10);
    // clang-format off
    const Case cases[] = {
        {"small disc", Mat32::Identity(), false, false, {20.3f, 17.6f}, {2.4f, 2.4f}, 0},
        {"disc at 1.5", Mat32::Scale(1.5f), false, false, {30.5f, 25.2f}, {9.3f, 9.3f}, 0},
        {"wide ellipse", Mat32::Identity(), false, false, {60.2f, 40.7f}, {40.0f, 9.0f}, 0},
        {"turned ellipse", turned, false, false, {40.0f, 30.0f}, {20.0f, 7.0f}, 0},
        {"squashed turned disc", squashed, false, false, {30.0f, 25.0f}, {12.0f, 12.0f}, 0},
        {"mirrored ellipse", mirrored, false, false, {40.0f, 30.0f}, {15.0f, 25.0f}, 0},
        {"level line", Mat32::Identity(), true, true, {10.2f, 20.5f}, {90.7f, 20.5f}, 3.0f},
        {"thin level line", Mat32::Identity(), true, true, {10.0f, 20.3f}, {90.0f, 20.3f}, 0.5f},
        {"upright flat line", Mat32::Identity(), true, false, {30.5f, 5.0f}, {30.5f, 70.0f}, 1.7f},
        {"slanted round line", Mat32::Scale(1.5f), true, true, {10.0f, 10.0f}, {70.0f, 45.0f},
         2.2f},
        {"slanted flat line", turned, true, false, {5.0f, 5.0f}, {60.0f, 30.0f}, 3.0f},
        {"mirrored line", mirrored, true, true, {10.0f, 10.0f}, {60.0f, 40.0f}, 1.0f},
        {"a dot", Mat32::Scale(1.5f), true, true, {40.0f, 30.0f}, {40.0f, 30.0f}, 6.0f},
        {"tiny disc", Mat32::Scale(1.5f), false, false, {20.2f, 20.9f}, {0.8f, 0.8f}, 0},
        {"ring", Mat32::Scale(1.5f), false, false, {30.3f, 30.6f}, {6.0f, 6.0f}, 1.3f},
        {"turned oval ring", turned, false, false, {40.0f, 30.0f}, {20.0f, 12.0f}, 2.0f},
        {"mirrored thin ring", mirrored, false, false, {40.0f, 30.0f}, {15.0f, 25.0f}, 0.6f},
        {"hairline ring", Mat32::Identity(), false, false, {40.4f, 30.2f}, {20.0f, 20.0f}, 0.3f},
        // A pen under a squashing transform is no longer round: the polygons draw these.
        {"squashed line", Mat32::Scale(2.0f, 1.2f), true, true, {10, 10}, {60, 70}, 3.0f},
        {"squashed ring", Mat32::Scale(1.2f, 2.0f), false, false, {50, 28}, {30, 20}, 3.0f},
        // Too wide a pen or too pointed an ellipse for the distance estimate: polygons too.
        {"thick ring", Mat32::Scale(1.5f), false, false, {40, 30}, {8, 8}, 5.0f},
        {"needle", Mat32::Scale(1.5f), false, false, {50.3f, 40.6f}, {40, 2.5f}, 0},
    };
    // clang-format on
    const Paint paint = Paint::Solid(Rgb(0x66CCFF, 0.8f));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface field(160, 120), polygon(160, 120);
        field.canvas.SetTransform(c.m);
        polygon.canvas.SetTransform(c.m);
        // The true area in the shape's own units (the polygons fall short of it by up to
        // their flattening tolerance along the rim).
        double exact;
        if (c.line) {
            field.canvas.DrawLine(c.a, c.b, c.width, paint, c.round);
            Path p;
            p.BeginFigure(c.a);
            p.LineTo(c.b);
            p.EndFigure(false);
            polygon.canvas.StrokePath(p, c.width, paint, c.round);
            exact = (c.b - c.a).Length() * c.width + (c.round ? kPi * c.width * c.width / 4 : 0);
        } else if (c.width > 0) {
            field.canvas.StrokeEllipse(c.a, c.b.x, c.b.y, c.width, paint);
            // The ring between the ellipse grown and shrunk by half the pen, the inner one
            // wound the other way so that it cuts the hole.
            const float h = 0.5f * c.width;
            Path ring = EllipsePath(c.a, c.b.x + h, c.b.y + h);
            AddEllipse(ring, c.a, c.b.x - h, -(c.b.y - h));
            polygon.canvas.FillPath(ring, FillMode::NonZero, paint);
            // The outline's length (Ramanujan) times the pen's width.
            const double x = c.b.x, y = c.b.y, e = (x - y) * (x - y) / ((x + y) * (x + y));
            exact = kPi * (x + y) * (1 + 3 * e / (10 + std::sqrt(4 - 3 * e))) * c.width;
        } else {
            field.canvas.FillEllipse(c.a, c.b.x, c.b.y, paint);
            polygon.canvas.FillPath(EllipsePath(c.a, c.b.x, c.b.y), FillMode::NonZero, paint);
            exact = kPi * c.b.x * c.b.y;
        }
        exact *= 0.8 * std::fabs(c.m.m11 * c.m.m22 - c.m.m12 * c.m.m21);
        int worst = 0, full = 0, touched = 0;
        for (int y = 0; y < 120; ++y)
            for (int x = 0; x < 160; ++x) {
                worst = std::max(worst, std::abs(field.Alpha(x, y) - polygon.Alpha(x, y)));
                full += polygon.Alpha(x, y) == 204 && field.Alpha(x, y) == 204;
                touched += field.Alpha(x, y) > 0;
            }
        // Each pixel may round by a level (its coverage, then the blend); along a hairline
        // most pixels hold the same coverage and round the same way.
        EXPECT_NEAR(field.Area(), exact, 0.01 * exact + 0.25 + touched / 255.0)
            << "polygon " << polygon.Area();
        // Along the rim the two differ by the polygons' shortfall (at most 0.2 pixels of
        // coverage, 41 levels of this paint) plus the estimate's error near round caps.
        EXPECT_LE(worst, 72);
        const float thin =
            c.width > 0 ? c.width * std::sqrt(std::fabs(c.m.m11 * c.m.m22 - c.m.m12 * c.m.m21))
                        : 99;
        if (thin >= 2.5f) {
            EXPECT_GT(full, exact * 0.25);  // the insides agree exactly
        }
        EXPECT_TRUE(field.GuardsIntact());
        EXPECT_TRUE(field.ValidPremultiplied());
    }
}

TEST(CpuCanvas, RimPixelsBlendOverTheBackgroundExactly) {
    // Drawn on nothing, each pixel of a disc is its paint scaled by its coverage; drawn
    // over a background it must be that plus the background times what that lets through,
    // byte by byte with the rounding (v + 128 + ((v + 128) >> 8)) >> 8.
    const Paint paint = Paint::Solid(Rgb(0xFF8844, 0.7f));
    const u32 background = 0xC0406080;  // premultiplied, 75 % alpha
    Surface alone(64, 48), over(64, 48);
    std::fill(over.mem.begin() + kPad, over.mem.end() - kPad, background);
    for (Surface* t : {&alone, &over}) {
        t->canvas.SetTransform(Mat32::Scale(1.5f));
        t->canvas.FillEllipse({20.3f, 15.1f}, 11, 8, paint);
        t->canvas.DrawLine({2, 27}, {40, 30}, 1.3f, paint, true);  // clear of the disc
    }
    // Each pixel alone is the paint scaled by some coverage, with the same rounding.
    const u32 solid = PremultipliedPixel(paint.color);
    const auto scaled = [&](u32 c) {
        u32 out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const u32 v = ((solid >> shift) & 255) * c + 128;
            out |= ((v + (v >> 8)) >> 8) << shift;
        }
        return out;
    };
    int rim = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            const u32 p = alone.At(x, y), keep = 255 - (p >> 24);
            bool some = false;
            for (u32 c = 0; c < 256 && !some; ++c) some = scaled(c) == p;
            ASSERT_TRUE(some) << x << "," << y;
            rim += (p >> 24) != 0 && (p >> 24) != 178;
            u32 expected = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const u32 v = ((background >> shift) & 255) * keep + 128;
                expected |= (((p >> shift) & 255) + ((v + (v >> 8)) >> 8)) << shift;
            }
            ASSERT_EQ(over.At(x, y), expected) << x << "," << y;
        }
    EXPECT_GT(rim, 150);  // plenty of partly covered pixels
}

TEST(CpuCanvas, DistanceCoverageDoesNotDependOnWhereARowEnds) {
    // Rows are covered four pixels at a time and the last few one by one; a clip's right
    // edge moves which pixels are the last few, and none of them may change with it.
    const Paint paint = Paint::Solid(Rgb(0x66CCFF, 0.8f));
    const auto draw = [&](int right) {
        auto s = std::make_unique<Surface>(96, 64);
        s->canvas.PushClip({0, 0, static_cast<float>(right), 64});
        s->canvas.SetTransform(Mat32::Rotate(17) * Mat32::Scale(1.5f) * Mat32::Translate(10, 2));
        s->canvas.FillEllipse({20.3f, 15.1f}, 11, 7, paint);
        s->canvas.StrokeEllipse({30.0f, 20.0f}, 6, 6, 1.2f, paint);
        s->canvas.DrawLine({2, 30}, {45, 25}, 0.5f, paint, true);
        s->canvas.DrawLine({5, 5}, {30, 12}, 2.5f, paint, false);
        return s;
    };
    // Every shape crosses x = 40..44, where the clip's edge goes.
    const auto first = draw(44);
    for (int right = 40; right < 44; ++right) {
        const auto other = draw(right);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < right; ++x)
                ASSERT_EQ(other->At(x, y), first->At(x, y)) << right << ": " << x << "," << y;
    }
}

TEST(CpuCanvas, DistanceCoveredShapesKeepToTheClip) {
    Surface s(80, 60), ref(80, 60);
    for (Surface* t : {&s, &ref}) {
        t->canvas.PushClip({20.5f, 10, 50, 40});
        t->canvas.SetTransform(Mat32::Scale(1.5f));
    }
    s.canvas.FillEllipse({20, 16}, 12, 9, kOpaqueWhite);
    s.canvas.DrawLine({0, 5}, {50, 30}, 3, kOpaqueWhite, true);
    ref.canvas.FillPath(EllipsePath({20, 16}, 12, 9), FillMode::NonZero, kOpaqueWhite);
    Path p;
    p.BeginFigure({0, 5});
    p.LineTo({50, 30});
    p.EndFigure(false);
    ref.canvas.StrokePath(p, 3, kOpaqueWhite, true);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 80; ++x) {
            if (x < 20 || x >= 50 || y < 10 || y >= 40) {
                EXPECT_EQ(s.Alpha(x, y), 0) << x << "," << y;
            }
            EXPECT_NEAR(s.Alpha(x, y), ref.Alpha(x, y), 60) << x << "," << y;
        }
    // The clip's fractional left edge is honoured as the polygons honour it.
    EXPECT_EQ(s.Alpha(20, 24), ref.Alpha(20, 24));
}

TEST(CpuCanvas, EvenOddLeavesTheHoleNonZeroFillsIt) {
    const Vec2 outer[] = {{2, 2}, {30, 2}, {30, 30}, {2, 30}};
    const Vec2 inner[] = {{10, 10}, {22, 10}, {22, 22}, {10, 22}};  // same direction
    Path p;
    p.Polygon(outer);
    p.Polygon(inner);
    Surface a(32, 32), b(32, 32);
    a.canvas.FillPath(p, FillMode::NonZero, kOpaqueWhite);
    b.canvas.FillPath(p, FillMode::EvenOdd, kOpaqueWhite);
    EXPECT_EQ(a.Alpha(16, 16), 255);
    EXPECT_EQ(b.Alpha(16, 16), 0);
    EXPECT_EQ(b.Alpha(5, 16), 255);
    EXPECT_NEAR(a.Area(), 28 * 28, 0.05);
    EXPECT_NEAR(b.Area(), 28 * 28 - 12 * 12, 0.05);
}

TEST(CpuCanvas, PremultipliedSourceOver) {
    Surface s(4, 4);
    s.canvas.FillRect({0, 0, 4, 4}, Paint::Solid(Rgb(0xFF0000)));
    EXPECT_EQ(s.At(1, 1), 0xFFFF0000u);
    s.canvas.FillRect({0, 0, 4, 4}, Paint::Solid(Rgb(0x0000FF, 0.5f)));
    // Blue 0.5 premultiplied is 128; the red underneath keeps 255 x 127 / 255.
    EXPECT_EQ(s.At(1, 1), 0xFF7F0080u);
    // Over a transparent pixel the colour lands premultiplied.
    Surface t(4, 4);
    t.canvas.FillRect({0, 0, 4, 4}, Paint::Solid(Color{1, 0.5f, 0, 0.4f}));
    EXPECT_EQ(t.At(0, 0), 0x66663300u);
    // Opacity multiplies alpha.
    Surface u(4, 4);
    Paint p = Paint::Solid(kWhite);
    p.opacity = 0.25f;
    u.canvas.FillRect({0, 0, 4, 4}, p);
    EXPECT_EQ(u.At(2, 2), 0x40404040u);
}

TEST(CpuCanvas, GradientColoursAtTheirStops) {
    Surface s(256, 4);
    const GradientStop stops[] = {{1, Rgb(0x0000FF)}, {0, Rgb(0xFF0000)}};  // out of order
    const GradientId g = s.canvas.MakeGradient(stops);
    s.canvas.FillRect({0, 0, 256, 4}, Paint::Linear(g, {0.5f, 0}, {255.5f, 0}));
    EXPECT_EQ(s.At(0, 1), 0xFFFF0000u);
    EXPECT_EQ(s.At(255, 1), 0xFF0000FFu);
    const u32 mid = s.At(128, 1);
    EXPECT_NEAR(static_cast<int>((mid >> 16) & 255), 127, 2);
    EXPECT_NEAR(static_cast<int>(mid & 255), 128, 2);

    // The built-in day water at its last stop: 0x1565B8 at 0.42, premultiplied; clamped
    // beyond the end.
    Surface w(8, 40);
    w.canvas.FillRect({0, 0, 8, 40}, Paint::Linear(gradients::kDayWater, {0, 0.5f}, {0, 20.5f}));
    const u32 end = w.At(3, 30);
    EXPECT_EQ(end >> 24, 107u);
    EXPECT_NEAR(static_cast<int>((end >> 16) & 255), 0x15 * 0.42, 1);
    EXPECT_NEAR(static_cast<int>(end & 255), 0xB8 * 0.42, 1);
    EXPECT_EQ(w.Alpha(3, 0), 0);  // the first stop is transparent

    // One stop: that colour everywhere.
    Surface o(8, 8);
    const GradientStop one[] = {{0.3f, Rgb(0x00FF00)}};
    o.canvas.FillRect({0, 0, 8, 8}, Paint::Linear(o.canvas.MakeGradient(one), {0, 0}, {8, 0}));
    EXPECT_EQ(o.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(o.At(7, 7), 0xFF00FF00u);
}

TEST(CpuCanvas, RadialGlowFadesToNothingAtItsRim) {
    for (float scale : {1.0f, 1.5f}) {
        Surface s(64, 64);
        s.canvas.SetTransform(Mat32::Scale(20 * scale) * Mat32::Translate(32, 32));
        s.canvas.FillEllipse({0, 0}, 2, 2, Paint::Radial(gradients::kGlow, {0, 0}, 1, 1));
        // Centre: 0xBFF4FF at 0.9 fading linearly to nothing at radius 1 (20 s pixels); the
        // pixel's centre lies 0.707 px from the gradient's.
        EXPECT_NEAR(s.Alpha(32, 32), 0.9 * (1 - 0.7071 / (20 * scale)) * 255, 1.5);
        EXPECT_EQ(s.Alpha(32 + static_cast<int>(20 * scale) + 1, 32), 0);
        EXPECT_GT(s.Alpha(32 + static_cast<int>(10 * scale), 32), 90);
        EXPECT_LT(s.Alpha(32 + static_cast<int>(10 * scale), 32), 140);
    }
}

TEST(CpuCanvas, OvalRadialFadesAlongBothRadii) {
    // White at the centre to nothing at the rim, radii 20 x 8, over a rectangle much larger
    // than the oval: every pixel is 255 (1 - t) with t the pixel centre's oval distance.
    for (float scale : {1.0f, 1.5f}) {
        Surface s(96, 64);
        const GradientStop fade[] = {{0, Rgb(0xFFFFFF)}, {1, Rgb(0xFFFFFF, 0)}};
        const GradientId g = s.canvas.MakeGradient(fade);
        s.canvas.SetTransform(Mat32::Scale(scale));
        s.canvas.FillRect({0, 0, 64, 42}, Paint::Radial(g, {30, 20}, 20, 8));
        for (const auto& [x, y] : {std::pair{44, 30}, {22, 30}, {45, 35}, {31, 30}, {45, 38}}) {
            const float ux = (x + 0.5f) / scale - 30, uy = (y + 0.5f) / scale - 20;
            const float t = std::sqrt(ux * ux / 400 + uy * uy / 64);
            EXPECT_NEAR(s.Alpha(x, y), 255 * std::max(0.0f, 1 - t), 1.5)
                << scale << " " << x << "," << y;
        }
        EXPECT_EQ(s.Alpha(45, 45), 0);  // below the oval
    }
}

TEST(CpuCanvas, RadialWithAnOriginOffsetFadesFromItsFocus) {
    // Radius 10 about (30, 20), the origin 4 right and 3 up: a pixel's t is how far along the
    // ray from the focus through it the pixel lies, the end circle at 1.
    Surface s(64, 48);
    const GradientStop fade[] = {{0, Rgb(0xFFFFFF)}, {1, Rgb(0xFFFFFF, 0)}};
    const GradientId g = s.canvas.MakeGradient(fade);
    s.canvas.FillRect({0, 0, 64, 48}, Paint::Radial(g, {30, 20}, 10, 10, 1, {4, -3}));
    for (const auto& [x, y] : {std::pair{36, 20}, {24, 20}, {30, 25}, {38, 17}, {21, 23}}) {
        const double fx = 0.4, fy = -0.3;
        const double dx = (x + 0.5 - 30) / 10 - fx, dy = (y + 0.5 - 20) / 10 - fy;
        // |f + l d| = 1 for l > 0; the pixel is at l = 1 of that, so t = 1 / l.
        const double qa = dx * dx + dy * dy, qb = 2 * (fx * dx + fy * dy);
        const double qc = fx * fx + fy * fy - 1;
        const double l = (-qb + std::sqrt(qb * qb - 4 * qa * qc)) / (2 * qa);
        EXPECT_NEAR(s.Alpha(x, y), 255 * std::max(0.0, 1 - 1 / l), 1.5) << x << "," << y;
    }
    EXPECT_EQ(s.Alpha(45, 20), 0);  // past the end circle
}

TEST(CpuCanvas, TurnedImageKeepsItsHalvesAndArea) {
    // A 4 x 4 image, red on the left and blue on the right, drawn 8 x 8 under a turn: each
    // half lands where the transform takes it, and the whole covers 64 scaled units.
    Surface s(48, 48);
    const ImageId img = s.canvas.MakeImage(4, 4);
    ASSERT_NE(img, 0u);
    s.canvas.BeginImage(img);
    s.canvas.FillRect({0, 0, 2, 4}, Paint::Solid(Rgb(0xFF0000)));
    s.canvas.FillRect({2, 0, 4, 4}, Paint::Solid(Rgb(0x0000FF)));
    s.canvas.EndImage();
    const Mat32 m = Mat32::Rotate(30) * Mat32::Scale(1.5f) * Mat32::Translate(20, 6);
    s.canvas.SetTransform(m);
    s.canvas.DrawImage(img, {0, 0, 8, 8}, 1, Sampling::Nearest);
    EXPECT_NEAR(s.Area(), 64 * 1.5 * 1.5, 0.5);
    for (const auto& [at, colour] : {std::pair{Vec2{2, 2}, 0xFFFF0000u},
                                     {Vec2{2, 6}, 0xFFFF0000u},
                                     {Vec2{6, 2}, 0xFF0000FFu},
                                     {Vec2{6, 6}, 0xFF0000FFu}}) {
        const Vec2 d = m.Apply(at);
        EXPECT_EQ(s.At(static_cast<int>(d.x), static_cast<int>(d.y)), colour)
            << at.x << "," << at.y;
    }
    EXPECT_TRUE(s.GuardsIntact());
}

TEST(CpuCanvas, ClipEdgesFollowTheTransform) {
    Surface s(64, 64);
    s.canvas.SetTransform(Mat32::Scale(1.5f) * Mat32::Translate(4, 2));
    s.canvas.PushClip({4, 6, 20, 30});  // target: x 10..34, y 11..47
    s.canvas.SetTransform(Mat32::Identity());
    s.canvas.FillRect({0, 0, 64, 64}, kOpaqueWhite);
    s.canvas.PushClip({0, 0, 20, 64});  // nested: x 10..20
    s.canvas.Clear(Rgb(0xFF0000));
    s.canvas.PopClip();
    s.canvas.PopClip();
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool in = x >= 10 && x < 34 && y >= 11 && y < 47;
            const u32 want = !in ? 0u : (x < 20 ? 0xFFFF0000u : 0xFFFFFFFFu);
            ASSERT_EQ(s.At(x, y), want) << x << "," << y;
        }
    // After the pops the whole target draws again.
    s.canvas.FillRect({0, 0, 1, 1}, kOpaqueWhite);
    EXPECT_EQ(s.At(0, 0), 0xFFFFFFFFu);
}

TEST(CpuCanvas, TransformedShapeBounds) {
    Surface s(100, 100);
    s.canvas.SetTransform(Mat32::Rotate(45) * Mat32::Translate(50, 30));
    s.canvas.FillRect({0, 0, 20, 20}, kOpaqueWhite);
    const RectI b = s.canvas.DrawnBounds();
    // The square turned about its corner: x 50 - 14.14 .. 50 + 14.14, y 30 .. 58.28.
    EXPECT_EQ(b.left, 35);
    EXPECT_EQ(b.right, 65);
    EXPECT_EQ(b.top, 30);
    EXPECT_EQ(b.bottom, 59);
    EXPECT_NEAR(s.Area(), 400, 0.1);
    EXPECT_EQ(s.Alpha(50, 44), 255);
    EXPECT_EQ(s.Alpha(38, 31), 0);
}

TEST(CpuCanvas, ImagesDrawnWithOpacityAndSampling) {
    Surface s(16, 16);
    const ImageId img = s.canvas.MakeImage(4, 4);
    ASSERT_NE(img, 0u);
    s.canvas.SetTransform(Mat32::Translate(100, 100));  // saved and restored around the image
    s.canvas.BeginImage(img);
    s.canvas.FillRect({0, 0, 2, 4}, Paint::Solid(Rgb(0xFF0000)));
    s.canvas.FillRect({2, 0, 4, 4}, Paint::Solid(Rgb(0x0000FF)));
    s.canvas.EndImage();
    EXPECT_EQ(s.canvas.Transform().dx, 100);
    EXPECT_TRUE(s.canvas.DrawnBounds().Empty());  // drawing into an image is not the target
    s.canvas.SetTransform(Mat32::Identity());
    s.canvas.DrawImage(img, {0, 0, 8, 8}, 1, Sampling::Nearest);
    EXPECT_EQ(s.At(3, 5), 0xFFFF0000u);
    EXPECT_EQ(s.At(4, 5), 0xFF0000FFu);
    EXPECT_EQ(s.At(8, 5), 0u);
    s.canvas.DrawImage(img, {8, 8, 16, 16}, 0.5f, Sampling::Linear);
    EXPECT_EQ(s.At(9, 9), 0x80800000u);
    // Pixel 12 samples the image at x 1.75: a quarter red, three quarters blue.
    const u32 seam = s.At(12, 12);
    EXPECT_EQ(seam >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((seam >> 16) & 255), 0x20, 1);
    EXPECT_NEAR(static_cast<int>(seam & 255), 0x60, 1);
    // A source rectangle picks part of the image.
    Surface t(8, 8);
    const ImageId img2 = t.canvas.MakeImage(4, 4);
    t.canvas.BeginImage(img2);
    t.canvas.FillRect({2, 0, 4, 4}, Paint::Solid(Rgb(0x00FF00)));
    t.canvas.EndImage();
    const RectF src{2, 0, 4, 4};
    t.canvas.DrawImage(img2, {0, 0, 8, 8}, 1, Sampling::Nearest, &src);
    EXPECT_EQ(t.At(0, 0), 0xFF00FF00u);
    EXPECT_EQ(t.At(7, 7), 0xFF00FF00u);
}

TEST(CpuCanvas, ShrunkNearestImagePicksTheColumnItsCentreFallsOn) {
    // Shrunk by 2 and by 4, a pixel's centre lands exactly on a source column's left
    // edge: that column is the one drawn, not the one before it.
    Surface s(8, 2);
    const ImageId img = s.canvas.MakeImage(8, 1);
    ASSERT_NE(img, 0u);
    s.canvas.BeginImage(img);
    for (int i = 0; i < 8; ++i)
        s.canvas.FillRect({static_cast<float>(i), 0, static_cast<float>(i + 1), 1},
                          Paint::Solid(Rgb(0x100000u * static_cast<u32>(i + 1))));
    s.canvas.EndImage();
    s.canvas.DrawImage(img, {0, 0, 4, 1}, 1, Sampling::Nearest);
    s.canvas.DrawImage(img, {5, 1, 7, 2}, 1, Sampling::Nearest);
    const struct {
        int x, y, column;
    } cases[] = {{0, 0, 1}, {1, 0, 3}, {2, 0, 5}, {3, 0, 7}, {5, 1, 2}, {6, 1, 6}};
    for (const auto& k : cases)
        EXPECT_EQ(s.At(k.x, k.y), 0xFF000000u | (0x100000u * static_cast<u32>(k.column + 1)))
            << k.x << "," << k.y;
    EXPECT_EQ(s.At(4, 0), 0u);
    EXPECT_EQ(s.At(7, 1), 0u);
}

// Each character a solid block half as wide as the size.
class BlockText final : public TextRasterizer {
public:
    bool Rasterize(std::u16string_view text, float px, bool, TextFont, TextMask& out) override {
        w_ = static_cast<int>(text.size() * px * 0.5f);
        h_ = static_cast<int>(px);
        bits_.assign(static_cast<size_t>(w_ * h_), 255);
        out = {bits_.data(), w_, h_, w_};
        return w_ > 0;
    }
    Vec2 Measure(std::u16string_view text, float px, bool, TextFont) override {
        return {static_cast<float>(text.size()) * px * 0.5f, px};
    }

private:
    std::vector<u8> bits_;
    int w_ = 0, h_ = 0;
};

TEST(CpuCanvas, TextIsPlacedInItsBoxAndCutThere) {
    BlockText text;
    Surface s(100, 40, &text);
    TextStyle style;
    style.size = 10;
    style.align = TextAlign::Centre;
    s.canvas.SetTransform(Mat32::Scale(1.5f));
    // Four characters at 15 px: a 30 x 15 block, centred in a box of 20..60 (x 30..90).
    s.canvas.DrawText(u"abcd", {20, 4, 60, 20}, style, Rgb(0xFFFFFF));
    EXPECT_EQ(s.Alpha(45, 6), 255);
    EXPECT_EQ(s.Alpha(74, 6), 255);
    EXPECT_EQ(s.Alpha(44, 6), 0);
    EXPECT_EQ(s.Alpha(75, 6), 0);
    EXPECT_EQ(s.Alpha(50, 20), 255);
    EXPECT_EQ(s.Alpha(50, 21), 0);
    EXPECT_EQ(s.canvas.MeasureText(u"abcd", style), Vec2(20, 10));
    // Leading text longer than its box is cut at the box's right edge.
    Surface t(100, 40, &text);
    style.align = TextAlign::Leading;
    t.canvas.DrawText(u"abcdefgh", {10, 0, 30, 12}, style, Rgb(0xFFFFFF));
    EXPECT_EQ(t.Alpha(10, 5), 255);
    EXPECT_EQ(t.Alpha(29, 5), 255);
    EXPECT_EQ(t.Alpha(30, 5), 0);
    // Without a rasterizer: nothing, and no size.
    Surface u(10, 10);
    u.canvas.DrawText(u"x", {0, 0, 10, 10}, style, kWhite);
    EXPECT_EQ(u.Area(), 0);
    EXPECT_EQ(u.canvas.MeasureText(u"x", style), Vec2(0, 0));
}

TEST(CpuCanvas, BadInputDrawsNothingWrong) {
    Surface s(32, 32);
    const float nan = std::nanf("");
    s.canvas.SetTransform({nan, 0, 0, 1, 0, 0});
    s.canvas.FillRect({0, 0, 32, 32}, kOpaqueWhite);
    s.canvas.SetTransform(Mat32::Scale(0));
    s.canvas.FillEllipse({16, 16}, 10, 10, kOpaqueWhite);
    s.canvas.DrawLine({0, 0}, {10, 10}, 3, kOpaqueWhite);
    s.canvas.SetTransform(Mat32::Identity());
    Path empty;
    s.canvas.FillPath(empty, FillMode::NonZero, kOpaqueWhite);
    s.canvas.StrokePath(empty, 2, kOpaqueWhite);
    s.canvas.FillRect({nan, 0, 10, 10}, kOpaqueWhite);
    s.canvas.FillEllipse({16, 16}, nan, 4, kOpaqueWhite);
    s.canvas.DrawLine({0, 0}, {10, 10}, nan, kOpaqueWhite);
    s.canvas.DrawLine({0, 0}, {10, 10}, -3, kOpaqueWhite);
    const GradientStop none[1] = {};
    s.canvas.FillRect({0, 0, 32, 32},
                      Paint::Linear(s.canvas.MakeGradient({none, 0}), {0, 0}, {1, 1}));
    s.canvas.FillRect({0, 0, 32, 32}, Paint::Linear(999, {0, 0}, {1, 1}));
    s.canvas.DrawImage(0, {0, 0, 32, 32}, 1, Sampling::Linear);
    s.canvas.DrawImage(12345, {0, 0, 32, 32}, 1, Sampling::Linear);
    s.canvas.PushClip({100, 100, 200, 200});
    s.canvas.FillRect({0, 0, 32, 32}, kOpaqueWhite);
    s.canvas.Clear(kWhite);
    s.canvas.PopClip();
    s.canvas.PopClip();  // one pop too many
    EXPECT_EQ(s.Area(), 0);
    EXPECT_TRUE(s.canvas.DrawnBounds().Empty());
    // Huge coordinates clip to the target; nothing lands outside it.
    s.canvas.FillRect({-1e30f, -1e30f, 1e30f, 1e30f}, kOpaqueWhite);
    EXPECT_NEAR(s.Area(), 32 * 32, 0.01);
    EXPECT_TRUE(s.GuardsIntact());
    // Deep clip stacks beyond the limit clip everything away and pop back cleanly.
    for (int i = 0; i < 100; ++i) s.canvas.PushClip({0, 0, 32, 32});
    s.canvas.Clear(Color{0, 0, 0, 0});
    for (int i = 0; i < 100; ++i) s.canvas.PopClip();
    EXPECT_NEAR(s.Area(), 32 * 32, 0.01);  // the clear beyond the limit did nothing
    s.canvas.Clear(Color{0, 0, 0, 0});
    EXPECT_EQ(s.Area(), 0);
    // No target at all.
    CpuCanvas none2;
    EXPECT_FALSE(none2.SetTarget(nullptr, 10, 10, 40));
    none2.FillRect({0, 0, 10, 10}, kOpaqueWhite);
    u32 one = 0;
    EXPECT_FALSE(none2.SetTarget(&one, 1, 1, 3));  // stride shorter than a row
    EXPECT_FALSE(none2.SetTarget(&one, 0, 1, 4));
}

TEST(CpuCanvas, AMillionPointPathStaysInside) {
    Surface s(64, 64);
    Path p;
    p.Reserve(1000002);
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> d(-20, 84);
    p.BeginFigure({d(rng), d(rng)});
    for (int i = 0; i < 1000000; ++i) p.LineTo({d(rng), d(rng)});
    p.EndFigure(true);
    s.canvas.FillPath(p, FillMode::EvenOdd, Paint::Solid(Rgb(0x336699, 0.7f)));
    EXPECT_TRUE(s.GuardsIntact());
    EXPECT_TRUE(s.ValidPremultiplied());
    EXPECT_GT(s.Area(), 0);
}

TEST(CpuCanvas, OnePixelAndVeryWideTargets) {
    Surface one(1, 1);
    one.canvas.FillEllipse({0.5f, 0.5f}, 0.5f, 0.5f, kOpaqueWhite);
    // A disc of radius 0.5 flattened within 0.2 px: between radius 0.3 and 0.5.
    EXPECT_GE(one.Alpha(0, 0), static_cast<int>(kPi * 0.09f * 255));
    EXPECT_LE(one.Alpha(0, 0), static_cast<int>(kPi * 0.25f * 255) + 1);
    one.canvas.FillRect({-5, -5, 5, 5}, kOpaqueWhite);
    EXPECT_EQ(one.At(0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(one.GuardsIntact());

    for (auto [w, h] : {std::pair{8192, 3}, std::pair{3, 8192}}) {
        Surface s(w, h);
        s.canvas.FillRect({-1, -1, 9000, 9000}, kOpaqueWhite);
        s.canvas.DrawLine({0, 0}, {9000, 9000}, 5, Paint::Solid(Rgb(0xFF0000, 0.5f)));
        EXPECT_TRUE(s.GuardsIntact());
        EXPECT_EQ(s.At(w - 1, h - 1) >> 24, 255u);
    }
}

TEST(CpuCanvas, FullSizeTarget) {
    Surface s(8192, 8192);
    s.canvas.FillRect({0, 0, 8192, 8192}, Paint::Linear(gradients::kNightWater, {0, 0}, {0, 8192}));
    s.canvas.FillEllipse({4096, 4096}, 5000, 3000, Paint::Solid(Rgb(0x123456, 0.5f)));
    EXPECT_TRUE(s.GuardsIntact());
    EXPECT_EQ(s.At(0, 0) >> 24, 0u);
    EXPECT_EQ(s.At(0, 8191) >> 24, 173u);  // 0.68 at the end
}

// Random operation lists with fixed seeds: nothing outside the target, every pixel a
// valid premultiplied colour.
TEST(CpuCanvas, RandomOperationLists) {
    BlockText text;
    for (u32 seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        std::mt19937 rng(seed);
        auto f = [&](float lo, float hi) {
            return std::uniform_real_distribution<float>(lo, hi)(rng);
        };
        auto wild = [&]() -> float {
            switch (rng() % 10) {
                case 0:
                    return std::nanf("");
                case 1:
                    return 1e30f;
                case 2:
                    return -1e30f;
                case 3:
                    return 0;
                default:
                    return f(-80, 200);
            }
        };
        const int w = 1 + static_cast<int>(rng() % 150), h = 1 + static_cast<int>(rng() % 120);
        Surface s(w, h, &text);
        Path path;
        path.Reserve(64);
        for (int op = 0; op < 300; ++op) {
            const Paint paints[] = {
                Paint::Solid(Color{f(-0.5f, 1.5f), f(0, 1), f(0, 1), f(-0.2f, 1.2f)}),
                Paint::Linear(static_cast<GradientId>(rng() % 8), {wild(), wild()},
                              {wild(), wild()}, f(0, 1)),
                Paint::Radial(static_cast<GradientId>(rng() % 8), {wild(), wild()}, wild(), wild(),
                              f(0, 1.2f), {wild(), wild()})};
            const Paint& p = paints[rng() % 3];
            switch (rng() % 16) {
                case 0: {
                    Mat32 m{wild() / 50, wild() / 50, wild() / 50, wild() / 50, wild(), wild()};
                    s.canvas.SetTransform(
                        rng() % 2 ? m : Mat32::Rotate(f(0, 360)) * Mat32::Scale(f(0, 3)));
                    break;
                }
                case 1:
                    s.canvas.FillRect({wild(), wild(), wild(), wild()}, p);
                    break;
                case 2:
                    s.canvas.FillRoundedRect({wild(), wild(), wild(), wild()}, wild(), wild(), p);
                    break;
                case 3:
                    s.canvas.FillEllipse({wild(), wild()}, wild(), wild(), p);
                    break;
                case 4:
                    s.canvas.DrawLine({wild(), wild()}, {wild(), wild()}, f(-1, 20), p, rng() % 2);
                    break;
                case 5:
                    s.canvas.StrokeEllipse({wild(), wild()}, wild(), wild(), f(0, 9), p, rng() % 2);
                    break;
                case 6:
                    s.canvas.StrokeRoundedRect({wild(), wild(), wild(), wild()}, wild(), wild(),
                                               f(0, 9), p);
                    break;
                case 7: {
                    path.Clear();
                    const int n = static_cast<int>(rng() % 12);
                    for (int i = 0; i < n; ++i) {
                        switch (rng() % 4) {
                            case 0:
                                path.BeginFigure({wild(), wild()});
                                break;
                            case 1:
                                path.LineTo({wild(), wild()});
                                break;
                            case 2:
                                path.CubicTo({wild(), wild()}, {wild(), wild()}, {wild(), wild()});
                                break;
                            default:
                                path.EndFigure(rng() % 2);
                                break;
                        }
                    }
                    if (rng() % 2)
                        s.canvas.FillPath(path, rng() % 2 ? FillMode::EvenOdd : FillMode::NonZero,
                                          p);
                    else
                        s.canvas.StrokePath(path, f(0, 12), p, rng() % 2);
                    break;
                }
                case 8:
                    s.canvas.FillShape(static_cast<ShapeId>(rng() % 9), p);
                    break;
                case 9:
                    s.canvas.PushClip({wild(), wild(), wild(), wild()});
                    break;
                case 10:
                    s.canvas.PopClip();
                    break;
                case 11:
                    s.canvas.Clear(Color{f(0, 1), f(0, 1), f(0, 1), f(0, 1)});
                    break;
                case 12: {
                    const GradientStop st[3] = {{wild(), Color{f(0, 1), f(0, 1), f(0, 1), f(0, 1)}},
                                                {wild(), Color{f(0, 1), f(0, 1), f(0, 1), f(0, 1)}},
                                                {wild(), kWhite}};
                    (void)s.canvas.MakeGradient({st, rng() % 4});
                    break;
                }
                case 13: {
                    const ImageId img =
                        s.canvas.MakeImage(static_cast<int>(wild()), static_cast<int>(f(-2, 40)));
                    s.canvas.BeginImage(rng() % 3 ? img : static_cast<ImageId>(rng() % 5));
                    s.canvas.FillEllipse({wild(), wild()}, wild(), wild(), p);
                    if (rng() % 4) s.canvas.EndImage();
                    break;
                }
                case 14: {
                    const RectF src{wild(), wild(), wild(), wild()};
                    s.canvas.DrawImage(static_cast<ImageId>(rng() % 5),
                                       {wild(), wild(), wild(), wild()}, f(-0.5f, 1.5f),
                                       rng() % 2 ? Sampling::Linear : Sampling::Nearest,
                                       rng() % 2 ? &src : nullptr);
                    break;
                }
                default: {
                    TextStyle st;
                    st.size = wild();
                    st.align = static_cast<TextAlign>(rng() % 3);
                    s.canvas.DrawText(u"fish", {wild(), wild(), wild(), wild()}, st, kWhite);
                    break;
                }
            }
        }
        s.canvas.EndImage();
        EXPECT_TRUE(s.GuardsIntact());
        EXPECT_TRUE(s.ValidPremultiplied());
    }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(CpuCanvas, MarksTheTilesItDrawsIn) {
    Surface s(128, 64);
    std::vector<u8> tiles(4 * 4, 0);  // 32 x 16 tiles
    s.canvas.TrackTiles(tiles.data(), 32, 16, 4, 4);
    // An L of two lines marks the tiles it crosses, not its whole box.
    s.canvas.DrawLine({4, 8}, {124, 8}, 2, Paint::Solid(kWhite), false);     // row 0
    s.canvas.DrawLine({100, 8}, {100, 60}, 2, Paint::Solid(kWhite), false);  // column 3
    for (int ty = 0; ty < 4; ++ty)
        for (int tx = 0; tx < 4; ++tx)
            EXPECT_EQ(tiles[static_cast<size_t>(ty * 4 + tx)] != 0, ty == 0 || tx == 3)
                << tx << "," << ty;
    std::fill(tiles.begin(), tiles.end(), u8{0});
    s.canvas.PushClip({40, 20, 70, 30});
    s.canvas.Clear(Rgb(0xFF0000));  // a clear in colour marks its clip
    s.canvas.PopClip();
    s.canvas.Clear(Color{0, 0, 0, 0});  // a clear to transparent marks nothing
    EXPECT_EQ(tiles[1 * 4 + 1], 1);
    EXPECT_EQ(tiles[1 * 4 + 2], 1);
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), u8{1}), 2);
    s.canvas.TrackTiles(nullptr, 1, 1, 0, 0);
    s.canvas.FillRect({0, 0, 128, 64}, kOpaqueWhite);
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), u8{1}), 2);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(CpuRaster, LargestScaleOfATransform) {
    EXPECT_FLOAT_EQ(raster::MaxScale(Mat32::Scale(2)), 2);
    EXPECT_NEAR(raster::MaxScale(Mat32::Scale(3, 1) * Mat32::Rotate(30)), 3, 1e-5);
    EXPECT_NEAR(raster::MaxScale(Mat32::Scale(0.5f, 1.5f) * Mat32::Translate(9, 9)), 1.5f, 1e-5);
    EXPECT_EQ(raster::MaxScale(Mat32::Scale(0)), 0);
    EXPECT_EQ(raster::MaxScale({std::nanf(""), 0, 0, 1, 0, 0}), 0);
}

struct EdgeCase {
    std::vector<Vec2> pts;
    double area;  // inside the 40 x 40 target
};

TEST(CpuCanvas, ShapesCrossingTheTargetsEdgesKeepTheirInsideArea) {
    const EdgeCase cases[] = {
        {{{-10, 0}, {10, 0}, {-10, 20}}, 50},  // slanted edge through the left side
        {{{30, 5}, {50, 5}, {50, 25}}, 50},    // through the right side
        {{{-20, -20}, {60, -20}, {60, 60}, {-20, 60}}, 1600},
        {{{20, -10}, {30, 10}, {10, 10}}, 150},  // through the top: 200 less 50 above
    };
    for (const EdgeCase& c : cases) {
        Surface s(40, 40);
        Path p;
        p.Polygon(c.pts);
        s.canvas.FillPath(p, FillMode::NonZero, kOpaqueWhite);
        EXPECT_NEAR(s.Area(), c.area, 0.2);
    }
    // The shapes covered from their distances, cut by either side of the target: a row that
    // ends at the target's last column ends in the middle of four pixels taken at once.
    struct FieldCase {
        const char* what;
        Vec2 a, b;  // a line's ends, or a disc's or ring's centre and (radius, pen)
        int kind;   // 0 flat line, 1 disc, 2 ring
        double area;
    };
    const FieldCase fields[] = {
        {"line out of the right", {21.3f, 20}, {70, 20}, 0, 18.7 * 4},
        {"line out of the left", {-30, 12.5f}, {9.6f, 12.5f}, 0, 9.6 * 4},
        {"line across", {-10, 30}, {60, 30}, 0, 40 * 4},
        {"disc on the right edge", {40, 20}, {10, 0}, 1, kPi * 100 / 2},
        {"disc on the left edge", {0, 20}, {13, 0}, 1, kPi * 169 / 2},
        {"ring on the right edge", {40, 20}, {12, 2}, 2, kPi * 12 * 2},
    };
    for (const FieldCase& f : fields) {
        SCOPED_TRACE(f.what);
        Surface s(40, 40);
        if (f.kind == 0) s.canvas.DrawLine(f.a, f.b, 4, kOpaqueWhite, false);
        if (f.kind == 1) s.canvas.FillEllipse(f.a, f.b.x, f.b.x, kOpaqueWhite);
        if (f.kind == 2) s.canvas.StrokeEllipse(f.a, f.b.x, f.b.x, f.b.y, kOpaqueWhite);
        EXPECT_NEAR(s.Area(), f.area, 0.005 * f.area + 0.2);
        EXPECT_TRUE(s.GuardsIntact());
    }
    // Across a target as wide as the canvas's working rows (1024 at the least), every
    // pixel of the row is the line's and nothing past it is touched.
    {
        Surface s(1024, 16);
        s.canvas.DrawLine({-10, 8}, {1100, 8}, 4, kOpaqueWhite, false);
        EXPECT_NEAR(s.Area(), 1024 * 4, 0.5);
        EXPECT_EQ(255, s.Alpha(1023, 7));
        EXPECT_TRUE(s.GuardsIntact());
    }
    // Inside a clip the same holds at the clip's edges.
    Surface s(40, 40);
    s.canvas.PushClip({5, 0, 25, 40});
    const Vec2 tri[] = {{0, 0}, {30, 0}, {0, 30}};
    Path p;
    p.Polygon(tri);
    s.canvas.FillPath(p, FillMode::NonZero, kOpaqueWhite);
    // The triangle's part with 5 <= x < 25: 30 - x high over that stretch.
    EXPECT_NEAR(s.Area(), (25 + 5) / 2.0 * 20, 0.3);
}

TEST(CpuCanvas, RoundedRectangleArea) {
    for (float scale : {1.0f, 1.5f}) {
        Surface s(100, 80);
        s.canvas.SetTransform(Mat32::Scale(scale));
        s.canvas.FillRoundedRect({4, 4, 54, 44}, 10, 10, kOpaqueWhite);
        const double want = (50 * 40 - (4 - kPi) * 100) * scale * scale;
        EXPECT_NEAR(s.Area(), want, 0.01 * want);
        // Each corner is cut: the corner pixels stay empty, the edge middles full.
        const int k = static_cast<int>(scale);
        EXPECT_EQ(s.Alpha(static_cast<int>(4 * scale), static_cast<int>(4 * scale)), 0);
        EXPECT_EQ(s.Alpha(static_cast<int>(53 * scale), static_cast<int>(43 * scale)), 0);
        EXPECT_EQ(s.Alpha(static_cast<int>(4 * scale) + k, static_cast<int>(24 * scale)), 255);
        EXPECT_EQ(s.Alpha(static_cast<int>(29 * scale), static_cast<int>(4 * scale) + k), 255);
    }
}

TEST(CpuCanvas, LinearGradientExactAlongARowStartingAnywhere) {
    Surface s(300, 2);
    const GradientStop stops[] = {{0, Rgb(0xFF0000)}, {1, Rgb(0x0000FF)}};
    const GradientId g = s.canvas.MakeGradient(stops);
    // Drawn from x = 100 on: each pixel's colour is the ramp at its centre.
    s.canvas.FillRect({100, 0, 300, 2}, Paint::Linear(g, {0.5f, 0}, {255.5f, 0}));
    EXPECT_EQ(s.At(100, 0), 0xFF9B0064u);  // t = 100 / 255
    EXPECT_EQ(s.At(128, 0), 0xFF7F0080u);  // t = 128 / 255
    EXPECT_EQ(s.At(299, 1), 0xFF0000FFu);  // clamped past the end
}

TEST(CpuCanvas, LinearSamplingHoldsAtTheImageEdges) {
    Surface s(16, 4);
    const ImageId img = s.canvas.MakeImage(2, 1);
    s.canvas.BeginImage(img);
    s.canvas.FillRect({0, 0, 1, 1}, Paint::Solid(Rgb(0xFF0000)));
    s.canvas.FillRect({1, 0, 2, 1}, Paint::Solid(Rgb(0x0000FF)));
    s.canvas.EndImage();
    s.canvas.DrawImage(img, {0, 0, 16, 4}, 1, Sampling::Linear);
    EXPECT_EQ(s.At(0, 1), 0xFFFF0000u);   // the first pixel clamps to the left edge
    EXPECT_EQ(s.At(15, 1), 0xFF0000FFu);  // the last to the right edge
}

TEST(CpuCanvas, TrailingTextEndsAtTheBoxsRight) {
    BlockText text;
    Surface s(100, 20, &text);
    TextStyle style;
    style.size = 10;
    style.align = TextAlign::Trailing;
    s.canvas.DrawText(u"ab", {10, 0, 90, 20}, style, kWhite);  // a 10 x 10 block
    EXPECT_EQ(s.Alpha(89, 5), 255);
    EXPECT_EQ(s.Alpha(80, 5), 255);
    EXPECT_EQ(s.Alpha(79, 5), 0);
    EXPECT_EQ(s.Alpha(90, 5), 0);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(CpuCanvas, EvenOddFoldsOverlappingEdges) {
    // Two squares a quarter pixel apart: inside they cancel, at each side the partial
    // edges add up past one and fold back (1.25 -> 0.75).
    const Vec2 a[] = {{0.5f, 0}, {10.5f, 0}, {10.5f, 4}, {0.5f, 4}};
    const Vec2 b[] = {{0.25f, 0}, {10.25f, 0}, {10.25f, 4}, {0.25f, 4}};
    Path p;
    p.Polygon(a);
    p.Polygon(b);
    Surface s(12, 4);
    s.canvas.FillPath(p, FillMode::EvenOdd, kOpaqueWhite);
    EXPECT_EQ(s.Alpha(0, 2), 191);
    EXPECT_EQ(s.Alpha(5, 2), 0);
    EXPECT_EQ(s.Alpha(10, 2), 191);
    Surface t(12, 4);
    t.canvas.FillPath(p, FillMode::NonZero, kOpaqueWhite);
    EXPECT_EQ(t.Alpha(0, 2), 255);
    EXPECT_EQ(t.Alpha(5, 2), 255);
}

TEST(CpuCanvas, ImagePixelsAreTheImages) {
    Surface s(4, 4);
    const ImageId first = s.canvas.MakeImage(3, 2);
    const ImageId second = s.canvas.MakeImage(5, 1);
    s.canvas.BeginImage(second);
    s.canvas.Clear(Rgb(0x00FF00));
    s.canvas.EndImage();
    int w = 0, h = 0;
    const u32* px = s.canvas.ImagePixels(second, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 5);
    EXPECT_EQ(h, 1);
    EXPECT_EQ(px[4], 0xFF00FF00u);
    px = s.canvas.ImagePixels(first, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(s.canvas.ImagePixels(0, &w, &h), nullptr);
    EXPECT_EQ(s.canvas.ImagePixels(99, &w, &h), nullptr);
}

TEST(CpuCanvas, ReleasedImagesGiveBackTheirSlotAndBudget) {
    Surface s(8, 8);
    std::vector<ImageId> ids;
    for (size_t i = 0; i < CpuCanvas::kMaxImages; ++i) ids.push_back(s.canvas.MakeImage(2, 2));
    EXPECT_EQ(s.canvas.MakeImage(2, 2), 0u) << "the pool is full";
    s.canvas.ReleaseImage(ids[10]);
    int w = 0, h = 0;
    EXPECT_EQ(s.canvas.ImagePixels(ids[10], &w, &h), nullptr);
    // Drawing a released image draws nothing.
    s.canvas.DrawImage(ids[10], {0, 0, 8, 8}, 1, Sampling::Nearest);
    EXPECT_EQ(s.Alpha(4, 4), 0);
    const ImageId again = s.canvas.MakeImage(3, 1);
    EXPECT_EQ(again, ids[10]);
    ASSERT_NE(s.canvas.ImagePixels(again, &w, &h), nullptr);
    EXPECT_EQ(w, 3);
    // Nothing, unknown ids and a second release change nothing.
    s.canvas.ReleaseImage(0);
    s.canvas.ReleaseImage(9999);
    s.canvas.ReleaseImage(ids[11]);
    s.canvas.ReleaseImage(ids[11]);
    EXPECT_EQ(s.canvas.MakeImage(2, 2), ids[11]);
    EXPECT_EQ(s.canvas.MakeImage(2, 2), 0u);

    // The byte budget comes back too: two images of 60 MB never fit at once.
    Surface t(8, 8);
    const ImageId big = t.canvas.MakeImage(4000, 3800);
    ASSERT_NE(big, 0u);
    EXPECT_EQ(t.canvas.MakeImage(4000, 3800), 0u);
    t.canvas.ReleaseImage(big);
    EXPECT_NE(t.canvas.MakeImage(4000, 3800), 0u);
}

TEST(CpuCanvas, TheImageBeingDrawnIntoIsNotReleased) {
    Surface s(8, 8);
    const ImageId img = s.canvas.MakeImage(4, 4);
    s.canvas.BeginImage(img);
    s.canvas.ReleaseImage(img);
    s.canvas.Clear(Rgb(0xFF0000));
    s.canvas.EndImage();
    int w = 0, h = 0;
    const u32* px = s.canvas.ImagePixels(img, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(px[0], 0xFFFF0000u);
}

}  // namespace
}  // namespace bw
