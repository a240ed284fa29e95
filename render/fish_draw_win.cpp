// The fish of a view: the surroundings from the scene frame, the drawing in fish_draw.cpp.
#include "render/fish_draw.h"
#include "render/scene_win.h"

namespace bw {

namespace {

// The sand line under x: the floor line of the view at x, or of the overlay bounds. The
// views are the tank's copy of them, the same rectangles and scales.
float FloorLineAt(const SceneFrame& f, float x) {
    const std::vector<ViewGeom>& views = f.tank->views;
    const int i =
        ViewIndexAtX(views, x, [](const ViewGeom& v) -> const RectI& { return v.window; });
    if (i < 0) return FloorLine(f.overlayBounds, f.s);
    const ViewGeom& v = views[static_cast<size_t>(i)];
    return FloorLine(v.window, v.scale);
}

}  // namespace

void DrawFish(const SceneFrame& f, const Fish& fish) {
    FishSurroundings env;
    env.view = f.T;
    env.scale = f.s;
    env.night = f.night;
    env.twilight = f.twilight;
    env.clock = f.clock;
    env.floorLine = FloorLineAt(f, fish.position.x);
    DrawFishOn(*f.canvas, fish, env);
}

}  // namespace bw
