/*
 * Turns an icon key into a picture: DrawAchievementIcon checks the size and the key, builds a
 * Badge with the canvas, scale and detail level, and Draw paints a medallion with a small scene
 * over it. Shapes are given in box units and painted back to front, so later calls cover earlier
 * ones. They share the canvas transform, which Medallion sets first in each branch of Draw. A
 * piece that turns itself puts the plain box transform back before it returns, so the next one can
 * draw without setting anything.
 */
#include "tools/achievement_art.h"

#include <algorithm>
#include <cmath>

#include "game/catalogue.h"
#include "tools/art_kit.h"

namespace bw {

namespace {

// Every badge is drawn in a 100 x 100 box, scaled to the size asked for.
struct Badge {
    Canvas& c;
    Mat32 base;  // box units to target pixels
    // Comes from the target size in pixels, so one level holds for the whole badge however small a
    // piece is in box units.
    int detail;

    // The left factor applies first: m works in box units, then base scales to pixels. At size 32
    // the box point (50, 50) lands on (16, 16). Without an argument it drops any earlier turn.
    void Place(const Mat32& m = Mat32::Identity()) { c.SetTransform(m * base); }
    // Turns by degrees about the fish's own centre, so `at` stays put. DrawFish builds on the
    // transform set here and restores it; the last Place then removes the turn.
    void Fish(Vec2 at, float length, const art::FishColors& k, bool left = false, float turn = 0) {
        Place(Mat32::Rotate(turn, at.x, at.y));
        art::DrawFish(c, at, length, k, detail, left);
        Place();
    }
};

// An id the catalogue lacks gets the tangerine colours, so a picture still has its fish.
art::FishColors Species(std::u16string_view id) {
    const SpeciesInfo* s = FindSpecies(id);
    if (!s) return art::Tangerine();
    const Color body = Rgb(s->body), fin = Rgb(s->fin);
    return {body, fin, Towards(body, kWhite, 0.45f)};
}

// Colours as Rgb takes them: the two ends of the inner disc's gradient, and the rim around it.
struct Look {
    u32 top, bottom, ring;
};

// Two discs with one centre: radius 48 under radius 42 leaves a rim 6 units wide.
void Medallion(Badge& b, const Look& look) {
    Canvas& c = b.c;
    b.Place();
    c.FillEllipse({50, 50}, 48, 48, Paint::Solid(Rgb(look.ring)));
    // Lightens the rim's top and darkens its bottom. It must come before the inner disc, which
    // covers it everywhere but on the rim.
    c.FillEllipse({50, 50}, 48, 48,
                  art::VerticalGradient(c, {1, 1, 1, 0.35f}, {0, 0, 0, 0.15f}, 2, 98));
    c.FillEllipse({50, 50}, 42, 42,
                  art::VerticalGradient(c, Rgb(look.top), Rgb(look.bottom), 8, 92));
    if (b.detail >= 1)  // a soft shine across the top
        c.FillEllipse({50, 30}, 30, 14, Paint::Solid({1, 1, 1, 0.12f}));
}

// The highlight sits up and to the left. Its far edge is about 0.42 r + 0.35 r = 0.77 r from the
// centre, so it stays within the pellet.
void Pellets(Badge& b, std::initializer_list<Vec2> at, float r) {
    for (Vec2 p : at) {
        b.c.FillEllipse(p, r, r, Paint::Solid(Rgb(0x8B5A2B)));
        if (b.detail >= 1)
            b.c.FillEllipse({p.x - r * 0.3f, p.y - r * 0.3f}, r * 0.35f, r * 0.35f,
                            Paint::Solid(Rgb(0xC98B4F)));
    }
}

void Sparkle(Badge& b, Vec2 at, float r, Color col) {
    art::FillStar(b.c, at, r, r * 0.42f, Paint::Solid(col));
}

// Both angles are degrees clockwise from twelve, and the hour hand is not worked out from the
// minute hand: 300 and 60 show ten past ten.
void ClockFace(Badge& b, Color rim, float hourDeg, float minuteDeg) {
    Canvas& c = b.c;
    c.FillEllipse({50, 50}, 30, 30, Paint::Solid(Rgb(0xFFFDF5)));
    c.StrokeEllipse({50, 50}, 30, 30, 5, Paint::Solid(rim));
    if (b.detail >= 1)
        for (int i = 0; i < 12; ++i) {
            const float a = static_cast<float>(i) * 30.0f * (kPi / 180.0f);
            // The ticks at the quarters start further in and are thicker; all twelve end at radius
            // 25, inside the rim.
            const float r0 = i % 3 == 0 ? 19.0f : 22.0f;
            c.DrawLine({50 + r0 * std::cos(a), 50 + r0 * std::sin(a)},
                       {50 + 25 * std::cos(a), 50 + 25 * std::sin(a)}, i % 3 == 0 ? 3.0f : 2.0f,
                       Paint::Solid(Rgb(0x5B6B85)));
        }
    auto hand = [&](float deg, float len, float w) {
        // Cosine and sine count from +x, so 90 degrees are taken off to make zero point up. For 60
        // the angle is -30, and a hand of 20 ends near (67.3, 40).
        const float a = (deg - 90.0f) * (kPi / 180.0f);
        c.DrawLine({50, 50}, {50 + len * std::cos(a), 50 + len * std::sin(a)}, w,
                   Paint::Solid(Rgb(0x1F2A44)));
    };
    hand(hourDeg, 13, 5.5f);
    hand(minuteDeg, 20, 4);
    c.FillEllipse({50, 50}, 3.5f, 3.5f, Paint::Solid(Rgb(0xE4572E)));
}

// The coordinates below are those of an upright crab; the transform turns it as a whole about
// `at`.
void Crab(Badge& b, Vec2 at, float turn) {
    Canvas& c = b.c;
    b.Place(Mat32::Rotate(turn, at.x, at.y));
    const Paint shell = Paint::Solid(Rgb(0xE8483B));
    const Paint dark = Paint::Solid(Rgb(0xB32D24));
    // Takes -1 and then 1, mirroring the legs and claw about the body's centre.
    for (int side = -1; side <= 1; side += 2) {
        const float s = static_cast<float>(side);
        for (int leg = 0; leg < 3; ++leg) {
            const float x = at.x + s * (8.0f + 4.0f * static_cast<float>(leg));
            c.DrawLine({x, at.y + 3}, {x + s * 6, at.y + 12}, 3, dark);
        }
        // Claw arm and pincer.
        c.DrawLine({at.x + s * 14, at.y - 2}, {at.x + s * 20, at.y - 12}, 4, shell);
        c.FillEllipse({at.x + s * 21, at.y - 15}, 6, 5, shell);
        if (b.detail >= 1)
            c.DrawLine({at.x + s * 21, at.y - 19}, {at.x + s * 21, at.y - 14}, 2,
                       Paint::Solid(Rgb(0xFDE2DD)));
    }
    // Painted after the limbs to hide their inner ends: even the outermost leg starts at (16, 3)
    // from the centre, just inside this 17 by 11 ellipse.
    c.FillEllipse(at, 17, 11, shell);
    if (b.detail >= 1) c.FillEllipse({at.x - 4, at.y - 4}, 8, 3.5f, Paint::Solid({1, 1, 1, 0.3f}));
    for (int side = -1; side <= 1; side += 2) {
        const float x = at.x + static_cast<float>(side) * 5;
        c.DrawLine({x, at.y - 8}, {x, at.y - 15}, 2.5f, dark);
        c.FillEllipse({x, at.y - 16}, 3.5f, 3.5f, Paint::Solid(kWhite));
        c.FillEllipse({x, at.y - 16}, 1.8f, 1.8f, Paint::Solid(Rgb(0x14213D)));
    }
    b.Place();
}

// Tentacles first, then the glow over them, then the bell, whose sagging lower edge hides where
// the tentacles begin.
void Jellyfish(Badge& b, Vec2 at, float r) {
    Canvas& c = b.c;
    const Paint tentacle = Paint::Solid(Rgb(0xF5B8FF, 0.85f));
    for (int i = 0; i < 4; ++i) {
        // Spaces the four evenly about the centre at -0.6, -0.2, 0.2 and 0.6 r. With r 18 at x 50
        // they hang from 39.2, 46.4, 53.6 and 60.8.
        const float x = at.x - r * 0.6f + r * 0.4f * static_cast<float>(i);
        Path p;
        p.BeginFigure({x, at.y});
        p.CubicTo({x - r * 0.3f, at.y + r * 0.6f}, {x + r * 0.3f, at.y + r}, {x, at.y + r * 1.5f});
        p.EndFigure(false);
        c.StrokePath(p, r * 0.14f, tentacle);
    }
    c.FillEllipse(at, r * 1.6f, r * 1.4f, Paint::Solid(Rgb(0xE7A6FF, 0.18f)));  // glow
    Path bell;
    bell.BeginFigure({at.x - r, at.y});
    // The control points lie 1.3 r up, but a cubic reaches three quarters of that, so the dome is
    // about 0.98 r high.
    bell.CubicTo({at.x - r, at.y - r * 1.3f}, {at.x + r, at.y - r * 1.3f}, {at.x + r, at.y});
    bell.CubicTo({at.x + r * 0.5f, at.y + r * 0.2f}, {at.x - r * 0.5f, at.y + r * 0.2f},
                 {at.x - r, at.y});
    bell.EndFigure(true);
    c.FillPath(bell, FillMode::NonZero, Paint::Solid(Rgb(0xE7A6FF)));
    if (b.detail >= 1)
        c.FillEllipse({at.x - r * 0.35f, at.y - r * 0.5f}, r * 0.25f, r * 0.15f,
                      Paint::Solid({1, 1, 1, 0.6f}));
}

// A crescent: the disc of radius r at `at`, less the disc of radius r2 whose centre is
// `cut` away from it (the two circles must cross).
void Moon(Badge& b, Vec2 at, float r, Vec2 cut, float r2) {
    const float d = std::hypot(cut.x, cut.y);
    // Distance from the moon's centre to the chord through both crossing points; `cut` must not be
    // zero, as d divides. For r 12, cut (5.4, -3) and r2 10.2, d is about 6.18, a 6.32 and h 10.2.
    const float a = (r * r - r2 * r2 + d * d) / (2 * d);  // along the line of centres
    // Rounding can push the difference just below zero when the circles barely touch; the clamp
    // keeps the root real.
    const float h = std::sqrt(std::max(r * r - a * a, 0.0f));
    const float phi = std::atan2(cut.y, cut.x) * 180.0f / kPi;
    const float alpha = std::atan2(h, a) * 180.0f / kPi;     // seen from the moon's centre
    // d - a may be negative, as in that example (-0.15); atan2 then gives an angle just over 90
    // degrees, where a plain ratio would lose the quadrant.
    const float beta = std::atan2(h, d - a) * 180.0f / kPi;  // seen from the cut's centre
    Path p;
    const float start = (phi + alpha) * kPi / 180.0f;
    p.BeginFigure({at.x + r * std::cos(start), at.y + r * std::sin(start)});
    // The long way round the outer edge, from one crossing point to the other: about 29 to 273
    // degrees in the example.
    art::ArcTo(p, at, r, phi + alpha, phi + 360.0f - alpha, 24);
    // Back along the cut's circle with falling angles, through the side that lies inside the moon,
    // ending at the starting point. Rising angles would trace the wrong side.
    art::ArcTo(p, {at.x + cut.x, at.y + cut.y}, r2, phi + 180.0f + beta, phi + 180.0f - beta, 16);
    p.EndFigure(true);
    b.c.FillPath(p, FillMode::NonZero, Paint::Solid(Rgb(0xFFE27A)));
}

void Blossom(Badge& b, Vec2 at, float r) {
    for (int i = 0; i < 5; ++i) {
        const float a = (-90.0f + 72.0f * static_cast<float>(i)) * (kPi / 180.0f);
        // The -90 and +90 cancel, leaving a turn of 72 i. The upright first petal needs none, and
        // each later one gets its long axis along its own ray. Offset and half length are both
        // 0.55 r, so petals run from the centre out to 1.1 r.
        b.Place(Mat32::Rotate(-90.0f + 72.0f * static_cast<float>(i) + 90.0f,
                              at.x + r * 0.55f * std::cos(a), at.y + r * 0.55f * std::sin(a)));
        b.c.FillEllipse({at.x + r * 0.55f * std::cos(a), at.y + r * 0.55f * std::sin(a)}, r * 0.38f,
                        r * 0.55f, Paint::Solid(Rgb(0xFFB7D5)));
    }
    // Needed before the middle is drawn: the last petal's turn is about another point and would
    // move it.
    b.Place();
    b.c.FillEllipse(at, r * 0.28f, r * 0.28f, Paint::Solid(Rgb(0xF0548F)));
}

void Snowflake(Badge& b, Vec2 at, float r) {
    const Paint white = Paint::Solid(kWhite);
    for (int i = 0; i < 6; ++i) {
        const float a = static_cast<float>(i) * 60.0f * (kPi / 180.0f);
        const Vec2 tip{at.x + r * std::cos(a), at.y + r * std::sin(a)};
        b.c.DrawLine(at, tip, r * 0.16f, white);
        if (b.detail >= 1) {
            // Side twigs leave the arm at 0.6 r and reach about 0.81 r along it, so the tip stays
            // clear.
            const Vec2 mid{at.x + r * 0.6f * std::cos(a), at.y + r * 0.6f * std::sin(a)};
            for (float d : {-45.0f, 45.0f}) {
                const float t = a + d * (kPi / 180.0f);
                b.c.DrawLine(mid, {mid.x + r * 0.3f * std::cos(t), mid.y + r * 0.3f * std::sin(t)},
                             r * 0.12f, white);
            }
        }
    }
}

void Castle(Badge& b) {
    Canvas& c = b.c;
    const Paint wall = Paint::Solid(Rgb(0xF4E3C1));
    const Paint shade = Paint::Solid(Rgb(0xD8BF8F));
    c.FillRect({30, 46, 70, 76}, wall);
    for (float x : {22.0f, 64.0f}) {
        c.FillRect({x, 36, x + 14, 76}, wall);
        // Three teeth 4 wide, one each 5.5 units, overhang the tower by half a unit on both sides:
        // 21.5 to 36.5 on the tower from 22 to 36. They dip one unit into the wall to leave no
        // seam.
        for (int k = 0; k < 3; ++k)
            c.FillRect({x + static_cast<float>(k) * 5.5f - 0.5f, 31,
                        x + static_cast<float>(k) * 5.5f + 3.5f, 37},
                       wall);
    }
    c.FillRect({42, 28, 58, 76}, wall);
    Path roof;
    const Vec2 tri[] = {{40, 29}, {50, 14}, {60, 29}};
    roof.Polygon(tri);
    c.FillPath(roof, FillMode::NonZero, Paint::Solid(Rgb(0xE4572E)));
    c.DrawLine({50, 14}, {50, 8}, 2, Paint::Solid(Rgb(0x5B6B85)));
    c.FillRect({50, 7, 58, 12}, Paint::Solid(Rgb(0xFFD23F)));
    // Door and windows.
    c.FillRoundedRect({45, 60, 55, 76}, 5, 5, Paint::Solid(Rgb(0x6B4226)));
    // Squares off the lower corners, so the door is round at the top alone.
    c.FillRect({45, 68, 55, 76}, Paint::Solid(Rgb(0x6B4226)));
    if (b.detail >= 1) {
        c.FillRoundedRect({26, 48, 32, 56}, 3, 3, shade);
        c.FillRoundedRect({68, 48, 74, 56}, 3, 3, shade);
        c.FillRoundedRect({47, 36, 53, 44}, 3, 3, shade);
    }
    c.FillRect({16, 76, 84, 80}, Paint::Solid(Rgb(0xF2D59B)));
}

void NameTag(Badge& b) {
    Canvas& c = b.c;
    c.FillRoundedRect({22, 18, 78, 40}, 8, 8, Paint::Solid(Rgb(0x1F2A44, 0.9f)));
    if (b.detail >= 1) {
        // Letters stand for a name: three rounded strokes.
        c.DrawLine({32, 29}, {42, 29}, 5, Paint::Solid(kWhite));
        c.DrawLine({48, 29}, {55, 29}, 5, Paint::Solid(kWhite));
        c.DrawLine({61, 29}, {68, 29}, 5, Paint::Solid(kWhite));
    } else {
        // One bar over the same span, since the gaps between three strokes would close up at this
        // size.
        c.DrawLine({32, 29}, {68, 29}, 6, Paint::Solid(kWhite));
    }
    Path pointer;
    // Starts one unit above the panel's lower edge so that no gap shows between them.
    const Vec2 tri[] = {{45, 39}, {55, 39}, {50, 46}};
    pointer.Polygon(tri);
    c.FillPath(pointer, FillMode::NonZero, Paint::Solid(Rgb(0x1F2A44, 0.9f)));
}

void TankBox(Badge& b) {
    Canvas& c = b.c;
    c.FillRoundedRect({18, 26, 82, 78}, 6, 6, Paint::Solid(Rgb(0xBDEBFF)));
    c.FillRect({20, 70, 80, 76}, Paint::Solid(Rgb(0xF2D59B)));
    c.StrokeRoundedRect({18, 26, 82, 78}, 6, 6, 3.5f, Paint::Solid(Rgb(0xFFFFFF)));
    const char16_t* ids[] = {u"tangerine", u"sky",      u"lemon", u"sakura",
                             u"mint",      u"lavender", u"clown", u"neon"};
    const Vec2 at[] = {{32, 36}, {56, 35}, {72, 44}, {40, 50},
                       {62, 56}, {30, 63}, {50, 66}, {72, 64}};
    // Fewer, larger fish at the lowest detail. The first five entries are the ones that remain, so
    // their order matters, and both arrays must hold at least n.
    const int n = b.detail == 0 ? 5 : 8;
    for (int i = 0; i < n; ++i)
        b.Fish(at[i], b.detail == 0 ? 17.0f : 13.0f, Species(ids[i]), i % 2 == 1);
}

void Grid(Badge& b) {
    Canvas& c = b.c;
    const char16_t* ids[] = {u"clown", u"angel", u"puffer", u"goldfish"};
    for (int i = 0; i < 4; ++i) {
        // Cells of 26 with a step of 29 leave gaps of 3: columns start at 22 and 51, rows at 24
        // and 53.
        const float x = 22.0f + 29.0f * static_cast<float>(i % 2);
        const float y = 24.0f + 29.0f * static_cast<float>(i / 2);
        c.FillRoundedRect({x, y, x + 26, y + 26}, 5, 5, Paint::Solid(Rgb(0xFFFFFF, 0.85f)));
        // One unit right of the cell's middle, because the tail reaches further than the nose: at
        // length 17 the fish covers x + 1.4 to x + 22.5.
        b.Fish({x + 14, y + 13}, 17, Species(ids[i]));
    }
    Sparkle(b, {76, 24}, 13, Rgb(0xFFD23F));
}

// Known accepts keys by the catalogue, while this chain decides the picture, so a new icon key
// needs a branch here as well.
void Draw(Badge& b, std::string_view key) {
    Canvas& c = b.c;
    if (key == "first_fish") {
        Medallion(b, {0x7FD8F5, 0x1F7BC2, 0x3BB3E8});
        b.Fish({48, 54}, 50, art::Tangerine());
        Sparkle(b, {76, 26}, 10, Rgb(0xFFE27A));
        if (b.detail >= 1) Sparkle(b, {24, 30}, 6, Rgb(0xFFFFFF));
    } else if (key == "grown_up") {
        Medallion(b, {0x9BE8B5, 0x1E8C6E, 0x35B58A});
        b.Fish({28, 70}, 20, Species(u"mint"));
        b.Fish({58, 46}, 46, Species(u"mint"));
        Path arrow;
        const Vec2 up[] = {{22, 50}, {30, 40}, {38, 50}};
        arrow.Polygon(up);
        c.FillPath(arrow, FillMode::NonZero, Paint::Solid(kWhite));
        c.FillRect({27, 49, 33, 60}, Paint::Solid(kWhite));
    } else if (key == "collector") {
        Medallion(b, {0xB8A9FF, 0x5B3FC4, 0x8A73F0});
        b.Fish({40, 32}, 32, Species(u"sky"));
        // Facing left at 60, it mirrors its neighbours at 40 about the middle of the box, which
        // balances the long tails.
        b.Fish({60, 52}, 32, Species(u"lemon"), true);
        b.Fish({40, 72}, 32, Species(u"sakura"));
    } else if (key == "complete") {
        Medallion(b, {0xFFE9A8, 0xE39A14, 0xF5C542});
        Grid(b);
    } else if (key == "moonfish") {
        Medallion(b, {0x3A4E8C, 0x0F1A3D, 0xA5B8D6});
        Moon(b, {70, 30}, 12, {5.4f, -3.0f}, 10.2f);
        c.FillEllipse({48, 60}, 32, 24, Paint::Solid(Rgb(0xBFF4FF, 0.10f)));
        b.Fish({48, 60}, 44, Species(u"moon"));
    } else if (key == "full_tank") {
        Medallion(b, {0x5FC4F0, 0x135C9E, 0x2E8BD8});
        TankBox(b);
    } else if (key == "decorator") {
        Medallion(b, {0x86E3D8, 0x1A8E8A, 0x3CC2B5});
        Castle(b);
    } else if (key == "meals") {
        Medallion(b, {0xFFC98A, 0xE3631B, 0xF59E3B});
        Pellets(b, {{36, 20}, {56, 26}, {46, 36}, {66, 40}}, 4.5f);
        // The negative turn lifts the nose towards the pellets.
        b.Fish({54, 62}, 42, Species(u"lemon"), false, -28);
    } else if (key == "crab") {
        Medallion(b, {0xBEE3FF, 0x4A90D9, 0x6FA8E0});
        // A window's top edge, and the crab tumbling off it.
        c.FillRect({12, 26, 50, 33}, Paint::Solid(Rgb(0xDADDE3)));
        c.FillRect({12, 33, 50, 42}, Paint::Solid(Rgb(0xF3F3F3)));
        Crab(b, {62, 64}, 32);
        if (b.detail >= 1)
            for (int i = 0; i < 3; ++i) {
                const float x = 66.0f + 7.0f * static_cast<float>(i);
                c.DrawLine({x, 30}, {x + 4, 40}, 2.5f, Paint::Solid({1, 1, 1, 0.85f}));
            }
    } else if (key == "night") {
        Medallion(b, {0x2C3D73, 0x0A1130, 0x5B6BB5});
        // The stars grow at the lowest detail: in a 24 pixel badge radius 6 is 1.4 pixels, where
        // 4.5 would be 1.1.
        for (Vec2 s : {Vec2{26, 28}, Vec2{72, 24}, Vec2{78, 56}, Vec2{22, 62}})
            Sparkle(b, s, b.detail >= 1 ? 4.5f : 6.0f, Rgb(0xFFF4C2));
        Jellyfish(b, {50, 46}, 18);
    } else if (key == "event") {
        Medallion(b, {0xE86A92, 0x8C2350, 0xF08DB8});
        Blossom(b, {38, 42}, 20);
        Snowflake(b, {66, 66}, 16);
    } else if (key == "hours10") {
        Medallion(b, {0x9FD8FF, 0x2F6FC4, 0x4F8FE0});
        ClockFace(b, Rgb(0x2F6FC4), 300, 60);
    } else if (key == "hours100") {
        Medallion(b, {0xFFE9A8, 0xC77C0E, 0xF5C542});
        ClockFace(b, Rgb(0xE3A21A), 60, 0);
        Sparkle(b, {76, 24}, 11, Rgb(0xFFFFFF));
        if (b.detail >= 1) Sparkle(b, {24, 76}, 7, Rgb(0xFFF4C2));
    } else if (key == "named") {
        Medallion(b, {0xFFF0B3, 0xE0A526, 0xF5C542});
        NameTag(b);
        b.Fish({50, 66}, 44, Species(u"sky"));
    } else if (key == "best_friend") {
        Medallion(b, {0xFFC2D6, 0xE0508F, 0xF07AAE});
        b.Fish({44, 62}, 44, Species(u"sakura"));
        art::FillHeart(c, {66, 30}, 13, Paint::Solid(Rgb(0xFF3B6B)));
        if (b.detail >= 1) art::FillHeart(c, {34, 26}, 7, Paint::Solid(Rgb(0xFFFFFF, 0.9f)));
    }
}

// An exact match against the catalogue's icons, made before any drawing so that a refused key
// leaves the canvas and its transform untouched.
bool Known(std::string_view key) {
    for (int i = 0; i < kAchievementCount; ++i)
        if (key == AchievementAt(i).icon) return true;
    return false;
}

}  // namespace

bool DrawAchievementIcon(Canvas& c, std::string_view icon, int size) {
    if (size < 1 || !Known(icon)) return false;
    const float k = static_cast<float>(size) / 100.0f;
    Badge b{c, Mat32::Scale(k), art::DetailFor(size)};
    Draw(b, icon);
    // Leaves the identity, not the transform the caller had. The badge's base replaced that one
    // too, so the picture starts at the target's origin.
    c.SetTransform(Mat32::Identity());
    return true;
}

}  // namespace bw
