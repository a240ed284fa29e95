/*
 * Checks when a view must be drawn again: each test stages one small tank and asks about it, frame
 * by frame or for a single moment. SceneViewChanged is called with the same SceneStill each time,
 * so the first call on a fresh one answers true and sets the base that later calls are measured
 * against. SceneMovesInView keeps nothing between calls and tells only whether something animates
 * in sight now. Many positions lie just inside or outside an edge, so the expected answers also
 * pin down how far the bounds of each kind reach.
 */
#include "render/scene_change.h"

#include "game/catalogue.h"
#include "save/records.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace bw {
namespace {

// One 1280 x 720 view without a strip; one window over all of it but the top 200 rows,
// so the floor along the bottom is hidden. A fish swims behind the window.
struct Scene {
    std::unique_ptr<Tank> tank = std::make_unique<Tank>();
    Records records;
    SceneView view;
    bool showTank = true;

    explicit Scene(float scale = 1) {
        // The tank gets the address of this object's own records, so a Scene must stay where it
        // was built. The decoration case changes records and relies on the tank seeing it through
        // this pointer.
        tank->env.records = &records;
        view.windowRect = view.overlayBounds = {0, 0, 1280, 720};
        view.s = view.viewScale = scale;
        WindowInfo w;
        w.window = 7;
        w.rect = {0, 200, 1280, 720};
        tank->windows = {w};
        ViewGeom g;
        g.window = g.monitor = view.windowRect;
        g.scale = scale;
        tank->views = {g};
        Fish f;
        f.size = 20;
        f.position = {640, 450};
        // The cases below index fish[0], windows[0], views[0] and seaweed[0] without checking, so
        // the base scene must hold one of each.
        tank->fish = {f};
        SeaweedStrand s;
        s.x = 300;
        s.height = 60;
        tank->seaweed = {s};
    }
    // Each call stands for one drawn or skipped frame and moves m on, so asking twice is not the
    // same as asking once, although the Scene itself stays as it was.
    bool Changed(SceneStill& m) const { return SceneViewChanged(view, *tank, showTank, m); }
};

// After one drawn frame of the base, whether the change alone makes the next frame drawn.
struct ChangeCase {
    const char* what;
    std::function<void(Scene&)> change;
    bool drawn;
};

TEST(SceneChange, EachSourceOfChangeAloneDrawsTheFrame) {
    // The lambdas that use this point capture it by reference, which holds because the table and
    // its calls end with this test.
    const Vec2 open{640, 100};  // above the window
    const ChangeCase cases[] = {
        {"nothing", [](Scene&) {}, false},
        {"covered fish swims", [](Scene& s) { s.tank->fish[0].position.x += 40; }, false},
        {"covered fish turns", [](Scene& s) { s.tank->fish[0].swimPhase += 1; }, false},
        {"fish comes out", [&](Scene& s) { s.tank->fish[0].position = open; }, true},
        {"fish half out", [](Scene& s) { s.tank->fish[0].position.y = 230; }, true},
        // Only what lies inside the view counts: the rest of its bounds are off screen.
        {"covered fish at the left edge",
         [](Scene& s) {
             s.tank->fish[0].position = {10, 450};
         },
         false},
        {"covered fish at the bottom",
         [](Scene& s) {
             // Ten pixels above the bottom, the bounds run past row 720, where the window ends
             // too. They must be cut to the view before they are compared with the window, or the
             // fish would count as seen.
             s.tank->fish[0].position = {640, 710};
         },
         false},
        {"window moves", [](Scene& s) { s.tank->windows[0].rect.top += 1; }, true},
        {"window closes", [](Scene& s) { s.tank->windows.clear(); }, true},
        {"window opens",
         [](Scene& s) {
             WindowInfo w;
             w.window = 8;
             w.rect = {10, 10, 50, 50};
             s.tank->windows.push_back(w);
         },
         true},
        {"night falls", [](Scene& s) { s.tank->night = 0.01f; }, true},
        {"twilight", [](Scene& s) { s.tank->twilight = 0.5f; }, true},
        {"crab in view",
         [&](Scene& s) { s.tank->crabs.push_back(Crab{}), s.tank->crabs[0].position = open; },
         true},
        // A big crab's claws reach over the window's top edge (its bounds grow with it).
        {"big crab by the edge",
         [](Scene& s) {
             s.tank->crabs.push_back(Crab{});
             s.tank->crabs[0].size = 1.15f;
             // Both crabs stand 85 px below the window's top edge, so size alone decides: at 1.15
             // the bounds reach up more than 85 px, at 0.5 they do not.
             s.tank->crabs[0].position = {640, 285};
         },
         true},
        {"small crab by the edge",
         [](Scene& s) {
             s.tank->crabs.push_back(Crab{});
             s.tank->crabs[0].size = 0.5f;
             s.tank->crabs[0].position = {640, 285};
         },
         false},
        {"crab behind",
         [](Scene& s) {
             s.tank->crabs.push_back(Crab{}), s.tank->crabs[0].position = {640, 500};
         },
         false},
        {"jellyfish",
         [&](Scene& s) {
             s.tank->jellyfish.push_back(Jellyfish{}), s.tank->jellyfish[0].position = open;
         },
         true},
        {"whale", [&](Scene& s) { s.tank->whale.active = true, s.tank->whale.centre = open; },
         true},
        {"whale behind",
         [](Scene& s) {
             // With the centre at 520 the bounds have 320 px up to the window's top edge, and a
             // whale of size 200 fits under it.
             s.tank->whale.active = true, s.tank->whale.size = 200, s.tank->whale.centre = {640, 520};
         },
         false},
        {"pellet",
         [&](Scene& s) {
             s.tank->pellets.push_back(FoodPellet{}), s.tank->pellets[0].position = open;
         },
         true},
        {"bubble",
         [&](Scene& s) { s.tank->bubbles.push_back(Bubble{}), s.tank->bubbles[0].position = open; },
         true},
        {"bubble behind",
         [](Scene& s) {
             s.tank->bubbles.push_back(Bubble{}), s.tank->bubbles[0].position = {900, 600};
         },
         false},
        {"ripple",
         [&](Scene& s) { s.tank->ripples.push_back(Ripple{}), s.tank->ripples[0].position = open; },
         true},
        {"particle",
         [&](Scene& s) {
             s.tank->particles.push_back(Particle{}), s.tank->particles[0].position = open;
         },
         true},
        {"snowflake",
         [&](Scene& s) {
             s.tank->season.push_back(SeasonParticle{}), s.tank->season[0].position = open;
         },
         true},
        {"shooting star", [&](Scene& s) { s.tank->star.duration = 1, s.tank->star.head = open; },
         true},
        // The overlay layer is drawn over the windows.
        {"heart over the window",
         [](Scene& s) {
             s.tank->hearts.push_back(Heart{}), s.tank->hearts[0].position = {640, 450};
         },
         true},
        {"icon pop over the window",
         [](Scene& s) {
             s.tank->iconPops.push_back(IconPop{}), s.tank->iconPops[0].position = {640, 450};
         },
         true},
        {"popup over the window",
         [](Scene& s) {
             s.tank->popups.push_back(TextPopup{}), s.tank->popups[0].position = {640, 450};
         },
         true},
        {"heart off the view",
         [](Scene& s) {
             s.tank->hearts.push_back(Heart{}), s.tank->hearts[0].position = {3000, 450};
         },
         false},
        // Its bounds (160 px either side at scale 1) end at the view's right edge.
        {"heart just off the edge",
         [](Scene& s) {
             s.tank->hearts.push_back(Heart{}), s.tank->hearts[0].position = {1440, 450};
         },
         false},
        {"heart reaching in",
         [](Scene& s) {
             // 1430 - 160 = 1270, ten pixels inside the view. At 1440 the bounds start at 1280,
             // and touching the edge is not enough.
             s.tank->hearts.push_back(Heart{}), s.tank->hearts[0].position = {1430, 450};
         },
         true},
        {"bubble reaching in",
         [](Scene& s) {
             s.tank->bubbles.push_back(Bubble{}), s.tank->bubbles[0].position = {640, 263};
         },
         true},
        {"bubble just behind",
         [](Scene& s) {
             // A default bubble's bounds reach up more than 63 px and at most 64: from 264 they
             // stop at the window's top edge, 200, while from 263 a sliver shows above it.
             s.tank->bubbles.push_back(Bubble{}), s.tank->bubbles[0].position = {640, 264};
         },
         false},
        {"strip shown (covered)",
         [](Scene& s) {
             // The window hides rows 610 to 720, yet the frame is drawn: a change to the view's
             // own settings counts even where its effect is covered.
             s.view.stripRect = {0, 610, 1280, 720};
         },
         true},
        {"view moves", [](Scene& s) { s.view.windowRect.left += 1; }, true},
        {"view scale", [](Scene& s) { s.view.viewScale = 1.5f; }, true},
        {"tank's views", [](Scene& s) { s.tank->views[0].scale = 2; }, true},
        {"pebbles rebuilt", [](Scene& s) { s.tank->pebbles.push_back(Pebble{}); }, true},
        {"seaweed rebuilt", [](Scene& s) { s.tank->seaweed[0].x += 5; }, true},
        {"debug", [](Scene& s) { s.view.debug = true; }, true},
        {"probe", [](Scene& s) { s.view.probe = true; }, true},
        {"tools: no overlay layer", [](Scene& s) { s.view.tools.overlayLayer = false; }, true},
        {"tools: windows left drawn", [](Scene& s) { s.view.tools.skipWindowErase = true; }, true},
        {"view hidden", [](Scene& s) { s.showTank = false; }, true},
        {"season event", [](Scene& s) { s.tank->env.event = SeasonEvent::Snow; }, true},
        {"decoration set out", [](Scene& s) { s.records.decor.Set(DecorAt(2).id, 1); }, true},
    };
    // Every case gets a fresh scene and still, so no change leaks into the next one.
    for (const ChangeCase& k : cases) {
        Scene s;
        SceneStill m;
        ASSERT_TRUE(s.Changed(m)) << "the first frame is drawn";
        // The base must be at rest here, or a true after the change would prove nothing about the
        // change.
        ASSERT_FALSE(s.Changed(m)) << "nothing moved in the first frame";
        k.change(s);
        EXPECT_EQ(s.Changed(m), k.drawn) << k.what;
    }
}

// The view's own tool flags decide: a heart over the window moves only where the overlay
// layer is drawn.
TEST(SceneChange, TheOverlayOverWindowsMovesOnlyWithTheOverlayLayer) {
    Scene s;
    s.tank->hearts.push_back(Heart{});
    s.tank->hearts[0].position = {640, 450};
    EXPECT_TRUE(SceneMovesInView(s.view, *s.tank, true));
    s.view.tools.overlayLayer = false;
    // In the table above, switching this flag off draws a frame because the flag itself changed.
    // Here the question is only what moves, and without the layer the heart does not.
    EXPECT_FALSE(SceneMovesInView(s.view, *s.tank, true));
}

// A frame is needed when something moves in sight now or did so in the frame before, and the still
// carries that over by one call. Coming into sight, staying, leaving and resting give true, true,
// true, false.
TEST(SceneChange, WhatStopsBeingSeenIsDrawnAwayOnce) {
    Scene s;
    SceneStill m;
    s.tank->fish[0].position = {640, 100};
    EXPECT_TRUE(s.Changed(m));
    EXPECT_TRUE(s.Changed(m));  // it animates where it is
    s.tank->fish[0].position = {640, 450};  // behind the window again
    EXPECT_TRUE(s.Changed(m)) << "its last picture must be drawn away";
    EXPECT_FALSE(s.Changed(m));
    s.tank->fish[0].position = {640, 100};
    EXPECT_TRUE(s.Changed(m));
    // With the record gone there is no fish left to look at, so the answer has to come from what
    // the still remembers.
    s.tank->fish.clear();  // gone from the tank while in sight
    EXPECT_TRUE(s.Changed(m));
    EXPECT_FALSE(s.Changed(m));
}

TEST(SceneChange, TheFloorAndAShownStripAnimateAllTheTime) {
    for (const bool strip : {false, true}) {
        Scene s;
        // Without a strip the window ends at 700 and leaves 20 rows of floor open. With one it
        // ends at 610, exactly where the strip begins, so the whole strip shows.
        s.tank->windows[0].rect = {0, 200, 1280, strip ? 610 : 700};  // the bottom shows
        if (strip) s.view.stripRect = {0, 610, 1280, 720};
        SceneStill m;
        // Nothing is changed between the calls, so the second and third true come from the
        // animation and not from the first frame.
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(s.Changed(m)) << strip << " " << i;
        EXPECT_TRUE(SceneMovesInView(s.view, *s.tank, true));
    }
}

// Hiding is judged by bounds, which must fit whole inside a single window. The fish is 70 px below
// the window's edge: at scale 1 it reaches up no more than that, at 1.5 it reaches further.
TEST(SceneChange, BoundsGrowWithTheScale) {
    // A fish 270 px down: wholly behind the window (top 200) at scale 1, its fins over
    // the edge at 1.5.
    for (const float scale : {1.0f, 1.5f}) {
        Scene s(scale);
        s.tank->fish[0].position = {640, 270};
        EXPECT_EQ(SceneMovesInView(s.view, *s.tank, true), scale > 1) << scale;
    }
    // Two windows side by side do not hide a fish across their seam.
    Scene s;
    WindowInfo right;
    right.window = 9;
    right.rect = {640, 0, 1280, 200};
    WindowInfo left = right;
    left.rect = {0, 0, 640, 200};
    s.tank->windows.push_back(left);
    s.tank->windows.push_back(right);
    // The two windows together cover the fish, but its bounds fit in neither alone, so it counts
    // as seen. That costs a needless frame at worst, never a missed one.
    s.tank->fish[0].position = {640, 100};
    EXPECT_TRUE(SceneMovesInView(s.view, *s.tank, true));
    // At x 300 the seam at 640 is far off and the left window holds the bounds alone.
    s.tank->fish[0].position = {300, 100};
    EXPECT_FALSE(SceneMovesInView(s.view, *s.tank, true));
}

TEST(SceneChange, BrokenRecordsCountAsSeen) {
    Scene s;
    // Comparisons with NaN are false, so such bounds cannot be shown to lie behind a window. The y
    // of 450 alone would be covered, which leaves x to make the difference.
    s.tank->fish[0].position = {std::nanf(""), 450};
    EXPECT_TRUE(SceneMovesInView(s.view, *s.tank, true));
    s.tank->fish[0].position = {640, 450};
    EXPECT_FALSE(SceneMovesInView(s.view, *s.tank, true));
    EXPECT_FALSE(SceneMovesInView(s.view, *s.tank, false)) << "a hidden view shows nothing";
}

}  // namespace
}  // namespace bw
