#include "gfx/frame_win.h"

#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"

namespace bw {

void LayOutOverlay(HINSTANCE instance, HWND mainWindow, const Records* records, Tank* tank) {
    OverlayEnv& env = TheOverlay().env;
    env.instance = instance;
    env.mainWindow = mainWindow;
    env.records = records;
    env.tank = tank;
    RebuildViews();
}

bool StartOverlayGraphics(DeviceResources resources) {
    ReadDeviceLostKnob();
    // The layered presenter draws on the CPU and needs no graphics device; under a software
    // GPU a device alone holds hundreds of megabytes and several threads.
    if (ChoosePresenter() == PresenterKind::Layered) {
        ReadAdapterName();
        return StartComposition();
    }
    return StartGraphicsDevice(resources) && StartComposition();
}

void ClearHiddenViews() {
    for (View& v : TheOverlay().views) {
        if (v.cleared) continue;
        PresentView(v, false);
        v.cleared = true;
    }
}

HANDLE FrameWaitHandle() {
    return Gfx().frameWaitHandle;
}

void PresentViews(const std::vector<bool>& visible) {
    std::vector<View>& views = TheOverlay().views;
    for (size_t i = 0; i < views.size(); ++i) {
        View& v = views[i];
        if (i < visible.size() && visible[i]) {
            PresentView(v, true);
            v.cleared = false;
        } else if (!v.cleared) {
            PresentView(v, false);
            v.cleared = true;
        }
    }
}

}  // namespace bw
