// The CPU canvas's strokes: widths, caps, joins, and ink laid once where a line bends.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/tests/cpu_surface.h"

namespace bw {
namespace {

using test::kOpaqueWhite;
using test::Surface;

TEST(CpuCanvas, StrokeWidthAndCaps) {
    struct Case {
        bool round;
        double area;
    };
    // A horizontal line 80 long, 4 wide; round caps add a disc of radius 2.
    for (const Case c : {Case{false, 320.0}, Case{true, 320.0 + kPi * 4}}) {
        Surface s(120, 40);
        s.canvas.DrawLine({20, 20}, {100, 20}, 4, kOpaqueWhite, c.round);
        EXPECT_NEAR(s.Area(), c.area, 0.01 * c.area) << c.round;
        // A column in the middle holds exactly the width.
        double col = 0;
        for (int y = 0; y < 40; ++y) col += s.Alpha(60, y);
        EXPECT_NEAR(col / 255, 4.0, 0.01);
        EXPECT_EQ(s.Alpha(60, 18), 255);
        EXPECT_EQ(s.Alpha(60, 17), 0);
        EXPECT_EQ(s.Alpha(60, 22), 0);
        EXPECT_EQ(s.Alpha(19, 20), c.round ? 255 : 0);
    }
    // At scale 1.5 the width scales too: 6 pixels.
    Surface s(200, 60);
    s.canvas.SetTransform(Mat32::Scale(1.5f));
    s.canvas.DrawLine({20, 20}, {100, 20}, 4, kOpaqueWhite, false);
    double col = 0;
    for (int y = 0; y < 60; ++y) col += s.Alpha(90, y);
    EXPECT_NEAR(col / 255, 6.0, 0.01);
}

// The same ellipse as a figure of four cubics, which takes the polygon rasterizer; a
// negative ry winds it the other way.
// A gently bending polyline at half opacity, the way the water's surface line and the
// jellyfish's tentacles are drawn: every column across it holds the same amount of ink,
// at its joints as between them, for round and flat joins, one to four pixels wide.
TEST(CpuCanvas, AStrokedPolylineIsNoDarkerOrBrighterAtItsJoints) {
    struct Case {
        float width;
        bool round;
    };
    for (const Case c :
         {Case{1.2f, true}, Case{1.2f, false}, Case{2, true}, Case{4, true}, Case{4, false}}) {
        Surface s(240, 60);
        Path p;
        // Joints every 14 px, turning by a few degrees each way.
        p.BeginFigure({10, 30});
        for (int i = 1; i <= 15; ++i)
            p.LineTo({10 + 14.0f * i, 30 + 3.0f * std::sin(0.9f * static_cast<float>(i))});
        p.EndFigure(false);
        s.canvas.StrokePath(p, c.width, Paint::Solid(Rgb(0xFFFFFF, 0.5f)), c.round);
        double lo = 1e9, hi = 0;
        for (int x = 20; x < 210; ++x) {
            double col = 0;
            for (int y = 0; y < 60; ++y) col += s.Alpha(x, y);
            lo = std::min(lo, col);
            hi = std::max(hi, col);
        }
        // Half of 255 per pixel of width, give or take the slope of the line.
        EXPECT_NEAR(lo, 127.5 * c.width, 0.06 * 127.5 * c.width) << c.width << c.round;
        EXPECT_LE(hi - lo, 0.05 * hi) << c.width << c.round;
    }
}

// Points in a straight row, and a line that turns right round on itself, cover what the
// plain line from end to end covers: the end caps follow the last segment, a joint that goes
// straight on adds nothing, and turning back adds only the round end.
TEST(CpuCanvas, StraightJointsAndTurningBackCoverTheLineOnce) {
    struct Case {
        std::vector<Vec2> pts;
        bool round;
        double area;  // 4 wide, round caps add a disc of radius 2
    };
    const double disc = kPi * 4;
    const Case cases[] = {
        {{{20, 20}, {50, 20}, {100, 20}}, true, 320 + disc},
        {{{20, 20}, {40, 20}, {60, 20}, {80, 20}, {100, 20}}, false, 320},
        {{{100, 20}, {70, 20}, {20, 20}}, true, 320 + disc},
        {{{20, 20}, {100, 20}, {60, 20}}, true, 320 + disc},
        {{{60, 35}, {60, 5}, {60, 25}}, true, 120 + disc},
    };
    for (const Case& c : cases) {
        Surface s(120, 40);
        Path p;
        p.BeginFigure(c.pts[0]);
        for (size_t i = 1; i < c.pts.size(); ++i) p.LineTo(c.pts[i]);
        p.EndFigure(false);
        s.canvas.StrokePath(p, 4, kOpaqueWhite, c.round);
        EXPECT_NEAR(s.Area(), c.area, 0.01 * c.area) << c.pts.size() << " " << c.pts[1].x;
    }
}

// A closed figure is a band between two rings: an outlined square at partial opacity has
// the same ink along its sides and no hole or double layer where the sides meet.
TEST(CpuCanvas, AClosedStrokedFigureIsOneBand) {
    for (const bool round : {false, true}) {
        Surface s(80, 80);
        Path p;
        const Vec2 sq[] = {{20.5f, 20.5f}, {60.5f, 20.5f}, {60.5f, 60.5f}, {20.5f, 60.5f}};
        p.Polygon(sq);
        s.canvas.StrokePath(p, 3, Paint::Solid(Rgb(0xFFFFFF, 0.5f)), round);
        // Inside and outside stay empty; a side is 3 px of half ink.
        EXPECT_EQ(s.Alpha(40, 40), 0) << round;
        EXPECT_EQ(s.Alpha(5, 5), 0) << round;
        double col = 0;
        for (int y = 0; y < 40; ++y) col += s.Alpha(40, y);
        EXPECT_NEAR(col, 127.5 * 3, 4) << round;
        // At a corner the ink is that of one layer, never two.
        for (int y = 17; y < 24; ++y)
            for (int x = 17; x < 24; ++x) EXPECT_LE(s.Alpha(x, y), 128) << round << x << "," << y;
    }
}

TEST(CpuCanvas, StrokedRectangleWithMiterCornersIsAFrame) {
    Surface s(40, 40);
    s.canvas.StrokeRect({10, 10, 30, 30}, 2, kOpaqueWhite, false);
    // Outer 22 x 22 minus inner 18 x 18; miter corners are square.
    EXPECT_NEAR(s.Area(), 22 * 22 - 18 * 18, 0.5);
    EXPECT_EQ(s.Alpha(9, 9), 255);  // the corner is filled by the miter
    EXPECT_EQ(s.Alpha(20, 20), 0);  // the middle stays empty
    EXPECT_EQ(s.Alpha(20, 10), 255);
}

TEST(CpuCanvas, TurnedFramesGetTheirCornersFromTheJoins) {
    // Turned, a stroked rectangle goes through the stroker: miter joins square its outer
    // corners, round ones round them with the pen's radius.
    struct Case {
        bool round;
        double area;  // in the rectangle's own units
    };
    const double w = 4, frame = 2 * w * (40 + 24);
    for (const Case c :
         {Case{false, frame}, Case{true, frame - 4 * (w / 2) * (w / 2) * (1 - kPi / 4)}}) {
        SCOPED_TRACE(c.round);
        Surface s(160, 140);
        s.canvas.SetTransform(Mat32::Rotate(30) * Mat32::Scale(1.5f) * Mat32::Translate(70, 10));
        s.canvas.StrokeRect({10, 10, 50, 34}, 4, kOpaqueWhite, c.round);
        EXPECT_NEAR(s.Area(), c.area * 2.25, 0.004 * c.area * 2.25);
        EXPECT_TRUE(s.GuardsIntact());
    }
}

}  // namespace
}  // namespace bw
