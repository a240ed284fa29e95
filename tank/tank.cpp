/*
 * Advances the whole tank by one frame, answers which view a point belongs to, and keeps the
 * population in line with the records or settings. SetTankViews stores the display layout and
 * carries the fish along when views change size. UpdateTank then runs its steps in a fixed order:
 * countdowns and night, the window scan and the pointer, then creatures, food and effects. The
 * steps share the Tank's generator and its window, ledge and view lists, and reach the desktop,
 * clock and records through optional environment pointers.
 */
#include "tank/tank.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"
#include "tank/crab.h"
#include "tank/creature_util.h"
#include "tank/effects.h"
#include "tank/night.h"
#include "tank/fish.h"
#include "tank/food.h"
#include "tank/night_life.h"
#include "tank/poke.h"
#include "tank/season.h"
#include "tank/whale.h"

namespace bw {

Tank::Tank() {
    rng.SeedRandom();
    // Every list gets its limit up front so a steady frame never grows one.
    fish.reserve(static_cast<size_t>(kMaxFish));
    crabs.reserve(static_cast<size_t>(kMaxCrabs));
    pellets.reserve(limits::kPellets);
    jellyfish.reserve(16);
    season.reserve(kMaxSeasonParticles);
    bubbles.reserve(limits::kBubbles + 16);
    hearts.reserve(limits::kHearts);
    ripples.reserve(limits::kRipples);
    particles.reserve(limits::kWhaleParticles);
    iconPops.reserve(limits::kIconPops);
    popups.reserve(limits::kTextPopups);
    windows.reserve(256);
    ledges.reserve(512);
    views.reserve(8);
}

// --- View geometry -------------------------------------------------------------------

namespace {

// With no views the union rectangle stands in, at view 0's scale of 1.
const ViewGeom& FallbackView(const Tank& t) {
    // There is one such object per thread, so a reference handed out earlier changes with the next
    // call; do not hold the fallback views of two tanks at once.
    static thread_local ViewGeom v;  // refilled at each call; returned by reference
    v.window = t.unionRect;
    v.monitor = t.unionRect;
    v.strip = {};
    v.scale = 1.0f;
    return v;
}

void LowerTimer(float& v, float dt) { v = std::max(v - dt, 0.0f); }

}  // namespace

// Never 0: the fallback counts as one view, so loops over the views run at least once and the
// modulo in RandomView cannot divide by zero.
size_t ViewCount(const Tank& t) { return t.views.empty() ? 1 : t.views.size(); }

// An index past the end gives the last view rather than reading out of range.
const ViewGeom& ViewAtIndex(const Tank& t, size_t i) {
    if (t.views.empty()) return FallbackView(t);
    return t.views[std::min(i, t.views.size() - 1)];
}

const ViewGeom& ViewAtX(const Tank& t, float x) {
    const int i =
        ViewIndexAtX(t.views, x, [](const ViewGeom& v) -> const RectI& { return v.window; });
    return i < 0 ? FallbackView(t) : t.views[static_cast<size_t>(i)];
}

// Picks by number, not by width, so a narrow view is drawn about as often as a wide one.
const ViewGeom& RandomView(Tank& t) {
    const u32 r = t.rng.Next();
    return ViewAtIndex(t, r % ViewCount(t));
}

float Scale0(const Tank& t) { return ViewAtIndex(t, 0).scale; }

namespace {

// v mapped from [a0, a1] onto [b0, b1]; a degenerate source maps to the middle.
float Remap(float v, float a0, float a1, float b0, float b1) {
    // Mapping 960 from 0..1920 onto 0..2560 gives 1280. The negated test sends a NaN span to the
    // middle as well, and spans of 1 or less never become a divisor.
    if (!(a1 - a0 > 1)) return (b0 + b1) / 2;
    return b0 + (v - a0) * (b1 - b0) / (a1 - a0);
}

// Where a point of the old view lies in the same view resized: x across the window; y
// above the strip across the open water, in the strip at its distance from the floor (the
// strip keeps its height while the display changes size).
Vec2 FitPoint(Vec2 p, const ViewGeom& from, const ViewGeom& to) {
    const RectI& a = from.window;
    const RectI& b = to.window;
    Vec2 q;
    q.x = Remap(p.x, static_cast<float>(a.left), static_cast<float>(a.right),
                static_cast<float>(b.left), static_cast<float>(b.right));
    const float fromFloor = from.Floor(), toFloor = to.Floor();
    // Without a strip the open water reaches down to the floor, so the whole height is mapped as
    // one range.
    const float fromWater = from.HasStrip() ? static_cast<float>(from.strip.top) : fromFloor;
    const float toWater = to.HasStrip() ? static_cast<float>(to.strip.top) : toFloor;
    // A fish 40 above the floor at scale 1 ends up 60 above it at scale 1.5. This needs a strip on
    // both sides; if either has none, the height is mapped across the open water instead.
    if (from.HasStrip() && to.HasStrip() && p.y >= fromWater)
        q.y = toFloor - (fromFloor - p.y) * to.scale / (from.scale > 0 ? from.scale : 1);
    else
        q.y = Remap(p.y, static_cast<float>(a.top), fromWater, static_cast<float>(b.top), toWater);
    // A point outside the old window maps outside the new one, so the result is pulled back within
    // the edges and kept 15 scaled units above the floor.
    q.x = Clamp(q.x, static_cast<float>(b.left) + 10, static_cast<float>(b.right) - 10);
    q.y = Clamp(q.y, static_cast<float>(b.top) + 10, toFloor - 15.0f * to.scale);
    return q;
}

// Only the window and strip rectangles are compared; if nothing but the scale changes, the fish
// stay where they are.
bool SameWindows(const std::vector<ViewGeom>& a, const std::vector<ViewGeom>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i].window == b[i].window) || !(a[i].strip == b[i].strip)) return false;
    return true;
}

}  // namespace

