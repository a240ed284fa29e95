/*
 * Draws the tank's small animals, food and bubbles as layered ellipses, lines and paths, back to
 * front. Jellyfish and crabs each get a transform of their own and are drawn in model units, while
 * food and bubbles are drawn at their own positions under one shared env.T. Entries whose position
 * is not Drawable are skipped. The bubble sprite is painted beforehand by MakeBubbleSprite or
 * PaintBubbleSprite and reaches DrawBubblesOn by id.
 */
#include "render/small_life_draw.h"

#include <cmath>

namespace bw {

namespace {

Paint Solid(Color c) {
    return Paint::Solid(c);
}

}  // namespace

void DrawJellyfishOn(Canvas& c, const LayerEnv& env, std::span<const Jellyfish> list) {
    std::array<JellyTentacle, 4> tentacles;
    // Worked out once per call from the clock alone, so all the jellyfish listed sway in step.
    JellyTentacles(env.clock, tentacles);
    for (const Jellyfish& j : list) {
        // Written as !(opacity > 0) so that a NaN opacity is skipped too.
        if (!Drawable(j.position) || !(j.opacity > 0)) continue;
        const float v = j.opacity;
        c.SetTransform(JellyTransform(j, env));
        c.FillEllipse({0, 0.1f}, 2.0f, 1.8f, Paint::Radial(gradients::kGlow, {0, 0}, 1, 1, 0.4f * v));
        const Paint arm = Solid(WithAlpha(j.colour, 0.65f * v));
        // Each tentacle one stroked path, so its joints are no brighter than the rest.
        for (const JellyTentacle& t : tentacles) {
            static thread_local Path tentacle;  // scratch, kept to allocate nothing
            tentacle.Clear();
            tentacle.BeginFigure(t[0]);
            for (size_t i = 1; i < t.size(); ++i) tentacle.LineTo(t[i]);
            tentacle.EndFigure(false);
            c.StrokePath(tentacle, 0.07f, arm, true);
        }
        // Drawn after the tentacles, whose roots at y = 0.05 lie just inside the hem, so the bell
        // covers their ends.
        c.FillShape(ShapeId::JellyBell, Solid(WithAlpha(j.colour, 0.6f * v)));
        c.FillEllipse({-0.3f, -0.45f}, 0.3f, 0.15f, Solid({1, 1, 1, 0.3f * v}));
    }
}

void DrawFoodOn(Canvas& c, const LayerEnv& env, std::span<const FoodPellet> list) {
    const float s = env.s;
    c.SetTransform(env.T);
    const Color plain = Scaled(Rgb(0xC9772E), 1 - 0.3f * env.night);
    for (const FoodPellet& p : list) {
        if (!Drawable(p.position)) continue;
        const float k = PelletFade(p);
        if (k <= 0) continue;
        const Vec2 at = p.position;
        if (p.crumb) {
            // Typing crumbs glow so they read as a treat rather than a meal.
            c.FillEllipse(at, 3.6f * s, 3.6f * s, Solid(Rgb(0x7DF9FF, 0.32f * k)));
            c.FillEllipse(at, 2 * s, 2 * s, Solid(Rgb(0xFFE680, 0.92f * k)));
            c.FillEllipse({at.x - 0.5f * s, at.y - 0.5f * s}, 0.8f * s, 0.8f * s,
                          Solid({1, 1, 1, 0.85f * k}));
        } else {
            c.FillEllipse(at, 2.6f * s, 2.6f * s, Solid(WithAlpha(plain, k)));
            // Offset 0.78 up and left with radius 0.91, the highlight reaches about 2.01 from the
            // centre and stays inside the 2.6 pellet.
            c.FillEllipse({at.x - 0.78f * s, at.y - 0.78f * s}, 0.91f * s, 0.91f * s,
                          Solid({1.0f, 0.9f, 0.7f, 0.6f * k}));
        }
    }
}

void DrawCrabOn(Canvas& c, const LayerEnv& env, const Crab& crab) {
    if (!Drawable(crab.position)) return;
    CrabLook k;
    ComputeCrabLook(crab, env, k);
    c.SetTransform(k.model);
    const Paint limb = Solid(k.limb), shell = Solid(k.shell);
    // Index 0 is the side at negative x, matching the order ComputeCrabLook fills; i mirrors the x
    // coordinates.
    for (int side = 0; side < 2; ++side) {
        const float i = side == 0 ? -1.0f : 1.0f;
        const CrabSide& sd = k.sides[side];
        for (const CrabLeg& leg : sd.legs) {
            c.DrawLine(leg.hip, leg.knee, 1.8f, limb, true);
            c.DrawLine(leg.knee, leg.foot, 1.8f, limb, true);
        }
        // y grows downwards, so the raise is subtracted, and from the arm's end, claw and pincer
        // alike to keep them joined.
        const float r = sd.clawRaise;
        c.DrawLine({8 * i, -12}, {13 * i, -18 - r}, 2.2f, limb, true);
        c.FillEllipse({15 * i, -20 - r}, 4.4f, 3.6f, shell);
        c.DrawLine({15 * i, -20 - r}, {19 * i, -22 - r}, 1.2f, limb, true);
        c.DrawLine({3.5f * i, -15}, {4.5f * i, -21}, 1.4f, limb, true);
    }
    // The shell covers the inner ends of the legs, arms and eye stalks, so it has to follow them;
    // the eyes then cover the stalks' tops.
    c.FillEllipse({0, -10}, 12, 7.5f, shell);
    c.FillEllipse({-3, -13}, 5, 2.2f, Solid({1, 1, 1, 0.3f}));
    const Paint pupil = Solid(Rgb(0x1B1B2F));
    for (float i : {-1.0f, 1.0f}) {
        c.FillEllipse({4.5f * i, -22}, k.eyeRadius, k.eyeRadius, Solid({1, 1, 1, 1}));
        // The shift is not mirrored, so both pupils look the same way. Shifted by 0.8, a pupil of
        // radius 1.2 reaches 2.0, inside the 2.4 eye.
        c.FillEllipse({4.5f * i + k.pupilShift, -22}, k.pupilRadius, k.pupilRadius, pupil);
    }
}

void DrawBubblesOn(Canvas& c, const LayerEnv& env, std::span<const Bubble> list, ImageId sprite) {
    const float s = env.s, t = env.clock;
    c.SetTransform(env.T);
    for (const Bubble& b : list) {
        // An infinite radius passes the > 0 test, hence the separate finite check.
        if (!Drawable(b.position) || !(b.radius > 0) || !std::isfinite(b.radius)) continue;
        const Vec2 p = b.position;
        const float r = b.radius;
        switch (KindOf(b)) {
            case BubbleKind::Coin: {
                // The bracket swings between 0.4 and 1, giving a halo alpha from 0.1 to 0.25;
                // wobblePhase shifts the pulse for each bubble.
                const float halo = (std::sin(5 * t + b.wobblePhase) * 0.3f + 0.7f) * 0.25f;
                c.FillEllipse(p, 1.55f * r, 1.55f * r, Solid(Rgb(0xFFE066, halo)));
                c.FillEllipse(p, r, r, Solid(Rgb(0xFFD54A, 0.35f)));
                c.StrokeEllipse(p, r, r, 1.7f * s, Solid(Rgb(0xFFF3B0, 0.95f)));
                c.FillEllipse({p.x - 0.35f * r, p.y - 0.35f * r}, 0.28f * r, 0.28f * r,
                              Solid({1, 1, 1, 0.95f}));
                break;
            }
            case BubbleKind::Glinting: {
                const float halo = (std::sin(7 * t + b.wobblePhase) * 0.35f + 0.65f) * 0.24f;
                c.FillEllipse(p, 1.55f * r, 1.55f * r, Solid(Rgb(0x7DF9FF, halo)));
                c.FillEllipse(p, r, r, Solid(Rgb(0xC8F7FF, 0.32f)));
                c.StrokeEllipse(p, r, r, 1.3f * s, Solid(Rgb(0xE8FFFF, 0.92f)));
                c.FillEllipse({p.x - 0.32f * r, p.y - 0.32f * r}, 0.3f * r, 0.3f * r,
                              Solid({1, 1, 1, 0.95f}));
                break;
            }
            case BubbleKind::Plain:
                if (sprite != 0) {
                    c.DrawImage(sprite, BubbleSpriteRect(b), 1.0f, Sampling::Linear);
                } else {
                    c.FillEllipse(p, r, r, Solid(Rgb(0xDFF4FF, 0.18f)));
                    c.StrokeEllipse(p, r, r, 1.2f * s, Solid({1, 1, 1, 0.7f}));
                    c.FillEllipse({p.x - 0.35f * r, p.y - 0.35f * r}, 0.25f * r, 0.25f * r,
                                  Solid({1, 1, 1, 0.85f}));
                }
                break;
        }
    }
}

ImageId MakeBubbleSprite(Canvas& c) {
    const ImageId id = c.MakeImage(kBubbleSpriteSize, kBubbleSpriteSize);
    if (id == 0) return 0;
    if (PaintBubbleSprite(c, id)) return id;
    c.ReleaseImage(id);  // the next frame makes it again
    return 0;
}

bool PaintBubbleSprite(Canvas& c, ImageId id) {
    c.BeginImage(id);
    c.SetTransform(Mat32::Identity());
    // Cleared so that painting the same image again does not stack translucent layers.
    c.Clear({0, 0, 0, 0});
    c.FillEllipse({32, 32}, 28, 28, Solid(Rgb(0xDFF4FF, 0.18f)));
    // Half of the 7-wide stroke lies outside the circle: 28 + 3.5 = 31.5, which just fits the 32
    // from centre to edge.
    c.StrokeEllipse({32, 32}, 28, 28, 7, Solid({1, 1, 1, 0.7f}));
    c.FillEllipse({22, 22}, 7, 7, Solid({1, 1, 1, 0.85f}));
    return c.EndImage();
}

}  // namespace bw
