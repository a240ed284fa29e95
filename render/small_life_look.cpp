/*
 * Works out poses, colours and placement for the crab, the jellyfish and the bubble sprite from
 * their state and the layer's values, without drawing. Matrices compose left to right: model
 * shaping first, then size, position and env.T.
 */
#include "render/small_life_look.h"

#include <cmath>

namespace bw {

// The first state that holds wins, in the order cheer, jump, greet, airborne, idle. A cheer gives
// 4 to 10.4, idling -1.2 to 1.2; side is -1 or 1 and also puts the two claws out of step.
float CrabClawRaise(const Crab& c, int side, float clock) {
    const float i = static_cast<float>(side);
    if (c.cheerTime > 0) return 3.2f * std::sin(0.9f * c.walkPhase + 1.6f * i) + 7.2f;
    if (c.jumpTime > 0) return 3.0f * std::sin(26.0f * c.jumpTime + i) + 5.0f;
    if (c.greetTime > 0)
        return side == c.waveSide ? 2.2f * std::sin(28.0f * c.greetTime) + 7.8f : 2.2f;
    if (c.airborne) return 4.0f * std::sin(0.7f * c.walkPhase);
    return 1.2f * std::sin(2.0f * clock + i);
}

void ComputeCrabLook(const Crab& c, const LayerEnv& env, CrabLook& out) {
    const float m = env.s * c.size;
    // The hop is the small bounce of a cheer; a crab in the air does not hop.
    const float dy = (!c.airborne && c.bounce > 0) ? -std::sin(kPi * c.bounce) * 6.5f : 0.0f;
    const float q = c.landingSquash;
    // Scaling about the origin, the level of the planted feet, keeps the crab on the ground: a
    // squash of 1 gives 1.25 wide, 0.7 tall.
    Mat32 C = Mat32::Scale(1 + 0.25f * q, 1 - 0.3f * q);
    if (std::fabs(c.spinAngle) > 0.1f) C = C * Mat32::Rotate(c.spinAngle, 0, -10);
    out.model = C * Mat32::Scale(m) * Mat32::Translate(c.position.x, c.position.y + dy * m) * env.T;

    const float dim = 1 - 0.35f * env.night;
    out.shell = Scaled(Rgb(0xF0603C), dim);
    out.limb = Scaled(Rgb(0xB23A24), dim);

    for (int k = 0; k < 2; ++k) {
        const int side = k == 0 ? -1 : 1;
        const float i = static_cast<float>(side);
        CrabSide& sd = out.sides[k];
        for (int j = 0; j < 3; ++j) {
            const float fj = static_cast<float>(j);
            // The half turn between the sides lifts a leg while its mirror twin is down.
            const float a = std::sin(2.1f * fj + c.walkPhase + (side > 0 ? kPi : 0.0f));
            // fmax keeps a walking foot from sinking below y = 0. Foot and knee move towards each
            // other: a lift of 2 puts them at -2 and -8.
            const float lift = c.airborne ? 3.5f : 2 * std::fmax(a, 0.0f);
            const float swing = c.airborne ? 4.5f : 2.5f;
            CrabLeg& leg = sd.legs[static_cast<size_t>(j)];
            leg.hip = {(3.2f * fj + 4) * i, -7};
            leg.knee = {(3.5f * fj + 10) * i, lift - 10};
            leg.foot = {(3.8f * fj + 12) * i + swing * a, -lift};
        }
        sd.clawRaise = CrabClawRaise(c, side, env.clock);
    }
    out.cheering = c.cheerTime > 0;
    out.eyeRadius = out.cheering ? 3.0f : 2.4f;
    out.pupilRadius = out.cheering ? 1.0f : 1.2f;
    out.pupilShift = out.cheering ? 0.0f : 0.8f * c.direction;
}

Mat32 JellyTransform(const Jellyfish& j, const LayerEnv& env) {
    const float p = std::sin(j.pulsePhase);
    const float m = env.s * j.size;
    // Width and height pulse in opposition: p = 1 gives factors of 1.12 and 0.9.
    return Mat32::Scale((1 + 0.12f * p) * m, (1 - 0.1f * p) * m) *
           Mat32::Translate(j.position.x, j.position.y) * env.T;
}

void JellyTentacles(float clock, std::array<JellyTentacle, 4>& out) {
    for (int k = 0; k < 4; ++k) {
        const float fk = static_cast<float>(k);
        const float bx = 0.37f * fk - 0.55f;
        JellyTentacle& t = out[static_cast<size_t>(k)];
        t[0] = {bx, 0.05f};
        for (int i = 1; i <= 6; ++i) {
            const float f = static_cast<float>(i) / 6.0f;
            // The sway grows with f, from nothing at the root to 0.14 at the tip.
            t[static_cast<size_t>(i)] = {
                std::sin(2.2f * clock + 1.3f * fk + 0.7f * static_cast<float>(i)) * 0.14f * f + bx,
                1.6f * f + 0.05f};
        }
    }
}

RectF BubbleSpriteRect(const Bubble& b) {
    // The sprite's circle has radius 28 in a half-width of 32, as PaintBubbleSprite draws it, so
    // the rectangle is larger than the bubble: radius 7 gives h = 8.
    const float h = b.radius * 32.0f / 28.0f;
    return {b.position.x - h, b.position.y - h, b.position.x + h, b.position.y + h};
}

}  // namespace bw
