// The measuring helpers' tank on one full-screen view, drawn as the overlay draws the
// program's: a seeded population settled in, and the scene through the view's interface.
#pragma once

#include <vector>

#include "gfx/view_win.h"
#include "render/scene_change.h"
#include "render/scene_win.h"
#include "tank/tank.h"

namespace bw {

class HelperTank final : public ViewScene {
public:
    // The tank over the view (no windows of its own), seeded, with its fish and crabs moved
    // for half a second so they are under way.
    void Populate(const View& view, int fishCount, int crabCount) {
        target_.windowRect = target_.overlayBounds = view.windowRect;
        target_.stripRect = view.stripRect;
        ViewGeom g;
        g.window = g.monitor = view.windowRect;
        g.strip = view.stripRect;
        SetTankViews(tank, {g});
        tank.scriptedWindows = std::vector<WindowInfo>{};
        tank.rng.Seed(7);
        for (int i = 0; i < fishCount; ++i)
            SpawnFish(tank, &SpeciesAt(i % kSpeciesCount), 0, false);
        for (int i = 0; i < crabCount; ++i) SpawnCrab(tank);
        for (int i = 0; i < 30; ++i) UpdateTank(tank, 1.0f / 60);
    }

    void Draw(const ViewDrawContext& c, Canvas& canvas) override {
        SceneTarget t = target_;
        t.canvas = &canvas;
        DrawScene(t, tank, c.active);
    }
    bool Changed(const ViewDrawContext& c) override {
        return SceneViewChanged(target_, tank, c.active, still_);
    }
    void ViewsResized() override {}

    Tank tank;

private:
    SceneTarget target_;
    SceneStill still_;
};

}  // namespace bw
