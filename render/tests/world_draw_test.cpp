// The strip water, floor and its image, whale and decorations drawn on the CPU canvas over
// opaque water, checked at the pixels their colours must reach.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/decor_draw.h"
#include "render/floor_draw.h"
#include "render/scene.h"
#include "render/tests/forwarding_canvas.h"
#include "render/whale_draw.h"
#include "tank/night.h"

namespace bw {
namespace {

constexpr u32 kWater = 0x23395B;

struct Rgb8 {
    int r, g, b;
};

struct Surface {
    int w, h;
    std::vector<u32> px;
    CpuCanvas canvas;
    Surface(int width, int height) : w(width), h(height), px(size_t(width) * height) {
        EXPECT_TRUE(canvas.SetTarget(px.data(), w, h, w * 4));
        canvas.Clear(Rgb(kWater));
        canvas.ResetDrawnBounds();
    }
    Rgb8 At(int x, int y) const {
        const u32 p = px[size_t(y) * w + x];
        return {int((p >> 16) & 0xFF), int((p >> 8) & 0xFF), int(p & 0xFF)};
    }
};

// Straight colour `c` at alpha `a` over the water.
Rgb8 Over(u32 c, float a, u32 under = kWater) {
    auto ch = [&](int s) {
        return int(std::lround(((c >> s) & 0xFF) * a + ((under >> s) & 0xFF) * (1 - a)));
    };
    return {ch(16), ch(8), ch(0)};
}

Rgb8 ScaledOver(u32 c, float k, float a = 1) {
    auto ch = [&](int s) {
        return int(std::lround(((c >> s) & 0xFF) * k * a + ((kWater >> s) & 0xFF) * (1 - a)));
    };
    return {ch(16), ch(8), ch(0)};
}

void ExpectNear(Rgb8 got, Rgb8 want, int tol, const char* what) {
    EXPECT_LE(std::abs(got.r - want.r), tol) << what << " r " << got.r << " want " << want.r;
    EXPECT_LE(std::abs(got.g - want.g), tol) << what << " g " << got.g << " want " << want.g;
    EXPECT_LE(std::abs(got.b - want.b), tol) << what << " b " << got.b << " want " << want.b;
}

BottomEnv Strip(float n, float w) {
    BottomEnv e;
    e.window = {0, 0, 1000, 300};
    e.strip = {0, 150, 1000, 300};
    e.c = e.s = 1.0f;
    e.night = n;
    e.twilight = w;
    return e;
}

TEST(StripWater, BottomRowTakesTheLastStopOfTheDayOrNightGradient) {
    struct Case {
        float n;
        Rgb8 want;
    } cases[] = {
        {0.0f, Over(0x1565B8, 0.42f)},
        {1.0f, Over(0x040A20, 0.68f)},
    };
    for (const Case& k : cases) {
        Surface s(1000, 300);
        DrawStripWater(s.canvas, Strip(k.n, 0));
        // Left of the first shaft, below the surface line, in the last row.
        ExpectNear(s.At(20, 299), k.want, 3, k.n == 0 ? "day bottom" : "night bottom");
        // Just under the strip's top the water is nearly clear (stop 0 has alpha 0).
        ExpectNear(s.At(20, 151), Over(kWater, 1), 4, "strip top");
        // Above the strip nothing is drawn.
        ExpectNear(s.At(20, 140), Over(kWater, 1), 0, "above the strip");
    }
}

// Segments drawn one by one at the line's partial alpha overlap at every joint, which then
// shows brighter (a dot every 14 px): the line is one stroked path.
TEST(StripWater, TheSurfaceLineIsOneStrokedPath) {
    Surface water(1000, 300), line(1000, 300);
    DrawStripWater(water.canvas, Strip(0, 0), false);
    ForwardingCanvas seen(line.canvas);
    DrawStripWater(seen, Strip(0, 0), true);
    EXPECT_EQ(seen.lines, 0);
    EXPECT_EQ(seen.strokedPaths, 1);
    // It is drawn, the whole width of the strip.
    for (int x : {3, 500, 996}) {
        int added = 0;
        for (int y = 150; y < 180; ++y) added += line.At(x, y).g - water.At(x, y).g;
        EXPECT_GT(added, 20) << x;
    }
}

TEST(StripWater, HalfNightDrawsBothGradientsAtHalfOpacity) {
    Surface s(1000, 300);
    DrawStripWater(s.canvas, Strip(0.5f, 0));
    const Rgb8 day = Over(0x1565B8, 0.42f * 0.5f);
    const u32 dayHex = u32(day.r) << 16 | u32(day.g) << 8 | u32(day.b);
    ExpectNear(s.At(20, 299), Over(0x040A20, 0.68f * 0.5f, dayHex), 3, "half night");
}

TEST(StripWater, TwilightWarmsTheWaterAndAnEmptyStripDrawsNothing) {
    Surface plain(1000, 300), glow(1000, 300);
    DrawStripWater(plain.canvas, Strip(0, 0));
    DrawStripWater(glow.canvas, Strip(0, 1));
    EXPECT_GT(glow.At(20, 280).r, plain.At(20, 280).r + 40);

    Surface none(1000, 300);
    BottomEnv e = Strip(0, 1);
    e.strip = {0, 300, 1000, 300};
    DrawStripWater(none.canvas, e);
    EXPECT_TRUE(none.canvas.DrawnBounds().Empty());
}

TEST(StripWater, ShaftsAreBrighterThanTheWaterBesideThem) {
    Surface s(1000, 300);
    DrawStripWater(s.canvas, Strip(0, 0));
    // Shaft 0 at t = 0: centre 170, 48 wide, leaning left by tan 18 degrees per pixel down.
    const int y = 250;
    const int x = int(std::lround(170 - std::tan(18 * kPi / 180) * (y - 150)));
    EXPECT_GT(s.At(x, y).g, s.At(x - 60, y).g + 10);
}

TEST(Floor, SandInTheFloorRowsByDayAndClearlyDarkerAtNight) {
    const RectI window{0, 0, 600, 300};
    Surface day(600, 300), night(600, 300);
    DrawFloorBand(day.canvas, Mat32::Identity(), window, 1.5f, 0, {});
    DrawFloorBand(night.canvas, Mat32::Identity(), window, 1.5f, 1, {});
    ExpectNear(day.At(300, 298), ScaledOver(0xE6CF9C, 1, 0.95f), 2, "day sand");
    ExpectNear(night.At(300, 298), ScaledOver(0xE6CF9C, 0.45f, 0.95f), 2, "night sand");
    // Above the band's top (4 c above the floor line) nothing.
    ExpectNear(day.At(300, 270), Over(kWater, 1), 0, "above the sand");
}

TEST(Floor, PebblesSitAtTheirDepthInTheirColour) {
    const RectI window{0, 0, 600, 300};
    Pebble p;
    p.x = 200;
    p.depth = 6;
    p.size = 2.5f;
    p.colour = Rgb(0xA88F66);
    Surface s(600, 300);
    DrawFloorBand(s.canvas, Mat32::Identity(), window, 1.5f, 0, std::span(&p, 1));
    // d = 300 - 18; the pebble's centre at d + 6 * 1.5.
    ExpectNear(s.At(200, 291), ScaledOver(0xA88F66, 1), 3, "pebble");
}

TEST(FloorCache, TheImageDrawsWhatTheDirectDrawingDraws) {
    const RectI window{0, 0, 600, 300};
    std::vector<Pebble> pebbles(3);
    for (size_t i = 0; i < pebbles.size(); ++i) {
        pebbles[i].x = 100 + 150 * float(i);
        pebbles[i].depth = 3 + 2 * float(i);
        pebbles[i].size = 2;
        pebbles[i].colour = Rgb(0xF0E2C0);
    }
    Surface direct(600, 300), cached(600, 300);
    DrawFloorBand(direct.canvas, Mat32::Identity(), window, 1.5f, 0.3f, pebbles);
    FloorCache cache;
    ASSERT_TRUE(cache.Refresh(cached.canvas, cached.canvas.Serial(), window, 1.5f, 0.3f, pebbles));
    EXPECT_EQ(cache.Rect(), (RectI{0, 276, 600, 300}));
    // Fresh: nothing to do, and the image is still there to draw.
    EXPECT_TRUE(cache.Refresh(cached.canvas, cached.canvas.Serial(), window, 1.5f, 0.31f, pebbles));
    EXPECT_EQ(cache.Redraws(), 1);
    ASSERT_TRUE(cache.Draw(cached.canvas, Mat32::Identity()));
    int worst = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 600; ++x) {
            const Rgb8 a = direct.At(x, y), b = cached.At(x, y);
            worst = std::max({worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
        }
    EXPECT_LE(worst, 2);
}

// The generators make a canvas per picture, and a new one may sit where the last one stood:
// it has none of that one's images, so the cache draws the sand again for it.
TEST(FloorCache, ACanvasInThePlaceOfAnEarlierOneGetsItsOwnImage) {
    const RectI window{0, 0, 64, 64};
    std::optional<Surface> s;
    s.emplace(64, 64);
    const CpuCanvas* first = &s->canvas;
    FloorCache cache;
    ASSERT_TRUE(cache.Refresh(s->canvas, s->canvas.Serial(), window, 1.5f, 0, {}));
    s.reset();
    s.emplace(64, 64);
    ASSERT_EQ(&s->canvas, first);
    ASSERT_TRUE(cache.Refresh(s->canvas, s->canvas.Serial(), window, 1.5f, 0, {}));
    EXPECT_EQ(cache.Redraws(), 2);
    ASSERT_TRUE(cache.Draw(s->canvas, Mat32::Identity()));
    ExpectNear(s->At(32, 62), ScaledOver(0xE6CF9C, 1, 0.95f), 3, "sand of the new canvas");
}

TEST(FloorCache, RedrawsOnlyForANightStepAViewChangeOrNewPebbles) {
    Surface s(64, 64);
    const uint64_t owner = s.canvas.Serial();
    std::vector<Pebble> pebbles(2);
    pebbles[0].x = 10;
    pebbles[1].x = 40;
    FloorCache cache;
    const RectI a{0, 0, 640, 300}, b{0, 0, 800, 300};
    struct Step {
        RectI window;
        float night;
        bool newPebbles;
        int redrawsAfter;
    } steps[] = {
        {a, 0.00f, false, 1},   // first drawing
        {a, 0.00f, false, 1},   // nothing changed
        {a, 0.02f, false, 1},   // exactly the step: still fresh
        {a, 0.021f, false, 2},  // beyond it
        {a, 0.00f, false, 3},   // back by 0.021: beyond it again
        {b, 0.00f, false, 4},   // the view changed
        {b, 0.00f, true, 5},    // the scenery was rebuilt
    };
    for (const Step& st : steps) {
        if (st.newPebbles) pebbles[1].x = 41;
        cache.Refresh(s.canvas, owner, st.window, 1, st.night, pebbles);
        EXPECT_EQ(cache.Redraws(), st.redrawsAfter) << st.night;
    }
}

TEST(FloorCache, AViewResizedAgainAndAgainKeepsItsImage) {
    // Every new size gives the old image back, so the pool never runs dry.
    Surface s(64, 64);
    const uint64_t owner = s.canvas.Serial();
    std::vector<Pebble> pebbles;
    FloorCache cache;
    for (int i = 0; i < 3 * static_cast<int>(CpuCanvas::kMaxImages); ++i) {
        const RectI window{0, 0, 300 + i, 200};
        ASSERT_TRUE(cache.Refresh(s.canvas, owner, window, 1.5f, 0, pebbles)) << i;
    }
    // The scene's caches per view rectangle: views that were resized give theirs back.
    Tank tank;
    Surface view(320, 240);
    for (int i = 0; i < 3 * static_cast<int>(CpuCanvas::kMaxImages); ++i) {
        ViewGeom g;
        g.window = g.monitor = {0, 0, 320 - i, 240};
        g.scale = 1.5f;
        tank.views = {g};
        SceneView v;
        v.canvas = &view.canvas;
        v.windowRect = v.overlayBounds = g.window;
        v.viewScale = v.s = 1.5f;
        DrawFloorLayer(MakeSceneFrame(v, tank));
        ASSERT_TRUE(FloorCacheFor(view.canvas.Serial(), g.window).Draw(view.canvas, Mat32::Identity()))
            << i;
    }
}

// A whole simulated day at 20 updates a second through the tank's day and night easing.
TEST(FloorCache, AHandfulOfRedrawsPerDawnAndDuskOverADay) {
    Surface s(64, 64);
    FloorCache cache;
    const RectI window{0, 0, 1920, 1080};
    float night = 1, twilight = 0;
    const float dt = 0.05f;
    int frames = 0;
    int redrawsAtNoon = -1;
    for (double t = 0; t < 24 * 3600.0; t += dt, ++frames) {
        const float hour = float(t / 3600.0);
        SmoothNight(night, twilight, NightTargetsFor(0, hour), dt);
        cache.Refresh(s.canvas, s.canvas.Serial(), window, 1, night, {});
        if (redrawsAtNoon < 0 && hour >= 12) redrawsAtNoon = cache.Redraws();
    }
    // One fade of the night amount over 0..1 needs about 1 / 0.02 redraws; two fades a day.
    EXPECT_GE(cache.Redraws(), 2 * 40);
    EXPECT_LE(cache.Redraws(), 2 * 52 + 2);
    EXPECT_LT(cache.Redraws() * 10000, frames);
    // From noon to the evening nothing changes for hours: no redraw in that stretch.
    Surface s2(64, 64);
    FloorCache steady;
    night = 0;
    twilight = 0;
    for (double t = 12 * 3600.0; t < 15 * 3600.0; t += dt) {
        SmoothNight(night, twilight, NightTargetsFor(0, float(t / 3600.0)), dt);
        steady.Refresh(s2.canvas, s2.canvas.Serial(), window, 1, night, {});
    }
    EXPECT_EQ(steady.Redraws(), 1);
    EXPECT_GE(redrawsAtNoon, 40);
}

// No roll at this phase (cos(0.65 phase) = 0), so the whale's points are plain.
constexpr float kFlatPhase = kPi / 1.3f;

Whale TestWhale(float direction) {
    Whale w;
    w.active = true;
    w.opacity = 1;
    w.centre = {400, 250};
    w.size = 420;
    w.direction = direction;
    w.bobPhase = kFlatPhase;
    return w;
}

TEST(WhaleDraw, TheBodyIsBlueWhereThePlacedWhaleIs) {
    Surface s(800, 500);
    Path a, b;
    DrawWhale(s.canvas, TestWhale(1), Mat32::Identity(), 1.5f, 0, 0, a, b);
    // Whale units times 630 px: the body at (0.1, 0).
    const Rgb8 body = s.At(400 + 63, 250);
    EXPECT_GT(body.b, 170);
    EXPECT_GT(body.b, body.r + 80);
    // Well outside the glow nothing.
    ExpectNear(s.At(10, 10), Over(kWater, 1), 0, "far away");
    // The eye, below its pupil: white, snout to the right.
    const Rgb8 eye = s.At(400 + int(0.315f * 630), 250 + int(0.019f * 630));
    EXPECT_GT(eye.r, 200);
    EXPECT_GT(eye.g, 200);
}

// Recorded from a drawing that was looked at (whale size 420 at scale 1.5, so 630 px a
// whale unit, at (400, 250), by day, t = 0): each part at a point only it covers.
TEST(WhaleDraw, EachPartAtItsPlace) {
    Surface s(800, 500);
    Path a, b;
    DrawWhale(s.canvas, TestWhale(1), Mat32::Identity(), 1.5f, 0, 0, a, b);
    struct Part {
        const char* what;
        int x, y;
        Rgb8 colour;
    } parts[] = {
        {"pupil", 601, 253, {25, 42, 69}},         // (0.32, 0.006)
        {"eye", 598, 261, {239, 246, 250}},        // (0.315, 0.019)
        {"mouth", 648, 273, {40, 109, 154}},       // (0.395, 0.038)
        {"spout", 554, 134, {66, 92, 121}},        // (0.245, -0.1835)
        {"light spot", 614, 202, {230, 231, 182}}, // spot 0 (0.34, -0.075), a cross
        {"groove", 532, 289, {95, 162, 198}},      // (0.21, 0.062)
        {"back fin", 280, 161, {35, 106, 159}},    // (-0.19, -0.14)
        {"flukes", 148, 281, {63, 150, 193}},      // (-0.40, 0.05)
        {"body", 463, 250, {54, 144, 190}},        // (0.1, 0)
        {"outline", 692, 259, {98, 179, 210}},     // the snout (0.465, 0.015)
        {"glow", 400, 407, {41, 66, 98}},          // (0, 0.25): only the glow
    };
    for (const Part& p : parts) ExpectNear(s.At(p.x, p.y), p.colour, 3, p.what);
}

TEST(WhaleDraw, FacingLeftMirrorsIt) {
    Surface right(800, 500), left(800, 500);
    Path a, b;
    DrawWhale(right.canvas, TestWhale(1), Mat32::Identity(), 1.5f, 0, 0, a, b);
    DrawWhale(left.canvas, TestWhale(-1), Mat32::Identity(), 1.5f, 0, 0, a, b);
    const int dx = int(0.315f * 630), dy = 250 + int(0.019f * 630);
    EXPECT_GT(left.At(400 - dx, dy).r, 200);
    EXPECT_LT(left.At(400 + dx, dy).r, 150);
    // Point for point the mirror image.
    int worst = 0;
    for (int y = 100; y < 400; y += 7)
        for (int x = 100; x < 700; x += 7) {
            const Rgb8 p = right.At(x, y), q = left.At(799 - x, y);
            worst = std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    EXPECT_LE(worst, 40);  // the light spots twinkle the same; edges shift by half a pixel
}

TEST(WhaleDraw, AFaintOrInactiveWhaleDrawsNothing) {
    for (float opacity : {0.0f, 0.01f}) {
        Surface s(800, 500);
        Whale w = TestWhale(1);
        w.opacity = opacity;
        Path a, b;
        DrawWhale(s.canvas, w, Mat32::Identity(), 1, 0, 0, a, b);
        EXPECT_TRUE(s.canvas.DrawnBounds().Empty()) << opacity;
    }
    Surface s(800, 500);
    Whale w = TestWhale(1);
    w.active = false;
    Path a, b;
    DrawWhale(s.canvas, w, Mat32::Identity(), 1, 0, 0, a, b);
    EXPECT_TRUE(s.canvas.DrawnBounds().Empty());
}

TEST(WhaleDraw, AClickLightsTheBodyWithTheGlowGradient) {
    Surface plain(800, 500), lit(800, 500);
    Path a, b;
    Whale w = TestWhale(1);
    DrawWhale(plain.canvas, w, Mat32::Identity(), 1.5f, 0, 0, a, b);
    w.reactionTime = 1.9f;
    DrawWhale(lit.canvas, w, Mat32::Identity(), 1.5f, 0, 0, a, b);
    EXPECT_LT(plain.At(463, 250).r, 90);
    EXPECT_GT(lit.At(463, 250).r, 110);
}

DecorEnv Decor(float n) {
    DecorEnv e;
    e.window = {0, 0, 1000, 400};
    e.s = 1.5f;
    e.night = n;
    for (int d = 0; d < 4; ++d) e.shown[d] = true;
    const float pos[4] = {0.14f, 0.36f, 0.62f, 0.86f};
    for (int d = 0; d < 4; ++d) e.posX[d] = pos[d];
    return e;
}

TEST(DecorDraw, EachDecorationInItsColourWhereItStandsDimmedAtNight) {
    const float e = 400 - 9 * 1.5f;  // the base line
    struct Probe {
        const char* what;
        float x, dy;
        u32 colour;
    } probes[] = {
        {"rock", 140 + 18, -20, 0x7C8794},
        {"coral", 360 + 1.5f, -10, 0xFF7F9E},
        {"chest", 620 + 7.5f, -4, 0x8B5A2B},
        {"castle", 860 + 4.5f, -24.5f, 0x9AA5B1},
    };
    for (float n : {0.0f, 1.0f}) {
        Surface s(1000, 400);
        DrawDecorations(s.canvas, Decor(n));
        for (const Probe& p : probes)
            ExpectNear(s.At(int(p.x), int(e + p.dy * 1.5f)), ScaledOver(p.colour, 1 - 0.45f * n),
                       3, p.what);
    }
}

// Recorded from a drawing that was looked at: scale 1.5, night 0.5 (colours x 0.775), the
// chest's lid open (cycle 10) with a burst, t = 0.4; each detail at a point of its own.
TEST(DecorDraw, EachDetailAtItsPlace) {
    Surface s(1000, 400);
    DecorEnv e = Decor(0.5f);
    e.clock = 0.4f;
    e.timers.chestTime = 10;
    e.timers.chestOpenTime = 0.8f;
    DrawDecorations(s.canvas, e);
    struct Detail {
        const char* what;
        int x, y;
        Rgb8 colour;
    } details[] = {
        {"rock crack", 137, 362, {78, 86, 95}},
        {"moss", 117, 355, {47, 102, 57}},
        {"coral branch", 349, 356, {197, 128, 145}},
        {"coral tip", 360, 320, {198, 150, 162}},
        {"open lid's outline", 591, 332, {180, 140, 45}},
        {"open lid", 602, 334, {95, 59, 26}},
        {"gold light", 638, 353, {218, 194, 98}},
        {"chest strap", 641, 379, {180, 140, 45}},
        {"chest band", 620, 371, {89, 57, 26}},
        {"castle window", 821, 329, {202, 189, 142}},
        {"window glow", 821, 317, {154, 157, 152}},
        {"battlement", 830, 304, {140, 147, 156}},
        {"tower shade", 906, 341, {128, 134, 143}},
        {"door", 860, 379, {33, 40, 50}},
        {"flag", 830, 281, {198, 73, 73}},
        {"flag pole", 821, 289, {71, 77, 87}},
    };
    for (const Detail& d : details) ExpectNear(s.At(d.x, d.y), d.colour, 3, d.what);
}

TEST(DecorDraw, HiddenDecorationsAreNotDrawn) {
    Surface s(1000, 400);
    DecorEnv e = Decor(0);
    for (bool& b : e.shown) b = false;
    DrawDecorations(s.canvas, e);
    EXPECT_TRUE(s.canvas.DrawnBounds().Empty());
}

TEST(DecorDraw, CastleWindowsLightUpAtNightUndimmed) {
    const int wx = int(860 - 26 * 1.5f), wy = int(400 - 9 * 1.5f - 38 * 1.5f);
    Surface day(1000, 400), night(1000, 400);
    DrawDecorations(day.canvas, Decor(0));
    DrawDecorations(night.canvas, Decor(1));
    ExpectNear(day.At(wx, wy), ScaledOver(0x2B3440, 1), 3, "dark window");
    EXPECT_GT(night.At(wx, wy).r, 235);
    EXPECT_GT(night.At(wx, wy).g, 200);
}

TEST(DecorDraw, ChestLidAndCastleLightTables) {
    struct {
        float cycle, opening;
    } chest[] = {{0, 0}, {8.9f, 0}, {9, 0}, {9.5f, 0.70711f}, {10, 1}, {10.5f, 0.70711f}, {11, 0}};
    for (const auto& c : chest) EXPECT_NEAR(ChestOpening(c.cycle), c.opening, 1e-4) << c.cycle;
    struct {
        float n, g;
    } castle[] = {{0, 0}, {0.3f, 0}, {0.5f, 0.5f}, {0.7f, 1}, {1, 1}};
    for (const auto& c : castle) EXPECT_NEAR(CastleLight(c.n), c.g, 1e-5) << c.n;
}

TEST(DecorDraw, TheOpenLidLeavesItsClosedPlace) {
    // The lid's right end, closed, at (20, -25).
    const int x = int(620 + 20 * 1.5f), y = int(400 - 9 * 1.5f - 25 * 1.5f);
    Surface closed(1000, 400), open(1000, 400);
    DecorEnv e = Decor(0);
    DrawDecorations(closed.canvas, e);
    e.timers.chestTime = 10;
    DrawDecorations(open.canvas, e);
    ExpectNear(closed.At(x, y), ScaledOver(0x7A4C22, 1), 3, "closed lid");
    EXPECT_GT(std::abs(open.At(x, y).r - closed.At(x, y).r) + std::abs(open.At(x, y).b - closed.At(x, y).b), 40);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(Wave, TheCurveCoversTheWidestViewPlusOnePeriod) {
    struct Case {
        float width, s;
        size_t points;
    } cases[] = {
        // h = 14 s; points at 0, h, 2h, ... while x <= h + width + 349.0659.
        {1920, 1.0f, 1 + 163},  // 14 * 163 = 2282 <= 2283.07 < 2296
        {1920, 1.5f, 1 + 109},  // 21 * 109 = 2289 <= 2290.07
        {0, 1.0f, 1 + 25},      // 14 * 25 = 350 <= 363.07
    };
    for (const Case& k : cases) {
        Path p;
        WaveCurve(k.width, k.s, p);
        ASSERT_GE(p.Commands().size(), 2u);
        EXPECT_EQ(p.Commands().size(), k.points + 1) << k.width << " " << k.s;  // + the end
        EXPECT_FALSE(p.Commands().back().closed);
        const Path::Command& second = p.Commands()[1];
        const float h = 14 * k.s;
        EXPECT_FLOAT_EQ(second.p[0].x, h);
        EXPECT_NEAR(second.p[0].y, std::sin(0.018f * h) * 2.2f * k.s, 1e-5);
    }
    Path none;
    WaveCurve(1920, 0, none);
    EXPECT_TRUE(none.Empty());
}

TEST(Wave, PhaseWrapsAtOnePeriodAndTheLineColourFollowsTheGlow) {
    EXPECT_NEAR(WavePhase(0), 0, 1e-6);
    EXPECT_NEAR(WavePhase(1), 1.3f / 0.018f, 1e-3);
    EXPECT_LT(WavePhase(1000), kWavePeriod);
    const Color day = SurfaceLineColour(0, 0), dusk = SurfaceLineColour(0, 1);
    EXPECT_FLOAT_EQ(day.r, 1.0f);
    EXPECT_NEAR(day.g, 0.92f, 1e-6);
    EXPECT_NEAR(dusk.b, 0.82f, 1e-6);
    EXPECT_NEAR(SurfaceLineColour(1, 0).r, 0.85f, 1e-6);
    EXPECT_FLOAT_EQ(day.a, 0.28f);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

u32 Hex(Rgb8 c) {
    return u32(c.r) << 16 | u32(c.g) << 8 | u32(c.b);
}

TEST(StripWater, ShaftAndCoreAlphaOverTheWater) {
    Surface s(1000, 300);
    DrawStripWater(s.canvas, Strip(0, 0));
    // Shaft 0 at t = 0: brightness 0.7, base alpha 0.11, colour (0.85, 0.96, 1); the
    // core (0.4 of its width) adds 0.65 of that.
    const int y = 250;
    const float lean = std::tan(18 * kPi / 180) * (y + 0.5f - 150);
    const int centre = int(std::lround(170 - lean));
    const u32 water = Hex(s.At(centre - 70, y));
    const u32 shaft = 0xD9F5FF;  // (0.85, 0.96, 1)
    const Rgb8 outer = Over(shaft, 0.7f * 0.11f, water);
    ExpectNear(s.At(centre + 15, y), outer, 2, "shaft");
    ExpectNear(s.At(centre, y), Over(shaft, 0.7f * 0.11f * 0.65f, Hex(outer)), 2, "core");
}

TEST(StripWater, TheSurfaceLineRuns14PixelsBelowTheTopAndWaves) {
    for (float c : {1.0f, 1.5f}) {
        Surface s(1000, 300);
        BottomEnv e = Strip(0, 0);
        e.c = c;
        DrawStripWater(s.canvas, e);
        // At t = 0 the line passes y0 + 14 c + 2.2 c sin(0.018 x), 1.4 c wide.
        for (int x : {20, 100, 700}) {
            const float y = 150 + 14 * c + 2.2f * c * std::sin(0.018f * (float(x) + 0.5f));
            const Rgb8 on = s.At(x, int(y)), off = s.At(x, int(y) + 4);
            EXPECT_GT(on.r, off.r + 25) << x << " at scale " << c;
            EXPECT_GT(on.b, off.b + 15) << x;
        }
    }
}

TEST(StripWater, TheGlowsLowerBandIsWarmerThanItsUpperEdge) {
    // Twilight: 0xFF8C42 at 0.22 from 8 px below the top; 0xFFB86B at 0.12 from 4 px down
    // to 55 % of the strip. The red gained at a row tells which bands cover it.
    Surface plain(1000, 300), glow(1000, 300);
    DrawStripWater(plain.canvas, Strip(0, 0));
    DrawStripWater(glow.canvas, Strip(0, 1));
    struct Row {
        int y;
        float a1, a2;  // the two glows' alphas there
    } rows[] = {{156, 0, 0.12f}, {170, 0.22f, 0.12f}, {240, 0.22f, 0}};
    for (const Row& r : rows) {
        // The glow also warms the shafts and the water's colour is not lit there (x = 20).
        const u32 base = Hex(plain.At(20, r.y));
        Rgb8 want = Over(0xFF8C42, r.a1, base);
        want = Over(0xFFB86B, r.a2, Hex(want));
        ExpectNear(glow.At(20, r.y), want, 3, "glow row");
    }
}

TEST(Seaweed, AStrandRootsOnItsViewsFloorAndSwaysTowardsItsTip) {
    std::vector<ViewGeom> views(2);
    views[0].window = {0, 0, 400, 300};
    views[1].window = {400, 0, 800, 260};
    BottomEnv e;
    e.window = {0, 0, 800, 300};
    e.s = 1.5f;
    SeaweedStrand st;
    st.x = 600;  // in the second view: floor line 260 - 12
    st.height = 60;
    st.swayPhase = 0;
    st.colour = Rgb(0x2E9C6A, 0.95f);
    for (float n : {0.0f, 1.0f}) {
        Surface s(800, 300);
        e.night = n;
        DrawSeaweed(s.canvas, e, std::span(&st, 1), views);
        const float F = 248;
        // Near the root the strand is 6 s wide; its point 1 is at sin(0.5) * 1.5 * 1.5 right.
        ExpectNear(s.At(600, int(F + 4 * 1.5f - 3)), ScaledOver(0x2E9C6A, 1 - 0.55f * n, 0.95f), 3,
                   "root");
        // The tip: point 9 at x + sin(4.5) * 9 * 1.5 * 1.5, 60 * 1.5 above the root.
        const float tipX = 600 + std::sin(4.5f) * 9 * 2.25f;
        const float tipY = F + 6 - 90;
        ExpectNear(s.At(int(tipX), int(tipY + 1)), ScaledOver(0x2E9C6A, 1 - 0.55f * n, 0.95f), 12,
                   "tip");
        // Nothing below the floor of the first view's height where the strand is not.
        ExpectNear(s.At(600, 290), Over(kWater, 1), 0, "under the root");
    }
    // A strand far outside the drawing view is left out.
    Surface s(800, 300);
    BottomEnv first = e;
    first.window = {0, 0, 400, 300};
    SeaweedStrand far = st;
    far.x = 440;
    DrawSeaweed(s.canvas, first, std::span(&far, 1), views);
    EXPECT_TRUE(s.canvas.DrawnBounds().Empty());
    far.x = 425;
    DrawSeaweed(s.canvas, first, std::span(&far, 1), views);
    EXPECT_FALSE(s.canvas.DrawnBounds().Empty());
}

TEST(Floor, DunesRiseAboveTheSandAndValleysShowWater) {
    Surface s(600, 300);
    DrawFloorBand(s.canvas, Mat32::Identity(), {0, 0, 600, 300}, 1.5f, 0, {});
    // d = 282: the sand from 286.5; the first dune centred at (0, 289.5), 45 by 7.5.
    const Rgb8 sand = ScaledOver(0xE6CF9C, 1, 0.95f);
    ExpectNear(s.At(1, 283), sand, 3, "dune top");
    ExpectNear(s.At(38, 284), Over(kWater, 1), 0, "valley");
    // Below 286.5 the sand band lies under the dunes' lower halves.
    ExpectNear(s.At(38, 287), Over(0xE6CF9C, 0.95f, Hex(sand)), 3, "sand under the valley");
}

TEST(Floor, PebblesJustOutsideTheViewAreDrawnFartherOnesNot) {
    std::vector<Pebble> pebbles(4);
    const float xs[4] = {85, 74, 715, 726};
    for (size_t i = 0; i < 4; ++i) {
        pebbles[i].x = xs[i];
        pebbles[i].depth = 11;  // below the dunes, which reach past the view's sides
        pebbles[i].size = 2.5f;
        pebbles[i].colour = Rgb(0xA88F66);
    }
    Surface s(800, 300);
    DrawFloorBand(s.canvas, Mat32::Identity(), {100, 0, 700, 300}, 1.5f, 0, pebbles);
    const int y = int(282 + 11 * 1.5f);
    ExpectNear(s.At(85, y), ScaledOver(0xA88F66, 1), 3, "pebble left");
    ExpectNear(s.At(715, y), ScaledOver(0xA88F66, 1), 3, "pebble right");
    ExpectNear(s.At(74, y), Over(kWater, 1), 0, "too far left");
    ExpectNear(s.At(726, y), Over(kWater, 1), 0, "too far right");
}

TEST(Caustics, SpotsOnTheSandAtTheirPlaceAndAlpha) {
    struct Case {
        float n;
        float alpha;
        u32 colour;
    } cases[] = {
        // t = 0, spot 0: alpha A * 0.55, A = 0.22 by day, 0.09 at night.
        {0, 0.22f * 0.55f, 0xE0F7FF},  // (0.88, 0.97, 1)
        {1, 0.09f * 0.55f, 0xB8DBFF},  // (0.72, 0.86, 1)
    };
    for (const Case& k : cases) {
        Surface s(600, 300);
        BottomEnv e;
        e.window = {0, 0, 600, 300};
        e.c = e.s = 1.5f;
        e.night = k.n;
        DrawCaustics(s.canvas, e);
        // Spot 0 centred at (36, 282 + 7.5), 25 by 3.5 * 1.5 there (radii at t = 0).
        ExpectNear(s.At(36, 289), Over(k.colour, k.alpha), 2, "spot 0");
        // Spot 1 at 36 + 102 + 14 * 1.5 * sin(1.4), alpha A * (0.55 + 0.45 sin 2.1).
        const int x1 = int(36 + 102 + 21 * std::sin(1.4f));
        const float a1 = k.alpha / 0.55f * (0.55f + 0.45f * std::sin(2.1f));
        ExpectNear(s.At(x1, 289), Over(k.colour, a1), 2, "spot 1");
        // Between spots 0 and 1, the water.
        ExpectNear(s.At(36 + 40, 289), Over(kWater, 1), 0, "between spots");
        // Nothing above the sand's spots.
        ExpectNear(s.At(36, 280), Over(kWater, 1), 0, "above the spots");
    }
}

}  // namespace
}  // namespace bw
