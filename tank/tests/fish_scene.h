// A scripted tank for the creature tests: one or more views, recorded effects and
// progress, a scripted desktop with a cursor and a button.
#pragma once

#include <cmath>
#include <vector>
#include "base/rng.h"
#include "game/catalogue.h"
#include "tank/desktop_iface.h"
#include "tank/effects_iface.h"
#include "tank/fish.h"
#include "tank/progress_iface.h"
#include "tank/tank.h"

namespace bw::test {

// The strip is cut from the bottom of the view: a bottom of 1620 and a height of 165 put its top
// at 1455. With height 0 the strip keeps its default.
inline ViewGeom MakeView(int left, int top, int right, int bottom, float scale, int stripHeight) {
    ViewGeom v;
    v.window = {left, top, right, bottom};
    v.monitor = v.window;
    v.scale = scale;
    if (stripHeight > 0) v.strip = {left, bottom - stripHeight, right, bottom};
    return v;
}

// Only the handle and rect are set. A test that needs the window to move sets velocity or movement
// itself.
inline WindowInfo MakeWindow(WindowHandle h, int l, int t, int r, int b) {
    WindowInfo w;
    w.window = h;
    w.rect = {l, t, r, b};
    return w;
}

// The tank's env points at the other members, so a copied Scene would still report to the first
// one's effects, progress and records.
struct Scene {
    Tank t;
    RecordingEffects fx;
    RecordingProgress progress;
    Records records;
    ScriptedDesktop desktop;

    // One 1920x1080 view, with a 110 px strip unless told otherwise.
    explicit Scene(bool strip = true, float scale = 1.0f, u32 seed = 1) {
        t.rng.Seed(seed);
        SetTankViews(t,
                     {MakeView(0, 0, static_cast<int>(1920 * scale), static_cast<int>(1080 * scale),
                               scale, strip ? static_cast<int>(110 * scale) : 0)});
        t.env.effects = &fx;
        t.env.progress = &progress;
        t.env.records = &records;
        t.env.desktop = &desktop;
        // Far outside the view, so that no fish reacts to the cursor until a test places it.
        desktop.cursor = {-5000, -5000};
    }

    void Record(bool on) { t.env.progressRecorded = on; }

    // A fish placed by hand (not resident), with its record when progress is recorded.
    Fish& AddFish(const char16_t* species, Vec2 pos, int meals = 0, int love = 0) {
        // The fish and its record are added together, so both have the same index while the lists
        // start level. The returned reference lasts until the list next grows.
        Fish f;
        f.species = species ? FindSpecies(species) : nullptr;
        f.meals = meals;
        f.love = love;
        f.size = FishSizeFor(SpeciesOf(f), meals);
        f.position = pos;
        t.fish.push_back(f);
        FishRecord r;
        r.species = species ? species : u"";
        r.meals = meals;
        r.love = love;
        records.fish.push_back(r);
        return t.fish.back();
    }

    FoodPellet& AddPellet(Vec2 pos, bool settled = true, bool crumb = false) {
        FoodPellet p;
        p.position = pos;
        p.settled = settled;
        p.crumb = crumb;
        // A crumb lasts 14 s, a whole pellet 30 s.
        p.life = crumb ? 14.0f : 30.0f;
        p.fallSpeed = 40;
        t.pellets.push_back(p);
        return t.pellets.back();
    }

    // Windows the next scan will see at once.
    void SetWindows(const std::vector<WindowInfo>& w) {
        // Set in both places: the tank has the windows now, and a later scan of the desktop finds
        // the same ones.
        desktop.windows = w;
        t.windows = w;
        t.scanTime = 1;
    }

    void Step(float dt) { UpdateTank(t, dt); }
    void Run(float seconds, float dt = 0.05f) {
        // Rounded to the nearest whole step: 1 s in steps of 0.3 runs 3 of them, 0.9 s.
        const int n = static_cast<int>(std::lround(seconds / dt));
        for (int i = 0; i < n; ++i) UpdateTank(t, dt);
    }
};

inline bool Finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Covers the positions, directions and angles carried from frame to frame, where one NaN would
// spread into later steps.
inline bool FishFinite(const Fish& f) {
    return Finite(f.position) && Finite(f.velocity) && Finite(f.fleeDirection) &&
           Finite(f.callTarget) && std::isfinite(f.heading) && std::isfinite(f.wanderAngle) &&
           std::isfinite(f.facing) && std::isfinite(f.swimPhase) && std::isfinite(f.orbitAngle);
}

}  // namespace bw::test
