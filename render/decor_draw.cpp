/*
 * Paints the tank's decorations from simple canvas shapes, layering each one back to front.
 * DrawDecorations sets the shared transform, works out scale, night dimming and floor line, then
 * passes a Place for the decoration's foot to the matching helper. The helpers give shapes as
 * offsets from that foot and rely on the transform already being set; the chest changes it for its
 * lid and puts it back. Movement comes from the clock and timers passed in, so nothing is kept
 * between calls.
 */
#include "render/decor_draw.h"

#include <algorithm>
#include <cmath>

namespace bw {

namespace {

// Offsets from a decoration's foot, in unscaled pixels.
struct Place {
    // x0 and e are the foot's position and s the scale; negative dy goes up. With x0 = 400, e =
    // 700 and s = 2, P(-5, -22) gives (390, 656).
    float x0, e, s;
    Vec2 P(float dx, float dy) const { return {x0 + dx * s, e + dy * s}; }
    RectF R(float l, float t, float r, float b) const {
        return {x0 + l * s, e + t * s, x0 + r * s, e + b * s};
    }
};

// f is the night factor from DrawDecorations, 1 at night 0 down to 0.55 at night 1. Shadows,
// highlights and lights skip this helper, so night does not darken them.
Paint Dim(u32 rgb, float f, float a = 1) {
    return Paint::Solid(Scaled(Rgb(rgb, a), f));
}

void Ellipse(Canvas& c, const Place& p, float dx, float dy, float a, float b, const Paint& paint) {
    c.FillEllipse(p.P(dx, dy), a * p.s, b * p.s, paint);
}

void DrawRock(Canvas& c, const Place& p, float f) {
    Ellipse(c, p, 6, 1, 34, 5, Paint::Solid(Rgb(0x0B1E38, 0.22f)));
    Ellipse(c, p, 20, -9, 17, 12, Dim(0x5E6773, f));
    Ellipse(c, p, 0, -13, 27, 17, Dim(0x7C8794, f));
    const Paint shade = Dim(0x58626E, f, 0.65f);
    Ellipse(c, p, 7, -6, 19, 7, shade);
    c.DrawLine(p.P(-5, -22), p.P(2, -10), 1.3f * p.s, shade, true);
    Ellipse(c, p, -8, -21, 11, 5, Paint::Solid(WithAlpha(kWhite, 0.2f)));
    const Paint moss = Dim(0x3D8449, f);
    for (Vec2 m : {Vec2{-15, -21}, Vec2{-6, -26}, Vec2{7, -25}, Vec2{16, -17}})
        Ellipse(c, p, m.x, m.y, 4.5f, 2.8f, moss);
    const Paint light = Dim(0x63B86E, f);
    for (Vec2 m : {Vec2{-13, -23}, Vec2{-5, -28}, Vec2{6, -27}})
        Ellipse(c, p, m.x, m.y, 3, 1.8f, light);
}

void Polyline(Canvas& c, const Place& p, Vec2 a, Vec2 b, Vec2 d, float width, const Paint& paint,
              float k) {
    // k is in pixels already: added to the upper point's x.
    const Vec2 pa = p.P(a.x, a.y), pb = p.P(b.x, b.y);
    const Vec2 pd{p.P(d.x, d.y).x + k, p.P(d.x, d.y).y};
    c.DrawLine(pa, pb, width * p.s, paint, true);
    c.DrawLine(pb, pd, width * p.s, paint, true);
}

void DrawCoral(Canvas& c, const Place& p, float f, float t) {
    // At most 2 units either way, with the scale already in it, so Polyline must not multiply it
    // by s again. It shifts the upper ends while roots and bends stay put.
    const float k = 2 * p.s * std::sin(0.8f * t);
    const Paint body = Dim(0xFF7F9E, f);
    Polyline(c, p, {0, 0}, {0, -22}, {0, -44}, 6, body, k);
    Polyline(c, p, {0, -12}, {-14, -28}, {-18, -40}, 4.5f, body, k);
    Polyline(c, p, {0, -20}, {13, -33}, {11, -46}, 4.5f, body, k);
    const Paint hi = Dim(0xFFB6C9, f, 0.72f);
    Polyline(c, p, {-1.2f, -2}, {-1.2f, -22}, {-1.2f, -43}, 2, hi, k);
    Polyline(c, p, {-1, -13}, {-15, -28}, {-19, -39}, 1.5f, hi, k);
    Polyline(c, p, {-1, -21}, {12, -33}, {10, -45}, 1.5f, hi, k);
    const Paint tip = Dim(0xFFC2D1, f);
    // These points repeat the upper ends of the three body branches and add the same k, so the
    // tips stay attached while the coral sways. Change both together.
    for (Vec2 d : {Vec2{0, -44}, Vec2{-18, -40}, Vec2{11, -46}}) {
        const Vec2 at = p.P(d.x, d.y);
        c.FillEllipse({at.x + k, at.y}, 3.5f * p.s, 3.5f * p.s, tip);
    }
}

void DrawChest(Canvas& c, const Place& p, float f, const DecorTimers& timers, const Mat32& T) {
    const float o = ChestOpening(timers.chestTime);
    const float s = p.s;
    const RectF bodyRect = p.R(-22, -20, 22, 0);
    c.FillRoundedRect(bodyRect, 3 * s, 3 * s, Dim(0x8B5A2B, f));
    c.DrawLine(p.P(-21, -10), p.P(21, -10), s, Dim(0x5E3A19, f, 0.55f), false);
    if (o > 0.05f) Ellipse(c, p, 0, -21, 18, 6, Paint::Solid(Rgb(0xFFD54A, 0.7f * o)));
    if (timers.chestOpenTime > 0)
        Ellipse(c, p, 0, -28, 22, 12,
                Paint::Solid(Rgb(0xFFE57A, 0.55f * std::min(timers.chestOpenTime, 1.0f))));
    const Paint gold = Dim(0xE8B53A, f);
    c.FillRect(p.R(-16.5f, -20, -11.5f, 0), gold);
    c.FillRect(p.R(11.5f, -20, 16.5f, 0), gold);
    c.StrokeRoundedRect(bodyRect, 3 * s, 3 * s, 1.4f * s, gold);
    // The lid turns about its back-left hinge; the lock rises with it.
    const Vec2 hinge = p.P(-23, -20);
    // Rotate stands before T, so the lid turns in scene coordinates before the view is applied.
    // The negative angle lifts its right side: an opening of 0.5 gives -17.5 degrees.
    c.SetTransform(Mat32::Rotate(-35 * o, hinge.x, hinge.y) * T);
    const RectF lid = p.R(-23, -31, 23, -19);
    c.FillRoundedRect(lid, 6 * s, 6 * s, Dim(0x7A4C22, f));
    c.StrokeRoundedRect(lid, 6 * s, 6 * s, 1.4f * s, gold);
    c.FillRoundedRect(p.R(-3.6f, -25.5f, 3.6f, -16.5f), 1.5f * s, 1.5f * s, gold);
    c.FillRect(p.R(-2.2f, -24.5f, 2.2f, -23), Dim(0xFFF0A8, f, 0.8f));
    Ellipse(c, p, 0, -20.5f, 1.3f, 1.8f, Dim(0x3B250F, f));
    // The castle is drawn after the chest and expects the plain transform, so the lid's rotation
    // must be undone here.
    c.SetTransform(T);
}

void DrawCastle(Canvas& c, const Place& p, float f, float n, float t) {
    const float s = p.s;
    c.FillRect(p.R(-26, -34, 26, 0), Dim(0x9AA5B1, f));
    const Paint brick = Dim(0x768290, f, 0.5f);
    for (int r = 1; r <= 4; ++r) {
        const float y = -7.0f * static_cast<float>(r);
        c.DrawLine(p.P(-25, y), p.P(25, y), 0.9f * s, brick, false);
        static constexpr float kOdd[3] = {-12, 0, 12};
        static constexpr float kEven[4] = {-18, -6, 6, 18};
        // Joints alternate between two sets of offsets, 6 units apart, to stagger the bricks. They
        // run from this row's line down to the one below, so row 1 spans -7 to the floor at 0.
        const bool odd = r % 2 == 1;
        const int count = odd ? 3 : 4;
        for (int j = 0; j < count; ++j) {
            const float dx = odd ? kOdd[j] : kEven[j];
            c.DrawLine(p.P(dx, y), p.P(dx, y + 7), 0.8f * s, brick, false);
        }
    }
    // Drawn after the wall because the towers, 8 units either side of -26 and 26, cover its ends
    // and the ends of the brick lines.
    for (float tx : {-26.0f, 26.0f}) {
        c.FillRect(p.R(tx - 8, -52, tx + 8, 0), Dim(0xB4BEC9, f));
        c.FillRect(p.R(tx + 1, -52, tx + 8, 0), Dim(0x8D99A6, f, 0.45f));
        for (float m : {-6.0f, 0.0f, 6.0f})
            c.FillRect(p.R(tx + m - 2, -57, tx + m + 2, -52), Dim(0xB4BEC9, f));
    }
    c.FillRoundedRect(p.R(-7, -18, 7, 0), 7 * s, 7 * s, Dim(0x2B3440, f));
    const float g = CastleLight(n);
    for (float wx : {-26.0f, 26.0f}) {
        const RectF win = p.R(wx - 2.5f, -42, wx + 2.5f, -34);
        if (g <= 0.01f) {
            c.FillRoundedRect(win, 2 * s, 2 * s, Dim(0x2B3440, f));
        } else {
            // Lit windows do not go through Dim: they strengthen with g while the stone around
            // them darkens.
            Ellipse(c, p, wx, -38, 8.5f, 9.5f, Paint::Solid(Rgb(0xFFE082, 0.25f * g)));
            c.FillRoundedRect(win, 2 * s, 2 * s, Paint::Solid(Rgb(0xFFE082, 0.95f * g)));
        }
    }
    c.DrawLine(p.P(-26, -57), p.P(-26, -74), 1.6f * s, Dim(0x5B6470, f), true);
    // Just the right edge moves, between -14.5 and -11.5, so the flag stays fixed at the pole.
    c.FillRect(p.R(-25, -74, -13 + 1.5f * std::sin(3 * t), -66), Dim(0xFF5E5E, f));
}

}  // namespace

float ChestOpening(float cycleTime) {
    // The negated test also sends NaN to 0. Time 9.5 gives about 0.71, 10 gives 1 and 11 gives 0;
    // after that the negative sine is held at 0, but it would rise again past 13, so the cycle
    // must restart before then.
    if (!(cycleTime >= 9)) return 0;
    return std::max(std::sin((cycleTime - 9) * 0.5f * kPi), 0.0f);
}

float CastleLight(float night) {
    if (!(night > 0.3f)) return 0;
    // A linear ramp: night 0.5 gives 0.5, and 0.7 or more gives full light.
    return std::min((night - 0.3f) / 0.4f, 1.0f);
}

void DrawDecorations(Canvas& c, const DecorEnv& e) {
    const float s = e.s > 0 && std::isfinite(e.s) ? e.s : 1.0f;
    const float f = 1 - 0.45f * e.night;
    const float width = static_cast<float>(e.window.right - e.window.left);
    const float base = static_cast<float>(e.window.bottom) - 9 * s;
    c.SetTransform(e.T);
    for (int d = 0; d < 4; ++d) {
        if (!e.shown[d]) continue;
        // posX is a fraction of the window's width: from left 100 to right 1100, 0.5 puts the foot
        // at 600.
        const Place p{static_cast<float>(e.window.left) + e.posX[d] * width, base, s};
        switch (d) {
            case 0: DrawRock(c, p, f); break;
            case 1: DrawCoral(c, p, f, e.clock); break;
            case 2: DrawChest(c, p, f, e.timers, e.T); break;
            default: DrawCastle(c, p, f, e.night, e.clock); break;
        }
    }
}

}  // namespace bw
