// The shooting star, ripples, particles and season flakes: their numbers, and drawn on the
// CPU canvas at scale 1.5 and sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/effects_draw.h"

namespace bw {
namespace {

constexpr int kW = 300, kH = 200;
constexpr u32 kWater = 0x23395B;

// The canvas draws straight into mem through the pointer given to SetTarget, with rows of kW * 4
// bytes, so mem must not be resized while the canvas is in use. Clearing to opaque water gives the
// tests a known background.
struct Target {
    std::vector<u32> mem = std::vector<u32>(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas;
    Target() {
        EXPECT_TRUE(canvas.SetTarget(mem.data(), kW, kH, kW * 4));
        canvas.Clear(Rgb(kWater));
    }
    // Truncates the coordinates to a pixel, so x = 253.4 reads column 253. Nothing checks the
    // range, so samples must lie inside 300 by 200.
    u32 At(float x, float y) const {
        return mem[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    // An exact match: even a faint antialiased edge counts as drawn.
    bool IsWater(float x, float y) const { return At(x, y) == (0xFF000000u | kWater); }
    int NotWater() const {
        int n = 0;
        for (u32 p : mem) n += p != (0xFF000000u | kWater);
        return n;
    }
};

u32 Over(Color c, u32 under = kWater) {
    const Color u = Rgb(under);
    auto ch = [&](float top, float bottom) {
        return static_cast<u32>(std::lround((bottom + (top - bottom) * c.a) * 255));
    };
    return 0xFF000000u | ch(c.r, u.r) << 16 | ch(c.g, u.g) << 8 | ch(c.b, u.b);
}

// Compares blue, green and red in steps of 1/255 and leaves alpha out.
void ExpectNear(u32 got, u32 want, int tol = 2) {
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((want >> shift) & 255),
                    tol)
            << std::hex << got << " vs " << want;
}

LayerEnv Env(float night = 0) {
    LayerEnv e;
    e.s = 1.5f;
    e.night = night;
    return e;
}

TEST(ShootingStarLook, HalfSineAndTail) {
    ShootingStar st;
    st.head = {200, 50};
    st.velocity = {300, 400};
    st.duration = 2;
    // The glow is a half sine over the duration: age 0.5 of 2 gives sin(pi / 4), about 0.707. Age
    // 3 is past the end and must give 0, where the bare sine would turn negative.
    const float cases[][2] = {{0, 0}, {0.5f, std::sin(kPi / 4)}, {1, 1}, {2, 0}, {3, 0}};
    for (const auto& k : cases) {
        st.age = k[0];
        EXPECT_NEAR(ShootingStarGlow(st), k[1], 1e-5f) << k[0];
    }
    // A velocity of (300, 400) has length 500, so the direction is (0.6, 0.8). The tail lies 95 *
    // 1.5 = 142.5 pixels back along it, at (114.5, -64).
    const Vec2 tail = ShootingStarTail(st, 1.5f);
    EXPECT_NEAR(tail.x, 200 - 95 * 1.5f * 0.6f, 1e-3f);
    EXPECT_NEAR(tail.y, 50 - 95 * 1.5f * 0.8f, 1e-3f);
    // Without motion there is no direction to normalise, so the tail falls back onto the head. A
    // zero duration likewise has to give no glow.
    st.velocity = {0, 0};
    EXPECT_FLOAT_EQ(ShootingStarTail(st, 1.5f).x, 200);
    st.duration = 0;
    st.age = 1;
    EXPECT_EQ(ShootingStarGlow(st), 0);
}

TEST(ShootingStarDraw, BrightestHalfwayInvisibleAtTheEnds) {
    ShootingStar st;
    st.head = {250, 150};
    st.velocity = {100, 0};
    st.duration = 2;
    st.age = 1;
    Target mid, start;
    DrawShootingStarOn(mid.canvas, Env(), st);
    ExpectNear(mid.At(250, 150), 0xFFFFFFFFu, 30);
    // The trail alone at its far part (only the trail reaches 0.75 of the way back).
    ExpectNear(mid.At(250 - 0.75f * 95 * 1.5f, 150), Over(Rgb(0x9EE7FF, 0.35f)));
    // The trail ends 142.5 pixels behind the head, at x = 107.5, so 101.5 is already bare water.
    EXPECT_TRUE(mid.IsWater(250 - 95 * 1.5f - 6, 150));
    EXPECT_TRUE(mid.IsWater(250, 150 - 6));
    // The head's circle of radius 4.2 alone, past the lines' round ends.
    ExpectNear(mid.At(250 + 3.4f, 150), Over({1, 1, 1, 0.9f}), 3);
    EXPECT_TRUE(mid.IsWater(250 + 5, 150));
    // At age 0 the glow is sin(0) = 0, so not one pixel may change.
    st.age = 0;
    DrawShootingStarOn(start.canvas, Env(), st);
    EXPECT_EQ(start.NotWater(), 0);
}

TEST(RippleDraw, AFlatRingThatWidensAndFades) {
    Target young, old;
    std::vector<Ripple> r(1);
    r[0].position = {150, 100};
    r[0].size = 100;
    r[0].life = 0.65f;
    DrawRipplesOn(young.canvas, Env(), r);
    // At age 0: radii 20 and 5.6, alpha 0.65, stroke 2.25 wide.
    ExpectNear(young.At(150 + 20, 100), Over(Rgb(0xE8F8FF, 0.65f)), 30);
    // The ring is stroked and not filled, so its middle stays water. Its outer edge is near x =
    // 171, well short of the sample at 180.
    EXPECT_TRUE(young.IsWater(150, 100));
    EXPECT_TRUE(young.IsWater(150 + 30, 100));
    // Age has reached life, so the ring must have faded out completely.
    r[0].age = 0.65f;
    DrawRipplesOn(old.canvas, Env(), r);
    EXPECT_EQ(old.NotWater(), 0);
}

TEST(ParticleDraw, DotsGrowCrossesShrinkAndBothFade) {
    Target t;
    std::vector<Particle> list(3);
    list[0].position = {60, 100};
    list[0].size = 8;
    list[0].life = 1;
    list[0].age = 0.5f;
    list[0].colour = Rgb(0xFF4040, 0.5f);  // drawn at 0.25
    list[1].position = {160, 100};
    list[1].size = 20;
    list[1].life = 1;
    list[1].age = 0;
    list[1].sparkle = true;
    list[1].colour = Rgb(0x40FF40);
    list[2].position = {240, 100};
    list[2].size = 8;
    list[2].life = 1;
    // The remaining alpha is 0.5 * (1 - 0.99) = 0.005.
    list[2].age = 0.99f;  // faded below 0.01
    list[2].colour = Rgb(0xFFFFFF, 0.5f);
    DrawParticlesOn(t.canvas, Env(), list);
    ExpectNear(t.At(60, 100), Over(Rgb(0xFF4040, 0.25f)));
    ExpectNear(t.At(60 + 8.6f, 100), Over(Rgb(0xFF4040, 0.25f)), 4);  // radius 1.2 x 8
    EXPECT_TRUE(t.IsWater(60 + 11, 100));
    ExpectNear(t.At(160 + 17, 100), 0xFF40FF40u, 8);
    ExpectNear(t.At(160, 100 - 17), 0xFF40FF40u, 8);
    // This diagonal point is about 17 pixels from the centre, as far as the two samples on the
    // arms, so finding water here tells a cross from a disc.
    EXPECT_TRUE(t.IsWater(160 + 12, 100 + 12));
    EXPECT_TRUE(t.IsWater(240, 100));
}

TEST(SeasonDraw, PetalsOnlyForSakuraElseSnow) {
    std::vector<SeasonParticle> list(1);
    list[0].position = {150, 100};
    list[0].size = 10;
    list[0].spin = 1;
    list[0].swayPhase = 1.5f;  // 90 degrees: the long axis stands upright
    Target petals, snow, night;
    DrawSeasonOn(petals.canvas, Env(), list, true);
    DrawSeasonOn(snow.canvas, Env(), list, false);
    DrawSeasonOn(night.canvas, Env(1), list, true);
    ExpectNear(petals.At(150, 100 + 12), Over(Rgb(0xFFB7CF, 0.95f)));
    // With the long axis upright the petal covers 12 pixels below the centre but not 12 to the
    // side. The snowflake covers both.
    EXPECT_TRUE(petals.IsWater(150 + 12, 100));
    // Night scales the petal's colour by 0.7 and leaves its opacity at 0.95, so it darkens without
    // letting more water through.
    ExpectNear(night.At(150, 100), Over(WithAlpha(Scaled(Rgb(0xFFB7CF), 0.7f), 0.95f)));
    ExpectNear(snow.At(150 + 12, 100), Over({1, 1, 1, 0.9f}));
    ExpectNear(snow.At(150, 100 + 12), Over({1, 1, 1, 0.9f}));
    EXPECT_TRUE(snow.IsWater(150 + 16, 100));
}

TEST(EffectsDraw, NotANumberLeavesTheWaterAlone) {
    Target t;
    std::vector<Ripple> r(1);
    r[0].position = {NAN, 3};
    r[0].size = 10;
    std::vector<Particle> p(1);
    p[0].position = {3, INFINITY};
    p[0].size = 10;
    p[0].life = 1;
    std::vector<SeasonParticle> f(1);
    f[0].position = {NAN, NAN};
    f[0].size = 4;
    ShootingStar st;
    st.head = {NAN, 10};
    st.duration = 1;
    // The glow peaks at half the duration, so an untouched canvas comes from the bad position and
    // not from a faded star.
    st.age = 0.5f;
    DrawRipplesOn(t.canvas, Env(), r);
    DrawParticlesOn(t.canvas, Env(), p);
    DrawSeasonOn(t.canvas, Env(), f, true);
    DrawSeasonOn(t.canvas, Env(), f, false);
    DrawShootingStarOn(t.canvas, Env(), st);
    EXPECT_EQ(t.NotWater(), 0);
}

}  // namespace
}  // namespace bw
