/*
 * Stages and draws the snapshot's picture. StageScene sets up records, geometry, windows and
 * creatures in one SnapshotScene, then Simulate runs the script against the tank at 60 steps a
 * second; DrawSnapshot afterwards only reads the result. The window list exists twice, in
 * sc.windows and as the tank's own copy, so a change to the first needs ApplySnapshotWindows.
 * Window handles are the list index plus one, which makes the front window 1, and the crab script
 * relies on that numbering.
 */
#include "tools/snapshot_stage.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include "base/rng.h"
#include "tank/crab.h"
#include "tank/food.h"
#include "tank/poke.h"
#include "tank/scenery.h"
#include "tank/season.h"
#include "tank/whale.h"
#include "render/scene.h"
#include "base/lang.h"
#include "tools/mock_desktop.h"

namespace bw {

namespace {

constexpr float kStep = 1.0f / 60.0f;


// Without a strip, stripTop stays -1 and strip stays empty, and later steps test for that. In a
// 720 px high view a stripHeight of 160 would put stripTop at 560. The single view uses one
// rectangle as both monitor and window.
void SetUpGeometry(SnapshotScene& sc, bool stripShown, i32 width, i32 height) {
    sc.view = {0, 0, width, height};
    if (stripShown) {
        sc.stripTop = height - static_cast<i32>(std::lround(sc.records.settings.stripHeight));
        sc.strip = {0, sc.stripTop, width, height};
    }
    ViewGeom v;
    v.window = v.monitor = sc.view;
    v.strip = sc.strip;
    v.scale = 1.0f;
    SetTankViews(sc.tank, {v});
}

void Populate(SnapshotScene& sc, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    const bool everything = o.chaos || o.all;
    if (everything)
        for (int d = 0; d < kDecorCount; ++d) sc.records.decor.Set(DecorAt(d).id, 1);
    if (o.chaos) {
        for (int i = 0; i < 20; ++i)
            SpawnFish(t, &SpeciesAt(i % kSpeciesCount), 20, i == 3 || i == 9 || i == 15);
        // PlaceChaosCrabs does nothing with seven crabs or fewer, hence eight.
        for (int i = 0; i < 8; ++i) SpawnCrab(t);
    } else if (o.all) {
        for (int i = 0; i < kSpeciesCount; ++i) SpawnFish(t, &SpeciesAt(i), 20, i == 4 || i == 9);
        for (int i = 0; i < 4; ++i) SpawnCrab(t);
    } else {
        for (int i = 0; i < 7; ++i) SpawnFish(t, nullptr, 20, false);
        for (int i = 0; i < 4; ++i) SpawnCrab(t);
    }
}

float FoodY(const SnapshotScene& sc, float withoutStrip) {
    return sc.stripTop >= 0 ? static_cast<float>(sc.stripTop) : withoutStrip;
}

void MoveWindow(SnapshotScene& sc, size_t index, i32 dx, i32 dy) {
    if (index >= sc.windows.size()) return;
    RectI& r = sc.windows[index].rect;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    // The tank reads its own copy of the rectangles, so without this it would go on with the old
    // ones.
    ApplySnapshotWindows(sc);
}

void PlaceChaosCrabs(SnapshotScene& sc) {
    Tank& t = sc.tank;
    // kChaosCrabs refers to window index 2, and a caller of StageScene may have passed fewer than
    // three windows.
    if (t.crabs.size() <= 7 || sc.windows.size() < 3) return;
    for (size_t c = 0; c < 7; ++c) {
        const CrabPlacement& p = kChaosCrabs[c];
        const RectI& r = sc.windows[static_cast<size_t>(p.window)].rect;
        Crab& crab = t.crabs[c];
        // Crab 3, for instance, goes on window 0 at fraction 0.30: on the default front window,
        // which spans 520 to 860, that is x = 520 + 0.30 * 340 = 622, at the top edge y = 380.
        crab.position = {static_cast<float>(r.left) + p.fraction * static_cast<float>(r.Width()),
                         static_cast<float>(r.top)};
        crab.velocity = {};
        crab.airborne = false;
        crab.shakenOff = false;
        // Same numbering as in ApplySnapshotWindows; ChaosCrabParty finds its crabs by comparing
        // this handle.
        crab.ledgeWindow = static_cast<WindowHandle>(p.window + 1);
    }
}

bool BehindWindow(const Tank& t, Vec2 p) {
    return t.scriptedWindows && Covered(*t.scriptedWindows, p);
}

void PokeScript(SnapshotScene& sc) {
    Tank& t = sc.tank;
    int poked = 0;
    for (size_t i = 0; i < t.fish.size() && poked < 2; ++i) {
        if (BehindWindow(t, t.fish[i].position)) continue;
        if (poked == 0) {
            t.fish[i].name = u"たま";
            t.fish[i].love = 3;
        }
        (void)DesktopClick(t, t.fish[i].position);
        ++poked;
    }
    for (const Crab& c : t.crabs) {
        if (BehindWindow(t, c.position)) continue;
        (void)DesktopClick(t, {c.position.x, c.position.y - 13.0f});
        break;
    }
}

// Moves every fish of the desktop (not the strip's) that starts behind a window or in the
// clear box to a free spot of the desktop above the strip, so a still picture shows them.
void FishIntoOpenWater(SnapshotScene& sc, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    const RectF clear{o.clearLeft, o.clearTop, o.clearRight, o.clearBottom};
    const float L = static_cast<float>(sc.view.left) + 60,
                R = static_cast<float>(sc.view.right) - 60;
    const float T = static_cast<float>(sc.view.top) + 40;
    const float B = static_cast<float>(sc.stripTop >= 0 ? sc.stripTop : sc.view.bottom) - 40;
    if (!(R > L) || !(B > T)) return;
    const auto free = [&](Vec2 p) { return !BehindWindow(t, p) && !clear.Contains(p); };
    for (Fish& f : t.fish) {
        if (f.resident || free(f.position)) continue;
        // After 60 misses the fish keeps its old place, so the loop ends even when the windows and
        // the clear box leave no free spot.
        for (int k = 0; k < 60; ++k) {
            // The braces fix the order, x drawn before y, so the same seed gives the same spots.
            // Each try also advances the tank's generator for whatever draws from it later.
            const Vec2 p{t.rng.Uniform(L, R), t.rng.Uniform(T, B)};
            if (free(p)) {
                f.position = p;
                break;
            }
        }
    }
}

// Script events come before UpdateTank within a frame, so the step already sees moved windows, new
// food and pokes. A run has at least 60 frames, so the poke at n - 40 and the later events have a
// frame to fall on even in the shortest run.
void Simulate(SnapshotScene& sc, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    const int n = SnapshotFrameCount(o.seconds);
    for (int i = 0; i < n; ++i) {
        if (!o.maximized && !o.chaos && !o.stillWindows && FrontWindowRises(i, n))
            MoveWindow(sc, 0, 0, -1);
        if (o.chaos && !o.maximized) {
            if (i == ChaosCrabFrame(n)) {
                PlaceChaosCrabs(sc);
                FeedAt(t, {480, FoodY(sc, 320)});
                FeedAt(t, {932, FoodY(sc, 320)});
            }
            if (ChaosCheerFrame(i, n)) (void)TypingReaction(t, true);
            if (i == ChaosPartyFrame(n)) (void)ChaosCrabParty(t, 1);
            const int shake = ChaosShakeStep(i, n);
            if (shake != 0) MoveWindow(sc, 0, shake, 0);
        }
        // In runs shorter than 2 s, n - 120 is negative and no food is dropped here.
        if (o.feed && i == n - 120) FeedAt(t, {640, FoodY(sc, 300)});
        if (o.poke && i == n - 40) PokeScript(sc);
        if ((o.whale || o.chaos) && i == n - 30 && t.whale.active) WhaleSpouts(t);
        UpdateTank(t, kStep);
    }
}

void DrawWindows(const SnapshotScene& sc, Canvas& c, MockPaints* mock) {
    c.SetTransform(Mat32::Identity());
    // Back to front, so that nearer windows cover farther ones; testing before the decrement ends
    // the loop at 0 although the index is unsigned.
    for (size_t k = sc.windows.size(); k-- > 0;) {
        const RectI& r = sc.windows[k].rect;
        if (mock) {
            DrawMockApp(c, *mock, r.ToF(), sc.windows[k].appKind, CurrentLang());
            continue;
        }
        c.FillRect(r.ToF(), Paint::Solid(Rgb(0xF3F3F3)));
        const RectI title{r.left, r.top, r.right, r.top + 30 < r.bottom ? r.top + 30 : r.bottom};
        c.FillRect(title.ToF(), Paint::Solid(Rgb(0xDADDE3)));
        // Half-pixel inset keeps the 1-pixel outline on whole pixels.
        const RectF f = r.ToF();
        c.StrokeRect({f.left + 0.5f, f.top + 0.5f, f.right - 0.5f, f.bottom - 0.5f}, 1.0f,
                     Paint::Solid(Rgb(0x9AA0AA)));
    }
}

void DrawLedges(const Tank& t, Canvas& c) {
    c.SetTransform(Mat32::Identity());
    const Paint ledge = Paint::Solid({0.2f, 1.0f, 0.3f, 0.9f});
    for (const Ledge& l : t.ledges)
        c.DrawLine({l.left, l.height}, {l.right, l.height}, 3.0f, ledge, false);
}

}  // namespace

void ApplySnapshotWindows(SnapshotScene& sc) {
    std::vector<WindowInfo> list;
    for (size_t i = 0; i < sc.windows.size(); ++i) {
        WindowInfo w;
        w.window = static_cast<WindowHandle>(i + 1);
        w.rect = sc.windows[i].rect;
        list.push_back(w);
    }
    sc.tank.scriptedWindows = std::move(list);
}

std::unique_ptr<SnapshotScene> StageSnapshot(const ToolOptions& cmd, i32 width, i32 height) {
    return StageScene(cmd, width, height, nullptr);
}

std::unique_ptr<SnapshotScene> StageScene(const ToolOptions& cmd, i32 width, i32 height,
                                          const std::vector<SnapshotWindow>* windows) {
    const SnapshotOptions& o = cmd.snapshot;
    auto sc = std::make_unique<SnapshotScene>();
    ResetTankCreatures(sc->tank);
    // This pointer and the effects pointer below lead into *sc itself, so the tank's environment
    // is valid only as long as this scene object lives at its address.
    sc->tank.env.records = &sc->records;
    sc->tank.env.hourOverride = cmd.hourOverride;
    sc->tank.env.effects = &sc->effects;
    sc->tank.env.event = SeasonEventFromId(cmd.forcedEvent);
    // Must precede SetUpGeometry, which computes the strip's top from this setting; 0 or less
    // keeps the height the records start with.
    if (cmd.stripHeight > 0) sc->records.settings.stripHeight = cmd.stripHeight;
    SetUpGeometry(*sc, !cmd.noStrip, std::max(width, 64), std::max(height, 64));
    // Seeded ahead of the steps below that draw random numbers, such as FishIntoOpenWater, so that
    // a scene can be repeated.
    sc->tank.rng.Seed(kSnapshotSeed);
    sc->windows = windows ? *windows : SnapshotWindows(o, sc->stripTop);
    ApplySnapshotWindows(*sc);
    BuildScenery(sc->tank);
    Populate(*sc, o);
    if (o.whale || o.chaos) {
        // Both coordinates must be given: with whaleX 700 and whaleY -1 the whale goes to the
        // script's own spot at x = 552, not to 700.
        const bool placed = o.whaleX >= 0 && o.whaleY >= 0;
        PlaceWhale(sc->tank,
                   placed ? Vec2{o.whaleX, o.whaleY} : Vec2{552, o.chaos ? 268.0f : 274.0f}, 1);
    }
    if (o.fishInOpen) FishIntoOpenWater(*sc, o);
    Simulate(*sc, o);
    return sc;
}

SceneView SnapshotView(const SnapshotScene& sc) {
    SceneView v;
    v.windowRect = v.overlayBounds = sc.view;
    v.stripRect = sc.strip;
    return v;
}

// The scene without its overlay layer, the made-up windows over it (or, with mock apps,
// left standing in the scene), then the overlay layer.
void DrawSnapshot(const SnapshotScene& sc, const ToolOptions& cmd, Canvas& c,
                  const SceneBackend* backend, MockPaints* paints) {
    c.SetTransform(Mat32::Identity());
    SceneView view = SnapshotView(sc);
    view.canvas = &c;
    view.backend = backend;
    MockPaints local;
    MockPaints& mock = paints ? *paints : local;
    if (cmd.snapshot.mockApps)
        DrawMockDesktop(c, mock, sc.view.ToF(), MakeSceneFrame(view, sc.tank).night, CurrentLang());
    else
        c.Clear(Rgb(0x23395B));
    // A copy, so that view keeps its own settings for the overlay pass at the end. Leaving the
    // overlay layer out of this pass keeps the windows from covering it.
    SceneView scene = view;
    scene.tools.overlayLayer = false;
    scene.tools.skipWindowErase = cmd.snapshot.mockApps;
    DrawSceneView(scene, sc.tank, true);
    DrawWindows(sc, c, cmd.snapshot.mockApps ? &mock : nullptr);
    DrawOverlayLayer(MakeSceneFrame(view, sc.tank));
    if (cmd.debug) DrawLedges(sc.tank, c);
}

}  // namespace bw
