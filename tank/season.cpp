/*
 * Runs the falling season particles and the timed effects of the shown decorations. UpdateSeason
 * fills an empty list to half its target at once, then lets single particles in from above, moves
 * them and drops those past the floor. UpdateDecorations keeps its timers in the tank, places each
 * shown decoration on view 0's sand and sends its effects to the sink; the chest can also pay
 * coins through the progress hooks.
 */
#include "tank/season.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

namespace {

constexpr Color kCoralDay{1.0f, 0.839f, 0.894f, 0.75f};
constexpr Color kCoralNight{0.620f, 0.969f, 1.0f, 0.85f};
constexpr Color kChestSparkle = Rgb(0xFFE066);
constexpr Color kCoinText = Rgb(0xFFD84D);

// With fillAtOnce the particle starts anywhere between the window's top and the floor, so a new
// event looks already under way. Otherwise it enters just above the window, or with probability
// 0.6 just above the strip where there is one.
void AddSeasonParticle(Tank& t, bool fillAtOnce) {
    Rng& rng = t.rng;
    const ViewGeom& v = RandomView(t);
    const float s = v.scale;
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float T = static_cast<float>(v.window.top);
    SeasonParticle p;
    p.position.x = rng.Uniform(L, R);
    if (fillAtOnce)
        p.position.y = rng.Uniform(T, v.Floor());
    else if (v.HasStrip() && rng.Uniform() < 0.6f)
        p.position.y = static_cast<float>(v.strip.top) - 4;
    else
        p.position.y = T - 10;
    const bool snow = t.env.event == SeasonEvent::Snow;
    p.fallSpeed = (snow ? rng.Uniform(22, 45) : rng.Uniform(18, 32)) * s;
    p.swayAmplitude = rng.Uniform(8, 22) * s;
    p.swayPhase = rng.Uniform(0, 6.28f);
    p.size = snow ? rng.Uniform(1.4f, 3.2f) : rng.Uniform(3, 4.5f);
    p.spin = rng.Uniform(-2, 2);
    t.season.push_back(p);
}

// Where a shown decoration stands: its share of view 0's width, on the sand.
Vec2 DecorPlace(const Tank& t, const DecorInfo& d) {
    const ViewGeom& v = ViewAtIndex(t, 0);
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    return {L + (R - L) * d.posX, v.Floor()};
}

// Only a stored value of 1 shows a decoration; without records nothing is shown.
bool Shown(const Tank& t, const DecorInfo& d) {
    return t.env.records && t.env.records->decor.Get(d.id) == 1;
}

// The chest's moment: five bubbles rise from it, and one time in four it opens and pays.
void ChestBubblesAndMaybeOpen(Tank& t, Vec2 at) {
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    const float s = Scale0(t);
    for (int i = 0; i < 5; ++i) {
        const float x = at.x + rng.Uniform(-10, 10) * s;
        const float radius = (2 * rng.Uniform() + 2.5f) * s;
        fx.SpawnBubble({x, at.y - 26 * s}, radius, false, false);
    }
    // The bubbles above rise each time; the sound, popup and coins below need this draw.
    if (!(rng.Uniform() < 0.25f)) return;
    t.decorTimers.chestOpenTime = 1.4f;
    fx.PlaySound(sound::Sfx::Coin, at.x, 0.45f, 1.0f);
    fx.SpawnSparkles({at.x, at.y - 26 * s}, 6, kChestSparkle);
    fx.SpawnTextPopup({at.x, at.y - 36 * s}, u"+3", kCoinText, true);
    // Shown on an open settings page at once; the next periodic save stores it.
    if (ProgressHooks* progress = RecordedProgress(t)) progress->AddCoinsShown(3);
}

}  // namespace

SeasonEvent SeasonEventFromId(std::u16string_view id) {
    if (id == u"snow") return SeasonEvent::Snow;
    if (id == u"sakura") return SeasonEvent::Sakura;
    return SeasonEvent::None;
}

