/*
 * Checks the numbers ComputeFishLook derives from a fish and its surroundings, without drawing
 * anything. The tests start from the same plain fish and surroundings, change the fields in
 * question and read the resulting FishLook, mostly through a helper that finds the species by its
 * id. Placement is checked by sending points in fish units through the part matrices and comparing
 * where they land, so the tests do not depend on how a matrix is stored. Those checks rest on the
 * rotation sense and composition order that the Mat32 test pins down first.
 */
#include "render/fish_look.h"

#include <gtest/gtest.h>

#include <cmath>

namespace bw {
namespace {

constexpr float kEps = 1e-4f;

// Faces right and swims level by default. At y = 300 it is 700 above the floor line set in Env,
// too high for a shadow until a test moves it down.
Fish MakeFish(float facing = 1, float heading = 0) {
    Fish f;
    f.position = {500, 300};
    f.size = 20;
    f.facing = facing;
    f.heading = heading;
    f.swimPhase = 0.7f;
    return f;
}

// Leaves the scale at its default, which the expected sizes of 20 pixels per fish unit take as 1.
FishSurroundings Env(float night = 0) {
    FishSurroundings e;
    e.night = night;
    e.floorLine = 1000;
    return e;
}

// The species id must be in the catalogue, because the result of FindSpecies is dereferenced at
// once.
FishLook Look(const Fish& f, const char16_t* species, const FishSurroundings& e) {
    FishLook k;
    ComputeFishLook(f, *FindSpecies(species), e, k);
    return k;
}

void ExpectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, kEps);
    EXPECT_NEAR(a.y, b.y, kEps);
}

TEST(Mat32, RotationIsClockwiseOnScreenAndComposesLeftToRight) {
    ExpectNear(Mat32::Rotate(90).Apply({1, 0}), {0, 1});  // +x turns towards +y (down)
    // (2, 1) lies one unit right of the pivot (1, 1), so a quarter turn puts it one unit below, at
    // (1, 2).
    ExpectNear(Mat32::Rotate(90, 1, 1).Apply({2, 1}), {1, 2});
    // (1, 1) becomes (2, 2) and then (12, 2). The opposite order would double the move as well and
    // give x = 22.
    const Mat32 m = Mat32::Scale(2) * Mat32::Translate(10, 0);  // scale first, then move
    ExpectNear(m.Apply({1, 1}), {12, 2});
    // Points on the line y = -0.4 stay put. y = 0.6 is 1 away from it, so it ends 3 away, at 2.6.
    ExpectNear(Mat32::ScaleYAbout(3, -0.4f).Apply({0, -0.4f}), {0, -0.4f});
    ExpectNear(Mat32::ScaleYAbout(3, -0.4f).Apply({0, 0.6f}), {0, 2.6f});
}

TEST(FishLook, SwimPhaseOneWrapPeriodLaterLooksTheSame) {
    // The tank takes whole periods off a long-running swim phase (kSwimPhasePeriod); every
    // rate the look reads the phase at must turn whole in one period, or the wrap would jump.
    for (int i = 0; i < kSpeciesCount; ++i) {
        // During a hop the tail beats at twice the rate, so the period must hold whole turns at
        // that rate too.
        for (float gulp : {0.0f, 0.3f}) {
            SCOPED_TRACE(i);
            Fish a = MakeFish();
            // Shiny, so that the shimmer on the body colour is compared as well.
            a.shiny = true;
            a.gulpTime = gulp;
            a.swimPhase = 1.3f;
            Fish b = a;
            b.swimPhase = a.swimPhase + kSwimPhasePeriod;
            FishLook ka, kb;
            ComputeFishLook(a, SpeciesAt(i), Env(), ka);
            ComputeFishLook(b, SpeciesAt(i), Env(), kb);
            for (Vec2 p : {Vec2{1, 0}, Vec2{-1.6f, 0.55f}, Vec2{0.3f, -0.5f}, Vec2{0, 0.45f}}) {
                for (auto part : {&FishLook::tail, &FishLook::dorsal, &FishLook::ventral,
                                  &FishLook::pectoral, &FishLook::model}) {
                    const Vec2 pa = (ka.*part).Apply(p), pb = (kb.*part).Apply(p);
                    EXPECT_NEAR(pa.x, pb.x, 1e-2f);
                    EXPECT_NEAR(pa.y, pb.y, 1e-2f);
                }
            }
            for (size_t k = 0; k < ka.sparkles.size(); ++k) {
                EXPECT_NEAR(ka.sparkles[k].centre.x, kb.sparkles[k].centre.x, 1e-3f);
                EXPECT_NEAR(ka.sparkles[k].centre.y, kb.sparkles[k].centre.y, 1e-3f);
            }
            EXPECT_NEAR(ka.body.r, kb.body.r, 1e-4f);  // the shiny shimmer
            EXPECT_NEAR(ka.body.g, kb.body.g, 1e-4f);
        }
    }
}