void FitFishToResizedViews(Tank& t, const std::vector<ViewGeom>& before) {
    // A changed set of views resets the population instead.
    if (before.empty() || before.size() != t.views.size() || SameWindows(before, t.views)) return;
    for (Fish& f : t.fish) {
        // A broken position has no view to be matched with, so it is left untouched.
        if (!std::isfinite(f.position.x) || !std::isfinite(f.position.y)) continue;
        const int i = ViewIndexAtX(before, f.position.x,
                                   [](const ViewGeom& v) -> const RectI& { return v.window; });
        if (i < 0) continue;
        const ViewGeom& from = before[static_cast<size_t>(i)];
        // The sizes were found equal above, so the index is valid in both lists. Views are paired
        // by their place in the list, which means a reordered list would pair different displays.
        const ViewGeom& to = t.views[static_cast<size_t>(i)];
        f.position = FitPoint(f.position, from, to);
        // A call target still in use has to move with the fish, or it would point into the old
        // layout. It is mapped with the fish's view, even if the target itself lies in another.
        if (f.callTime > 0 && std::isfinite(f.callTarget.x) && std::isfinite(f.callTarget.y))
            f.callTarget = FitPoint(f.callTarget, from, to);
    }
}

void SetTankViews(Tank& t, const std::vector<ViewGeom>& views) {
    // Fish keep their place in the water relative to the view's size, so a display that
    // grows is swum across at once and one that shrinks does not pile them at its edge.
    const std::vector<ViewGeom> before = t.views;
    // The old list must be copied before this line, since the refit below compares the two.
    t.views = views;
    FitFishToResizedViews(t, before);
    RectI u;
    for (const ViewGeom& v : views) u = UnionRect(u, v.window);
    // An empty list keeps the last union rectangle, which the fallback view then uses as its
    // window.
    if (!views.empty()) t.unionRect = u;
}

// --- Frame update --------------------------------------------------------------------