size_t SeasonTarget(const Tank& t) {
    if (t.env.event == SeasonEvent::None) return 0;
    double width = 0;
    for (size_t i = 0; i < ViewCount(t); ++i) width += ViewAtIndex(t, i).window.Width();
    // Two views 1920 wide at scale 1 give 3840 / 36, so 106 particles, if the upper limit allows
    // it.
    const double n = width / (36.0 * SimScale(t));
    // A huge or broken layout must not ask for millions of flakes.
    return static_cast<size_t>(std::clamp(n, 20.0, static_cast<double>(kMaxSeasonParticles)));
}

void UpdateSeason(Tank& t, float dt) {
    if (t.env.event != SeasonEvent::None)
        if (ProgressHooks* progress = RecordedProgress(t)) progress->Unlock("ACH_EVENT");
    const size_t target = SeasonTarget(t);
    if (t.season.size() < target) {
        // With a target of 106 the first step adds 53. The same happens whenever the list has run
        // empty during an event.
        if (t.season.empty()) {
            for (size_t i = 0; i < target / 2; ++i) AddSeasonParticle(t, true);
        } else if (t.rng.Uniform() < 14 * dt) {
            // At most one per step, with probability 0.224 at dt 0.016, or about 14 a second while
            // below the target.
            AddSeasonParticle(t, false);
        }
    }
    // Runs without an event too, so particles left when it ends fall to the floor instead of
    // vanishing.
    for (SeasonParticle& p : t.season) {
        p.swayPhase += 1.3f * dt;
        p.position.y += p.fallSpeed * dt;
        p.position.x += std::sin(p.swayPhase) * p.swayAmplitude * dt;
    }
    // The negated test also removes a particle whose height is NaN. The floor is that of the view
    // it has swayed into.
    std::erase_if(t.season, [&t](const SeasonParticle& p) {
        return !(p.position.y <= ViewAtX(t, p.position.x).Floor());
    });
}

void UpdateDecorations(Tank& t, float dt) {
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    const float s = Scale0(t);
    DecorTimers& timers = t.decorTimers;
    // Lowered before the loop, so a chest that opens in this step keeps its full 1.4 s.
    timers.chestOpenTime = std::max(timers.chestOpenTime - dt, 0.0f);
    for (int i = 0; i < kDecorCount; ++i) {
        const DecorInfo& d = DecorAt(i);
        const std::u16string_view id = d.id;
        if (!Shown(t, d)) continue;
        const Vec2 at = DecorPlace(t, d);
        if (id == u"castle") {
            // Counts down only while the castle is shown; hiding it pauses the timer.
            timers.castleBubbleTime -= dt;
            if (timers.castleBubbleTime <= 0) {
                timers.castleBubbleTime = rng.Uniform(6, 11);
                const float radius = rng.Uniform(2.2f, 3.8f) * s;
                fx.SpawnBubble({at.x + rng.Uniform(-4, 4) * s, at.y - 12 * s}, radius, false,
                               false);
            }
        } else if (id == u"coral") {
            // About 1.4 a second, and none while the particle list is at its limit.
            if (rng.Uniform() < 1.4f * dt && t.particles.size() < limits::kParticles) {
                ParticleSpec p;
                p.position.x = at.x + rng.Uniform(-22, 22) * s;
                p.position.y = at.y - rng.Uniform(10, 48) * s;
                p.velocity.x = rng.Uniform(-7, 7) * s;
                p.velocity.y = -rng.Uniform(8, 18) * s;
                p.life = rng.Uniform(1.1f, 1.9f);
                p.size = rng.Uniform(1.3f, 2.2f) * s;
                p.colour = t.night <= 0.4f ? kCoralDay : kCoralNight;
                p.falling = false;
                p.sparkle = true;
                fx.SpawnParticle(p);
            }
        } else if (id == u"chest") {
            const float before = timers.chestTime;
            timers.chestTime += dt;
            // The chest's cycle restarts after 11 s. Comparing the time before and after the step
            // fires its moment once per cycle: a step from 8.99 to 9.01 does, the next one to 9.03
            // does not.
            if (timers.chestTime > 11) timers.chestTime = 0;
            if (before <= 9 && timers.chestTime > 9) ChestBubblesAndMaybeOpen(t, at);
        }
    }
}

}  // namespace bw