TEST(FishLook, FacingLeftMirrorsFacingRightTiltIncluded) {
    const float heading = 0.3f;  // swimming right and a little down
    const FishLook right = Look(MakeFish(1, heading), u"tangerine", Env());
    // kPi - heading flips the horizontal part of the direction and keeps the vertical one, so this
    // fish swims left and equally far down.
    const FishLook left = Look(MakeFish(-1, kPi - heading), u"tangerine", Env());
    for (Vec2 p : {Vec2{1, 0}, Vec2{-1.6f, 0.55f}, Vec2{0.3f, -0.5f}}) {
        const Vec2 r = right.model.Apply(p), l = left.model.Apply(p);
        // The mirror line is the fish's own x of 500: offsets from it change sign while heights
        // stay equal.
        EXPECT_NEAR(r.x - 500, -(l.x - 500), 1e-3f);
        EXPECT_NEAR(r.y, l.y, 1e-3f);
    }
}

TEST(FishLook, TurningFishNarrowsButNeverVanishes) {
    const FishLook k = Look(MakeFish(0), u"tangerine", Env());
    // Facing 0 is the middle of a turn, where the model would have no width. Its size is held at
    // 0.12 or more, so the fish stays 2 * 20 * 0.12 = 4.8 pixels wide.
    EXPECT_FLOAT_EQ(k.facing, 0.12f);
    const float width = k.model.Apply({1, 0}).x - k.model.Apply({-1, 0}).x;
    EXPECT_NEAR(width, 2 * 20 * 0.12f, 1e-3f);
    // The limit keeps the sign, so -0.05 becomes -0.12 and the fish does not flip early. Values
    // beyond the limit pass unchanged.
    EXPECT_FLOAT_EQ(Look(MakeFish(-0.05f), u"tangerine", Env()).facing, -0.12f);
    EXPECT_FLOAT_EQ(Look(MakeFish(0.5f), u"tangerine", Env()).facing, 0.5f);
}

TEST(FishLook, TiltIsClampedForVerticalHeadings) {
    // The tilt stops at 0.6 radians, about 34.4 degrees, in both directions. A heading of 0.2 is
    // inside the limit and passes through.
    EXPECT_NEAR(Look(MakeFish(1, kPi / 2), u"tangerine", Env()).tiltDeg, 0.6f * 180 / kPi, 1e-3f);
    EXPECT_NEAR(Look(MakeFish(1, -kPi / 2), u"tangerine", Env()).tiltDeg, -0.6f * 180 / kPi, 1e-3f);
    EXPECT_NEAR(Look(MakeFish(1, 0.2f), u"tangerine", Env()).tiltDeg, 0.2f * 180 / kPi, 1e-3f);
}

TEST(FishLook, StartledPufferSwells) {
    struct Case {
        const char16_t* species;
        float flee;
        float factor;
    } cases[] = {{u"puffer", 0.5f, 1.3f},
                 {u"puffer", 2.0f, 1.3f},
                 {u"puffer", 0.25f, 1.15f},
                 {u"puffer", 0, 1.0f},
                 {u"tangerine", 0.5f, 1.0f}};
    // The swelling grows with the flee time up to 0.5 and then holds at 1.3, so 0.25 gives half of
    // it: 20 * 1.5 * 1.15 = 34.5. The tangerine shows that fleeing alone does not swell a fish.
    for (const Case& c : cases) {
        Fish f = MakeFish();
        f.fleeTime = c.flee;
        FishSurroundings e = Env();
        e.scale = 1.5f;
        EXPECT_NEAR(Look(f, c.species, e).drawnSize, 20 * 1.5f * c.factor, 1e-3f);
    }
}

TEST(FishLook, ShadowOnlyCloseAboveTheSand) {
    struct Case {
        float y;
        bool shadow;
    } cases[] = {
        {1000 - 50, true}, {1000 - 89, true}, {1000 - 90, false}, {1000, false}, {1010, false}};
    // The shadow needs a height above the line of more than 0 and less than 90; both ends are
    // excluded.
    for (const Case& c : cases) {
        Fish f = MakeFish();
        f.position.y = c.y;
        EXPECT_EQ(Look(f, u"tangerine", Env()).shadow, c.shadow) << c.y;
    }
    Fish f = MakeFish();
    f.position.y = 1000 - 45;  // k = 0.5
    const FishLook k = Look(f, u"tangerine", Env());
    // At half strength the alpha is 0.08, the half width 17.5, and the ellipse is centred 4 below
    // the floor line.
    EXPECT_NEAR(k.shadowColor.a, 0.5f * 0.16f, 1e-5f);
    EXPECT_NEAR(k.shadowEllipse.rx, (0.125f + 0.75f) * 20, 1e-4f);
    EXPECT_NEAR(k.shadowEllipse.centre.y, 1004, 1e-4f);
}

