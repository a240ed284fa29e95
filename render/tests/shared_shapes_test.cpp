/*
 * Pins the literal points of the prebuilt vector shapes and the stops of the built-in gradients.
 * PrebuiltShapePath fills a Path owned by the caller, and the tests read its commands back. One
 * table checks how every listed figure starts, ends and closes, and further tests go into the
 * curves of the bell and the heart. Most points and all stops are compared exactly, so a changed
 * literal in a shape or gradient needs the same change here.
 */
#include "render/shared_shapes.h"

#include <gtest/gtest.h>

#include <vector>

namespace bw {
namespace {

// A count of N commands means N - 2 segments: the tail's 5 are Begin, three segments and End.
// Where lastEnd equals start (Heart, Drop) the segments come back by themselves; elsewhere End
// draws the closing edge.
struct ShapeCase {
    ShapeId id;
    size_t commands;  // Begin + segments + End
    Vec2 start;
    Vec2 lastEnd;
};

// A cubic holds its two control points first and its end in p[2].
Vec2 EndOf(const Path::Command& c) {
    return c.op == Path::Op::Cubic ? c.p[2] : c.p[0];
}

TEST(SharedShapes, EveryShapeIsOneClosedFigureWithItsListedPoints) {
    const ShapeCase cases[] = {
        {ShapeId::FishTail, 5, {-0.85f, 0}, {-1.6f, 0.55f}},
        {ShapeId::FishDorsal, 4, {-0.5f, -0.35f}, {0.3f, -0.45f}},
        {ShapeId::FishVentral, 4, {-0.25f, 0.45f}, {0.15f, 0.45f}},
        {ShapeId::JellyBell, 9, {-1, 0}, {-0.66f, 0.14f}},
        {ShapeId::Heart, 6, {0, 0.9f}, {0, 0.9f}},
        {ShapeId::WhaleCrescent, 4, {-0.13f, -0.105f}, {-0.21f, -0.085f}},
        {ShapeId::WhaleFlipper, 4, {0.13f, 0.055f}, {0.03f, 0.058f}},
        {ShapeId::Drop, 4, {0, -6}, {0, -6}},
    };
    Path path;
    path.LineTo({5, 5});  // left over from an earlier use: replaced, not appended to
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        PrebuiltShapePath(c.id, path);
        const auto cmds = path.Commands();
        // Asserted, since the last segment is read at size() - 2 below.
        ASSERT_EQ(cmds.size(), c.commands);
        EXPECT_EQ(cmds.front().op, Path::Op::Begin);
        EXPECT_EQ(cmds.front().p[0], c.start);
        EXPECT_EQ(cmds.back().op, Path::Op::End);
        EXPECT_TRUE(cmds.back().closed);
        EXPECT_EQ(EndOf(cmds[cmds.size() - 2]), c.lastEnd);
    }
}

TEST(SharedShapes, BellDomeReachesItsTopAndTheHemZigzags) {
    Path path;
    PrebuiltShapePath(ShapeId::JellyBell, path);
    const auto cmds = path.Commands();
    ASSERT_EQ(cmds[1].op, Path::Op::Cubic);
    EXPECT_EQ(cmds[1].p[2], Vec2(0, -0.9f));
    EXPECT_EQ(cmds[2].p[2], Vec2(1, 0));
    // The dome's quarter curves leave (-1, 0) straight up and reach the top flat.
    EXPECT_FLOAT_EQ(cmds[1].p[0].x, -1);
    // 0.5523 is the usual control distance for a quarter circle, here scaled to the height: y is
    // about -0.497.
    EXPECT_NEAR(cmds[1].p[0].y, -0.9f * 0.5523f, 1e-4);
    EXPECT_FLOAT_EQ(cmds[1].p[1].y, -0.9f);
    const Vec2 hem[] = {{0.66f, 0.14f}, {0.33f, 0}, {0, 0.14f}, {-0.33f, 0}, {-0.66f, 0.14f}};
    // Begin is command 0 and the two dome curves are 1 and 2, so the hem's five lines are 3 to 7.
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(cmds[3 + i].op, Path::Op::Line);
        EXPECT_EQ(cmds[3 + i].p[0], hem[i]);
    }
}

TEST(SharedShapes, HeartControlPointsAsListed) {
    Path path;
    PrebuiltShapePath(ShapeId::Heart, path);
    const auto c = path.Commands();
    EXPECT_EQ(c[1].p[0], Vec2(-0.2f, 0.7f));
    EXPECT_EQ(c[2].p[1], Vec2(-0.45f, -0.9f));
    EXPECT_EQ(c[3].p[2], Vec2(1, -0.2f));
    EXPECT_EQ(c[4].p[0], Vec2(1, 0.25f));
}

// The end marker of the enum empties the path, even one that held a line before.
TEST(SharedShapes, CountIsNoShape) {
    Path path;
    path.LineTo({1, 1});
    PrebuiltShapePath(ShapeId::Count, path);
    EXPECT_TRUE(path.Empty());
}

struct StopCase {
    GradientId id;
    std::vector<GradientStop> stops;
};

TEST(SharedShapes, BuiltInGradientStops) {
    const StopCase cases[] = {
        {gradients::kDayWater,
         {{0, Rgb(0x88E0FF, 0)}, {0.28f, Rgb(0x4FC3F7, 0.18f)}, {1, Rgb(0x1565B8, 0.42f)}}},
        {gradients::kNightWater,
         {{0, Rgb(0x162954, 0)}, {0.3f, Rgb(0x0B1A3D, 0.38f)}, {1, Rgb(0x040A20, 0.68f)}}},
        {gradients::kGlow, {{0, Rgb(0xBFF4FF, 0.9f)}, {1, Rgb(0xBFF4FF, 0)}}},
        {gradients::kWhaleDay,
         {{0, Rgb(0x1B6CA8, 1)}, {0.58f, Rgb(0x33A8DC, 0.96f)}, {1, Rgb(0x9EF2FF, 0.88f)}}},
        {gradients::kWhaleNight,
         {{0, Rgb(0x1E56A8, 1)}, {0.58f, Rgb(0x3596D8, 0.96f)}, {1, Rgb(0x9EF2FF, 0.88f)}}},
        {gradients::kWhaleGlow,
         {{0, Rgb(0x45B7F8, 1)}, {0.58f, Rgb(0x88F3FF, 0.96f)}, {1, Rgb(0xFFF3B8, 0.88f)}}},
        {gradients::kBuiltInCount, {}},
    };
    for (const StopCase& c : cases) {
        SCOPED_TRACE(c.id);
        const auto got = BuiltInGradientStops(c.id);
        ASSERT_EQ(got.size(), c.stops.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].position, c.stops[i].position);
            EXPECT_EQ(got[i].color, c.stops[i].color);
        }
        // Only the glow is radial; the end marker has no stops and counts as linear.
        EXPECT_EQ(BuiltInGradientIsRadial(c.id), c.id == gradients::kGlow);
    }
}

}  // namespace
}  // namespace bw
