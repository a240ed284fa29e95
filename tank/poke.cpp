/*
 * Tests a click on the desktop against the tank's contents in a fixed order, and the first thing
 * hit takes it. Coin bubbles and the star are used up and pay through one shared helper, the whale
 * hands over to the reactions hook, and fish and crabs change their own timers and motion. Coins,
 * counters and daily tasks go to the progress hooks only when RecordedProgress returns one, while
 * sounds and sparkles play either way.
 */
#include "tank/poke.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include "base/rng.h"
#include "tank/creature_util.h"
#include "tank/fish.h"

namespace bw {

namespace {

constexpr Color kCoinText = Rgb(0xFFD84D);
constexpr Color kCoinSparkle = Rgb(0xFFE066);
constexpr Color kStarText = Rgb(0xFFE57A);
constexpr Color kStarSparkle = Rgb(0x9EE7FF);
constexpr Color kLevelText = Rgb(0xFF75A0);
constexpr Color kLevelSparkle = Rgb(0xFF8FB8);

bool InsideSomeView(const Tank& t, Vec2 p) {
    for (size_t i = 0; i < ViewCount(t); ++i)
        if (ViewAtIndex(t, i).window.ToF().Contains(p)) return true;
    return false;
}

// 5 to 10 coins, paid and shown.
void PayClickCoins(Tank& t, Vec2 at, float s, sound::Sfx sfx, float volume, int sparkles,
                   Color sparkle, Color text) {
    const int n = static_cast<int>(t.rng.Next() % 6) + 5;
    if (ProgressHooks* progress = RecordedProgress(t)) progress->AddCoins(n, true);
    EffectsSink& fx = EffectsOf(t);
    fx.PlaySound(sfx, at.x, volume, 1.0f);
    fx.SpawnSparkles(at, sparkles, sparkle);
    char16_t buf[32];
    fx.SpawnTextPopup({at.x, at.y - 8.0f * s}, FormatNumberText(buf, u"+", n, u""), text, true);
}

// Takes the first hit in list order, not the nearest. The reach is 14 s beyond the bubble's rim,
// and a bubble whose centre lies under a window is passed over.
bool ClickCoinBubble(Tank& t, Vec2 p, float s) {
    for (size_t i = 0; i < t.bubbles.size(); ++i) {
        const Bubble& b = t.bubbles[i];
        if (!b.coin) continue;
        if (!((b.position - p).Length() <= 14.0f * s + b.radius)) continue;
        if (Covered(t.windows, b.position)) continue;
        // Copied before the erase, after which b no longer refers to this bubble.
        const Vec2 at = b.position;
        t.bubbles.erase(t.bubbles.begin() + static_cast<std::ptrdiff_t>(i));
        PayClickCoins(t, at, s, sound::Sfx::Sparkle, 0.75f, 10, kCoinSparkle, kCoinText);
        return true;
    }
    return false;
}

bool ClickShootingStar(Tank& t, Vec2 p, float s) {
    ShootingStar& star = t.star;
    if (!star.Active()) return false;
    if (!((star.head - p).Length() <= 42.0f * s) || Covered(t.windows, star.head)) return false;
    // Ended before paying, so a second click cannot be paid for the same star; its head stays
    // readable for the effects.
    star.duration = 0;
    PayClickCoins(t, star.head, s, sound::Sfx::Sparkle, 0.8f, 12, kStarSparkle, kStarText);
    return true;
}

}  // namespace

// d is the squared distance measured in the ellipse's own radii, 0 at the centre and 1 on the rim,
// so fish of different sizes compare fairly. With size 20 and s 1, rx is 30, and a click 15 to the
// side gives 0.25. The 5 s margin keeps the radii above zero for a fish of size 0.
bool FishHitValue(const Fish& f, Vec2 p, float s, float& d) {
    const float size = std::max(f.size, 0.0f);
    const float ry = (SpeciesOf(f).aspect + 0.4f) * size * s + 5.0f * s;
    const float rx = 1.25f * size * s + 5.0f * s;
    const float dy = (p.y - f.position.y) / ry;
    const float dx = (p.x - f.position.x) / rx;
    d = dy * dy + dx * dx;
    return d <= 1;
}

// The ellipse is centred 13 l above the crab's position, so it reaches from 27 l above that point
// to 1 l below it. A size of 0 or less counts as 1, which avoids dividing by zero.
bool CrabHit(const Crab& c, Vec2 p, float s) {
    const float l = s * (c.size > 0 ? c.size : 1.0f);
    const float dy = (c.position.y - 13.0f * l - p.y) / (14.0f * l);
    const float dx = (p.x - c.position.x) / (22.0f * l);
    return dy * dy + dx * dx <= 1;
}

bool WhaleHit(const Whale& w, Vec2 p, float s) {
    const float S = (w.size > 0 ? w.size : 1.0f) * s;
    const float dy = (p.y - w.centre.y) / (0.17f * S);
    const float dx = (p.x - w.centre.x) / (0.46f * S);
    return dy * dy + dx * dx <= 1;
}

bool DesktopClick(Tank& t, Vec2 p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    const float s = SimScale(t);
    if (!InsideSomeView(t, p) || Covered(t.windows, p)) return false;

    if (ClickCoinBubble(t, p, s)) return true;
    if (ClickShootingStar(t, p, s)) return true;

    // A whale at opacity 0.2 or less lets the click through to the fish and crabs.
    if (t.whale.active && t.whale.opacity > 0.2f && WhaleHit(t.whale, p, s)) {
        if (t.env.reactions) t.env.reactions->WhaleClicked(t, p);
        return true;
    }

    // The nearest fish by its own ellipse; ties keep the later one.
    size_t best = t.fish.size();
    float bestD = 0;
    for (size_t i = 0; i < t.fish.size(); ++i) {
        const Fish& f = t.fish[i];
        if (Covered(t.windows, f.position)) continue;
        float d = 0;
        if (!FishHitValue(f, p, s, d)) continue;
        // An index equal to the list size means no hit yet, so bestD is not compared until a first
        // fish has set it.
        if (best == t.fish.size() || d <= bestD) {
            best = i;
            bestD = d;
        }
    }
    if (best < t.fish.size()) {
        PokeFish(t, best, p);
        return true;
    }

    for (size_t i = 0; i < t.crabs.size(); ++i) {
        if (!CrabHit(t.crabs[i], p, s)) continue;
        ClickCrab(t, i);
        return true;
    }
    return false;
}

void PokeFish(Tank& t, size_t index, Vec2 p) {
    if (index >= t.fish.size()) return;
    Rng& rng = t.rng;
    Fish& f = t.fish[index];
    EffectsSink& fx = EffectsOf(t);
    const float s = SimScale(t);
    const float aspect = SpeciesOf(f).aspect;

    // Stops at INT_MAX because signed overflow is undefined.
    if (f.pokeCount < INT_MAX) ++f.pokeCount;
    f.pokeWindow = 1.6f;

    // The fifth poke of a row lands here and returns early, so it earns no counter, daily task or
    // friendship.
    if (f.pokeCount > 4) {
        // Too many in a row: the fish darts off and the row starts over.
        f.pokeCount = 0;
        const Vec2 away = f.position - p;
        // This close to the centre the direction means little, so left or right is drawn at
        // random.
        if (away.Length() <= 1.0f)
            f.fleeDirection = {rng.Uniform() < 0.5f ? 1.0f : -1.0f, 0};
        else
            f.fleeDirection = UnitOr(away, {1, 0});
        f.fleeTime = 0.6f;
        f.happyTime = 0;
        fx.PlaySound(sound::Sfx::Bloop, f.position.x, 0.5f, 1.0f);
        fx.SpawnBubble({f.position.x, f.position.y - 0.6f * f.size * s}, 3.0f * s, false, false);
        return;
    }

    // A friendly poke also ends a flight still running from an earlier scare.
    f.fleeTime = 0;
    f.gulpTime = 0.6f;
    f.turnTime = 0.5f;
    f.happyTime = 3;
    const Vec2 toClick = p - f.position;
    if (toClick.LengthSq() > 0) f.wanderAngle = std::atan2(toClick.y, toClick.x);
    const float h = f.position.y - (aspect + 0.75f) * f.size * s - 50.0f * s;
    fx.SpawnHeart({f.position.x, h}, 7.0f * s, 0);
    // The pitch climbs with the row: 1.00, 1.08, 1.16, then 1.24 for the fourth poke.
    const int row = std::min(f.pokeCount - 1, 3);
    fx.PlaySound(sound::Sfx::Chirp, f.position.x, 0.55f, 1.0f + 0.08f * static_cast<float>(row));

    if (ProgressHooks* progress = RecordedProgress(t)) {
        progress->Count(ProgressCounter::Pokes);
        progress->DailyTask(DailyTaskType::Poke, p);
    }

    // Friendship: at most one point per 180 s.
    if (f.loveCooldown > 0) return;
    // Pokes during the cooldown have already had their greeting and been counted above; they only
    // miss the friendship point.
    f.loveCooldown = 180;
    const int before = LoveLevel(f.love);
    if (f.love < INT_MAX) ++f.love;
    // Mirrored into the fish's record, if it has one, because SyncPopulation restores love from
    // there.
    if (FishRecord* rec = RecordOfFish(t, index)) rec->love = f.love;
    const int level = LoveLevel(f.love);
    if (level <= before) return;
    f.happyTime = 4;
    for (int i = 1; i <= 3; ++i) {
        const float size = rng.Uniform(6, 9) * s;
        const float x = f.position.x + rng.Uniform(-14, 14) * s;
        fx.SpawnHeart({x, h}, size, 0.12f * static_cast<float>(i));
    }
    fx.SpawnSparkles(f.position, 8, kLevelSparkle);
    char16_t buf[32];
    fx.SpawnTextPopup({f.position.x, h - 14.0f * s}, FormatNumberText(buf, u"Lv.", level, u" ♥"),
                      kLevelText, false);
    fx.PlaySound(sound::Sfx::FriendUp, f.position.x, 0.6f, 1.0f);
    if (level >= 5)
        if (ProgressHooks* progress = RecordedProgress(t)) progress->Unlock("ACH_BEST_FRIEND");
}

void ClickCrab(Tank& t, size_t index) {
    if (index >= t.crabs.size()) return;
    Crab& c = t.crabs[index];
    const float s = SimScale(t);
    const float l = s * (c.size > 0 ? c.size : 1.0f);
    c.jumpTime = 0.9f;
    c.riderOf = -1;
    c.rideTime = 0;
    EffectsOf(t).PlaySound(sound::Sfx::Chirp, c.position.x, 0.4f, 1.0f);
    if (ProgressHooks* progress = RecordedProgress(t))
        progress->DailyTask(DailyTaskType::Crab, {c.position.x, c.position.y - 20.0f * l});
    // A crab already in the air keeps its course, so quick clicks cannot lift it higher and
    // higher. Negative y is up.
    if (!c.airborne) {
        c.airborne = true;
        c.velocity.x = 0;
        c.ledgeWindow = 0;
        c.velocity.y = -330.0f * l;
        c.landingSquash = 1;
    }
}

}  // namespace bw
