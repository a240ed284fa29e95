/*
 * Creates short-lived effects in the tank's lists and moves them until they expire or leave. The
 * spawners turn down non-finite input and stop at a limit for each list, coin bubbles excepted.
 * The update functions then age, move and erase; bubbles also read the window list, because they
 * catch under windows and slide out. Sizes and speeds that are scaled here use view 0's scale, and
 * random values come from the tank's shared generator, so an added draw changes the ones after it.
 */
#include "tank/effects.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

namespace {

constexpr Color kSplashColour = Rgb(0xE8F8FF, 0.85f);
constexpr Color kDustColour{0.902f, 0.812f, 0.612f, 0.75f};

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool Finite(float v) { return std::isfinite(v); }

// A drag factor that never turns a velocity around, even on a long step.
float Drag(float rate, float dt) { return std::max(0.0f, 1.0f - rate * dt); }

// Returns a pointer into the vector, so use it before the list changes; null means the window is
// no longer listed.
const WindowInfo* FindWindow(const std::vector<WindowInfo>& windows, WindowHandle h) {
    for (const WindowInfo& w : windows)
        if (w.window == h) return &w;
    return nullptr;
}

template <class T, class Pred>
void EraseIf(std::vector<T>& v, Pred pred) {
    // remove_if keeps the survivors in order and erase drops the tail in one go, so the update
    // loops above each call never erase while iterating.
    v.erase(std::remove_if(v.begin(), v.end(), pred), v.end());
}

}  // namespace

// --- The sink ------------------------------------------------------------------------

void TankEffects::SpawnBubble(Vec2 p, float radius, bool coin, bool faster) {
    // The negated comparison turns down a NaN radius as well as zero and negative ones.
    if (!Finite(p) || !(radius > 0) || !Finite(radius)) return;
    // Coin bubbles are few and paid for; only the ordinary ones are limited.
    if (!coin && t_.bubbles.size() >= limits::kBubbles) return;
    Rng& rng = t_.rng;
    const float s = SimScale(t_);
    Bubble b;
    b.position = p;
    b.radius = radius;
    if (coin)
        b.riseSpeed = rng.Uniform(28, 40) * s;
    else if (faster)
        b.riseSpeed = rng.Uniform(55, 98) * s;
    else
        b.riseSpeed = rng.Uniform(45, 85) * s;
    b.wobblePhase = rng.Uniform(0, 6.28f);
    // Only a starting value: UpdateBubbles picks the real side when the bubble meets a window.
    b.slideDirection = 1;
    b.coin = coin;
    b.faster = faster;
    t_.bubbles.push_back(b);
}

void TankEffects::SpawnHeart(Vec2 p, float size, float delay) {
    if (!Finite(p) || !Finite(size) || !Finite(delay)) return;
    if (t_.hearts.size() >= limits::kHearts) return;
    Rng& rng = t_.rng;
    Heart h;
    h.position = p;
    // A negative age is the waiting time. With a delay of 0.3 the heart starts at -0.3 and
    // UpdateHearts holds it still until its age reaches 0, so the delay doesn't shorten its life.
    h.age = -delay;
    h.life = rng.Uniform(1.1f, 1.5f);
    h.size = size;
    h.swayPhase = rng.Uniform(0, 6.28f);
    t_.hearts.push_back(h);
}

void TankEffects::SpawnRipple(Vec2 p, float size) {
    if (!Finite(p) || !Finite(size)) return;
    if (t_.ripples.size() >= limits::kRipples) return;
    Ripple r;
    r.position = p;
    r.size = size * SimScale(t_);
    r.life = 0.65f;
    t_.ripples.push_back(r);
}

void TankEffects::SpawnSparkles(Vec2 p, int count, Color colour) {
    if (!Finite(p) || count <= 0) return;
    Rng& rng = t_.rng;
    const float s = SimScale(t_);
    // The limit is tested for each particle, so a burst can be cut short: 12 asked for with 5
    // places left gives 5, covering only the first part of the circle.
    for (int i = 0; i < count && t_.particles.size() < limits::kParticles; ++i) {
        const float base = static_cast<float>(i) * kTwoPi / static_cast<float>(count);
        // With 12 sparkles the directions lie about 0.52 rad apart, so a jitter of up to 0.25
        // either way makes the ring uneven without letting neighbours swap places.
        const float angle = base + rng.Uniform(-0.25f, 0.25f);
        const float speed = rng.Uniform(38, 88) * s;
        Particle q;
        q.position = p;
        q.velocity = {std::cos(angle) * speed, std::sin(angle) * speed - 16.0f * s};
        q.life = rng.Uniform(0.55f, 0.9f);
        q.size = rng.Uniform(2.2f, 3.6f) * s;
        q.colour = colour;
        q.sparkle = true;
        t_.particles.push_back(q);
    }
}

