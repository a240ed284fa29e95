#include "render/scene_win.h"

#include "render/canvas_d2d_win.h"
#include "render/small_life_draw.h"
#include "render/world_layers_win.h"

namespace bw {

// The plain-bubble sprite is one of the Direct2D images, which live with the shared
// resources whatever canvas object draws.

uint64_t D2dSceneBackend::ImageStore(const Canvas&) const {
    res_.floorDrawn = true;
    return kDeviceImageStore;
}

ImageId D2dSceneBackend::BubbleSprite(Canvas& c) const {
    SceneResources& r = res_;
    if (r.bubbleSpriteId == 0) {
        r.bubbleSpriteId = MakeBubbleSprite(c);
    } else if (r.images[r.bubbleSpriteId - 1].Get() != r.bubbleSpriteBitmap &&
               !PaintBubbleSprite(c, r.bubbleSpriteId)) {
        // Painted wrong: released, made again next frame.
        c.ReleaseImage(r.bubbleSpriteId);
        r.bubbleSpriteId = 0;
        r.bubbleSpriteBitmap = nullptr;
    }
    if (r.bubbleSpriteId != 0) r.bubbleSpriteBitmap = r.images[r.bubbleSpriteId - 1].Get();
    return r.bubbleSpriteId;
}

bool D2dSceneBackend::HasSurfaceLine(const SceneFrame&) const {
    const SceneResources& r = res_;
    return dc1_ && r.waveRealization && r.whiteBrush;
}

void D2dSceneBackend::DrawSurfaceLine(const SceneFrame& f) const {
    DrawRealizedSurfaceLine(res_, f, dc1_);
}

void PrepareSceneCaches(const SceneTarget& t, const Tank& tank) {
    if (!t.dc || !t.resources) return;
    SceneResources& r = *t.resources;
    ComPtr<ID2D1Image> target;
    t.dc->GetTarget(&target);
    // The floor caches, the bubble sprite and the wave are refreshed here, in this order,
    // by the layers that draw them.
    PrepareFloorCaches(r, t, tank);
    PrepareWave(r, t, tank);
    if (t.dc1 && t.s != r.realizationScale) RefreshFilledRealizations(r, t.dc1, t.s);
    t.dc->SetTarget(target.Get());
}

void ForgetSceneCaches(SceneResources& r) {
    r.floorBitmap.Reset();
    r.floorNight = -1;
    r.waveRealization.Reset();
    r.realizationScale = 0;
    ForgetFloorCaches();
}

void DrawScene(const SceneTarget& target, const Tank& tank, bool showTank) {
    if (!dynamic_cast<D2dCanvas*>(target.canvas) || !target.resources) {
        DrawSceneView(target, tank, showTank);
        return;
    }
    const D2dSceneBackend backend(*target.resources, target.dc1);
    SceneView view = target;
    view.backend = &backend;
    DrawSceneView(view, tank, showTank);
}

}  // namespace bw