namespace {

// Each combo lives only as long as its timer: once that reaches 0, the step or count starts over.
void LowerCountdowns(Tank& t, float dt) {
    LowerTimer(t.eatComboTime, dt);
    if (t.eatComboTime <= 0) t.eatComboStep = 0;
    LowerTimer(t.keystrokeCooldown, dt);
    LowerTimer(t.typingComboTime, dt);
    if (t.typingComboTime <= 0) t.typingComboCount = 0;
    LowerTimer(t.typingBonusCooldown, dt);
    LowerTimer(t.dropComboTime, dt);
    if (t.dropComboTime <= 0) t.dropComboCount = 0;
    LowerTimer(t.dropBonusCooldown, dt);
}

void ScanDesktop(Tank& t) {
    // Scripted windows take precedence over the real desktop; with neither, the list is emptied so
    // that no stale window is left in it.
    if (t.scriptedWindows) {
        t.windows = *t.scriptedWindows;
    } else if (t.env.desktop) {
        t.env.desktop->EnumerateWindows(t.windows);
    } else {
        t.windows.clear();
    }
    // Takes the time since the last scan, so the caller may zero scanTime only after this function
    // returns. The ledges follow because they are built from the fresh window list.
    MeasureMovement(t.windows, t.movement, t.scanTime);
    if (t.views.empty()) {
        static thread_local std::vector<ViewGeom> one(1);  // scratch, kept to allocate nothing
        one[0] = FallbackView(t);
        BuildLedges(t.windows, one, t.ledges);
    } else {
        BuildLedges(t.windows, t.views, t.ledges);
    }
}

void StepNight(Tank& t, float dt) {
    // Without records the mode is 0 and follows the hour. A negative hourOverride means none is
    // set, and without a clock the hour is noon.
    const int dayNight = t.env.records ? t.env.records->settings.dayNight : 0;
    float hour = t.env.hourOverride;
    if (hour < 0) hour = t.env.clock ? t.env.clock->Now().Hours() : 12.0f;
    SmoothNight(t.night, t.twilight, NightTargetsFor(dayNight, hour), dt);
}

void StepDesktopScan(Tank& t, float dt) {
    t.scanTime += dt;
    LowerTimer(t.fastScanTime, dt);
    if (t.env.desktop) {
        const ForegroundInfo fg = t.env.desktop->Foreground();
        // A change of foreground window starts half a second of scanning on every frame.
        if (!(fg == t.lastForeground)) t.fastScanTime = 0.5f;
        t.lastForeground = fg;
    }
    // Otherwise a scan waits until 0.1 s has built up: with dt 0.016 that is the seventh frame, at
    // 0.112.
    if (t.scriptedWindows || t.fastScanTime > 0 || t.scanTime >= 0.1f) {
        ScanDesktop(t);
        t.scanTime = 0;
        bool moved = false;
        for (const WindowInfo& w : t.windows)
            if (w.movement.x != 0 || w.movement.y != 0) moved = true;
        // Each movement seen renews the fast period, so a dragged window is followed frame by
        // frame until half a second after it stops.
        if (moved) {
            t.fastScanTime = 0.5f;
            RaiseActivity(t, 1.0f);
        }
    } else {
        // Without a scan nothing moved this frame; velocities are kept.
        for (WindowInfo& w : t.windows) w.movement = {};
    }
}

void StepCursor(Tank& t, float dt) {
    // Scripted runs take no pointer input, so neither hovering nor clicking changes them.
    if (t.scriptedWindows || !t.env.desktop) return;
    const float s = Scale0(t);
    const Vec2 pos = t.env.desktop->CursorPos();
    if (!t.cursorSampled) {
        // Nothing to measure a speed against yet: the pointer did not jump here from (0, 0).
        t.cursorPos = pos;
        t.cursorSampled = true;
    }
    // UpdateTank may pass a dt of 0, so the divisor is held at 0.001 or more.
    const Vec2 inst = (pos - t.cursorPos) * (1.0f / std::max(dt, 0.001f));
    // Averaging with the last value smooths jitter: from rest, two frames at 800 give 400 and then
    // 600.
    t.cursorVelocity = t.cursorVelocity * 0.5f + inst * 0.5f;
    if (inst.Length() < 40.0f * s)
        t.cursorRestTime += dt;
    else
        t.cursorRestTime = 0;
    t.cursorPos = pos;
    // A fresh press on the bare desktop is a click on the tank.
    const bool down = t.env.desktop->PrimaryButtonDown();
    // Only the change from up to down counts, so holding the button does not click again on each
    // frame.
    if (down && !t.buttonDown && t.env.desktop->IsDesktopAt(pos) && DesktopClick(t, pos))
        RaiseActivity(t, 1.0f);
    // Stored whatever was hit, so a press begun on a window and dragged onto the desktop is not
    // taken for a fresh one.
    t.buttonDown = down;
}

// Runs after StepCursor to use this frame's speed, and ignores a fast pointer outside the tank's
// rectangle.
void StepFastCursor(Tank& t) {
    const float s = Scale0(t);
    if (t.cursorVelocity.Length() > 600.0f * s && t.unionRect.ToF().Contains(t.cursorPos))
        RaiseActivity(t, 0.5f);
}

void StepSeaweedBubbles(Tank& t, float dt) {
    Rng& rng = t.rng;
    for (SeaweedStrand& strand : t.seaweed) {
        strand.bubbleTime -= dt;
        if (strand.bubbleTime > 0) continue;
        // Each strand has its own timer, rearmed with a new random wait so that the strands do not
        // bubble in step.
        strand.bubbleTime = rng.Uniform(2, 7);
        const ViewGeom& v = ViewAtX(t, strand.x);
        const float size = rng.Uniform(2.5f, 5.0f) * v.scale;
        // The bubble leaves from the strand's tip; height is stored unscaled, so the view's scale
        // is applied here.
        const Vec2 at{strand.x, v.Floor() - v.scale * strand.height};
        if (t.env.effects) t.env.effects->SpawnBubble(at, size, false, false);
    }
}

void StepCoinBubble(Tank& t, float dt) {
    t.coinBubbleTime -= dt;
    if (t.coinBubbleTime > 0) return;
    Rng& rng = t.rng;
    // Rearmed even when there is no effects sink, so the timer does not stay below zero and draw
    // on every frame.
    t.coinBubbleTime = rng.Uniform(120, 180);
    const ViewGeom& v = RandomView(t);
    const float s = v.scale;
    const float x = rng.Uniform(static_cast<float>(v.window.left) + 80 * s,
                                static_cast<float>(v.window.right) - 80 * s);
    const float radius = rng.Uniform(7.5f, 9.5f) * s;
    if (t.env.effects) t.env.effects->SpawnBubble({x, v.Floor() - 12 * s}, radius, true, false);
}

}  // namespace

