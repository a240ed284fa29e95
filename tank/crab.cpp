/*
 * Moves the crabs through the tank one step at a time and stages what they do together.
 * UpdateCrabs first runs UpdateCrab on each crab, which walks it along the sand or a window's top
 * edge, or lets it fall through the air until Land sets it down. CrabTowersAndMeetings follows,
 * because riders take their place from the crab below, which must already have moved. ShakeOffCrab
 * throws a crab off, and TypingReaction answers a keystroke with bubbles, notes and cheering. The
 * functions share the Tank: its crabs, ledges, combo counters and random generator. A crab is
 * airborne, riding another (riderOf is an index into t.crabs), or standing, where ledgeWindow 0
 * means the sand.
 */
#include "tank/crab.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"
#include "tank/food.h"

namespace bw {

namespace {

constexpr Color kExclaim = Rgb(0xFF4B3E);
constexpr Color kDrops = Rgb(0x52D6FF);
constexpr Color kTowerNote = Rgb(0xFFD93D);
constexpr Color kMeetHeart = Rgb(0xFF6B9D);
constexpr Color kMeetNote = Rgb(0x5AE6FF);
constexpr Color kCoinText = Rgb(0xFFD84D);
constexpr Color kCoinSparkle = Rgb(0xFFE066);
constexpr Color kTypingSparkle = Rgb(0x7DF9FF);
constexpr Color kGoldenNote{1.0f, 0.851f, 0.239f, 1.0f};
constexpr Color kTypingNotes[4] = {Rgb(0x5AE6FF), Rgb(0xFFD93D), Rgb(0xFF85B3), Rgb(0x7CF5A8)};

constexpr std::u16string_view kDropText = u"x CRAB DROP!";
// DropCombo recognises a popup that is still showing by searching for these two pieces, so both
// must remain substrings of what DropText writes.
constexpr std::u16string_view kDropMarker = u"CRAB DROP!";
constexpr std::u16string_view kDropBonus = u" +5";

bool Finite(Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

// Counts a timer down and holds it at 0, so tests such as "> 0" stay simple.
float Lower(float v, float by) { return std::max(v - by, 0.0f); }

// The pointer aims into the vector and is good only while that stays unchanged; null means the
// window is not in the list.
const WindowInfo* FindWindow(const std::vector<WindowInfo>& windows, WindowHandle h) {
    for (const WindowInfo& w : windows)
        if (w.window == h) return &w;
    return nullptr;
}

// The legs and claws read the walk phase at rates 0.7, 0.9 and 1, each a whole number of
// turns in 20 pi: taking off such periods never shows, and the float stays precise.
void WrapWalkPhase(Crab& c) {
    constexpr float kPeriod = 20 * kPi;
    // Waiting for 256 periods, about 16,085, keeps the fmod rare: at the walking rate of 11 per
    // second that takes some 24 minutes from zero.
    if (c.walkPhase > 256 * kPeriod) c.walkPhase = std::fmod(c.walkPhase, kPeriod);
}

// Velocity is left as it was, so a caller that wants a particular hop sets it as well.
void TakeOff(Crab& c) {
    c.airborne = true;
    c.ledgeWindow = 0;
}

// A crab whose numbers broke (a bad script, a broken layout) drops in again from the top
// of the tank instead of flying off with them.
void Mend(Tank& t, Crab& c) {
    // Written as !(x > 0) so that NaN fails the test too; the isfinite check then catches
    // infinity.
    if (!(c.size > 0) || !std::isfinite(c.size)) c.size = 1;
    if (!(c.walkSpeed > 0) || !std::isfinite(c.walkSpeed)) c.walkSpeed = 28;
    // Walk multiplies by direction, so it must be exactly 1 or -1. Zero and NaN both become 1,
    // since neither is less than 0.
    if (c.direction != 1 && c.direction != -1) c.direction = c.direction < 0 ? -1.0f : 1.0f;
    if (!std::isfinite(c.spinAngle) || !std::isfinite(c.spinSpeed)) c.spinAngle = c.spinSpeed = 0;
    // The repairs above are made in place; only a broken position or velocity sends the crab back
    // to the top.
    if (Finite(c.position) && Finite(c.velocity)) return;
    const RectF u = t.unionRect.ToF();
    c.position = {(u.left + u.right) / 2, u.top + 20};
    c.velocity = {};
    TakeOff(c);
    c.shakenOff = false;
    // A crab still marked as a rider would be skipped by UpdateCrab and never fall.
    c.riderOf = -1;
    c.rideTime = 0;
}

// Lands at height y on the given window (0: the sand).
void Land(Tank& t, Crab& c, float y, WindowHandle window) {
    EffectsSink& fx = EffectsOf(t);
    // The thud belongs to a crab that was thrown; one that merely hopped down lands without it.
    if (c.shakenOff) {
        fx.PlaySound(sound::Sfx::Thud, c.position.x, 0.7f, 1.0f);
        c.shakenOff = false;
    }
    c.spinSpeed = 0;
    c.spinAngle = 0;
    c.position.y = y;
    c.ledgeWindow = window;
    c.velocity = {};
    c.airborne = false;
    // UpdateCrab takes this off at 4 per second, so a full squash is gone after a quarter of a
    // second.
    c.landingSquash = 1;
    if (!window) fx.SpawnDustPuff(c.position);
}

// Moves the crab first and then looks at what the step crossed, comparing the old height with the
// new one. Heights grow downwards, so falling means a positive velocity.y, and a fast crab cannot
// slip through a ledge between two steps.
void UpdateAirborne(Tank& t, Crab& c, float dt) {
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    const float s = SimScale(t);
    const float l = s * c.size;
    c.walkPhase += 28 * dt;
    WrapWalkPhase(c);
    if (std::fabs(c.spinSpeed) > 1) {
        c.spinAngle += c.spinSpeed * dt;
        c.spinAngle = std::fmod(c.spinAngle, 360.0f);  // degrees
        // A rate times dt gives the chance for one step: 4.5 per second at a dt of 1/60 is 7.5
        // percent.
        if (c.sparkleTime > 0 && rng.Uniform() < 4.5f * dt) {
            const float vx = rng.Uniform(-28, 28);
            const float x = c.position.x + rng.Uniform(-10, 10) * l;
            fx.SpawnIconPop({x, c.position.y - 18 * l}, 2, kDrops, 0.85f, {vx, -22}, 0.65f);
        }
    }
    c.velocity.y += 2200 * s * dt;
    // The floor of 0 matters for a long step: beyond a dt of 1.25 the factor would turn negative
    // and throw the crab backwards.
    c.velocity.x *= std::max(0.0f, 1 - 0.8f * dt);
    const float oldY = c.position.y;
    c.position += c.velocity * dt;

    const RectF u = t.unionRect.ToF();
    if (c.position.x < u.left + 10) {
        c.position.x = u.left + 10;
        // fabs makes the rebound point inwards whatever the sign was, so a crab held at the wall
        // is not turned back into it; half the speed is lost.
        c.velocity.x = std::fabs(c.velocity.x) / 2;
    }
    if (c.position.x > u.right - 10) {
        c.position.x = u.right - 10;
        c.velocity.x = -std::fabs(c.velocity.x) / 2;
    }
    // A rising crab neither splashes nor lands, so it passes ledges from below, and a hop off an
    // edge is not caught by that edge at once.
    if (!(c.velocity.y > 0)) return;

    const ViewGeom& v = ViewAtX(t, c.position.x);
    const float newY = c.position.y;
    if (v.HasStrip()) {
        const float surface = static_cast<float>(v.strip.top) + 14 * s;
        // True only in the step that crosses the surface. With a scale of 1 and a strip top of 900
        // the surface is 914, so a move from 910 to 920 splashes and the next one does not.
        if (oldY < surface && newY >= surface) {
            const Vec2 at{c.position.x, surface};
            if (c.shakenOff) {
                fx.SpawnRipple(at, 48);
                fx.SpawnRipple(at, 30);
                fx.SpawnSplash(at, 12);
                fx.PlaySound(sound::Sfx::Plop, c.position.x, 0.85f, 0.72f);
            } else {
                fx.SpawnRipple(at, 30);
                fx.SpawnSplash(at, 4);
            }
        }
    }
    // The first match in list order wins if one step crosses several ledges. Ledges are tried
    // before the floor, so a long step cannot skip them and end on the sand.
    for (const Ledge& ledge : t.ledges) {
        if (oldY <= ledge.height && ledge.height <= newY && ledge.left <= c.position.x &&
            c.position.x <= ledge.right) {
            Land(t, c, ledge.height, ledge.window);
            return;
        }
    }
    const float F = v.Floor();
    if (newY >= F) Land(t, c, F, 0);
}

// One window may have several ledges, so position decides as well as the handle. The slack of 4 in
// height and 1 at the ends absorbs small differences between the crab and the edge.
const Ledge* LedgeOf(const Tank& t, const Crab& c) {
    for (const Ledge& ledge : t.ledges)
        if (ledge.window == c.ledgeWindow && std::fabs(ledge.height - c.position.y) <= 4 &&
            ledge.left - 1 <= c.position.x && c.position.x <= ledge.right + 1)
            return &ledge;
    return nullptr;
}

// Looks only at the first view, where the rock's place is a fraction of the window's width.
bool NearShownRock(const Tank& t, float x, float s) {
    if (!t.env.records || t.env.records->decor.Get(u"rock") != 1) return false;
    const ViewGeom& v0 = ViewAtIndex(t, 0);
    const float L = static_cast<float>(v0.window.left), R = static_cast<float>(v0.window.right);
    return std::fabs(x - (L + (R - L) * DecorPosX(u"rock"))) <= 55 * s;
}

// Moves a standing crab sideways, with random pauses and turns, and then sets its height. A null
// ledge means the sand, since UpdateCrab has already dropped a crab whose window edge is gone.
void Walk(Tank& t, Crab& c, const Ledge* ledge, float dt) {
    Rng& rng = t.rng;
    const float s = SimScale(t);
    const float l = s * c.size;
    const bool onSand = c.ledgeWindow == 0;
    c.walkPhase += 11 * dt;
    if (c.pauseTime > 0) {
        c.pauseTime = std::max(c.pauseTime - dt, 0.0f);
        // Takes back what was added above, so the legs stand still during a pause.
        c.walkPhase -= 11 * dt;
    } else {
        // Chances per second: a crab pauses after about 4 seconds on average, but after about 1.3
        // near the rock.
        const float p = onSand && NearShownRock(t, c.position.x, s) ? 0.75f : 0.25f;
        if (rng.Uniform() < p * dt) c.pauseTime = rng.Uniform(0.6f, 2.8f);
        if (rng.Uniform() < 0.08f * dt) c.direction = -c.direction;
        float next = c.position.x + c.direction * c.walkSpeed * l * dt;
        if (onSand) {
            const RectF u = t.unionRect.ToF();
            if (next < u.left + 20 * l) {
                next = u.left + 20 * l;
                c.direction = 1;
            } else if (next > u.right - 20 * l) {
                next = u.right - 20 * l;
                c.direction = -1;
            }
            c.position.x = next;
        } else if (ledge && (next < ledge->left || next > ledge->right)) {
            // At an edge the crab walks off about one time in three. It starts beyond the end and
            // keeps its direction, so it drops past this ledge instead of landing on it again.
            // Otherwise it is held at the end and turned round.
            if (rng.Uniform() < 0.35f) {
                c.position.x = next;
                TakeOff(c);
                c.velocity = {c.direction * c.walkSpeed * 2 * l, -120 * l};
                return;
            }
            c.position.x = next < ledge->left ? ledge->left : ledge->right;
            c.direction = -c.direction;
        } else {
            c.position.x = next;
        }
    }
    WrapWalkPhase(c);
    // Read afresh each step, because the crab may have crossed into a view whose floor lies at
    // another height.
    c.position.y = ledge ? ledge->height : ViewAtX(t, c.position.x).Floor();
}

// Whether a crab may start a meeting: it stands, rides nobody, carries nobody and has no cooldown
// left. Refusing riders and carriers keeps the towers built here two crabs high.
bool FreeCrab(const Tank& t, size_t i) {
    const Crab& c = t.crabs[i];
    if (c.airborne || c.riderOf >= 0 || c.socialCooldown > 0) return false;
    for (const Crab& o : t.crabs)
        if (o.riderOf == static_cast<int>(i)) return false;
    return true;
}

// The drop combo's text, e.g. "2x CRAB DROP! +5".
std::u16string_view DropText(char16_t (&buf)[32], int count, bool bonus) {
    return FormatNumberText(buf, u"", count, bonus ? u"x CRAB DROP! +5" : kDropText);
}

// Counts drops that follow each other while dropComboTime lasts. The first only starts the count;
// from the second on there is text and sparkle, with coins when the bonus cooldown has run out.
void DropCombo(Tank& t, const Crab& c) {
    EffectsSink& fx = EffectsOf(t);
    const float s = SimScale(t);
    t.dropComboCount = t.dropComboTime > 0 ? t.dropComboCount + 1 : 1;
    t.dropComboTime = 3;
    if (t.dropComboCount < 2) return;
    bool bonus = false;
    if (t.dropBonusCooldown <= 0) {
        t.dropBonusCooldown = 10;
        // The coins need recorded progress; the sound and the "+5" come either way.
        if (ProgressHooks* progress = RecordedProgress(t)) progress->AddCoins(5, true);
        fx.PlaySound(sound::Sfx::Coin, c.position.x, 0.72f, 1.0f);
        bonus = true;
    }
    // Held at least 28 scaled units below the top of the tank, so a drop from a high window still
    // shows its text.
    const Vec2 at{c.position.x,
                  std::max(c.position.y - 40 * s, static_cast<float>(t.unionRect.top) + 28 * s)};
    TextPopup* alive = nullptr;
    for (TextPopup& q : t.popups)
        if (q.text.find(kDropMarker) != std::u16string::npos && q.age < q.life) alive = &q;
    // Keeps a "+5" that is already on show. If a third drop comes during the bonus cooldown, "2x
    // CRAB DROP! +5" becomes "3x CRAB DROP! +5" without paying again.
    if (alive && alive->text.find(kDropBonus) != std::u16string::npos) bonus = true;
    char16_t buf[32];
    const std::u16string_view text = DropText(buf, t.dropComboCount, bonus);
    // A popup still alive is rewritten, moved and made young again, so a run of drops counts up in
    // one text instead of stacking several.
    if (alive) {
        alive->text.assign(text.begin(), text.end());
        alive->position = at;
        alive->age = 0;
        alive->coin = bonus;
    } else {
        fx.SpawnTextPopup(at, text, kCoinText, bonus);
    }
    fx.SpawnSparkles({c.position.x, c.position.y - 14 * s}, 10, kCoinSparkle);
}

}  // namespace

// Throws a crab into the air with part of the velocity v of whatever shook it. Anything riding it
// is not touched here: CrabTowersAndMeetings sees the shakenOff flag and throws the rider after
// it.
void ShakeOffCrab(Tank& t, size_t index, Vec2 v) {
    if (index >= t.crabs.size()) return;
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    Crab& c = t.crabs[index];
    const float s = SimScale(t);
    const float l = s * c.size;
    if (!Finite(v)) v = {};
    if (ProgressHooks* progress = RecordedProgress(t)) progress->Unlock("ACH_CRAB_FALL");
    fx.PlaySound(sound::Sfx::Fall, c.position.x, 0.8f, 1.0f);
    TakeOff(c);
    c.shakenOff = true;
    c.riderOf = -1;
    c.rideTime = 0;
    const float limit = kMaxThrowSpeed * s;
    // At a scale of 1, a window moving right at 1800 gives 756, plus or minus 70, before the limit
    // is applied.
    c.velocity.x = Clamp(rng.Uniform(-70, 70) * s + 0.42f * v.x, -limit, limit);
    c.velocity.y = Clamp(-380 * l + 0.42f * v.y, -limit, limit);
    const float spin = rng.Uniform(460, 680);
    c.spinSpeed = v.x >= 0 ? spin : -spin;
    // While this runs, UpdateAirborne sheds drops from the spinning crab.
    c.sparkleTime = 1.45f;
    fx.SpawnIconPop({c.position.x - 6 * l, c.position.y - 30 * l}, 1, kExclaim, 1.1f, {-12, -44},
                    1.05f);
    fx.SpawnIconPop({c.position.x + 14 * l, c.position.y - 26 * l}, 2, kDrops, 1.0f, {22, -34},
                    0.95f);
    DropCombo(t, c);
    RaiseActivity(t, 1.4f);
}

// Mending comes first so the rest can rely on finite numbers, and the timers run for riders and
// falling crabs as well. After that the crab's state picks one path.
void UpdateCrab(Tank& t, size_t index, float dt) {
    if (index >= t.crabs.size()) return;
    Crab& c = t.crabs[index];
    Mend(t, c);
    c.cheerTime = Lower(c.cheerTime, dt);
    c.sparkleTime = Lower(c.sparkleTime, dt);
    c.jumpTime = Lower(c.jumpTime, dt);
    c.greetTime = Lower(c.greetTime, dt);
    c.socialCooldown = Lower(c.socialCooldown, dt);
    c.landingSquash = Lower(c.landingSquash, 4 * dt);
    c.bounce = Lower(c.bounce, 4.5f * dt);
    // A rider does not move itself; CrabTowersAndMeetings places it once its carrier has moved.
    if (c.riderOf >= 0) return;
    if (c.airborne) {
        UpdateAirborne(t, c, dt);
        return;
    }
    const float s = SimScale(t);
    const float l = s * c.size;
    if (c.ledgeWindow) {
        const WindowInfo* w = FindWindow(t.windows, c.ledgeWindow);
        if (!w) {
            // Closed, minimised or hidden: it hops off.
            TakeOff(c);
            c.velocity = {c.direction * c.walkSpeed * l, -80 * l};
            return;
        }
        if (w->velocity.Length() > 1700 * s) {
            ShakeOffCrab(t, index, w->velocity);
            return;
        }
        // The crab is carried along with its window before LedgeOf looks, otherwise a moved window
        // would leave it outside the narrow slack and it would fall off.
        c.position.x += w->movement.x;
        c.position.y = static_cast<float>(w->rect.top);
    }
    const Ledge* ledge = LedgeOf(t, c);
    if (!ledge && c.ledgeWindow) {
        // Its edge ended under it, or a window in front now covers it.
        TakeOff(c);
        c.velocity = {c.direction * c.walkSpeed * l, 0};
        return;
    }
    Walk(t, c, ledge, dt);
}

// The first pass keeps existing towers together or breaks them up; the second lets free crabs that
// stand close meet. Crabs are addressed by index, so the list must not change size in between.
void CrabTowersAndMeetings(Tank& t, float dt) {
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    const float s = SimScale(t);
    const int n = static_cast<int>(t.crabs.size());
    for (int i = 0; i < n; ++i) {
        Crab& c = t.crabs[static_cast<size_t>(i)];
        if (c.riderOf < 0) continue;
        const int d = c.riderOf;
        // The carrier is no longer in the list, or the crab would be riding itself: it simply
        // falls.
        if (d >= n || d == i) {
            c.riderOf = -1;
            c.rideTime = 0;
            TakeOff(c);
            continue;
        }
        const Crab& below = t.crabs[static_cast<size_t>(d)];
        if (below.airborne) {
            if (below.shakenOff) {
                // ShakeOffCrab keeps 0.42 of what it is given, so the factor 2.1 passes on about
                // 88 percent of the carrier's speed.
                ShakeOffCrab(t, static_cast<size_t>(i), below.velocity * 2.1f);
            } else {
                c.riderOf = -1;
                c.rideTime = 0;
                TakeOff(c);
                // The carrier only hopped, so the rider goes along with its motion plus a small
                // extra jump that parts the two.
                c.velocity.y = below.velocity.y - 140 * s;
                c.velocity.x = below.velocity.x + rng.Uniform(-55, 55) * s;
            }
            continue;
        }
        c.rideTime -= dt;
        c.ledgeWindow = below.ledgeWindow;
        c.direction = below.direction;
        c.airborne = false;
        c.walkPhase += 7.5f * dt;
        WrapWalkPhase(c);
        float lift = 18 * s * below.size;
        // The bounce timer runs from 1 to 0, and the sine is 0 at both ends and 1 at the middle,
        // so the hop rises to 5 scaled units and settles without a jerk.
        if (c.bounce > 0) lift += std::sin(kPi * c.bounce) * 5 * s;
        c.position = {below.position.x, below.position.y - lift};
        if (c.rideTime <= 0) {
            c.riderOf = -1;
            c.rideTime = 0;
            // Both get a cooldown, or the pair could climb up again as soon as the rider lands.
            c.socialCooldown = 9;
            t.crabs[static_cast<size_t>(d)].socialCooldown = 9;
            TakeOff(c);
            c.landingSquash = 0.7f;
            c.velocity.x = rng.Uniform() < 0.5f ? 65 * s : -65 * s;
            c.velocity.y = -210 * s;
        }
    }

    for (int i = 0; i < n; ++i) {
        if (!FreeCrab(t, static_cast<size_t>(i))) continue;
        // Starting at i + 1 looks at each pair once, and makes the crab with the lower index the
        // carrier.
        for (int j = i + 1; j < n; ++j) {
            if (!FreeCrab(t, static_cast<size_t>(j))) continue;
            Crab& a = t.crabs[static_cast<size_t>(i)];
            Crab& b = t.crabs[static_cast<size_t>(j)];
            if (a.ledgeWindow != b.ledgeWindow) continue;
            if (!(std::fabs(a.position.y - b.position.y) <= 8 * s &&
                  std::fabs(a.position.x - b.position.x) <= 26 * s))
                continue;
            if (rng.Uniform() < 0.48f) {
                b.riderOf = i;
                // These cooldowns also make FreeCrab refuse both crabs for the rest of this pass,
                // so nobody joins two meetings at once.
                a.socialCooldown = b.socialCooldown = 13;
                b.rideTime = rng.Uniform(4.5f, 8.0f);
                a.landingSquash = 0.75f;
                b.landingSquash = 0.65f;
                b.position = {a.position.x, a.position.y - 18 * s * a.size};
                fx.SpawnIconPop({b.position.x, b.position.y - 24 * s}, 0, kTowerNote, 1.0f,
                                {0, -26}, 1.1f);
            } else {
                for (Crab* g : {&a, &b}) {
                    g->greetTime = 0.95f;
                    g->socialCooldown = 6.5f;
                    g->pauseTime = 0.45f;
                }
                const Vec2 mid{(a.position.x + b.position.x) / 2,
                               (a.position.y + b.position.y) / 2 - 32 * s};
                const bool heart = rng.Uniform() < 0.55f;
                fx.SpawnIconPop(mid, heart ? 3 : 0, heart ? kMeetHeart : kMeetNote, 1.0f,
                                {0, -28}, 1.1f);
            }
            break;
        }
    }
}

void UpdateCrabs(Tank& t, float dt) {
    for (size_t i = 0; i < t.crabs.size(); ++i) {
        UpdateCrab(t, i, dt);
        // A crab in the air raises the activity again in each step, for as long as it falls.
        if (t.crabs[i].airborne) RaiseActivity(t, 0.3f);
    }
    CrabTowersAndMeetings(t, dt);
}

// Reacts to one keystroke and returns whether it did. A forced call skips the setting, the blocked
// flag and the cooldown, and still counts towards the combo.
bool TypingReaction(Tank& t, bool forced, bool blocked) {
    const bool typingOn = t.env.records ? t.env.records->settings.typingReact : true;
    if (!forced && (!typingOn || blocked || t.keystrokeCooldown > 0)) return false;
    Rng& rng = t.rng;
    EffectsSink& fx = EffectsOf(t);
    const float s = SimScale(t);

    t.keystrokeCooldown = 0.035f;
    // A keystroke while typingComboTime is above zero extends the run; a later one starts again at
    // 1.
    t.typingComboCount = t.typingComboTime > 0 ? t.typingComboCount + 1 : 1;
    t.typingComboTime = 2;
    const int count = t.typingComboCount;

    const ViewGeom& v = RandomView(t);
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float F = v.Floor();
    const float x = rng.Uniform(L + 60 * s, R - 60 * s);
    const float y = F - rng.Uniform(10, 24) * s;
    fx.SpawnBubble({x, y}, rng.Uniform(2.2f, 4.4f) * s, false, true);
    if (rng.Uniform() < 0.45f) {
        const float radius = rng.Uniform(1.8f, 3.4f) * s;
        const float x2 = x + rng.Uniform(-18, 18) * s;
        fx.SpawnBubble({x2, y - 4 * s}, radius, false, true);
    }
    DropTypingCrumb(t, v, x, forced);

    // The audience: the cheering crabs on windows, or every cheering crab when none is.
    size_t audience[kMaxCrabs];
    // Only the first onWindows and cheering entries of the arrays are filled, so nothing may read
    // past those counts.
    size_t onWindows = 0, cheering = 0;
    size_t all[kMaxCrabs];
    for (size_t i = 0; i < t.crabs.size(); ++i) {
        Crab& c = t.crabs[i];
        if (c.airborne) continue;
        c.cheerTime = 0.65f;
        c.waveSide = c.waveSide < 0 ? 1 : -1;
        c.bounce = 1;
        if (cheering < kMaxCrabs) all[cheering++] = i;
        if (c.ledgeWindow && onWindows < kMaxCrabs) audience[onWindows++] = i;
    }
    // A single crab on a window is enough to leave the ones on the sand out of the notes, though
    // they cheer as well.
    const size_t* crowd = onWindows ? audience : all;
    const size_t crowdSize = onWindows ? onWindows : cheering;

    // Each fourth keystroke is sure of a note and the others have a 32 percent chance, about half
    // in all. The test for an empty crowd must come first, as the crowd's size divides the random
    // number below.
    if (crowdSize > 0 && (forced || count % 4 == 0 || rng.Uniform() < 0.32f) &&
        t.iconPops.size() < limits::kIconPops) {
        const Crab& c = t.crabs[crowd[rng.Next() % crowdSize]];
        const float l = s * c.size;
        const float nx = c.position.x + rng.Uniform(-10, 10) * l;
        const float vx = rng.Uniform(-12, 12);
        const Color colour = kTypingNotes[rng.Next() & 3];
        fx.SpawnIconPop({nx, c.position.y - 30 * l}, 0, colour, 0.95f, {vx, -30}, 0.95f);
    }

    // The celebration comes at 25, 50, 75 and so on.
    if (count > 24 && count % 25 == 0) {
        const float W = R - L;
        for (int j = 0; j < 16; ++j) {
            // Spreads the 16 bubbles from 8 to 92 percent of the width: in a window 1000 wide they
            // start at 80, 136 and so on up to 920, before the random shift.
            const float bx = L + W * (static_cast<float>(j) / 15 * 0.84f + 0.08f) +
                             rng.Uniform(-14, 14) * s;
            const float by = F - rng.Uniform(8, 28) * s;
            fx.SpawnBubble({bx, by}, rng.Uniform(3, 5.8f) * s, false, false);
        }
        for (size_t k = 0; k < crowdSize; ++k) {
            const Crab& c = t.crabs[crowd[k]];
            const float l = s * c.size;
            const float vx = rng.Uniform(-16, 16);
            fx.SpawnIconPop({c.position.x, c.position.y - 32 * l}, 0, kGoldenNote, 1.15f,
                            {vx, -36}, 1.15f);
            fx.SpawnSparkles({c.position.x, c.position.y - 18 * l}, 5, kTypingSparkle);
        }
        // The cooldown limits the coins, not the show: bubbles, notes and crab sparkles come at
        // each 25th keystroke even while it runs.
        if (t.typingBonusCooldown <= 0 || forced) {
            t.typingBonusCooldown = 15;
            if (ProgressHooks* progress = RecordedProgress(t)) progress->AddCoins(3, true);
            const float py = v.HasStrip() ? static_cast<float>(v.strip.top) - 10 * s : F - 76 * s;
            const Vec2 at{(L + R) / 2, py};
            fx.SpawnTextPopup(at, u"+3", kCoinText, true);
            fx.SpawnSparkles(at, 10, kTypingSparkle);
            fx.PlaySound(sound::Sfx::Sparkle, at.x, 0.7f, 1.0f);
        }
    }
    RaiseActivity(t, 0.6f);
    return true;
}

}  // namespace bw