void TankEffects::SpawnSplash(Vec2 p, int count) {
    if (!Finite(p) || count <= 0) return;
    Rng& rng = t_.rng;
    const float s = SimScale(t_);
    for (int i = 0; i < count && t_.particles.size() < limits::kParticles; ++i) {
        // Screen y grows downward, so negative angles point up: the range runs from 153 to 27
        // degrees above the horizontal.
        const float angle = rng.Uniform(-2.670354f, -0.471239f);  // an upward fan
        const float speed = rng.Uniform(45, 95) * s;
        Particle q;
        q.position = {p.x + rng.Uniform(-6, 6) * s, p.y};
        q.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
        q.life = rng.Uniform(0.35f, 0.55f);
        q.size = rng.Uniform(1.4f, 2.4f) * s;
        q.colour = kSplashColour;
        // Gravity replaces drag for these. At scale 1 a drop going straight up at 95 px/s turns
        // after 95 / 280, about 0.34 s, just inside its shortest life.
        q.falling = true;
        t_.particles.push_back(q);
    }
}

void TankEffects::SpawnDustPuff(Vec2 p) {
    if (!Finite(p)) return;
    Rng& rng = t_.rng;
    const float s = SimScale(t_);
    for (int i = 0; i < 5 && t_.particles.size() < limits::kParticles; ++i) {
        Particle q;
        q.position = {p.x + rng.Uniform(-8, 8) * s, p.y - 2.0f * s};
        const float speed = rng.Uniform(18, 42) * s * rng.Uniform(0.4f, 1.0f);
        // Even particles go left and odd ones right, so a full puff of five sends three left and
        // two right.
        q.velocity.x = i % 2 == 0 ? -speed : speed;
        q.velocity.y = -rng.Uniform(12, 28) * s;
        q.life = rng.Uniform(0.45f, 0.7f);
        q.size = rng.Uniform(2.2f, 3.8f) * s;
        q.colour = kDustColour;
        t_.particles.push_back(q);
    }
}

void TankEffects::SpawnParticle(const ParticleSpec& spec) {
    // The callers keep their own 160 or 200; past the larger one nothing is added.
    if (!Finite(spec.position) || !Finite(spec.velocity) || !Finite(spec.life)) return;
    if (t_.particles.size() >= limits::kWhaleParticles) return;
    Particle q;
    q.position = spec.position;
    // Taken as final pixels per second, while SpawnIconPop scales the velocity it is given.
    q.velocity = spec.velocity;
    q.life = spec.life;
    q.size = spec.size;
    q.colour = spec.colour;
    q.falling = spec.falling;
    q.sparkle = spec.sparkle;
    t_.particles.push_back(q);
}

void TankEffects::SpawnIconPop(Vec2 p, int kind, Color colour, float size, Vec2 velocity,
                               float life) {
    if (!Finite(p) || !Finite(velocity) || !Finite(life)) return;
    if (t_.iconPops.size() >= limits::kIconPops) return;
    IconPop pop;
    pop.position = p;
    pop.velocity = velocity * SimScale(t_);
    pop.life = life;
    pop.size = size;
    // Keeps the kind in 0 to 3: a 7 becomes 3 and a -1 becomes 0.
    pop.kind = std::clamp(kind, 0, 3);
    pop.colour = colour;
    t_.iconPops.push_back(pop);
}

// Finds a spot for a new popup by stepping away from those already showing. It must run before the
// new one joins t.popups, or the popup would crowd itself.
Vec2 PlaceTextPopup(const Tank& t, Vec2 p) {
    const float s = SimScale(t);
    const float top = static_cast<float>(t.unionRect.top) + 26.0f * s;
    Vec2 at{p.x, std::max(p.y, top)};
    // The search ends after three moves even if the last spot is still crowded, so popups can
    // overlap when many show at once.
    for (int tries = 0; tries < 3; ++tries) {
        bool crowded = false;
        for (const TextPopup& q : t.popups)
            if (std::fabs(q.position.x - at.x) <= 110.0f * s &&
                std::fabs(q.position.y - at.y) <= 22.0f * s)
                crowded = true;
        if (!crowded) break;
        // A step of 24 clears the 22 that counts as crowded. It goes up unless that would pass the
        // top margin: at scale 1 with top at 26, a popup at 40 can't go to 16 and moves down to
        // 64.
        at.y += at.y - 24.0f * s >= top ? -24.0f * s : 24.0f * s;
    }
    return at;
}

void TankEffects::SpawnTextPopup(Vec2 p, std::u16string_view text, Color colour, bool coin) {
    if (!Finite(p)) return;
    if (t_.popups.size() >= limits::kTextPopups) return;
    TextPopup q;
    q.position = PlaceTextPopup(t_, p);
    // Copies the characters, since the view may point into a caller's temporary buffer.
    q.text.assign(text.begin(), text.end());
    q.colour = colour;
    q.age = 0;
    q.life = 1.25f;
    q.coin = coin;
    t_.popups.push_back(std::move(q));
}

