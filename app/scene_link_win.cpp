/*
 * Hands the tank to the scene renderer for one view at a time. Draw, Changed and Prepare all start
 * from TargetFor, which gathers the device, rectangles, scales and run flags; Draw alone adds the
 * canvas. Changed also passes the still kept for that view.
 */
#include "app/scene_link_win.h"

#include "app/app_state.h"
#include "app/program_win.h"
#include "gfx/graphics_win.h"
#include "tank/scenery.h"

namespace bw {

void SceneLink::ViewsResized() {
    BuildScenery(p_.tank);
}

SceneTarget SceneLink::TargetFor(const View* view) const {
    const Graphics& g = p_.graphics;
    const Overlay& o = p_.overlay;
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
    t.debug = p_.state.debug;
    t.probe = p_.state.probe;
    return t;
}

void SceneLink::Draw(const ViewDrawContext& c, Canvas& canvas) {
    SceneTarget t = TargetFor(c.view);
    t.canvas = &canvas;
    DrawScene(t, p_.tank, c.active);
}

SceneStill& SceneLink::StillOf(const View* v) {
    for (ViewStill& s : stills_)
        if (s.view == v) return s.still;
    // With no match the slots are taken in turn: the 17th new view gets slot 0 again, and the
    // still there is dropped.
    ViewStill& s = stills_[nextStill_++ % stills_.size()];
    s = {v, {}};
    return s.still;
}

bool SceneLink::Changed(const ViewDrawContext& c) {
    // Unused slots hold a null view, so a null one must not reach StillOf, where it would match
    // them.
    if (!c.view) return true;
    return SceneViewChanged(TargetFor(c.view), p_.tank, c.active, StillOf(c.view));
}

void SceneLink::Prepare() {
    PrepareSceneCaches(TargetFor(nullptr), p_.tank);
}

}  // namespace bw
