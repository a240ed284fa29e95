#include "app/scene_link_win.h"

#include "app/app_state.h"
#include "app/win_app_win.h"
#include "gfx/graphics_win.h"

namespace bw {

SceneTarget OverlaySceneTarget(const View* view) {
    const Graphics& g = Gfx();
    const Overlay& o = TheOverlay();
    SceneTarget t;
    t.dc = g.dc.Get();
    t.dc1 = g.dc1.Get();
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
    t.debug = App().debug;
    t.probe = App().probe;
    return t;
}

void DrawViewScene(const ViewDrawContext& c, Canvas& canvas) {
    SceneTarget t = OverlaySceneTarget(c.view);
    t.canvas = &canvas;
    DrawScene(t, TheTank(), c.active);
}

void PrepareOverlayScene(const Tank& tank) {
    PrepareSceneCaches(OverlaySceneTarget(nullptr), tank);
}

}  // namespace bw
