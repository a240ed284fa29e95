// The short-lived effects of the tank layers, hidden behind windows like the water: the
// shooting star, ripples, particles (dots and sparkle crosses) and the season's snowflakes
// or cherry petals.
#pragma once

#include <span>

#include "render/canvas.h"
#include "render/layer_env.h"
#include "tank/tank.h"

namespace bw {

// The star's brightness along its run, one half sine: 0 at both ends.
float ShootingStarGlow(const ShootingStar& star);
// The trail's far end: 95 s behind the head against the velocity.
Vec2 ShootingStarTail(const ShootingStar& star, float s);

void DrawShootingStarOn(Canvas& c, const LayerEnv& env, const ShootingStar& star);
void DrawRipplesOn(Canvas& c, const LayerEnv& env, std::span<const Ripple> ripples);
void DrawParticlesOn(Canvas& c, const LayerEnv& env, std::span<const Particle> particles);
// Petals only for the event name "sakura" exactly, snowflakes otherwise.
void DrawSeasonOn(Canvas& c, const LayerEnv& env, std::span<const SeasonParticle> list,
                  bool sakura);

}  // namespace bw
