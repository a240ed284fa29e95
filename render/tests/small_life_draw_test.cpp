// Crabs, jellyfish, pellets and bubbles: their looks' numbers, and drawn through the CPU
// canvas at scale 1.5 over opaque water, sampled where each part's colour must show.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/small_life_draw.h"
#include "render/tests/forwarding_canvas.h"

namespace bw {
namespace {

constexpr int kW = 200, kH = 160;
constexpr u32 kWater = 0x23395B;
// Fills the whole buffer at first. Clear then overwrites the canvas area, so only the padding at
// both ends keeps this value.
constexpr u32 kGuard = 0xDEADBEEF;
constexpr size_t kPad = 64;

// The canvas draws straight into mem, past the front padding. The padding is 64 pixels at each end
// of the buffer, not of each row, so it shows writes before the first or after the last pixel; a
// write past a row's right edge lands in the next row.
struct Target {
    std::vector<u32> mem = std::vector<u32>(static_cast<size_t>(kW) * kH + 2 * kPad, kGuard);
    CpuCanvas canvas;
    Target() {
        EXPECT_TRUE(canvas.SetTarget(mem.data() + kPad, kW, kH, kW * 4));
        canvas.Clear(Rgb(kWater));
    }
    // Coordinates are cut to whole pixels, not rounded: x = 104.55 reads column 104. There is no
    // range check, so samples must lie inside the canvas.
    u32 At(float x, float y) const {
        return mem[kPad + static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    bool Guards() const {
        for (size_t i = 0; i < kPad; ++i)
            if (mem[i] != kGuard || mem[mem.size() - 1 - i] != kGuard) return false;
        return true;
    }
    // An exact match, with no tolerance: even one step of tint in one channel means something was
    // drawn here.
    bool IsWater(float x, float y) const { return At(x, y) == (0xFF000000u | kWater); }
};

// The 8-bit channels of a straight colour composed over the water at its alpha.
u32 Over(Color c, u32 under = kWater) {
    const Color u = Rgb(under);
    auto ch = [&](float top, float bottom) {
        // Plain source-over in floats, rounded once per call. Half-transparent 0xC9 (201) over the
        // water's red 0x23 (35) gives 35 + 166 * 0.5 = 118. Layers are stacked by passing one
        // result as the next call's under.
        return static_cast<u32>(std::lround((bottom + (top - bottom) * c.a) * 255));
    };
    return 0xFF000000u | ch(c.r, u.r) << 16 | ch(c.g, u.g) << 8 | ch(c.b, u.b);
}

// Compares the four bytes one by one, alpha included, so a small difference in one channel cannot
// carry into another.
void ExpectNear(u32 got, u32 want, int tol = 2) {
    for (int shift : {0, 8, 16, 24})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((want >> shift) & 255),
                    tol)
            << std::hex << got << " vs " << want;
}

// One look unit is 1.5 pixels for a crab of size 1, which is why the drawn tests multiply unit
// offsets by 1.5.
LayerEnv Env(float night = 0, float clock = 0) {
    LayerEnv e;
    e.s = 1.5f;
    e.night = night;
    e.clock = clock;
    e.overlayBounds = {0, 0, kW, kH};
    return e;
}

// The position is the point between the feet; the body lies above it, at negative y.
Crab CrabAt(Vec2 p) {
    Crab c;
    c.position = p;
    c.size = 1;
    return c;
}

// --- the look ---

TEST(CrabLook, ClawRaiseFollowsTheFirstRunningTimer) {
    struct Case {
        const char* what;
        float cheer, snap, wave;
        bool airborne;
        int waveSide, side;
        float walkPhase, clock, expected;
    };
    // Several rows set more than one timer to fix the order: cheer wins over snap, wave and
    // airborne, and snap wins over wave. A wave lifts only the claw on waveSide, to 2.2 * sin(2.8)
    // + 7.8 = 8.5 here, while the other stays at 2.2.
    const Case cases[] = {
        {"idle sway", 0, 0, 0, false, 1, 1, 0, 0.5f, 1.2f * std::sin(1.0f + 1)},
        {"airborne flails", 0, 0, 0, true, 1, -1, 2, 0, 4 * std::sin(1.4f)},
        {"cheer right", 0.3f, 0.5f, 0.5f, false, 1, 1, 0, 0, 3.2f * std::sin(1.6f) + 7.2f},
        {"cheer mid-step", 0.3f, 0, 0, false, 1, 1, 2, 0, 3.2f * std::sin(1.8f + 1.6f) + 7.2f},
        {"cheer left", 0.3f, 0, 0, true, 1, -1, 0, 0, 3.2f * std::sin(-1.6f) + 7.2f},
        {"snap", 0, 0.2f, 0.5f, false, 1, -1, 0, 0, 3 * std::sin(26 * 0.2f - 1) + 5},
        {"wave, its side", 0, 0, 0.1f, false, 1, 1, 0, 0, 2.2f * std::sin(2.8f) + 7.8f},
        {"wave, other side", 0, 0, 0.1f, false, 1, -1, 0, 0, 2.2f},
        {"wave on the left", 0, 0, 0.1f, false, -1, -1, 0, 0, 2.2f * std::sin(2.8f) + 7.8f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Crab c;
        c.cheerTime = k.cheer;
        c.jumpTime = k.snap;
        c.greetTime = k.wave;
        c.airborne = k.airborne;
        c.waveSide = k.waveSide;
        c.walkPhase = k.walkPhase;
        EXPECT_NEAR(CrabClawRaise(c, k.side, k.clock), k.expected, 1e-4f);
    }
}

TEST(CrabLook, AirborneCrabSplaysEveryLegAndNeverHops) {
    Crab c = CrabAt({50, 80});
    c.airborne = true;
    // On the ground this bounce would be the top of a hop; in the air it must have no effect.
    c.bounce = 0.5f;
    c.walkPhase = 0.3f;
    CrabLook k;
    ComputeCrabLook(c, Env(), k);
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < 3; ++j) {
            const float i = side == 0 ? -1.0f : 1.0f;
            // Neighbouring legs are 2.1 radians apart and the two sides half a cycle.
            const float a = std::sin(2.1f * static_cast<float>(j) + 0.3f + (side ? kPi : 0.0f));
            const CrabLeg& leg = k.sides[side].legs[static_cast<size_t>(j)];
            // Knee and foot heights are the same for all six legs in the air. Only the foot's x
            // still follows the phase, swinging 4.5 units against 2.5 when walking.
            EXPECT_NEAR(leg.knee.y, 3.5f - 10, 1e-5f);
            EXPECT_NEAR(leg.foot.y, -3.5f, 1e-5f);
            EXPECT_NEAR(leg.foot.x, (3.8f * static_cast<float>(j) + 12) * i + 4.5f * a, 1e-4f);
        }
    // No hop: the feet's point lands on the crab's position at scale 1.5.
    const Vec2 feet = k.model.Apply({0, 0});
    EXPECT_NEAR(feet.x, 50, 1e-4f);
    EXPECT_NEAR(feet.y, 80, 1e-4f);
}

TEST(CrabLook, WalkingLegsStepInOppositePhase) {
    Crab c = CrabAt({0, 0});
    c.walkPhase = 0.4f;
    CrabLook k;
    ComputeCrabLook(c, Env(), k);
    for (int side = 0; side < 2; ++side)
        for (int j = 0; j < 3; ++j) {
            // The trace number is side and leg: 12 is the right side's third leg.
            SCOPED_TRACE(side * 10 + j);
            const float i = side == 0 ? -1.0f : 1.0f, fj = static_cast<float>(j);
            // First leg on the left: a = sin(0.4) = 0.39, so lift is 0.78, the knee is at -9.22
            // and the foot at -0.78. Its partner on the right has a = -0.39 and no lift, so that
            // foot stays on the ground while it slides.
            const float a = std::sin(2.1f * fj + 0.4f + (side ? kPi : 0.0f));
            const float lift = a > 0 ? 2 * a : 0;  // a foot lifts only while its phase is up
            const CrabLeg& leg = k.sides[side].legs[static_cast<size_t>(j)];
            EXPECT_NEAR(leg.hip.x, (3.2f * fj + 4) * i, 1e-5f);
            EXPECT_NEAR(leg.hip.y, -7, 1e-5f);
            EXPECT_NEAR(leg.knee.x, (3.5f * fj + 10) * i, 1e-5f);
            EXPECT_NEAR(leg.knee.y, lift - 10, 1e-5f);
            EXPECT_NEAR(leg.foot.x, (3.8f * fj + 12) * i + 2.5f * a, 1e-4f);
            EXPECT_NEAR(leg.foot.y, -lift, 1e-5f);
        }
}

TEST(CrabLook, HopSquashSpinAndNightColours) {
    Crab c = CrabAt({50, 80});
    c.bounce = 0.5f;  // sin(pi/2) = 1: the full 6.5 units up
    c.size = 1.1f;
    CrabLook k;
    ComputeCrabLook(c, Env(1), k);
    // 6.5 units at scale 1.5 and size 1.1 are 10.7 pixels, so the feet are at y = 69.3.
    EXPECT_NEAR(k.model.Apply({0, 0}).y, 80 - 6.5f * 1.5f * 1.1f, 1e-3f);
    EXPECT_NEAR(k.model.Apply({10, 0}).x, 50 + 10 * 1.5f * 1.1f, 1e-3f);
    // Full night leaves 65% of each colour channel.
    EXPECT_NEAR(k.shell.r, 0xF0 / 255.0f * 0.65f, 1e-5f);
    EXPECT_NEAR(k.limb.g, 0x3A / 255.0f * 0.65f, 1e-5f);

    c.bounce = 0;
    c.landingSquash = 1;
    ComputeCrabLook(c, Env(), k);
    // A full squash makes the crab 1.25 times as wide and 0.7 times as high. The feet stay in
    // place, so it flattens onto the ground: ten units up become seven.
    EXPECT_NEAR(k.model.Apply({10, 0}).x, 50 + 12.5f * 1.65f, 1e-3f);
    EXPECT_NEAR(k.model.Apply({0, -10}).y, 80 - 7 * 1.65f, 1e-3f);

    c.landingSquash = 0;
    c.spinAngle = 90;  // a quarter turn about the body centre: the eyes go to the right
    ComputeCrabLook(c, Env(), k);
    const Vec2 eyes = k.model.Apply({0, -22});
    // The eyes are 12 units above the centre at (0, -10). Turned, they are 12 units to its right,
    // at the centre's own height: (69.8, 63.5).
    EXPECT_NEAR(eyes.x, 50 + 12 * 1.65f, 1e-3f);
    EXPECT_NEAR(eyes.y, 80 - 10 * 1.65f, 1e-3f);
    c.spinAngle = 0.05f;  // too small to turn
    ComputeCrabLook(c, Env(), k);
    // Were the 0.05 degrees applied, the eyes would move about 0.017 pixels, well over this
    // tolerance.
    EXPECT_NEAR(k.model.Apply({0, -22}).x, 50, 1e-4f);
}

TEST(CrabLook, CheeringEyesAreLargeWithCentredPupils) {
    Crab c = CrabAt({0, 0});
    c.direction = -1;
    CrabLook k;
    ComputeCrabLook(c, Env(), k);
    EXPECT_FLOAT_EQ(k.eyeRadius, 2.4f);
    // The pupils look the way the crab walks, so the shift takes the sign of direction.
    EXPECT_FLOAT_EQ(k.pupilShift, -0.8f);
    c.cheerTime = 0.4f;
    ComputeCrabLook(c, Env(), k);
    EXPECT_FLOAT_EQ(k.eyeRadius, 3.0f);
    EXPECT_FLOAT_EQ(k.pupilRadius, 1.0f);
    EXPECT_FLOAT_EQ(k.pupilShift, 0.0f);
    for (const CrabSide& sd : k.sides) {
        // The limits are those of the cheer formula, 7.2 plus or minus 3.2.
        EXPECT_GE(sd.clawRaise, 4.0f);
        EXPECT_LE(sd.clawRaise, 10.4f);
    }
}

TEST(JellyLook, PulseWidensAsItFlattens) {
    Jellyfish j;
    j.size = 10;
    j.position = {30, 40};
    j.pulsePhase = kPi / 2;
    const Mat32 m = JellyTransform(j, Env());
    // Size 10 at scale 1.5 is 15 pixels per unit. At the pulse's peak the width grows by 12% while
    // the height loses 10%; at phase 0 both are plain.
    EXPECT_NEAR(m.m11, 1.12f * 15, 1e-4f);
    EXPECT_NEAR(m.m22, 0.9f * 15, 1e-4f);
    j.pulsePhase = 0;
    EXPECT_NEAR(JellyTransform(j, Env()).m11, 15, 1e-4f);
    std::array<JellyTentacle, 4> t;
    JellyTentacles(0.5f, t);
    // The first index is the tentacle, the second the point from root (0) to tip (6). Roots start
    // at -0.55 and are 0.37 apart, so the third is at 0.19, without sway.
    EXPECT_NEAR(t[2][0].x, 0.74f - 0.55f, 1e-5f);
    EXPECT_NEAR(t[1][6].y, 1.65f, 1e-5f);
    EXPECT_NEAR(t[3][6].x, std::sin(1.1f + 3.9f + 4.2f) * 0.14f + 0.56f, 1e-5f);
    // Sway grows with the distance from the root: half way down it has half the tip's 0.14, and a
    // phase of 2.1 instead of 4.2.
    EXPECT_NEAR(t[3][3].x, std::sin(1.1f + 3.9f + 2.1f) * 0.14f * 0.5f + 0.56f, 1e-5f);
    EXPECT_NEAR(t[0][3].y, 0.85f, 1e-5f);
}

TEST(PelletLook, FadesOverTheLastThreeSeconds) {
    // Life in seconds and the expected alpha, life / 3 held between 0 and 1: 0.75 gives 0.25, and
    // an overdue pellet stays at 0.
    const float cases[][2] = {{1.5f, 0.5f}, {3, 1}, {30, 1}, {0, 0}, {-2, 0}, {0.75f, 0.25f}};
    for (const auto& k : cases) {
        FoodPellet p;
        p.life = k[0];
        EXPECT_FLOAT_EQ(PelletFade(p), k[1]) << k[0];
    }
}

TEST(BubbleLook, CoinWinsOverGlint) {
    Bubble b;
    EXPECT_EQ(KindOf(b), BubbleKind::Plain);
    b.faster = true;
    EXPECT_EQ(KindOf(b), BubbleKind::Glinting);
    b.coin = true;
    EXPECT_EQ(KindOf(b), BubbleKind::Coin);
    b.radius = 14;
    b.position = {100, 50};
    const RectF r = BubbleSpriteRect(b);
    EXPECT_FLOAT_EQ(r.left, 84);
    EXPECT_FLOAT_EQ(r.bottom, 66);
}

// --- drawn ---

TEST(CrabDraw, ShellLimbsAndEyesWhereTheyBelong) {
    for (float night : {0.0f, 1.0f}) {
        SCOPED_TRACE(night);
        Target t;
        const Crab c = CrabAt({100, 120});
        DrawCrabOn(t.canvas, Env(night), c);
        // The same night factor as in the look, 0.65 at full night.
        const float dim = 1 - 0.35f * night;
        // Body centre (0, -10), below the shine.
        ExpectNear(t.At(100, 120 - 15), Over(Scaled(Rgb(0xF0603C), dim)));
        // Right eye white, left of its pupil (the crab walks right).
        ExpectNear(t.At(100 + 4.5f * 1.5f - 2.2f, 120 - 33), Over(kWhite), 30);
        // Nothing beyond the claws' reach.
        EXPECT_TRUE(t.IsWater(100 + 40, 120 - 15));
        // 50 pixels are 33 units up, well above the eyes at 22.
        EXPECT_TRUE(t.IsWater(100, 120 - 50));
        EXPECT_TRUE(t.IsWater(100, 120 + 4));
        EXPECT_TRUE(t.Guards());
    }
}

TEST(CrabDraw, CheerRaisesTheClawsAndASpinTurnsTheCrab) {
    // A canvas for each pose, since drawings on one would pile up.
    Target idle, cheer, spun;
    Crab c = CrabAt({100, 120});
    DrawCrabOn(idle.canvas, Env(), c);
    // The claw's raise goes from 1.2 * sin(1) = 1.0 at rest to 3.2 * sin(1.6) + 7.2 = 10.4, about
    // 14 pixels higher. That is far enough for the sampled point to be bare water at rest.
    c.cheerTime = 0.5f;
    DrawCrabOn(cheer.canvas, Env(), c);
    // The right claw at rest sits near y = -21; cheering at walk phase 0 it is at -30.4.
    const float clawY = 120 - 30.4f * 1.5f;
    ExpectNear(cheer.At(100 + 13.5f * 1.5f, clawY), Over(Rgb(0xF0603C)));
    EXPECT_TRUE(idle.IsWater(100 + 13.5f * 1.5f, clawY));

    c.cheerTime = 0;
    // The centre is at y = 120 - 15 = 105, so the eyes move from 18 pixels above it to 18 below,
    // around y = 123.
    c.spinAngle = 180;
    DrawCrabOn(spun.canvas, Env(), c);
    // Upside down about the body centre: the eyes are below the feet, nothing above.
    int whiteBelow = 0, whiteAbove = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 80; x < 120; ++x) {
            // Only full white counts; the soft edge pixels of the eyes are left out.
            const bool white = spun.At(static_cast<float>(x), static_cast<float>(y)) == 0xFFFFFFFFu;
            if (y > 116) whiteBelow += white;
            if (y < 110) whiteAbove += white;
        }
    EXPECT_GT(whiteBelow, 8);
    EXPECT_EQ(whiteAbove, 0);
    EXPECT_TRUE(spun.IsWater(100, 120 - 40));
}

TEST(CrabDraw, NotANumberDrawsNothing) {
    Target t;
    Crab c = CrabAt({NAN, 50});
    // One coordinate that is not finite is enough to skip the crab, whichever axis it is on and
    // however valid the other is.
    DrawCrabOn(t.canvas, Env(), c);
    c.position = {50, INFINITY};
    DrawCrabOn(t.canvas, Env(), c);
    for (int y = 0; y < kH; y += 7)
        for (int x = 0; x < kW; x += 7) ASSERT_TRUE(t.IsWater(static_cast<float>(x), static_cast<float>(y)));
    EXPECT_TRUE(t.Guards());
}

TEST(FoodDraw, PelletsCrumbsAndTheirFade) {
    Target t;
    // In order: a fresh pellet, one half faded, a crumb with too much life left to fade, and one
    // that has run out.
    std::vector<FoodPellet> list(4);
    list[0].position = {40, 40};
    list[0].life = 30;
    list[1].position = {80, 40};
    list[1].life = 1.5f;
    list[2].position = {120, 40};
    list[2].life = 14;
    list[2].crumb = true;
    list[3].position = {160, 40};
    list[3].life = 0;
    DrawFoodOn(t.canvas, Env(), list);
    // Sampled right of the centre, off the highlight.
    ExpectNear(t.At(40 + 2, 40), Over(Rgb(0xC9772E)));
    ExpectNear(t.At(80 + 2, 40), Over(Rgb(0xC9772E, 0.5f)));
    // The crumb's core over its own halo.
    ExpectNear(t.At(120 + 1.5f, 40), Over(Rgb(0xFFE680, 0.92f), Over(Rgb(0x7DF9FF, 0.32f))));
    // Outside the core but inside the halo, which reaches further than a plain pellet: that one
    // has already ended 5 pixels out.
    ExpectNear(t.At(120 + 4.5f, 40), Over(Rgb(0x7DF9FF, 0.32f)), 3);
    EXPECT_TRUE(t.IsWater(160, 40));
    EXPECT_TRUE(t.IsWater(40 + 5, 40));

    Target night;
    DrawFoodOn(night.canvas, Env(1), std::span(list).first(1));
    // Food keeps 70% of its colour at night, a little more than the crab's 65%.
    ExpectNear(night.At(40 + 2, 40), Over(Scaled(Rgb(0xC9772E), 0.7f)));
}

TEST(BubbleDraw, SpriteAndVectorPlainBubblesAgree) {
    Target withSprite, without;
    // The sprite belongs to the canvas that made it, so only that canvas draws with it. The other
    // gets id 0, which selects the vector drawing.
    const ImageId sprite = MakeBubbleSprite(withSprite.canvas);
    ASSERT_NE(sprite, 0u);
    int w = 0, h = 0;
    const u32* px = withSprite.canvas.ImagePixels(sprite, &w, &h);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 64);
    // The sprite's corner is empty, its rim bright, its highlight brighter still.
    EXPECT_EQ(px[0], 0u);
    // Pixels are indexed y * 64 + x and the top byte is alpha. (60, 32) lies on the rim, 28 right
    // of the centre; (22, 22) is in the highlight and (40, 32) in the plain body.
    EXPECT_GT(px[32 * 64 + 60] >> 24, 150u);
    EXPECT_GT(px[22 * 64 + 22] >> 24, px[32 * 64 + 40] >> 24);

