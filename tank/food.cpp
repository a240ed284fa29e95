/*
 * Puts food into the tank and lets it sink. FeedFromMenu picks a point for FeedAt, which drops a
 * handful of pellets with sound and splash, while DropTypingCrumb adds single crumbs under a limit
 * of their own. All of them land in t.pellets, where UpdatePellets sinks them to the floor, ages
 * those lying there, and erases the expired and the taken.
 */
#include "tank/food.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

namespace {

constexpr size_t kMaxUntakenCrumbs = 18;
constexpr float kFoodLife = 30;
constexpr float kCrumbLife = 14;

}  // namespace

void FeedAt(Tank& t, Vec2 point) {
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) return;
    Rng& rng = t.rng;
    const ViewGeom& v = ViewAtX(t, point.x);
    const float s = v.scale > 0 ? v.scale : SimScale(t);
    const float F = v.Floor();
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);

    // Food dropped behind a window or below the sand falls from the strip's water instead.
    float height = point.y;
    if (v.HasStrip()) {
        const float stripTop = static_cast<float>(v.strip.top);
        if (Covered(t.windows, point) || point.y > F) height = stripTop + 18.0f * s;
        // Also catches the height just set: with the strip's top at 900 and s = 1, a covered point
        // goes to 918 and then to 914.
        if (std::fabs(height - stripTop) <= 36.0f * s) height = stripTop + 14.0f * s;
    }
    const float x = Clamp(point.x, L + 20, R - 20);
    const Vec2 drop{x, height};

    EffectsSink& fx = EffectsOf(t);
    fx.PlaySound(sound::Sfx::Plop, x, 0.8f, 1.0f);
    fx.SpawnRipple(drop, 26);
    fx.SpawnSplash(drop, 4);
    if (ProgressHooks* progress = RecordedProgress(t))
        progress->DailyTask(DailyTaskType::Feed, drop);

    // A nearly full list shortens the handful, but the sound, splash and daily task have already
    // happened.
    for (int i = 0; i < 6 && t.pellets.size() < limits::kPelletsFromFeeding; ++i) {
        FoodPellet p;
        p.position.x = x + rng.Uniform(-16, 16) * s;
        p.position.y = height + rng.Uniform(-6, 6) * s;
        p.fallSpeed = rng.Uniform(30, 50) * s;
        p.swayPhase = rng.Uniform(0, 6.28f);
        p.life = kFoodLife;
        t.pellets.push_back(p);
    }
}

void FeedFromMenu(Tank& t) {
    const ViewGeom& v = ViewAtIndex(t, 0);
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float W = R - L;
    // Lands in the middle 40 percent of the view: 300 to 700 for a width of 1000.
    const float x = t.rng.Uniform(L + 0.3f * W, R - 0.3f * W);
    const float y =
        v.HasStrip() ? static_cast<float>(v.strip.top)
                     : (static_cast<float>(v.window.top) + static_cast<float>(v.window.bottom)) / 2;
    FeedAt(t, {x, y});
}

size_t UntakenCrumbCount(const Tank& t) {
    size_t n = 0;
    for (const FoodPellet& p : t.pellets) n += (p.crumb && !p.taken) ? 1 : 0;
    return n;
}

bool DropTypingCrumb(Tank& t, const ViewGeom& v, float x, bool forced) {
    // Both limits come before the draw, so a refused crumb uses no random number.
    if (UntakenCrumbCount(t) >= kMaxUntakenCrumbs || t.pellets.size() >= limits::kPellets)
        return false;
    Rng& rng = t.rng;
    if (!forced && !(rng.Uniform() < 0.62f)) return false;
    const float s = SimScale(t);
    FoodPellet p;
    p.position.x = x + rng.Uniform(-20, 20) * s;
    p.position.y =
        v.HasStrip() ? static_cast<float>(v.strip.top) + 12.0f * s : v.Floor() - 90.0f * s;
    p.fallSpeed = rng.Uniform(20, 34) * s;
    p.swayPhase = rng.Uniform(0, 6.28f);
    p.life = kCrumbLife;
    p.crumb = true;
    t.pellets.push_back(p);
    return true;
}

void UpdatePellets(Tank& t, float dt) {
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    const float s0 = SimScale(t);
    for (FoodPellet& p : t.pellets) {
        if (!std::isfinite(p.position.x) || !std::isfinite(p.position.y) ||
            !std::isfinite(p.fallSpeed) || !std::isfinite(p.life)) {
            p.taken = true;  // a broken pellet must not hold a place for ever
            continue;
        }
        if (p.settled) {
            // Life runs down only on the floor, so the time spent sinking does not shorten it.
            p.life -= dt;
            continue;
        }
        p.swayPhase += 3 * dt;
        p.position.y += p.fallSpeed * dt;
        // The sine is a sideways speed, not an offset; with the phase growing by 3 per unit of
        // time, the sway reaches about 8 / 3 = 2.7 px to either side at scale 1.
        p.position.x += std::sin(p.swayPhase) * 8.0f * s0 * dt;
        const ViewGeom& v = ViewAtX(t, p.position.x);
        const float rest = v.Floor() - 2.0f * (v.scale > 0 ? v.scale : s0);
        if (p.position.y >= rest) {
            p.position.y = rest;
            p.settled = true;
        }
    }
    // Erasing moves the remaining pellets, so no pointer into the list may be kept across this
    // call.
    t.pellets.erase(std::remove_if(t.pellets.begin(), t.pellets.end(),
                                   [](const FoodPellet& p) { return p.taken || p.life <= 0; }),
                    t.pellets.end());
}

}  // namespace bw
