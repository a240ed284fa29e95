/*
 * Runs the overlay's part of start-up and of the frame loop by passing each step on to the views
 * and to the presenter held in the Overlay. The state shared between frames is each view's cleared
 * flag: a hidden view is presented once with false, then skipped until PresentViews draws it
 * again.
 */
#include "gfx/frame_win.h"

#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"

namespace bw {

void LayOutOverlay(Overlay& o, HINSTANCE instance, HWND mainWindow, const Records* records,
                   Tank* tank) {
    OverlayEnv& env = o.env;
    env.instance = instance;
    env.mainWindow = mainWindow;
    env.records = records;
    env.tank = tank;
    RebuildViews(o);
}

bool StartOverlayGraphics(Overlay& o, DeviceResourcesFn makeResources) {
    ReadDeviceLostKnob(o.recovery);
    return o.presenters.Get().StartDevice(makeResources) && StartComposition(o);
}

void ClearHiddenViews(Overlay& o) {
    for (View& v : o.views) {
        if (v.cleared) continue;
        PresentView(o, v, false);
        v.cleared = true;
    }
}

HANDLE FrameWaitHandle(Overlay& o) {
    return o.presenters.Get().FrameWaitHandle();
}

void PresentViews(Overlay& o, const std::vector<bool>& visible) {
    std::vector<View>& views = o.views;
    for (size_t i = 0; i < views.size(); ++i) {
        View& v = views[i];
        // An index past the end of visible counts as hidden: with three views and two flags, view
        // 2 takes the clearing branch.
        if (i < visible.size() && visible[i]) {
            PresentView(o, v, true);
            v.cleared = false;
        } else if (!v.cleared) {
            PresentView(o, v, false);
            v.cleared = true;
        }
    }
}

}  // namespace bw
