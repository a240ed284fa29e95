// How the smaller inhabitants look: the crab's transform, legs and claws, the jellyfish's
// pulse, a pellet's fade and a bubble's kind. Kept apart from the drawing so each number
// can be checked without a canvas.
#pragma once

#include <array>

#include "render/layer_env.h"
#include "tank/tank.h"

namespace bw {

// One crab in crab units: feet on y = 0, body centred at (0, -10), eyes at y = -22.
struct CrabLeg {
    Vec2 hip, knee, foot;
};
struct CrabSide {
    std::array<CrabLeg, 3> legs;
    float clawRaise = 0;
};
struct CrabLook {
    Mat32 model;  // crab units to the target
    Color shell, limb;
    CrabSide sides[2];  // [0] left (i = -1), [1] right (i = +1)
    bool cheering = false;
    float eyeRadius = 2.4f;
    float pupilRadius = 1.2f;
    float pupilShift = 0;  // along x, towards the walking direction
};
void ComputeCrabLook(const Crab& c, const LayerEnv& env, CrabLook& out);

// The claw raise of side i (-1 or +1), from the crab's timers; the first running timer of
// cheer, snap (a click's jump), wave (a greeting) replaces the idle sway.
float CrabClawRaise(const Crab& c, int side, float clock);

// Jellyfish units: the bell spans x -1..1 with its hem at y = 0.
Mat32 JellyTransform(const Jellyfish& j, const LayerEnv& env);
// The four tentacles, seven points each, in jellyfish units.
using JellyTentacle = std::array<Vec2, 7>;
void JellyTentacles(float clock, std::array<JellyTentacle, 4>& out);

// Pellets fade out over their last 3 seconds.
inline float PelletFade(const FoodPellet& p) {
    const float c = p.life / 3.0f;
    return c < 1 ? (c > 0 ? c : 0) : 1;
}

enum class BubbleKind { Plain, Glinting, Coin };
inline BubbleKind KindOf(const Bubble& b) {
    if (b.coin) return BubbleKind::Coin;
    return b.faster ? BubbleKind::Glinting : BubbleKind::Plain;
}
// The plain bubble's sprite square: the sprite's circle of radius 28 becomes radius r.
RectF BubbleSpriteRect(const Bubble& b);

constexpr int kBubbleSpriteSize = 64;

}  // namespace bw
