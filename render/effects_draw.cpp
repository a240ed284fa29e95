/*
 * Draws short-lived effects whose fade and size are worked out afresh from age and lifetime, so
 * nothing is stored here. Entries with undrawable positions are skipped, as are ripples and
 * particles that have faded out. The functions set the canvas transform themselves before drawing
 * and do not restore it; after petals it is still the last petal's, so later drawing must set its
 * own.
 */
#include "render/effects_draw.h"

#include <cmath>

namespace bw {

namespace {

// A zero, negative or NaN life counts as fully spent, which makes the callers' alpha 0 and avoids
// the division.
float LifeFraction(float age, float life) {
    return life > 0 ? Clamp01(age / life) : 1.0f;
}

}  // namespace

float ShootingStarGlow(const ShootingStar& star) {
    if (!(star.duration > 0)) return 0;
    return std::sin(Clamp01(star.age / star.duration) * kPi);
}

Vec2 ShootingStarTail(const ShootingStar& star, float s) {
    const float speed = std::hypot(star.velocity.x, star.velocity.y);
    if (!(speed > 0.0001f)) return star.head;
    // Scales the velocity to a length of 95 * s. Velocity (300, 400) with s = 1 has speed 500, so
    // the tail lies (57, 76) behind the head.
    return star.head - star.velocity * (95 * s / speed);
}

void DrawShootingStarOn(Canvas& c, const LayerEnv& env, const ShootingStar& star) {
    const float k = ShootingStarGlow(star);
    if (!(k > 0.01f) || !Drawable(star.head)) return;
    const float s = env.s;
    const Vec2 head = star.head;
    const Vec2 tail = ShootingStarTail(star, s);
    // The tail also depends on the velocity, which the check on the head does not cover.
    if (!Drawable(tail)) return;
    c.SetTransform(env.T);
    c.DrawLine(tail, head, 4 * s, Paint::Solid(Rgb(0x9EE7FF, 0.35f * k)), true);
    const Vec2 mid{(tail.x + head.x) / 2, (tail.y + head.y) / 2};
    c.DrawLine(mid, head, 1.8f * s, Paint::Solid({1, 1, 1, 0.9f * k}), true);
    c.FillEllipse(head, 2.8f * s, 2.8f * s, Paint::Solid({1, 1, 1, 0.9f * k}));
}

void DrawRipplesOn(Canvas& c, const LayerEnv& env, std::span<const Ripple> ripples) {
    c.SetTransform(env.T);
    for (const Ripple& r : ripples) {
        if (!Drawable(r.position)) continue;
        const float p = LifeFraction(r.age, r.life);
        const float a = (1 - p) * 0.65f;
        if (a <= 0) continue;
        // The ring widens from 0.2 to 1 times its size as it fades; halfway through, the radius is
        // 0.6 of the size and alpha 0.325.
        const float rho = (0.2f + 0.8f * p) * r.size;
        if (!(rho > 0)) continue;
        c.StrokeEllipse(r.position, rho, 0.28f * rho, 1.5f * env.s, Paint::Solid(Rgb(0xE8F8FF, a)));
    }
}

void DrawParticlesOn(Canvas& c, const LayerEnv& env, std::span<const Particle> particles) {
    c.SetTransform(env.T);
    for (const Particle& q : particles) {
        if (!Drawable(q.position)) continue;
        const float p = LifeFraction(q.age, q.life);
        const float a = (1 - p) * q.colour.a;
        if (a <= 0.01f) continue;
        const Paint paint = Paint::Solid(WithAlpha(q.colour, a));
        const Vec2 at = q.position;
        if (q.sparkle) {
            // Sparkles shrink to 0.7 of their size over their life, while the dots below grow to
            // 1.4.
            const float h = (1 - 0.3f * p) * q.size;
            c.DrawLine({at.x - h, at.y}, {at.x + h, at.y}, 1.3f * env.s, paint, true);
            c.DrawLine({at.x, at.y - h}, {at.x, at.y + h}, 1.3f * env.s, paint, true);
        } else {
            const float r = (1 + 0.4f * p) * q.size;
            c.FillEllipse(at, r, r, paint);
        }
    }
}

void DrawSeasonOn(Canvas& c, const LayerEnv& env, std::span<const SeasonParticle> list,
                  bool sakura) {
    if (sakura) {
        const Paint petal = Paint::Solid(WithAlpha(Scaled(Rgb(0xFFB7CF), 1 - 0.3f * env.night), 0.95f));
        for (const SeasonParticle& p : list) {
            if (!Drawable(p.position)) continue;
            const float e = env.s * p.size;
            // Order matters: the petal, drawn at the origin, turns about its own centre, then
            // moves into place, then takes the view. Translating first would swing it around the
            // origin.
            c.SetTransform(Mat32::Rotate(p.spin * p.swayPhase * 60.0f) *
                           Mat32::Translate(p.position.x, p.position.y) * env.T);
            c.FillEllipse({0, 0}, e, 0.6f * e, petal);
        }
        return;
    }
    c.SetTransform(env.T);
    const Paint flake = Paint::Solid({1, 1, 1, 0.9f});
    for (const SeasonParticle& p : list) {
        if (!Drawable(p.position)) continue;
        const float r = env.s * p.size;
        c.FillEllipse(p.position, r, r, flake);
    }
}

}  // namespace bw
