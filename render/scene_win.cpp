#include "render/scene_win.h"

#include "render/canvas_d2d_win.h"
#include "render/small_life_draw.h"
#include "render/world_layers_win.h"

namespace bw {

namespace {

// The plain-bubble sprite of the Direct2D images, which live with the shared resources
// whatever canvas object draws.
ImageId gD2dBubbleSprite = 0;
const void* gD2dSpriteBitmap = nullptr;  // a new device gives a new, blank bitmap

}  // namespace

uint64_t D2dSceneBackend::ImageStore(const Canvas&) const {
    NoteD2dFloorDrawn();
    return kDeviceImageStore;
}

ImageId D2dSceneBackend::BubbleSprite(Canvas& c) const {
    SceneResources& r = Res();
    if (gD2dBubbleSprite == 0) {
        gD2dBubbleSprite = MakeBubbleSprite(c);
    } else if (r.images[gD2dBubbleSprite - 1].Get() != gD2dSpriteBitmap &&
               !PaintBubbleSprite(c, gD2dBubbleSprite)) {
        // Painted wrong: released, made again next frame.
        c.ReleaseImage(gD2dBubbleSprite);
        gD2dBubbleSprite = 0;
        gD2dSpriteBitmap = nullptr;
    }
    if (gD2dBubbleSprite != 0) gD2dSpriteBitmap = r.images[gD2dBubbleSprite - 1].Get();
    return gD2dBubbleSprite;
}

bool D2dSceneBackend::HasSurfaceLine(const SceneFrame&) const {
    const SceneResources& r = Res();
    return dc1_ && r.waveRealization && r.whiteBrush;
}

void D2dSceneBackend::DrawSurfaceLine(const SceneFrame& f) const {
    DrawRealizedSurfaceLine(f, dc1_);
}

void PrepareSceneCaches(const SceneTarget& t, const Tank& tank) {
    if (!t.dc) return;
    SceneResources& r = Res();
    ComPtr<ID2D1Image> target;
    t.dc->GetTarget(&target);
    // The floor caches, the bubble sprite and the wave are refreshed here, in this order,
    // by the layers that draw them.
    PrepareFloorCaches(t, tank);
    PrepareWave(t, tank);
    if (t.dc1 && t.s != r.realizationScale) RefreshFilledRealizations(t.dc1, t.s);
    t.dc->SetTarget(target.Get());
}

void ForgetSceneCaches() {
    SceneResources& r = Res();
    r.floorBitmap.Reset();
    r.floorNight = -1;
    r.waveRealization.Reset();
    r.realizationScale = 0;
    ForgetFloorCaches();
}

void DrawScene(const SceneTarget& target, const Tank& tank, bool showTank) {
    if (!dynamic_cast<D2dCanvas*>(target.canvas)) {
        DrawSceneView(target, tank, showTank);
        return;
    }
    const D2dSceneBackend backend(target.dc1);
    SceneView view = target;
    view.backend = &backend;
    DrawSceneView(view, tank, showTank);
}

}  // namespace bw