    std::vector<Bubble> list(1);
    list[0].position = {100, 80};
    list[0].radius = 28;
    DrawBubblesOn(withSprite.canvas, Env(), list, sprite);
    DrawBubblesOn(without.canvas, Env(), list, 0);
    for (Vec2 p : {Vec2{100, 80}, Vec2{100 + 28, 80}, Vec2{100 - 10, 80 - 10}, Vec2{100, 80 + 20}}) {
        SCOPED_TRACE(p.x * 1000 + p.y);
        // The tolerance is wide because the two ways need only look alike; the exact colours are
        // checked on the vector bubble below.
        ExpectNear(withSprite.At(p.x, p.y), without.At(p.x, p.y), 40);
    }
    ExpectNear(without.At(100, 80), Over(Rgb(0xDFF4FF, 0.18f)));
    const u32 body = Over(Rgb(0xDFF4FF, 0.18f));
    ExpectNear(without.At(100 - 0.35f * 28, 80 - 0.35f * 28), Over({1, 1, 1, 0.85f}, body));
    // Eight pixels to the right the highlight has ended and the plain body shows again.
    ExpectNear(without.At(100 - 0.35f * 28 + 8, 80 - 0.35f * 28), body);
    EXPECT_TRUE(withSprite.IsWater(100 + 34, 80));
    EXPECT_TRUE(withSprite.Guards());
}

TEST(BubbleDraw, CoinAndGlintingBubbles) {
    Target t;
    std::vector<Bubble> list(2);
    list[0].position = {50, 60};
    list[0].radius = 12;
    list[0].coin = true;
    list[0].faster = true;  // a coin bubble stays golden
    list[1].position = {140, 60};
    list[1].radius = 12;
    list[1].faster = true;
    DrawBubblesOn(t.canvas, Env(0, 0), list, 0);
    // Halos at t = 0 and twinkle 0: 0.7 * 0.25 and 0.65 * 0.24.
    const u32 coinHalo = Over(Rgb(0xFFE066, 0.175f));
    const u32 glintHalo = Over(Rgb(0x7DF9FF, 0.156f));
    // 15 pixels down is past the radius of 12 but still in the halo, which ends before the 20
    // pixels checked last.
    ExpectNear(t.At(50, 60 + 15), coinHalo);
    ExpectNear(t.At(140, 60 + 15), glintHalo);
    // Down and right, 7 pixels from the centre: inside the body and away from the highlight. The
    // body is blended over the halo, so the halo is part of the expected colour.
    ExpectNear(t.At(50 + 5, 60 + 5), Over(Rgb(0xFFD54A, 0.35f), coinHalo));
    ExpectNear(t.At(140 + 5, 60 + 5), Over(Rgb(0xC8F7FF, 0.32f), glintHalo));
    // The highlights, up and left: radius 0.28 r (coin) and 0.3 r (glint).
    const u32 coinBody = Over(Rgb(0xFFD54A, 0.35f), coinHalo);
    ExpectNear(t.At(50 - 0.35f * 12, 60 - 0.35f * 12), Over({1, 1, 1, 0.95f}, coinBody));
    // The highlight's radius is 0.28 * 12 = 3.4 pixels, so 4.8 to the right is clear of it. The
    // glint's is 3.6, sampled 5 away.
    ExpectNear(t.At(50 - 0.35f * 12 + 4.8f, 60 - 0.35f * 12), coinBody);
    const u32 glintBody = Over(Rgb(0xC8F7FF, 0.32f), glintHalo);
    ExpectNear(t.At(140 - 0.32f * 12, 60 - 0.32f * 12), Over({1, 1, 1, 0.95f}, glintBody));
    ExpectNear(t.At(140 - 0.32f * 12 + 5, 60 - 0.32f * 12), glintBody);
    EXPECT_TRUE(t.IsWater(50, 60 + 20));
}

// The tentacles are drawn at partial alpha: each is one stroked path, so its joints are
// not brighter than the rest of it.
TEST(JellyDraw, EachTentacleIsOneStrokedPath) {
    Target t;
    std::vector<Jellyfish> list(2);
    for (size_t i = 0; i < list.size(); ++i) {
        list[i].position = {60 + 80 * float(i), 60};
        list[i].size = 16;
        list[i].opacity = 1;
        list[i].colour = Rgb(0xFF77CC);
    }
    ForwardingCanvas seen(t.canvas);
    DrawJellyfishOn(seen, Env(), list);
    EXPECT_EQ(seen.lines, 0);
    // Four tentacles for each of the two jellyfish. The bell must not add a stroked path of its
    // own, or this count changes.
    EXPECT_EQ(seen.strokedPaths, 2 * 4);
}

TEST(JellyDraw, BellTentaclesAndFade) {
    Target t, faded;
    std::vector<Jellyfish> list(1);
    list[0].position = {100, 60};
    list[0].size = 16;
    list[0].opacity = 1;
    list[0].colour = Rgb(0xFF77CC);
    DrawJellyfishOn(t.canvas, Env(), list);
    // Inside the bell (units (0.5, -0.3)), off the highlight: the bell over the glow.
    const u32 bell = t.At(100 + 0.5f * 24, 60 - 0.3f * 24);
    // Only red is checked, and only as a lower limit: the water's red is 0x23, so a value above
    // 0x9F can come only from the bell and its glow.
    EXPECT_GT((bell >> 16) & 255, 0x9Fu);
    EXPECT_TRUE(t.IsWater(100, 60 - 2.2f * 24));
    list[0].opacity = 0;
    DrawJellyfishOn(faded.canvas, Env(), list);
    EXPECT_TRUE(faded.IsWater(100 + 0.5f * 24, 60 - 0.3f * 24));
}

}  // namespace
}  // namespace bw