TEST(FishLook, HaloByDayAndNight) {
    Fish plain = MakeFish();
    Fish shiny = MakeFish();
    shiny.shiny = true;
    EXPECT_FLOAT_EQ(Look(plain, u"tangerine", Env(0)).haloOpacity, 0);
    EXPECT_NEAR(Look(shiny, u"tangerine", Env(0)).haloOpacity, 0.28f, 1e-5f);
    // The night glow of a plain fish, 0.84 * 0.32 = 0.2688, and the shiny part of 0.28 add up.
    EXPECT_NEAR(Look(shiny, u"tangerine", Env(1)).haloOpacity, 0.2688f + 0.28f, 1e-5f);
    // The moon fish has 0.18 by day and gains 0.32 at full night. With the shiny 0.28 that makes
    // 0.78, which the cap cuts to 0.7.
    EXPECT_NEAR(Look(shiny, u"moon", Env(1)).haloOpacity, 0.7f, 1e-5f);  // 0.78 capped
    EXPECT_NEAR(Look(plain, u"moon", Env(0)).haloOpacity, 0.18f, 1e-5f);
    EXPECT_NEAR(Look(plain, u"moon", Env(0.5f)).haloOpacity, 0.18f + 0.16f, 1e-5f);
    EXPECT_NEAR(Look(plain, u"tangerine", Env(1)).haloOpacity, (0.6f * 0.4f + 0.6f) * 0.32f, 1e-5f);
}

TEST(FishLook, LavenderDeepensOnlyAtTwilight) {
    FishSurroundings e = Env();
    const Color plain = Look(MakeFish(), u"lavender", e).body;
    e.twilight = 0.01f;
    // Exact equality: a twilight as faint as 0.01 must not tint at all.
    EXPECT_EQ(Look(MakeFish(), u"lavender", e).body, plain);
    e.twilight = 1;
    const Color tinted = Look(MakeFish(), u"lavender", e).body;
    // Full twilight moves red 35% of the way towards 0x6D.
    EXPECT_NEAR(tinted.r, plain.r + (0x6D / 255.0f - plain.r) * 0.35f, 1e-5f);
    EXPECT_EQ(Look(MakeFish(), u"sky", e).body, Look(MakeFish(), u"sky", Env()).body);
}

TEST(FishLook, HopDoublesTheTailBeatAndLifts) {
    Fish calm = MakeFish();
    calm.swimPhase = 0.5f;
    Fish hop = calm;
    hop.gulpTime = 0.3f;  // the middle of the hop
    const FishLook a = Look(calm, u"tangerine", Env());
    const FishLook b = Look(hop, u"tangerine", Env());
    EXPECT_NEAR(b.bob, 5.0f, 1e-4f);
    // The tail tip's angle about the root follows sin(phase * rate) * 22.
    auto tipAngle = [](const FishLook& k) {
        const Vec2 root = k.tail.Apply({-0.85f, 0}), tip = k.tail.Apply({-1.4f, 0});
        // The tail points towards -x, so x is negated to make an unswung tail read 0. The fish is
        // level and faces right, so no tilt of the model enters the angle.
        return std::atan2(tip.y - root.y, -(tip.x - root.x)) * 180 / kPi;
    };
    // Phase 0.5 gives about 10.5 degrees when calm. The hop reads the same phase as 1.0 and gives
    // about 18.5.
    EXPECT_NEAR(-tipAngle(a), std::sin(0.5f) * 22, 1e-2f);
    EXPECT_NEAR(-tipAngle(b), std::sin(1.0f) * 22, 1e-2f);
}

TEST(FishLook, FlowingTailStretchKeepsItsRoot) {
    Fish f = MakeFish();
    f.swimPhase = 0;  // no swing
    const FishLook k = Look(f, u"goldfish", Env());
    ExpectNear(k.tail.Apply({-0.85f, 0}), k.model.Apply({-0.85f, 0}));
    // The stretch is 1.5 along and 1.7 across, about the root at x = -0.85. The added 0.425 is
    // what holds the root: -0.85 * 1.5 + 0.425 = -0.85.
    ExpectNear(k.tail.Apply({-1.6f, 0.55f}), k.model.Apply({-1.6f * 1.5f + 0.425f, 0.55f * 1.7f}));
    EXPECT_FLOAT_EQ(k.tailAlpha, 0.85f);
}

TEST(FishLook, NightDimsColours) {
    const Color day = Look(MakeFish(), u"sky", Env(0)).body;
    const Color night = Look(MakeFish(), u"sky", Env(1)).body;
    // Full night takes the colour to 0.7 of its day value, while alpha stays 1 so the fish does
    // not turn see-through.
    EXPECT_NEAR(night.g, day.g * 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(night.a, 1);
}

}  // namespace
}  // namespace bw
