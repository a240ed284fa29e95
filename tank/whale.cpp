/*
 * Takes the tank's single whale through its life: a timer or a summon starts it off screen, the
 * frame step swims, bobs and fades it, and passing the far edge ends it. The state sits in
 * t.whale, and UpdateWhale runs its timers down. Bubbles, sparkles and sounds go out through the
 * effects sink. Entry is placed by view 0 alone, while the exit is measured on the union
 * rectangle.
 */
#include "tank/whale.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

namespace {

// The spout is pale blue or pale gold; the clicked whale sparkles blue where it was
// clicked and gold on its body.
constexpr Color kSpoutColours[2] = {Rgb(0xBDF6FF, 0.92f), Rgb(0xFFF3B0, 0.9f)};
constexpr Color kTrailColour = Rgb(0x9EEBFF, 0.85f);
constexpr Color kClickSparkle = Rgb(0x9EEBFF);
constexpr Color kWhaleSparkle = Rgb(0xFFE066);
constexpr Color kCoinText = Rgb(0x7DF9FF);

// Has to be asked again before each particle, since every spawn may use up the last place. Bubbles
// are not counted here.
bool RoomForParticle(const Tank& t) { return t.particles.size() < limits::kWhaleParticles; }

float WhaleSpan(const Tank& t) { return t.whale.size * Scale0(t); }

}  // namespace

// Starts the whale 0.62 of its span outside the edge it swims away from: size 400 at scale 1 puts
// the centre 248 px out. Neither the interval nor the summon cooldown is touched, so the callers
// set those.
void WhaleEnters(Tank& t) {
    Rng& rng = t.rng;
    Whale& w = t.whale;
    const ViewGeom& v = ViewAtIndex(t, 0);
    const float s = v.scale;
    w.active = true;
    w.direction = rng.Uniform() < 0.5f ? 1.0f : -1.0f;
    w.size = rng.Uniform(360, 460);
    w.speed = rng.Uniform(48, 64);
    w.bobPhase = rng.Uniform(0, 6.28f);
    w.reactionTime = 0;
    w.spoutTime = rng.Uniform(1.6f, 3.0f);
    w.trailTime = 0;
    w.clicked = false;
    const float T = static_cast<float>(v.window.top), B = static_cast<float>(v.window.bottom);
    w.baseHeight = T + (B - T) * rng.Uniform(0.28f, 0.56f);
    w.centre.y = w.baseHeight;
    w.centre.x = w.direction > 0 ? static_cast<float>(v.window.left) - 0.62f * w.size * s
                                 : static_cast<float>(v.window.right) + 0.62f * w.size * s;
    // UpdateWhale raises this by 0.65 a second, so the whale is fully visible after about 1.5 s.
    w.opacity = 0;
    const float middle = 0.5f * static_cast<float>(v.window.left + v.window.right);
    EffectsOf(t).PlaySound(sound::Sfx::WhaleSong, middle, 0.55f, 1.0f);
    RaiseActivity(t, 0.6f);
}

bool SummonWhale(Tank& t) {
    if (t.whale.active || t.whale.summonCooldown > 0) return false;
    // Set only on success, so a refused summon does not lengthen the wait. It also runs down while
    // the whale swims.
    t.whale.summonCooldown = kSummonCooldown;
    WhaleEnters(t);
    return true;
}

void WhaleSpouts(Tank& t) {
    Rng& rng = t.rng;
    const Whale& w = t.whale;
    const float s = Scale0(t), S = WhaleSpan(t);
    // The hole lies ahead of the centre and above it: with a span of 400, 100 px forward and 56 px
    // up.
    const Vec2 hole{w.centre.x + w.direction * 0.25f * S, w.centre.y - 0.14f * S};
    EffectsSink& fx = EffectsOf(t);
    for (int i = 0; i < 6; ++i) {
        if (!RoomForParticle(t)) break;
        // y grows downwards, so -pi/2 points up; the spread is about 27 degrees to either side.
        const float angle = -kPi / 2 + rng.Uniform(-0.48f, 0.48f);
        const float speed = rng.Uniform(42, 88) * s;
        ParticleSpec p;
        p.position = hole;
        p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        p.life = rng.Uniform(0.65f, 1.15f);
        p.size = rng.Uniform(2, 3.5f) * s;
        p.colour = kSpoutColours[rng.Uniform() < 0.5f ? 0 : 1];
        fx.SpawnParticle(p);
    }
    for (int i = 0; i < 4; ++i) {
        const float radius = rng.Uniform(2.6f, 4.8f) * s;
        const float dx = rng.Uniform(-10, 10) * s, dy = rng.Uniform(-8, 4) * s;
        fx.SpawnBubble({hole.x + dx, hole.y + dy}, radius, false, true);
    }
}

