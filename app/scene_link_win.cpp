#include "app/scene_link_win.h"

#include <array>

#include "app/app_state.h"
#include "app/program_win.h"
#include "gfx/graphics_win.h"
#include "render/scene_change.h"
#include "tank/scenery.h"

namespace bw {

namespace {

// The views call the scene through plain function pointers, which carry no object: the
// program they draw is the one connected at start-up.
Program* gProgram = nullptr;

}  // namespace

void ConnectScene(Program& program) { gProgram = &program; }

void RebuildSceneScenery() { BuildScenery(gProgram->tank); }

SceneTarget OverlaySceneTarget(const View* view) {
    const Graphics& g = Gfx();
    const Overlay& o = TheOverlay();
    SceneTarget t;
    t.dc = g.dc.Get();
    t.dc1 = g.dc1.Get();
    t.resources = &gProgram->sceneResources;
    t.s = o.displayScale;
    t.overlayBounds = o.overlayBounds;
    if (view) {
        t.windowRect = view->windowRect;
        t.stripRect = view->stripRect;
        t.viewScale = view->dpiScale;
    } else {
        t.windowRect = o.overlayBounds;
        t.stripRect = o.primaryStripRect;
        t.viewScale = o.displayScale;
    }
    t.debug = gProgram->state.debug;
    t.probe = gProgram->state.probe;
    return t;
}

void DrawViewScene(const ViewDrawContext& c, Canvas& canvas) {
    SceneTarget t = OverlaySceneTarget(c.view);
    t.canvas = &canvas;
    DrawScene(t, gProgram->tank, c.active);
}

namespace {

// What each view's last drawn frame showed. Views are few; a view not found here (new,
// or moved in memory when the list was rebuilt) starts afresh.
struct ViewStill {
    const View* view = nullptr;
    SceneStill still;
};
std::array<ViewStill, 16> gStills;
size_t gNextStill = 0;

SceneStill& StillOf(const View* v) {
    for (ViewStill& s : gStills)
        if (s.view == v) return s.still;
    ViewStill& s = gStills[gNextStill++ % gStills.size()];
    s = {v, {}};
    return s.still;
}

}  // namespace

bool ViewSceneChanged(const ViewDrawContext& c) {
    if (!c.view) return true;
    return SceneViewChanged(OverlaySceneTarget(c.view), gProgram->tank, c.active, StillOf(c.view));
}

void PrepareOverlayScene(const Tank& tank) {
    PrepareSceneCaches(OverlaySceneTarget(nullptr), tank);
}

}  // namespace bw
