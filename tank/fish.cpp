/*
 * Moves each fish once per frame and lets it eat, take fright and answer calls. UpdateFish starts
 * a fresh Steer from the wander angle; the helpers then add to its wish or replace it, so a later
 * step can outrank an earlier one, and fleeing comes last. Velocity, position, heading and
 * swimming follow from the finished wish, in that order. What must last between frames, such as
 * timers, angles and the call target, lives in the Fish. The random draws share the tank's
 * generator, so adding, moving or skipping one shifts those after it.
 */
#include "tank/fish.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string_view>
#include "base/lang.h"
#include "base/rng.h"
#include "tank/creature_util.h"

namespace bw {

// --- Shared with the other modules that handle fish ---------------------------------

FishRecord* RecordOfFish(Tank& t, size_t index) {
    if (!t.env.progressRecorded || !t.env.records) return nullptr;
    // Fish and records are paired by index, so both lists must keep the same order; a fish past
    // the end of the records has none.
    if (index >= t.env.records->fish.size()) return nullptr;
    return &t.env.records->fish[index];
}

const SpeciesInfo& SpeciesOf(const Fish& f) {
    return f.species ? *f.species : SpeciesAt(0);
}

namespace {

constexpr Color kCoinText = Rgb(0xFFD84D);
constexpr Color kGrownText = Rgb(0x7DF9FF);
constexpr Color kGrownSparkle = Rgb(0xFFE87A);
constexpr Color kFriendGold{1.0f, 0.878f, 0.4f, 1.0f};
constexpr Color kFriendPink{1.0f, 0.561f, 0.722f, 1.0f};
// Far beyond what circling the whale or the cursor for minutes gathers.
constexpr float kOrbitWrap = 128 * kTwoPi;

bool IsSpecies(const SpeciesInfo& s, std::u16string_view id) {
    return id == s.id;
}

// The angle difference brought into [-pi, pi].
float WrapAngle(float a) {
    if (!std::isfinite(a)) return 0;
    a = std::fmod(a + kPi, kTwoPi);
    // fmod keeps the sign of its first operand, so a negative remainder needs one more turn: -3.5
    // gives -0.358, then 5.925, and 2.783 after taking off pi.
    if (a < 0) a += kTwoPi;
    return a - kPi;
}

// A phase read only through periodic functions: once it passes bound, whole periods are
// taken off, so the float keeps the precision the small steps of a frame need.
void KeepPhaseFine(float& phase, float period, float bound) {
    if (std::fabs(phase) >= bound) phase = std::fmod(phase, period);
}

float Dist(Vec2 a, Vec2 b) {
    return (a - b).Length();
}

// The wish of one frame and how hard the fish follows it.
struct Steer {
    Vec2 desired;
    // Share of the gap to the wish closed per unit of time: 1.8 with dt = 0.016 closes about 2.9
    // percent in a frame.
    float k = 1.8f;
    // UpdateFish sets this cap before steering; left at 0 it would stop the fish.
    float topSpeed = 0;
};

// Adds up to three pulls from neighbours of the same species within N: along their average
// direction, towards their centre, and away from those nearer than r. U is the cruising speed and
// s the scale.
void School(const Tank& t, size_t index, const Fish& f, float s, float U, Steer& st) {
    const SpeciesInfo& sp = SpeciesOf(f);
    const bool neon = IsSpecies(sp, u"neon");
    const float w = neon ? 0.55f : 0.25f;
    const float r = (neon ? 28.0f : 38.0f) * s;
    const float N = (neon ? 150.0f : 115.0f) * s;
    int m = 0;
    Vec2 sumPos, sumVel, sep;
    for (size_t j = 0; j < t.fish.size(); ++j) {
        if (j == index) continue;
        const Fish& o = t.fish[j];
        if (&SpeciesOf(o) != &sp) continue;
        const Vec2 d = o.position - f.position;
        const float g = d.Length();
        // Also turns away a NaN distance; the lower bound protects the division by g when two fish
        // share a spot.
        if (!(g >= 0.01f && g <= N)) continue;
        ++m;
        sumPos += o.position;
        sumVel += o.velocity;
        // The push grows from 0 at distance r towards 1 at contact: r = 38 and g = 19 add a vector
        // of length 0.5 pointing away from the neighbour.
        if (g < r) sep += d * (-((r - g) / r) / g);
    }
    if (m < 1) return;
    const float inv = 1.0f / static_cast<float>(m);
    const Vec2 avgVel = sumVel * inv;
    if (avgVel.Length() > 0.0001f) st.desired += UnitOr(avgVel, {}) * (0.38f * w * U);
    const Vec2 toAvg = sumPos * inv - f.position;
    if (toAvg.Length() > 1.1f * r) st.desired += UnitOr(toAvg, {}) * (0.28f * w * U);
    // A sum rather than an average, and not weighted by w, so a crowded fish is pushed harder with
    // each close neighbour.
    st.desired += sep * (0.9f * U);
}

// Pulls mint towards the nearest crab on the ground and clown towards the coral; other species get
// nothing. Both pulls end at an inner distance, so the fish lingers nearby instead of pressing
// onto the spot.
void FavouriteSpot(const Tank& t, const Fish& f, float s, float U, Steer& st) {
    const SpeciesInfo& sp = SpeciesOf(f);
    if (IsSpecies(sp, u"mint")) {
        const Crab* best = nullptr;
        float bestD = 280.0f * s;
        for (const Crab& c : t.crabs) {
            if (c.airborne) continue;
            const float d = Dist(c.position, f.position);
            // Inclusive, so a crab at exactly the search radius still counts while none has been
            // found.
            if (d <= bestD) {
                if (best && d == bestD) continue;  // the first of equals
                best = &c;
                bestD = d;
            }
        }
        if (best && bestD > 55.0f * s) {
            const Vec2 aim{best->position.x, best->position.y - 34.0f * s};
            st.desired += UnitOr(aim - f.position, {}) * (0.38f * U);
        }
    } else if (IsSpecies(sp, u"clown")) {
        if (!t.env.records || t.env.records->decor.Get(u"coral") != 1) return;
        const ViewGeom& v0 = ViewAtIndex(t, 0);
        const float L = static_cast<float>(v0.window.left);
        const float R = static_cast<float>(v0.window.right);
        const Vec2 aim{L + (R - L) * DecorPosX(u"coral"), v0.Floor() - 28.0f * s};
        const float d = Dist(aim, f.position);
        if (d >= 95.0f * s && d <= 460.0f * s)
            st.desired += UnitOr(aim - f.position, {}) * (0.42f * U);
    }
}

// Circles a point behind the whale on a flat ellipse. The caller makes sure the whale is active
// and the fish neither called nor fleeing. Gather advances the same orbit angle, so a fish passing
// from one to the other carries on from where it was.
void FollowWhale(const Tank& t, Fish& f, float s, float U, float dt, Steer& st) {
    const Whale& wh = t.whale;
    const float back = (wh.size * 0.36f + 42.0f) * s;
    const Vec2 meet{wh.centre.x - wh.direction * back, wh.centre.y};
    if (Dist(meet, f.position) > 560.0f * s) return;
    f.orbitAngle += 0.35f * dt;
    const float E = (f.size * 2.4f + 42.0f) * s;
    const Vec2 place =
        meet + Vec2{std::cos(f.orbitAngle) * E * 1.35f, std::sin(f.orbitAngle) * E * 0.72f};
    // Hiding is cleared because the dive into the strip, later in the frame, would replace this
    // wish.
    if (Dist(place, f.position) > 14.0f * s) {
        st.desired += UnitOr(place - f.position, {}) * (0.85f * U);
        f.hiding = false;
    }
}

void StartleByWindows(const Tank& t, Fish& f, float s) {
    for (const WindowInfo& w : t.windows) {
        if (w.velocity.Length() < 450.0f * s) continue;
        const RectF r = w.rect.ToF();
        // Clamping gives the rectangle's nearest point: for x from 100 to 300 and y from 100 to
        // 200, a fish at (350, 150) gets (300, 150) and D = 50.
        const Vec2 near{Clamp(f.position.x, r.left, r.right), Clamp(f.position.y, r.top, r.bottom)};
        const float D = Dist(near, f.position);
        if (!(D < 170.0f * s)) continue;
        // A fish behind the window coincides with its nearest point, which gives no direction, so
        // the window's centre is used instead.
        const Vec2 from =
            D <= 1.0f ? f.position - Vec2{(r.left + r.right) * 0.5f, (r.top + r.bottom) * 0.5f}
                      : f.position - near;
        const Vec2 velDir = UnitOr(w.velocity, {});
        f.fleeTime = 1.1f;
        f.fleeDirection = UnitOr(UnitOr(from, {}) + velDir * 0.6f, velDir);
    }
}

// Runs after StartleByWindows, so when both startle the fish, the cursor's direction and shorter
// time win.
void StartleByCursor(const Tank& t, Fish& f, float s) {
    if (!(t.cursorVelocity.Length() > 2200.0f * s)) return;
    if (!(Dist(t.cursorPos, f.position) < 160.0f * s)) return;
    f.fleeTime = 0.9f;
    f.fleeDirection = UnitOr(f.position - t.cursorPos, {f.facing >= 0 ? 1.0f : -1.0f, 0});
}

bool Gather(const Tank& t, Fish& f, float s, float U, float dt, Steer& st) {
    if (f.fleeTime > 0) return false;
    const float level = static_cast<float>(LoveLevel(f.love));
    if (!(t.cursorRestTime > 0.8f - 0.1f * level)) return false;
    if (!(Dist(t.cursorPos, f.position) <= (280.0f + 45.0f * level) * s)) return false;
    if (Covered(t.windows, t.cursorPos)) return false;
    // A cursor off every view (the display just shrank under it) would pin the fish
    // against the edge nearest to it.
    if (!t.unionRect.ToF().Contains(t.cursorPos)) return false;
    f.orbitAngle += 0.25f * dt;
    const float G = (f.size * 2.0f + 55.0f) * s;
    const Vec2 place =
        t.cursorPos + Vec2{std::cos(f.orbitAngle) * G, std::sin(f.orbitAngle) * G * 0.6f};
    const float D = Dist(place, f.position);
    // Slows on approach: with U = 60 the speed is capped at 78 from 39 px outwards, and is 2 * D
    // nearer in.
    st.desired =
        D <= 8.0f * s ? Vec2{} : UnitOr(place - f.position, {}) * std::min(2 * D, 1.3f * U);
    return true;
}

bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// A fish whose numbers were broken from outside starts over calmly in the middle.
void Sanitize(const Tank& t, Fish& f) {
    if (!Finite(f.position)) {
        const RectF u = t.unionRect.ToF();
        f.position = {(u.left + u.right) / 2, (u.top + u.bottom) / 2};
    }
    if (!Finite(f.velocity)) f.velocity = {};
    if (!Finite(f.fleeDirection)) f.fleeDirection = {1, 0};
    // Ending the call is enough, as Called reads the target only while callTime is above 0.
    if (!Finite(f.callTarget)) f.callTime = 0;
    for (float* a : {&f.heading, &f.wanderAngle, &f.orbitAngle, &f.swimPhase, &f.facing})
        if (!std::isfinite(*a)) *a = 0;
    if (!std::isfinite(f.size) || f.size < 0) f.size = FishSizeFor(SpeciesOf(f), f.meals);
}

// callTime and fleeTime are left out because Called and UpdateFish count them down in their own
// steps; lowering them here too would halve their length.
void LowerTimers(Fish& f, float dt) {
    auto lower = [dt](float& v) { v = std::max(v - dt, 0.0f); };
    lower(f.fullTime);
    lower(f.gulpTime);
    lower(f.growthCooldown);
    lower(f.happyTime);
    lower(f.turnTime);
    lower(f.loveCooldown);
    lower(f.pokeWindow);
    if (f.pokeWindow <= 0) f.pokeCount = 0;
}

// Heart above the fish, as after a greeting or an arrival.
Vec2 HeartPoint(const Fish& f, float s) {
    return {f.position.x, f.position.y - s * f.size * (SpeciesOf(f).aspect + 0.75f) - 50.0f * s};
}

// Returns true while the fish is (or was, this frame) answering a call.
bool Called(Tank& t, Fish& f, float s, float U, float dt, Steer& st) {
    if (!(f.callTime > 0)) return false;
    f.callTime -= dt;
    f.hiding = false;
    const float D = Dist(f.callTarget, f.position);
    // With U = 60 the fish comes at 144 until 38 px away, then slows; the 0.5 * U keeps it from
    // creeping at the end.
    st.desired = UnitOr(f.callTarget - f.position, {}) * std::min(3 * D + 0.5f * U, 2.4f * U);
    st.topSpeed = 2.6f * U;
    st.k = 3;
    // Arriving and running out of time end the call alike, with the same heart. The result stays
    // true for this frame, so the fish does not chase food in it.
    if (D < 24.0f * s || f.callTime <= 0) {
        f.callTime = 0;
        f.happyTime = 4;
        f.gulpTime = 0.6f;
        EffectsOf(t).SpawnHeart(HeartPoint(f, s), 7.0f * s, 0);
    }
    return true;
}

// A crumb only fills the fish briefly and returns before the combo, growth, coins and feed count.
// A full pellet goes through all of these, though growth and coins wait for the cooldown.
void EatPellet(Tank& t, size_t index, FoodPellet& p, float s) {
    Rng& rng = t.rng;
    Fish& f = t.fish[index];
    EffectsSink& fx = EffectsOf(t);
    // Only marked here: ChaseFood still holds a pointer into the list, and UpdatePellets erases
    // the pellet later.
    p.taken = true;
    const Vec2 above{f.position.x, f.position.y - 0.4f * f.size * s};
    if (p.crumb) {
        fx.PlaySound(sound::Sfx::Bloop, f.position.x, 0.25f, rng.Uniform(1.05f, 1.25f));
        f.fullTime = rng.Uniform(1.2f, 2.2f);
        f.gulpTime = 0.45f;
        fx.SpawnBubble(above, 2.2f * s, false, true);
        return;
    }
    static constexpr float kComboPitch[4] = {1.0f, 1.12f, 1.26f, 1.5f};
    // The combo belongs to the tank, so different fish raise it together: steps 0, 1, 2, 3 play at
    // 1.0, 1.12, 1.26 and 1.5, then stay at the last.
    t.eatComboStep = t.eatComboTime > 0 ? std::min(t.eatComboStep + 1, 3) : 0;
    t.eatComboTime = 2;
    fx.PlaySound(sound::Sfx::Eat, f.position.x, 0.5f,
                 kComboPitch[std::clamp(t.eatComboStep, 0, 3)]);
    f.fullTime = rng.Uniform(6, 10);
    f.gulpTime = 0.6f;
    fx.SpawnBubble(above, 2.5f * s, false, false);
    ProgressHooks* progress = RecordedProgress(t);
    if (f.growthCooldown <= 0) {
        f.growthCooldown = 600;
        if (f.meals < INT_MAX) ++f.meals;
        // Equality makes the celebration happen at the one meal that reaches the threshold, not at
        // those after it.
        const bool grown = f.meals == kMealsToGrow;
        if (grown && progress) progress->Count(ProgressCounter::AdultsRaised);
        f.size = FishSizeFor(SpeciesOf(f), f.meals);
        const double mul = t.env.progress ? t.env.progress->CoinBonusMultiplier() : 1.0;
        const double reward = (LoveLevel(f.love) >= 5 ? 2.0 : 1.0) * mul;
        if (progress) progress->AddCoins(reward, false);
        if (FishRecord* rec = RecordOfFish(t, index)) rec->meals = f.meals;
        // Only the text is rounded, and it shows at least 1: a reward of 2.5 reads +3, one of 0.4
        // reads +1. The upper bound keeps the cast to long long in range.
        const double shown = std::max(1.0, std::round(std::min(reward, 1e15)));
        char16_t buf[32];
        const float popY = f.position.y - 1.1f * f.size * s;
        fx.SpawnTextPopup({f.position.x, popY},
                          FormatNumberText(buf, u"+", static_cast<long long>(shown), u""),
                          kCoinText, true);
        if (grown) {
            const TextPair grownText{u"おとな！", u"GROWN!"};
            fx.SpawnTextPopup({f.position.x, popY - 18.0f * s}, grownText.Pick(CurrentLang()),
                              kGrownText, false);
            fx.SpawnSparkles(f.position, 8, kGrownSparkle);
            fx.PlaySound(sound::Sfx::Sparkle, f.position.x, 0.55f, 1.0f);
        }
    }
    if (progress) progress->Count(ProgressCounter::Feeds);
}

// Heads for the nearest untaken pellet and eats it within 0.9 of the body size. Lemon looks 30
// percent farther and swims 20 percent faster. The caller checks that the fish is not full, called
// or fleeing.
void ChaseFood(Tank& t, size_t index, float s, float U, Steer& st) {
    Fish& f = t.fish[index];
    const bool lemon = IsSpecies(SpeciesOf(f), u"lemon");
    FoodPellet* best = nullptr;
    float bestD = (lemon ? 624.0f : 480.0f) * s;
    for (FoodPellet& p : t.pellets) {
        if (p.taken) continue;
        const float d = Dist(p.position, f.position);
        if (d < bestD || (d == bestD && !best)) {
            best = &p;
            bestD = d;
        }
    }
    if (!best) return;
    f.hiding = false;
    const float a = lemon ? 1.2f : 1.0f;
    st.desired = UnitOr(best->position - f.position, {}) * (1.9f * U * a);
    st.topSpeed = 2.2f * U * a;
    st.k = 3;
    if (bestD < 0.9f * f.size * s) EatPellet(t, index, *best, s);
}

void BestFriendSparkle(Tank& t, const Fish& f, float s, float dt) {
    Rng& rng = t.rng;
    // Scaling the chance by dt keeps the average rate the same at different frame rates: 1.36
    // percent per frame at dt = 0.016.
    if (!(rng.Uniform() < 0.85f * dt)) return;
    if (t.particles.size() >= limits::kParticles) return;
    ParticleSpec p;
    p.position.x = f.position.x + rng.Uniform(-f.size, f.size) * 0.7f * s;
    p.position.y = f.position.y + rng.Uniform(-f.size, f.size) * 0.5f * s;
    p.velocity.x = rng.Uniform(-8, 8) * s;
    p.velocity.y = -rng.Uniform(10, 22) * s;
    p.life = rng.Uniform(0.55f, 0.9f);
    p.size = rng.Uniform(1.6f, 2.5f) * s;
    p.colour = rng.Uniform() < 0.5f ? kFriendGold : kFriendPink;
    p.colour.a = 0.9f;
    p.sparkle = true;
    p.falling = false;
    EffectsOf(t).SpawnParticle(p);
}

}  // namespace

void UpdateFish(Tank& t, size_t index, float dt) {
    if (index >= t.fish.size()) return;
    // An unusable dt becomes 0, so timers and motion stand still instead of spreading NaN.
    if (!(dt >= 0) || !std::isfinite(dt)) dt = 0;
    Rng& rng = t.rng;
    Fish& f = t.fish[index];
    Sanitize(t, f);
    const SpeciesInfo& sp = SpeciesOf(f);
    const float s = SimScale(t);
    const float U = (IsSpecies(sp, u"sakura") ? 46.8f : 60.0f) * s;
    const RectF un = t.unionRect.ToF();

    // 1. Wander.
    f.wanderAngle += (2 * rng.Uniform() - 1) * 2.2f * dt;

    // 2. Its water.
    const ViewGeom& v = ViewAtX(t, f.position.x);
    const float F = v.Floor();
    // A resident stays in the strip where its view has one; in a view without a strip it uses the
    // full height like the others.
    const bool keepStrip = f.resident && v.HasStrip();
    const float upper = keepStrip ? static_cast<float>(v.strip.top) + 24.0f * s
                                  : static_cast<float>(v.window.top) + 50.0f * s;
    const float lower = F - (keepStrip ? 22.0f : 45.0f) * s;

    // 3. Turn back at the edges.
    if (f.position.x < un.left + 50.0f * s && std::cos(f.wanderAngle) < 0)
        f.wanderAngle = rng.Uniform(-0.4f, 0.4f);
    // Only a fish still heading outwards draws a new angle; one already turning back keeps its
    // course and uses no draw.
    if (f.position.x > un.right - 50.0f * s && std::cos(f.wanderAngle) > 0)
        f.wanderAngle = kPi + rng.Uniform(-0.4f, 0.4f);
    // The range runs from 0.4 to pi - 0.4, where the sine is positive, so the fish turns down, as
    // y grows downwards; the negated range below turns it up.
    if (f.position.y < upper && std::sin(f.wanderAngle) < 0)
        f.wanderAngle = rng.Uniform(0.4f, 2.7415926f);
    if (f.position.y > lower && std::sin(f.wanderAngle) > 0)
        f.wanderAngle = -rng.Uniform(0.4f, 2.7415926f);

    // 4. The idle wish.
    Steer st;
    st.topSpeed = 1.8f * U;
    st.desired = {std::cos(f.wanderAngle) * U,
                  std::sin(f.wanderAngle) * U * (keepStrip ? 0.3f : 0.55f)};

    // 5-7. Company, favourite spots, the whale.
    School(t, index, f, s, U, st);
    FavouriteSpot(t, f, s, U, st);
    if (t.whale.active && !keepStrip && !(f.callTime > 0) && !(f.fleeTime > 0))
        FollowWhale(t, f, s, U, dt, st);

    // 8-9. Lingering behind a window sends a fish down into the strip, where it shows.
    const bool covered = Covered(t.windows, f.position);
    f.coveredTime = covered ? f.coveredTime + dt : 0;
    if (v.HasStrip() && !keepStrip) {
        const float stripTop = static_cast<float>(v.strip.top);
        if (f.coveredTime > 2) f.hiding = true;
        // Hiding outlasts coveredTime, which drops to 0 at the first uncovered frame; otherwise
        // the fish would turn back before reaching the strip.
        if (f.hiding && !covered && f.position.y > stripTop + 20.0f * s) f.hiding = false;
        if (f.hiding) {
            const float mid = (stripTop + F) * 0.5f;
            st.desired = {std::cos(f.wanderAngle) * 0.5f * U,
                          (f.position.y < mid ? 1.3f : -1.3f) * U};
        }
    }

    // 10-12. Startles and the resting cursor.
    StartleByWindows(t, f, s);
    StartleByCursor(t, f, s);
    const bool gathering = Gather(t, f, s, U, dt, st);

    // 13. Timers.
    LowerTimers(f, dt);

    // 14-16. A call, food, fleeing.
    const bool called = Called(t, f, s, U, dt, st);
    if (!called && !(f.fleeTime > 0) && f.fullTime <= 0) ChaseFood(t, index, s, U, st);
    if (f.fleeTime > 0) {
        f.fleeTime = std::max(f.fleeTime - dt, 0.0f);
        st.desired = f.fleeDirection * (420.0f * s);
        st.topSpeed = 480.0f * s;
        // Wandering takes over the flight's direction, so the fish swims on that way afterwards
        // instead of returning to its old course.
        f.wanderAngle = std::atan2(f.fleeDirection.y, f.fleeDirection.x);
        st.k = 6;
    }

    // 17. Steering (the step never overshoots, whatever the frame time).
    f.velocity += (st.desired - f.velocity) * std::min(st.k * dt, 1.0f);
    const float speed0 = f.velocity.Length();
    if (speed0 > st.topSpeed) f.velocity *= st.topSpeed / speed0;
    if (!std::isfinite(f.velocity.x) || !std::isfinite(f.velocity.y)) f.velocity = {};

    // 18. Move and stay in the water.
    f.position += f.velocity * dt;
    f.position.x = Clamp(f.position.x, un.left + 10, un.right - 10);
    // Looked up again because the move may have carried the fish into a view with another top and
    // floor.
    const ViewGeom& nv = ViewAtX(t, f.position.x);
    f.position.y =
        Clamp(f.position.y, static_cast<float>(nv.window.top) + 10, nv.Floor() - 15.0f * s);

    // 19-21. Heading, facing, swimming.
    const float speed = f.velocity.Length();
    const Vec2 toCursor = t.cursorPos - f.position;
    bool turn = true;
    // A nearly still fish keeps its heading, as a tiny velocity gives no steady direction.
    float goal = f.heading;
    if (gathering && toCursor.Length() <= 100.0f * s)
        goal = std::atan2(toCursor.y, toCursor.x);
    else if (speed > 5)
        goal = std::atan2(f.velocity.y, f.velocity.x);
    else
        turn = false;
    // Kept within [-pi, pi]: a fish circling one way for days must not lose precision.
    if (turn)
        f.heading = WrapAngle(f.heading + WrapAngle(goal - f.heading) * (1 - std::exp(-7 * dt)));
    const float side = std::cos(f.heading) >= 0 ? 1.0f : -1.0f;
    // Slides between -1 and 1 instead of flipping at once: dt = 0.016 covers 14.4 percent of the
    // gap.
    f.facing += (side - f.facing) * std::min(9 * dt, 1.0f);
    f.swimPhase += (speed / (12.0f * s) + 5) * dt;
    KeepPhaseFine(f.swimPhase, kSwimPhasePeriod, kSwimPhaseWrap);
    // The orbit angle is read through cos and sin only.
    KeepPhaseFine(f.orbitAngle, kTwoPi, kOrbitWrap);

    // 22. A bubble now and then from the mouth.
    if (rng.Uniform() < 0.07f * dt) {
        const float radius = rng.Uniform(2, 3.5f) * s;
        const Vec2 mouth =
            f.position + Vec2{std::cos(f.heading), std::sin(f.heading)} * (f.size * s);
        EffectsOf(t).SpawnBubble(mouth, radius, false, false);
    }

    // 23. Best friends sparkle.
    if (LoveLevel(f.love) >= 5 && !Covered(t.windows, f.position)) BestFriendSparkle(t, f, s, dt);
}

// List order matters: an earlier fish has already moved, made its draws and perhaps taken a pellet
// when the next one looks.
void UpdateAllFish(Tank& t, float dt) {
    for (size_t i = 0; i < t.fish.size(); ++i) {
        UpdateFish(t, i, dt);
        const Fish& f = t.fish[i];
        if (f.fleeTime > 0 || f.gulpTime > 0) RaiseActivity(t, 0.3f);
    }
}

// Picks the target and sets the timers; Called does the swimming in the following updates.
void CallFish(Tank& t, size_t index) {
    if (index >= t.fish.size()) return;
    Rng& rng = t.rng;
    const ViewGeom& v0 = ViewAtIndex(t, 0);
    const float s = SimScale(t);
    const float s0 = v0.scale > 0 ? v0.scale : s;
    const float L = static_cast<float>(v0.window.left), R = static_cast<float>(v0.window.right);
    const float T = static_cast<float>(v0.window.top), B = static_cast<float>(v0.window.bottom);
    Vec2 target;
    if (v0.HasStrip()) {
        const float SL = static_cast<float>(v0.strip.left), SR = static_cast<float>(v0.strip.right);
        const float ST = static_cast<float>(v0.strip.top);
        // Keeps to the middle half of the strip: from 0 to 1000 the target lies between 250 and
        // 750.
        target.x = rng.Uniform(SL + (SR - SL) / 4, SR - (SR - SL) / 4);
        target.y = (ST + B - 12.0f * s0) / 2;
    } else {
        bool found = false;
        // Tries up to 40 points for one that no window covers; failing that, the view's middle is
        // used, covered or not.
        for (int i = 0; i < 40 && !found; ++i) {
            const float u = rng.Uniform();
            const float w = rng.Uniform();
            const Vec2 p{L + 80 * s + u * (R - 80 * s - (L + 80 * s)),
                         T + 80 * s + w * (B - 12 * s0 - 60 * s - (T + 80 * s))};
            if (!Covered(t.windows, p)) {
                target = p;
                found = true;
            }
        }
        if (!found) target = {(L + R) / 2, (T + B) / 2};
    }
    Fish& f = t.fish[index];
    f.callTarget = target;
    f.callTime = 8;
    // Cleared because fleeing would override the call.
    f.fleeTime = 0;
    // Keeps a fish that arrives quickly from darting straight off to food; a longer full time is
    // left as it is.
    f.fullTime = std::max(f.fullTime, 3.0f);
    RaiseActivity(t, 3);
}

}  // namespace bw
