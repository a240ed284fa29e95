/*
 * Turns a day mode or the hour into night and twilight targets, and eases the shown amounts
 * towards them step by step.
 */
#include "tank/night.h"

#include <algorithm>
#include <cmath>
#include "base/geom.h"

namespace bw {

NightTargets NightTargetsFor(int dayNight, float h) {
    if (dayNight == 1) return {0, 0};
    if (dayNight == 2) return {1, 0};
    if (!std::isfinite(h)) h = 12;
    const float dawn = Clamp01((h - 5.0f) * 0.5f);
    const float dusk = Clamp01((h - 17.5f) * 0.5f);
    NightTargets t;
    // At hour 6 dawn is 0.5 and dusk 0, giving night 0.5.
    t.night = 1.0f - (1.0f - dusk) * dawn;
    t.twilight = Clamp01(std::max(1.0f - std::fabs(h - 18.5f) / 1.3f, 1.0f - std::fabs(h - 6.0f) / 1.3f));
    return t;
}

void SmoothNight(float& night, float& twilight, const NightTargets& target, float dt) {
    const float k = std::min(1.5f * dt, 1.0f);
    night += (target.night - night) * k;
    twilight += (target.twilight - twilight) * k;
}

}  // namespace bw