void UpdateTank(Tank& t, float dt) {
    // A bad step becomes 0 instead of skipping the frame, so windows and clicks are still handled
    // while the timers stand still.
    if (!(dt >= 0 && dt <= kMaxTankStep)) dt = 0;  // NaN, negative, infinite or absurd
    t.runTime += dt;
    LowerCountdowns(t, dt);
    StepNight(t, dt);
    if (ProgressHooks* progress = RecordedProgress(t)) progress->Tick(dt);
    StepDesktopScan(t, dt);
    t.activityTime = std::max(t.activityTime - dt, 0.0f);
    StepCursor(t, dt);
    StepFastCursor(t);
    StepSeaweedBubbles(t, dt);
    StepCoinBubble(t, dt);
    // Creatures move after the window scan and the pointer, so they meet this frame's windows and
    // ledges, and a fish just poked reacts at once.
    UpdateAllFish(t, dt);
    UpdateCrabs(t, dt);
    UpdateWhale(t, dt);
    if (!t.season.empty()) RaiseActivity(t, 0.3f);
    UpdateShootingStar(t, dt);
    UpdatePellets(t, dt);
    UpdateJellyfish(t, dt);
    UpdateBubbles(t, dt);
    UpdateHearts(t, dt);
    if (!t.hearts.empty()) RaiseActivity(t, 0.3f);
    UpdateSeason(t, dt);
    UpdateDecorations(t, dt);
    UpdateEffects(t, dt);
}

// --- Population ----------------------------------------------------------------------