// --- Motion --------------------------------------------------------------------------

void UpdateBubbles(Tank& t, float dt) {
    const float s = SimScale(t);
    for (Bubble& b : t.bubbles) {
        if (b.clingWindow) {
            // Looked up by handle on each step, so the bubble follows the window's current
            // rectangle and notices when it is gone.
            const WindowInfo* w = FindWindow(t.windows, b.clingWindow);
            if (!w) {
                b.clingWindow = 0;  // its window went away: it rises on at once
            } else {
                const RectI& r = w->rect;
                b.position.y = static_cast<float>(r.bottom) + b.radius;
                // The slide is a speed and takes dt; the window's movement is a distance already
                // and is added whole, carrying the bubble along.
                b.position.x += b.slideDirection * 40.0f * s * dt + w->movement.x;
                if (b.position.x < static_cast<float>(r.left) - b.radius ||
                    b.position.x > static_cast<float>(r.right) + b.radius)
                    b.clingWindow = 0;
                continue;
            }
        }
        // The top edge before and after the move is compared with each window's bottom, so a fast
        // bubble can't skip through. With a bottom at 300 and radius 5, a bubble rising from y 307
        // to 301 has its top go from 302 to 296 and is put back at 305. One that starts higher up
        // inside the window isn't caught.
        const float topBefore = b.position.y - b.radius;
        b.wobblePhase += 2.5f * dt;
        b.position.y -= b.riseSpeed * dt;
        b.position.x += std::sin(b.wobblePhase) * 18.0f * s * dt;
        const float topAfter = b.position.y - b.radius;
        for (const WindowInfo& w : t.windows) {
            const RectI& r = w.rect;
            const float left = static_cast<float>(r.left), right = static_cast<float>(r.right);
            const float bottom = static_cast<float>(r.bottom);
            if (!(left < b.position.x && b.position.x < right)) continue;
            if (!(topBefore >= bottom - 0.5f && topAfter < bottom)) continue;
            // It slides to the nearer side and escapes past that edge.
            b.clingWindow = w.window;
            b.position.y = bottom + b.radius;
            // A bubble exactly in the middle goes right.
            b.slideDirection = b.position.x < (left + right) / 2 ? -1.0f : 1.0f;
            break;
        }
    }
    const float top = static_cast<float>(t.unionRect.top);
    // A bubble goes only once its lowest point is above the tank's top, so it doesn't vanish while
    // partly in view.
    EraseIf(t.bubbles, [top](const Bubble& b) {
        return !Finite(b.position) || !Finite(b.radius) || b.position.y + b.radius < top;
    });
}

void UpdateHearts(Tank& t, float dt) {
    const float s = SimScale(t);
    for (Heart& h : t.hearts) {
        h.age += dt;
        if (h.age < 0) continue;
        h.position.y -= 34.0f * s * dt;
        h.position.x += std::sin(4.0f * h.age + h.swayPhase) * 14.0f * s * dt;
    }
    EraseIf(t.hearts, [](const Heart& h) {
        return !Finite(h.position) || !Finite(h.age) || h.age > h.life;
    });
}

void UpdateEffects(Tank& t, float dt) {
    const float s = SimScale(t);
    for (Ripple& r : t.ripples) r.age += dt;
    EraseIf(t.ripples, [](const Ripple& r) { return !(r.age < r.life) || !Finite(r.position); });

    for (Particle& p : t.particles) {
        p.age += dt;
        // Drag stops at zero: a step of 1 s gives 1 - 1.4, which becomes 0, so the particle halts
        // instead of flying backward.
        if (p.falling)
            p.velocity.y += 280.0f * s * dt;
        else
            p.velocity = p.velocity * Drag(1.4f, dt);
        p.position += p.velocity * dt;
    }
    EraseIf(t.particles,
            [](const Particle& p) { return !(p.age < p.life) || !Finite(p.position); });

    for (IconPop& pop : t.iconPops) {
        pop.age += dt;
        pop.position += pop.velocity * dt;
        pop.velocity = pop.velocity * Drag(1.6f, dt);
    }
    EraseIf(t.iconPops,
            [](const IconPop& p) { return !(p.age < p.life) || !Finite(p.position); });

    for (TextPopup& q : t.popups) {
        q.age += dt;
        q.position.y -= 28.0f * s * dt;
    }
    EraseIf(t.popups, [](const TextPopup& q) { return !(q.age < q.life) || !Finite(q.position); });

    // Tested after the erasures, so effects that ended in this step don't raise activity;
    // particles alone don't either.
    if (!t.ripples.empty() || !t.popups.empty() || !t.iconPops.empty()) RaiseActivity(t, 0.25f);
}

}  // namespace bw
