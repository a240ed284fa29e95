/*
 * Steps the jellyfish and the single shooting star, both gated on the tank's smoothed night amount
 * and drawing from its shared generator. A jellyfish starts at opacity 0 and fades in; once marked
 * as leaving it fades out until the erase at the end of the step drops it. The star is one reused
 * object whose flight ends when its duration is set to 0.
 */
#include "tank/night_life.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

namespace {

// The top of the water the jellyfish stay in: the strip's top, else the window's.
float WaterTop(const ViewGeom& v) {
    return static_cast<float>(v.HasStrip() ? v.strip.top : v.window.top);
}

void AddJellyfish(Tank& t) {
    Rng& rng = t.rng;
    const ViewGeom& v = RandomView(t);
    const float s = v.scale;
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float y0 =
        (v.HasStrip() ? static_cast<float>(v.strip.top) : static_cast<float>(v.window.top) + 60) +
        20 * s;
    Jellyfish j;
    j.position.x = rng.Uniform(L + 60, R - 60);
    j.position.y = rng.Uniform(y0, v.Floor() - 40 * s);
    j.pulsePhase = rng.Uniform(0, 6.28f);
    j.size = rng.Uniform(10, 16);
    j.opacity = 0;
    j.driftPhase = rng.Uniform(0, 6.28f);
    j.colour = kJellyColours[rng.Choice(3)];
    j.leaving = false;
    t.jellyfish.push_back(j);
}

}  // namespace

void UpdateJellyfish(Tank& t, float dt) {
    int staying = 0;
    for (const Jellyfish& j : t.jellyfish) staying += j.leaving ? 0 : 1;
    // The chance scales with the step: at dt 0.016 a frame adds one with probability 0.008. Those
    // already leaving do not count towards the three.
    if (staying < 3 && t.night > 0.6f && t.rng.Uniform() < 0.5f * dt) AddJellyfish(t);
    // Leaving is one-way: a marked jellyfish still fades out if night rises again.
    if (t.night <= 0.6f)
        for (Jellyfish& j : t.jellyfish) j.leaving = true;

    for (Jellyfish& j : t.jellyfish) {
        j.opacity = Clamp01(j.opacity + (j.leaving ? -0.5f : 0.5f) * dt);
        if (j.opacity > 0.5f)
            if (ProgressHooks* progress = RecordedProgress(t)) progress->Unlock("ACH_NIGHT");
        const float s = ViewAtX(t, j.position.x).scale;
        j.pulsePhase += 1.7f * dt;
        j.driftPhase += 0.2f * dt;
        // The pulse pushes only on the positive half of the sine, about 8.3 s on average against
        // the sinking of 9 s, so it bobs and sinks very slowly.
        j.position.y += (9 * s - std::max(std::sin(j.pulsePhase), 0.0f) * 26 * s) * dt;
        j.position.x += std::sin(j.driftPhase) * 10 * s * dt;
        // Looked up again because the drift may have crossed into a view with another floor.
        const ViewGeom& v = ViewAtX(t, j.position.x);
        const float top = WaterTop(v) + 25 * v.scale, bottom = v.Floor() - 35 * v.scale;
        // A view too short for the band keeps the jellyfish at its top rather than flipping.
        j.position.y = std::max(std::min(j.position.y, bottom), top);
        if (!std::isfinite(j.position.x) || !std::isfinite(j.position.y)) {
            j.opacity = 0;  // a broken position goes at once rather than poisoning a view
            j.leaving = true;
        }
    }
    std::erase_if(t.jellyfish, [](const Jellyfish& j) { return j.leaving && j.opacity <= 0; });
}

void UpdateShootingStar(Tank& t, float dt) {
    ShootingStar& star = t.star;
    if (star.Active()) {
        star.age += dt;
        star.head += star.velocity * dt;
        RaiseActivity(t, 0.2f);
        if (star.age >= star.duration) star.duration = 0;
        return;
    }
    Rng& rng = t.rng;
    if (!(t.night > 0.6f) || !(rng.Uniform() < dt / 45.0f)) return;
    const ViewGeom& v = RandomView(t);
    const float L = static_cast<float>(v.window.left), T = static_cast<float>(v.window.top);
    const float W = static_cast<float>(v.window.Width()), H = static_cast<float>(v.window.Height());
    const float e = rng.Uniform() < 0.5f ? 1.0f : -1.0f;
    // Starts at 12 to 55% of the width when flying right and 45 to 88% when flying left.
    star.head.x = L + W * (rng.Uniform(0, 0.43f) + (e > 0 ? 0.12f : 0.45f));
    star.head.y = T + H * rng.Uniform(0.06f, 0.24f);
    star.age = 0;
    const float speed = rng.Uniform(620, 820) * v.scale;
    star.velocity = {0.92f * speed * e, 0.39f * speed};
    star.duration = rng.Uniform(0.75f, 1.05f);
}

}  // namespace bw