void UpdateWhale(Tank& t, float dt) {
    Whale& w = t.whale;
    w.summonCooldown = std::max(w.summonCooldown - dt, 0.0f);
    if (!w.active) {
        // Scripted windows stop only the timed entry; a whale that is already active still swims
        // below.
        if (t.scriptedWindows) return;
        // Counts only while no whale swims, so the pause is measured from the last one's exit.
        w.interval -= dt;
        if (w.interval <= 0) {
            w.interval = t.rng.Uniform(480, 900);
            WhaleEnters(t);
        }
        return;
    }

    Rng& rng = t.rng;
    const float s = Scale0(t), S = WhaleSpan(t);
    const float left = static_cast<float>(t.unionRect.left);
    const float right = static_cast<float>(t.unionRect.right);
    w.bobPhase += 1.65f * dt;
    w.centre.x += w.speed * w.direction * s * dt;
    // Computed from baseHeight each frame instead of added up, so the bobbing cannot drift.
    w.centre.y = w.baseHeight + std::sin(0.65f * w.bobPhase) * 20 * s;
    w.reactionTime = std::max(w.reactionTime - dt, 0.0f);
    // Fading out starts at 0.2 spans past the edge and takes at most 1.8 s. The remaining 0.52
    // spans to removal take at least 2.9 s (size 360, speed 64), so the whale is invisible before
    // it is dropped.
    const bool pastFarEdge = w.direction > 0 ? w.centre.x > right + 0.2f * S
                                             : w.centre.x < left - 0.2f * S;
    w.opacity = Clamp01(w.opacity + (pastFarEdge ? -0.55f : 0.65f) * dt);

    EffectsSink& fx = EffectsOf(t);
    w.trailTime -= dt;
    if (w.trailTime <= 0) {
        w.trailTime = rng.Uniform(0.11f, 0.22f);
        const float radius = rng.Uniform(2.4f, 5.2f) * s;
        const Vec2 at{w.centre.x - w.direction * 0.42f * S + rng.Uniform(-16, 16) * s,
                      w.centre.y + rng.Uniform(-14, 14) * s};
        fx.SpawnBubble(at, radius, false, true);
        if (rng.Uniform() < 0.45f && RoomForParticle(t)) {
            ParticleSpec p;
            p.position = at;
            p.velocity.x = -w.direction * rng.Uniform(10, 24) * s;
            p.velocity.y = rng.Uniform(-12, 8) * s;
            p.life = rng.Uniform(0.7f, 1.2f);
            p.size = rng.Uniform(1.8f, 3) * s;
            p.colour = kTrailColour;
            fx.SpawnParticle(p);
        }
    }
    w.spoutTime -= dt;
    if (w.spoutTime <= 0) {
        w.spoutTime = rng.Uniform(2.2f, 3.6f);
        WhaleSpouts(t);
    }
    const bool gone = w.direction > 0 ? w.centre.x > right + 0.72f * S
                                      : w.centre.x < left - 0.72f * S;
    // A whale whose position broke cannot reach an edge: it leaves at once.
    if (gone || !std::isfinite(w.centre.x) || !std::isfinite(w.centre.y)) {
        // Cleared before the watcher is told, so a watcher that looks at the tank finds no whale.
        w.active = false;
        if (t.env.watcher) t.env.watcher->PageStateChanged();
    }
    RaiseActivity(t, 0.25f);
}

void ClickWhale(Tank& t, Vec2 click) {
    Rng& rng = t.rng;
    Whale& w = t.whale;
    const float s = Scale0(t);
    EffectsSink& fx = EffectsOf(t);
    w.reactionTime = 1.9f;
    fx.PlaySound(sound::Sfx::WhaleSong, click.x, 0.85f, 1.0f);
    fx.SpawnSparkles(click, 16, kClickSparkle);
    fx.SpawnSparkles(w.centre, 12, kWhaleSparkle);
    for (int i = 0; i < 12; ++i) {
        const float dx = rng.Uniform(-48, 48) * s, dy = rng.Uniform(-24, 24) * s;
        const float radius = rng.Uniform(2.6f, 6.2f) * s;
        fx.SpawnBubble({click.x + dx, click.y + dy}, radius, false, true);
    }
    WhaleSpouts(t);
    // Every click gets the reaction above; the coins come once per whale, until an entry or
    // PlaceWhale clears the flag.
    if (w.clicked) return;
    w.clicked = true;
    if (ProgressHooks* progress = RecordedProgress(t)) progress->AddCoins(kWhaleCoins, true);
    fx.PlaySound(sound::Sfx::Sparkle, click.x, 0.72f, 1.0f);
    // The text is a literal and must be changed together with kWhaleCoins.
    fx.SpawnTextPopup({click.x, click.y - 18 * s}, u"+15", kCoinText, true);
}

void PlaceWhale(Tank& t, Vec2 centre, float direction) {
    Whale& w = t.whale;
    w.active = true;
    w.centre = centre;
    // Needed beside the centre: the next update derives y from baseHeight and would otherwise jump
    // to the old height.
    w.baseHeight = centre.y;
    w.direction = direction < 0 ? -1.0f : 1.0f;
    w.size = 440;
    w.speed = 54;
    w.opacity = 1;
    w.spoutTime = 1;
    w.trailTime = 0;
    w.reactionTime = 0;
    w.clicked = false;
}

}  // namespace bw