Fish& SpawnFish(Tank& t, const SpeciesInfo* species, int meals, bool shiny) {
    Rng& rng = t.rng;
    // A null species means a random one of the starter species.
    if (!species) species = &SpeciesAt(static_cast<int>(rng.Next() % kStarterSpeciesCount));
    const ViewGeom& v = RandomView(t);
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float T = static_cast<float>(v.window.top);
    const float F = v.Floor();
    const float s = v.scale;

    Fish f;
    f.position.x = rng.Uniform(L + 100, R - 100);
    f.position.y = rng.Uniform(T + 100, F - 100);
    // Every other fish (the first, third, ...) lives in the strip.
    f.resident = v.HasStrip() && t.fish.size() % 2 == 0;
    if (f.resident)
        f.position.y = rng.Uniform(static_cast<float>(v.strip.top) + 30 * s, F - 25 * s);
    f.heading = f.wanderAngle = rng.Uniform(0, kTwoPi);
    f.orbitAngle = rng.Uniform(0, kTwoPi);
    // Follows the horizontal part of the heading: an angle of 2 has a negative cosine, so the fish
    // faces -1.
    f.facing = std::cos(f.heading) >= 0 ? 1.0f : -1.0f;
    f.species = species;
    f.meals = std::max(meals, 0);
    f.shiny = shiny;
    // Uses the clamped meal count, so a negative stored value cannot reach the size calculation.
    f.size = FishSizeFor(*species, f.meals);
    f.swimPhase = rng.Uniform(0, 6.28f);
    t.fish.push_back(std::move(f));
    // The reference points into the list, so use it before the fish list changes again.
    return t.fish.back();
}

Crab& SpawnCrab(Tank& t) {
    Rng& rng = t.rng;
    const ViewGeom& v = RandomView(t);
    Crab c;
    c.position.x = rng.Uniform(static_cast<float>(v.window.left) + 80,
                               static_cast<float>(v.window.right) - 80);
    c.position.y = static_cast<float>(v.window.top) + 20;
    c.direction = rng.Uniform() < 0.5f ? 1.0f : -1.0f;
    c.walkSpeed = rng.Uniform(20, 36);
    c.size = rng.Uniform(0.85f, 1.15f);
    c.airborne = true;  // it drops in and lands on the first ledge below
    c.waveSide = 1;
    c.riderOf = -1;
    t.crabs.push_back(c);
    return t.crabs.back();
}

// Adds what is missing and cuts surplus from the end, leaving those that stay as they are. With
// recorded progress, fish i stands for record i, so the order of both lists must match; a later
// edit of a record does not reach a fish already swimming.
void SyncPopulation(Tank& t) {
    Records* rec = t.env.records;
    // Without records the settings' defaults stand in.
    const Settings defaults;
    const Settings& settings = rec ? rec->settings : defaults;
    if (t.env.progressRecorded && rec) {
        const size_t target = std::min(rec->fish.size(), static_cast<size_t>(kMaxFish));
        while (t.fish.size() < target) {
            // SpawnFish appends, so the current size is the index of the next record and grows
            // with each pass.
            const FishRecord& fr = rec->fish[t.fish.size()];
            // An unknown species swims as the first row; the stored id stays as it is.
            Fish& f = SpawnFish(t, &SpeciesOrFallback(fr.species), fr.meals, fr.shiny);
            f.name = fr.name;
            // A negative stored value counts as no friendship.
            f.love = std::max(fr.love, 0);
            if (fr.shiny)
                CommaListAdd(rec->progress.shinySpecies, fr.species, kMaxShinyLength);
        }
        if (t.fish.size() > target) t.fish.resize(target);
    } else {
        // Without recorded progress there is at least one fish, with random starter species and
        // kMealsToGrow meals; crabs below may number 0.
        const size_t target = static_cast<size_t>(std::clamp(settings.fishCount, 1, kMaxFish));
        while (t.fish.size() < target) SpawnFish(t, nullptr, kMealsToGrow, false);
        if (t.fish.size() > target) t.fish.resize(target);
    }
    const size_t crabs = static_cast<size_t>(std::clamp(settings.crabCount, 0, kMaxCrabs));
    while (t.crabs.size() < crabs) SpawnCrab(t);
    if (t.crabs.size() > crabs) t.crabs.resize(crabs);
}

// Empties the creature, pellet and bubble lists but leaves the views, scenery, whale, star and
// season particles. SyncPopulation keeps fish that are already there, so a switch between recorded
// and plain fish needs this call first.
void ResetTankCreatures(Tank& t) {
    t.fish.clear();
    t.crabs.clear();
    t.pellets.clear();
    t.bubbles.clear();
    t.jellyfish.clear();
}

}  // namespace bw
