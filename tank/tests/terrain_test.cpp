/*
 * Checks how lists of desktop windows, given front to back, become movement, velocity and ledges.
 * MeasureMovement compares a list with what MovementMemory kept from the scan before and then
 * replaces that memory, so its tests call it several times on one memory. BuildLedges works
 * through the views one by one, cutting window tops and the sand line by the windows that hide
 * them, and its output depends on the current call alone. ViewIndexAtX, FloorLine and Covered are
 * tested as plain functions of their arguments, mostly at the exact limits where a result changes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

#include "tank/terrain.h"

namespace bw {
namespace {

// Takes the four edges, not a width and height. Movement and velocity are left at their defaults,
// so a velocity found after a scan must have come from the measurement or the memory.
WindowInfo Win(WindowHandle h, i32 l, i32 t, i32 r, i32 b) {
    WindowInfo w;
    w.window = h;
    w.rect = {l, t, r, b};
    return w;
}

ViewGeom View(i32 l, i32 t, i32 r, i32 b, float s = 1.0f) {
    ViewGeom v;
    v.window = {l, t, r, b};
    v.monitor = v.window;
    v.scale = s;
    return v;
}

// The height is a y coordinate, growing downwards. Window 0 marks a stretch of the sand line
// instead of a window's top edge.
struct Expected {
    float left, right, height;
    WindowHandle window;
};

// --- Hash and movement memory ------------------------------------------------------------

TEST(HandleHash, IsFnv1aOverTheEightLittleEndianBytes) {
    // Published FNV-1a 64 value of the single byte "a", then seven zero bytes.
    u64 ref = 0xaf63dc4c8601ec8cull;
    // Hashing a zero byte leaves the exclusive-or without effect, so each of the seven high bytes
    // of 0x61 just multiplies by the prime.
    for (int i = 0; i < 7; ++i) ref *= 0x100000001b3ull;
    EXPECT_EQ(ref, HandleHash(0x61));
    // The empty input's hash is the offset basis; eight zero bytes multiply it eight times.
    u64 zero = 0xcbf29ce484222325ull;
    for (int i = 0; i < 8; ++i) zero *= 0x100000001b3ull;
    EXPECT_EQ(zero, HandleHash(0));
    // Byte order matters: the low byte is hashed first.
    EXPECT_NE(HandleHash(0x0102), HandleHash(0x0201));
}

TEST(MovementMemory, FindsEveryStoredHandleAndForgetsTheRest) {
    std::vector<WindowInfo> list;
    // Handles that are multiples of a large power of two collide in the low bits of many
    // tables; consecutive ones are typical of real handles.
    for (WindowHandle h = 1; h <= 40; ++h) list.push_back(Win(h << 32, 0, 0, 100, 100));
    for (WindowHandle h = 1; h <= 40; ++h) list.push_back(Win(0x10000 + h * 2, 0, 0, 10, 10));
    MovementMemory mem;
    mem.Assign(list);
    EXPECT_EQ(list.size(), mem.Size());
    for (const WindowInfo& w : list) {
        const WindowMemory* m = mem.Find(w.window);
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(nullptr, m) << w.window;
        EXPECT_EQ(w.rect, m->rect);
    }
    // 77 is in neither group, so the search has to end with a null result even though the table
    // holds 80 entries.
    EXPECT_EQ(nullptr, mem.Find(77));

    // A smaller second scan replaces the memory as a whole.
    std::vector<WindowInfo> second = {Win(5, 1, 2, 3, 4)};
    mem.Assign(second);
    EXPECT_EQ(1u, mem.Size());
    EXPECT_NE(nullptr, mem.Find(5));
    EXPECT_EQ(nullptr, mem.Find(list[0].window));
    // An empty list is a valid scan and must clear the memory, not leave the last one in place.
    mem.Assign({});
    EXPECT_EQ(nullptr, mem.Find(5));
}

// --- Movement ----------------------------------------------------------------------------

TEST(MeasureMovement, DraggedWindowMovesByItsDisplacementAndVelocitySettlesByFortyPercent) {
    MovementMemory mem;
    std::vector<WindowInfo> w = {Win(1, 100, 100, 500, 400)};
    // The first scan has nothing to compare with; it yields zero movement and fills the memory.
    MeasureMovement(w, mem, 0.1f);
    EXPECT_EQ(Vec2(0, 0), w[0].movement);
    EXPECT_EQ(Vec2(0, 0), w[0].velocity);

    // 30 px right and 10 px up per scan, scans 0.05 s apart: 600 and -200 px/s.
    float expectVx = 0;
    for (int scan = 1; scan <= 6; ++scan) {
        // The list is built anew for each scan, as a fresh enumeration would be, so the earlier
        // velocity has to be carried over by handle.
        w = {Win(1, 100 + 30 * scan, 100 - 10 * scan, 500 + 30 * scan, 400 - 10 * scan)};
        MeasureMovement(w, mem, 0.05f);
        // Follows the smoothing step by step: 240, then 384, then 470.4, drawing closer to 600
        // px/s.
        expectVx = 600.0f * 0.4f + expectVx * 0.6f;
        EXPECT_FLOAT_EQ(30.0f, w[0].movement.x) << scan;
        EXPECT_FLOAT_EQ(-10.0f, w[0].movement.y) << scan;
        EXPECT_NEAR(expectVx, w[0].velocity.x, 1e-3f) << scan;
        // The upward speed is 200 px/s against 600 to the right, so with equal smoothing it stays
        // at minus a third of the x value.
        EXPECT_NEAR(expectVx / -3.0f, w[0].velocity.y, 1e-3f) << scan;
    }
    // The window stops: the movement is zero and the velocity decays by 0.6 per scan.
    const Vec2 before = w[0].velocity;
    // The same rectangle as in the sixth scan, 280 = 100 + 180 and 40 = 100 - 60, so the window
    // has stood still.
    w = {Win(1, 280, 40, 680, 340)};
    MeasureMovement(w, mem, 0.05f);
    EXPECT_EQ(Vec2(0, 0), w[0].movement);
    EXPECT_NEAR(before.x * 0.6f, w[0].velocity.x, 1e-3f);
}

TEST(MeasureMovement, MovementIsPerScanWhateverTheTimeBetweenScans) {
    // Movement stays 50 px whatever the time, while the velocity is 50 / dt * 0.4: 200 for 0.1 s
    // and 40 for 0.5 s. Zero, negative, tiny and not-a-number times are replaced by 0.001 s, which
    // gives 20000.
    struct Case {
        float dt;
        float expectVelocity;  // first measured velocity for a 50 px move
    } cases[] = {{0.1f, 200.0f}, {0.5f, 40.0f}, {0.0f, 20000.0f}, {-1.0f, 20000.0f},
                 {NAN, 20000.0f}, {0.0005f, 20000.0f}};
    for (const Case& c : cases) {
        // A new memory for each case, or the velocity of the case before would be blended in.
        MovementMemory mem;
        std::vector<WindowInfo> w = {Win(9, 0, 0, 100, 100)};
        MeasureMovement(w, mem, 0.1f);
        w = {Win(9, 50, 0, 150, 100)};
        MeasureMovement(w, mem, c.dt);
        EXPECT_FLOAT_EQ(50.0f, w[0].movement.x) << c.dt;
        EXPECT_NEAR(c.expectVelocity, w[0].velocity.x, c.expectVelocity * 1e-5f) << c.dt;
        EXPECT_TRUE(std::isfinite(w[0].velocity.x)) << c.dt;
    }
}

TEST(MeasureMovement, OnlyTheTopLeftCornerCounts) {
    // The window starts at (100, 100, 500, 400) in each case. Resizing at the right or bottom edge
    // is therefore no movement, while pulling the left or top edge counts like a drag.
    struct Case {
        RectI after;
        Vec2 movement;
    } cases[] = {
        {{100, 100, 900, 400}, {0, 0}},     // wider to the right
        {{100, 100, 500, 1000}, {0, 0}},    // taller downwards
        {{100, 100, 40, 30}, {0, 0}},       // shrunk past its corner
        {{60, 100, 500, 400}, {-40, 0}},    // grown leftwards moves the corner
        {{100, 90, 500, 400}, {0, -10}},    // grown upwards moves the corner
    };
    for (const Case& c : cases) {
        MovementMemory mem;
        std::vector<WindowInfo> w = {Win(3, 100, 100, 500, 400)};
        MeasureMovement(w, mem, 0.1f);
        w = {WindowInfo{3, c.after, {}, {}}};
        MeasureMovement(w, mem, 0.1f);
        EXPECT_EQ(c.movement, w[0].movement) << c.after.left << "," << c.after.top;
        // Dividing by 0.1 s is the factor 10 and 0.4 is the share taken over in one scan, so a
        // corner moved by -40 px gives -160 px/s.
        EXPECT_EQ(c.movement * 10.0f * 0.4f, w[0].velocity);
    }
}

TEST(MeasureMovement, WindowThatWasNotCountedComesBackWithZeroVelocity) {
    MovementMemory mem;
    std::vector<WindowInfo> w = {Win(1, 0, 0, 200, 200), Win(2, 300, 300, 600, 600)};
    MeasureMovement(w, mem, 0.1f);
    w = {Win(1, 0, 0, 200, 200), Win(2, 400, 300, 700, 600)};
    MeasureMovement(w, mem, 0.1f);
    // Makes sure there is a velocity to lose; without it the zero at the end would prove nothing.
    ASSERT_GT(w[1].velocity.x, 0);
    // Minimised: not in the list for one scan.
    w = {Win(1, 0, 0, 200, 200)};
    MeasureMovement(w, mem, 0.1f);
    // Restored somewhere else.
    w = {Win(1, 0, 0, 200, 200), Win(2, 900, 300, 1200, 600)};
    // The memory reaches back one scan, so the window counts as new: neither the jump from 400 to
    // 900 nor its old 400 px/s may show.
    MeasureMovement(w, mem, 0.1f);
    EXPECT_EQ(Vec2(0, 0), w[1].movement);
    EXPECT_EQ(Vec2(0, 0), w[1].velocity);
}

TEST(MeasureMovement, HugeCoordinatesGiveFiniteMovement) {
    MovementMemory mem;
    std::vector<WindowInfo> w = {Win(1, INT_MIN, INT_MIN, INT_MIN + 100, INT_MIN + 100)};
    MeasureMovement(w, mem, 0.1f);
    w = {Win(1, INT_MAX - 100, INT_MAX - 100, INT_MAX, INT_MAX)};
    // A time of zero brings in the smallest divisor as well, the harshest case for the velocity,
    // which must still be finite.
    MeasureMovement(w, mem, 0.0f);
    // The real distance is 4294967195 px; a 32-bit subtraction would wrap it to -101.
    EXPECT_GT(w[0].movement.x, 4.0e9f);  // no 32-bit wrap to a negative move
    EXPECT_TRUE(std::isfinite(w[0].velocity.x));
    EXPECT_TRUE(std::isfinite(w[0].velocity.y));
}

// --- The view at x and the floor line ---------------------------------------------------

struct ViewAtXCase {
    const char* name;
    std::vector<RectI> views;
    float x;
    int expected;
};

TEST(ViewIndexAtX, Table) {
    const std::vector<RectI> pair = {{0, 0, 1920, 1080}, {1920, 0, 3840, 1080}};
    // The gap runs from 100 to 200. At 140 the left view is 40 px away and the right one 60; at
    // 150 both are 50 away and the earlier wins.
    const std::vector<RectI> gap = {{0, 0, 100, 10}, {200, 0, 300, 10}};
    const std::vector<RectI> three = {
        {0, 0, 1920, 1080}, {1920, 0, 3840, 1080}, {-1280, 0, 0, 1024}};
    const std::vector<ViewAtXCase> cases = {
        {"both span a shared edge: the first", pair, 1920, 0},
        {"left of everything: the nearer", pair, -50, 0},
        {"right of everything: the nearer", pair, 4000, 1},
        {"inside the second", pair, 2500, 1},
        {"just past the shared edge", pair, 1920.5f, 1},
        {"left edge itself spans", pair, 0, 0},
        {"right edge itself spans", pair, 3840, 1},
        {"no views", {}, 10, -1},
        {"in a gap, nearer the left view", gap, 140, 0},
        {"in a gap, nearer the right view", gap, 160, 1},
        {"in a gap, equally near: the earlier", gap, 150, 0},
        {"a later view spanning wins over an earlier near one", three, -5, 2},
        {"far left: the view that lies left", three, -5000, 2},
        {"not a number: the first", pair, std::nanf(""), 0},
    };
    for (const ViewAtXCase& c : cases) {
        // The lambda tells the function how to get a rectangle from an element, here the element
        // itself, so it also works on lists of other view types.
        EXPECT_EQ(c.expected, ViewIndexAtX(c.views, c.x, [](const RectI& r) { return r; }))
            << c.name;
    }
}

TEST(ViewIndexAtX, NearestByEitherEdgeOfAnUpsideDownRectangle) {
    // The distance is the nearer of both edges, whatever their order.
    const std::vector<RectI> views = {{100, 0, 0, 10}, {-60, 0, -40, 10}};
    EXPECT_EQ(0, ViewIndexAtX(views, -10, [](const RectI& r) { return r; }));
}

TEST(FloorLine, TwelveScaledPixelsAboveTheBottom) {
    EXPECT_EQ(1068.0f, FloorLine({0, 0, 1920, 1080}, 1.0f));
    EXPECT_EQ(1062.0f, FloorLine({0, 0, 1920, 1080}, 1.5f));
    // The view's top plays no part: 720 - 24 = 696.
    EXPECT_EQ(696.0f, FloorLine({0, -100, 1280, 720}, 2.0f));
    const ViewGeom v = View(0, 0, 1280, 720, 1.25f);
    EXPECT_EQ(FloorLine(v.window, 1.25f), v.Floor());
    EXPECT_EQ(705.0f, v.Floor());
}

// --- Ledges ------------------------------------------------------------------------------

struct LedgeCase {
    const char* name;
    std::vector<WindowInfo> windows;
    float scale;
    std::vector<Expected> ledges;  // in build order
};

// One 1920 x 1040 view; its floor line is 1040 - 12 s.
TEST(BuildLedges, Table) {
    // An example, the front window that splits the rear ledge: window 1 has its top at y 300 from
    // x 100 to 900. Window 2 is in front and covers y 200 to 600 between x 300 and 500, so pieces
    // from 100 to 300 and from 500 to 900 remain. Both windows end above the sand at 1028, which
    // stays whole.
    const std::vector<LedgeCase> cases = {
        {"lone window", {Win(1, 100, 300, 600, 700)}, 1,
         {{100, 600, 300, 1}, {0, 1920, 1028, 0}}},
        {"top exactly at T + 40 s counts", {Win(1, 100, 40, 600, 700)}, 1,
         {{100, 600, 40, 1}, {0, 1920, 1028, 0}}},
        {"top one pixel too high", {Win(1, 100, 39, 600, 700)}, 1, {{0, 1920, 1028, 0}}},
        {"scaled top margin", {Win(1, 100, 79, 600, 700)}, 2, {{0, 1920, 1016, 0}}},
        {"top exactly at F - 10 counts", {Win(1, 100, 1018, 600, 1030)}, 1,
         {{100, 600, 1018, 1}, {0, 100, 1028, 0}, {600, 1920, 1028, 0}}},
        {"top on the sand is no ledge", {Win(1, 100, 1019, 600, 1030)}, 1,
         {{0, 100, 1028, 0}, {600, 1920, 1028, 0}}},
        {"clipped to the view", {Win(1, -300, 300, 200, 700), Win(2, 1800, 500, 2500, 900)}, 1,
         {{0, 200, 300, 1}, {1800, 1920, 500, 2}, {0, 1920, 1028, 0}}},
        // Front window 2 lies across the rear window's top edge.
        {"front window splits the rear ledge",
         {Win(2, 300, 200, 500, 600), Win(1, 100, 300, 900, 700)}, 1,
         {{300, 500, 200, 2}, {100, 300, 300, 1}, {500, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"rear remainder of exactly 24 s is dropped",
         {Win(2, 124, 200, 500, 600), Win(1, 100, 300, 900, 700)}, 1,
         {{124, 500, 200, 2}, {500, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"rear remainder of 25 px is kept",
         {Win(2, 125, 200, 500, 600), Win(1, 100, 300, 900, 700)}, 1,
         {{125, 500, 200, 2}, {100, 125, 300, 1}, {500, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"24 s at scale 2 drops a 48 px remainder",
         {Win(2, 148, 200, 500, 600), Win(1, 100, 300, 900, 700)}, 2,
         {{148, 500, 200, 2}, {500, 900, 300, 1}, {0, 1920, 1016, 0}}},
        {"tops that line up do not cut (strict test)",
         {Win(2, 300, 300, 500, 600), Win(1, 100, 300, 900, 700)}, 1,
         {{300, 500, 300, 2}, {100, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"front bottom 6 px above the line still covers it",
         {Win(2, 300, 100, 500, 294), Win(1, 100, 300, 900, 700)}, 1,
         {{300, 500, 100, 2}, {100, 300, 300, 1}, {500, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"front bottom 7 px above the line does not",
         {Win(2, 300, 100, 500, 293), Win(1, 100, 300, 900, 700)}, 1,
         {{300, 500, 100, 2}, {100, 900, 300, 1}, {0, 1920, 1028, 0}}},
        {"a window behind does not cut the one in front",
         {Win(1, 100, 300, 900, 700), Win(2, 300, 200, 500, 600)}, 1,
         {{100, 900, 300, 1}, {300, 500, 200, 2}, {0, 1920, 1028, 0}}},
        {"two front windows cut the rear one twice",
         {Win(2, 200, 100, 300, 500), Win(3, 500, 100, 600, 500), Win(1, 100, 300, 900, 700)},
         1,
         {{200, 300, 100, 2}, {500, 600, 100, 3}, {100, 200, 300, 1}, {300, 500, 300, 1},
          {600, 900, 300, 1}, {0, 1920, 1028, 0}}},
        // Maximised: top at the view's top, bottom at the work area's bottom.
        {"maximised window: no ledge and no sand behind it", {Win(1, 0, 0, 1920, 1040)}, 1, {}},
        {"maximised window ending 7 px above the floor line leaves the sand",
         {Win(1, 0, 0, 1920, 1021)}, 1, {{0, 1920, 1028, 0}}},
        {"narrow window: ledge of 24 px dropped, sand split",
         {Win(1, 500, 300, 524, 1100)}, 1, {{0, 500, 1028, 0}, {524, 1920, 1028, 0}}},
        {"zero and negative sizes give nothing and cut nothing",
         {Win(1, 500, 300, 500, 900), Win(2, 900, 300, 400, 1100), Win(3, 100, 600, 800, 200),
          Win(4, 100, 500, 900, 800)},
         1, {{100, 900, 500, 4}, {0, 1920, 1028, 0}}},
    };
    for (const LedgeCase& c : cases) {
        std::vector<Ledge> out = {{1, 2, 3, 4}};  // stale contents must go
        BuildLedges(c.windows, {View(0, 0, 1920, 1040, c.scale)}, out);
        // Fatal, because the loop indexes the expected list with the output's size.
        ASSERT_EQ(c.ledges.size(), out.size()) << c.name;
        for (size_t i = 0; i < out.size(); ++i) {
            EXPECT_FLOAT_EQ(c.ledges[i].left, out[i].left) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.ledges[i].right, out[i].right) << c.name << " #" << i;
            EXPECT_FLOAT_EQ(c.ledges[i].height, out[i].height) << c.name << " #" << i;
            EXPECT_EQ(c.ledges[i].window, out[i].window) << c.name << " #" << i;
        }
    }
}

TEST(BuildLedges, ViewByViewWithEachViewsOwnScaleAndFloor) {
    // Second monitor to the right at 150 %, placed lower.
    std::vector<ViewGeom> views = {View(0, 0, 1920, 1040), View(1920, 200, 3840, 1300, 1.5f)};
    // This window lies across the border at x = 1920, so each view has to judge it by its own
    // margin.
    std::vector<WindowInfo> w = {Win(1, 1800, 250, 2400, 800)};
    std::vector<Ledge> out;
    BuildLedges(w, views, out);
    // View 0: the top at 250 clears T + 40; the span stops at the view's edge.
    // View 1: T + 60 = 260 > 250, so the same window is no ledge there.
    ASSERT_EQ(3u, out.size());
    EXPECT_FLOAT_EQ(1800, out[0].left);
    EXPECT_FLOAT_EQ(1920, out[0].right);
    EXPECT_FLOAT_EQ(0, out[1].left);
    EXPECT_FLOAT_EQ(1028, out[1].height);
    EXPECT_FLOAT_EQ(1920, out[2].left);
    EXPECT_FLOAT_EQ(1300 - 18, out[2].height);
    EXPECT_EQ(0u, out[2].window);
}

// Whatever the windows and views, every ledge lies inside a view and nothing is NaN.
TEST(BuildLedges, BadInputNeverLeavesTheViews) {
    // The sets hold scales that are zero, negative, infinite or not a number, a view lower than
    // its own margins, inverted and empty views, the full integer range, and no view.
    const std::vector<std::vector<ViewGeom>> viewSets = {
        {View(0, 0, 1920, 1040)},
        {View(0, 0, 1920, 1040, 0.0f), View(1920, 0, 3000, 800, -2.0f)},
        {View(0, 0, 1920, 1040, NAN), View(-1280, -100, 0, 900, INFINITY)},
        {View(0, 0, 800, 5), View(100, 100, 50, 50), View(0, 0, 0, 0)},
        {View(INT_MIN, INT_MIN, INT_MAX, INT_MAX)},
        {},
    };
    std::vector<WindowInfo> w;
    const i32 big[] = {INT_MIN, INT_MIN + 1, -100000, -1, 0, 1, 45, 500, 1039, 100000,
                       INT_MAX - 1, INT_MAX};
    WindowHandle h = 1;
    for (i32 a : big)
        for (i32 b : big) {
            w.push_back(Win(h++, a, b, b, a));  // inverted or empty
            // Gives a proper rectangle when a is less than b and an empty or inverted one
            // otherwise, so sizes up to the whole integer range occur.
            w.push_back(Win(h++, a, a, b, b));
        }
    // The sum is formed in 64 bits before it is cut, since INT_MAX + 600 would overflow a 32-bit
    // integer.
    for (i32 a : big)  // 600 wide, cut at the largest coordinate
        w.push_back(Win(h++, a, 300, static_cast<i32>(std::min<i64>(i64{a} + 600, INT_MAX)), 700));
    // Giant windows in front would hide everything behind them; put them at the back.
    std::reverse(w.begin(), w.end());
    for (const auto& views : viewSets) {
        std::vector<Ledge> out;
        BuildLedges(w, views, out);
        // How many ledges come out is left open; what is checked is that each one found is usable.
        // An empty result passes, as it must when there are no views.
        for (const Ledge& l : out) {
            ASSERT_FALSE(std::isnan(l.left) || std::isnan(l.right) || std::isnan(l.height));
            // A ledge must have a real width, so empty and inverted pieces have to be dropped and
            // not passed on.
            ASSERT_LT(l.left, l.right);
            bool inside = false;
            for (const ViewGeom& v : views) {
                // The view is compared as floats because the ledges are floats, and a large
                // integer such as INT_MAX rounds when it is converted.
                const RectF r = v.window.ToF();
                if (l.left >= r.left && l.right <= r.right && l.height >= r.top &&
                    l.height <= r.bottom)
                    inside = true;
            }
            ASSERT_TRUE(inside) << l.left << ".." << l.right << " at " << l.height;
        }
    }
}

// The monitor layout may change between two scans: nothing of the old views survives.
TEST(BuildLedges, ChangedViewsBetweenScansLeaveNothingOfTheOldLayout) {
    std::vector<WindowInfo> w = {Win(1, 2000, 300, 2600, 700), Win(2, 100, 300, 600, 700)};
    std::vector<Ledge> out;
    BuildLedges(w, {View(0, 0, 1920, 1040), View(1920, 0, 3840, 1040)}, out);
    // One window's ledge and one whole stretch of sand in each of the two views.
    ASSERT_EQ(4u, out.size());
    BuildLedges(w, {View(0, 0, 1280, 720)}, out);
    // Window 1 now lies outside the single view. Window 2 keeps its ledge, and its bottom at 700
    // is 8 px above the floor line of 708, too far to cover the sand, so that stays in one piece.
    ASSERT_EQ(2u, out.size());
    for (const Ledge& l : out) {
        EXPECT_LE(l.right, 1280);
        EXPECT_LE(l.height, 720);
    }
    BuildLedges(w, {}, out);
    EXPECT_TRUE(out.empty());
}

TEST(Covered, HalfOpenRectangles) {
    // The second window has its edges the wrong way round and covers no point, not even (450, 450)
    // between them.
    std::vector<WindowInfo> w = {Win(1, 100, 100, 200, 200), Win(2, 500, 500, 400, 400)};
    struct Case {
        // The left and top edges belong to the window, the right and bottom edges do not: 199.5 is
        // inside and 200 outside. A coordinate that is not a number fails each comparison and so
        // counts as uncovered.
        Vec2 p;
        bool covered;
    } cases[] = {{{100, 100}, true},  {{199.5f, 199.5f}, true}, {{200, 150}, false},
                 {{150, 200}, false}, {{99.9f, 150}, false},    {{450, 450}, false},
                 {{NAN, 150}, false}};
    for (const Case& c : cases) EXPECT_EQ(c.covered, Covered(w, c.p)) << c.p.x << "," << c.p.y;
    EXPECT_FALSE(Covered({}, {0, 0}));
}

}  // namespace
}  // namespace bw
