// Day and night: the smoothed night amount and the dawn/dusk glow of the tank.
#pragma once

namespace bw {

struct NightTargets {
    float night = 0;
    float twilight = 0;
};

// dayNight 0 follows the hour (0..24 with fractions), 1 is always day, 2 always night.
NightTargets NightTargetsFor(int dayNight, float hour);

// Moves night and twilight towards their targets (k = min(1.5 dt, 1)).
void SmoothNight(float& night, float& twilight, const NightTargets& target, float dt);

}  // namespace bw
