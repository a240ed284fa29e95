#include "render/scene_win.h"

#include "render/canvas_cpu.h"
#include "render/canvas_d2d_win.h"
#include "render/effects_draw.h"
#include "render/overlay_draw.h"
#include "render/scene_math.h"
#include "render/small_life_draw.h"
#include "render/world_layers_win.h"

namespace bw {

namespace {

SceneToolFlags gTools;
u64 gProbeCounter = 0;

void EraseWindows(const SceneFrame& f) {
    Canvas& c = *f.canvas;
    c.SetTransform(f.T);
    for (const WindowInfo& w : f.tank->windows) {
        c.PushClip(w.rect.ToF());
        c.Clear({0, 0, 0, 0});
        c.PopClip();
    }
}

LayerEnv EnvOf(const SceneFrame& f) {
    LayerEnv e;
    e.T = f.T;
    e.s = f.s;
    e.night = f.night;
    e.clock = f.clock;
    e.overlayBounds = f.overlayBounds;
    e.lang = CurrentLang();
    e.windows = &f.tank->windows;
    return e;
}

// The plain-bubble sprite, made once per back end: Direct2D images live with the shared
// resources whatever canvas object draws, a CPU canvas keeps its own images.
ImageId gD2dBubbleSprite = 0;
const void* gD2dSpriteBitmap = nullptr;  // a new device gives a new, blank bitmap
const CpuCanvas* gCpuSpriteOwner = nullptr;
ImageId gCpuBubbleSprite = 0;

ImageId BubbleSpriteFor(Canvas& c) {
    if (dynamic_cast<D2dCanvas*>(&c)) {
        SceneResources& r = Res();
        if (gD2dBubbleSprite == 0)
            gD2dBubbleSprite = MakeBubbleSprite(c);
        else if (r.images[gD2dBubbleSprite - 1].Get() != gD2dSpriteBitmap)
            PaintBubbleSprite(c, gD2dBubbleSprite);
        if (gD2dBubbleSprite != 0) gD2dSpriteBitmap = r.images[gD2dBubbleSprite - 1].Get();
        return gD2dBubbleSprite;
    }
    if (const auto* cpu = dynamic_cast<CpuCanvas*>(&c)) {
        int w = 0, h = 0;
        if (cpu != gCpuSpriteOwner || !cpu->ImagePixels(gCpuBubbleSprite, &w, &h)) {
            gCpuSpriteOwner = cpu;
            gCpuBubbleSprite = MakeBubbleSprite(c);
        }
        return gCpuBubbleSprite;
    }
    return 0;
}

void DrawProbeMarker(const SceneFrame& f) {
    const float g = ProbeMarkerGreen(gProbeCounter++);
    f.canvas->SetTransform(f.T);
    f.canvas->FillRect(ProbeMarkerRect(f.overlayBounds), Paint::Solid({1.0f, g, 1.0f, 1.0f}));
}

}  // namespace

SceneToolFlags& SceneTools() {
    return gTools;
}

SceneFrame MakeSceneFrame(const SceneTarget& t, const Tank& tank) {
    SceneFrame f;
    static_cast<SceneTarget&>(f) = t;
    f.res = &Res();
    f.tank = &tank;
    f.T = Mat32::Translate(static_cast<float>(-f.windowRect.left),
                           static_cast<float>(-f.windowRect.top));
    f.night = tank.night;
    f.twilight = tank.twilight;
    f.clock = static_cast<float>(tank.runTime);
    return f;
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
    const SceneFrame f = MakeSceneFrame(target, tank);
    if (!f.canvas) return;
    if (showTank) {
        // Layer order, back to front: strip water, shooting star, jellyfish, whale,
        // seaweed, sand floor, caustics, decorations (first view only), food, crabs,
        // fish, ripples, bubbles, particles, season particles; then the erasing.
        Canvas& c = *f.canvas;
        const LayerEnv env = EnvOf(f);
        DrawStripWaterLayer(f);
        DrawShootingStarOn(c, env, tank.star);
        DrawJellyfishOn(c, env, tank.jellyfish);
        DrawWhaleLayer(f);
        DrawSeaweedLayer(f);
        DrawFloorLayer(f);
        DrawCausticsLayer(f);
        DrawDecorLayer(f);
        DrawFoodOn(c, env, tank.pellets);
        for (const Crab& crab : tank.crabs) DrawCrabOn(c, env, crab);
        for (const Fish& fish : tank.fish) DrawFish(f, fish);
        DrawRipplesOn(c, env, tank.ripples);
        DrawBubblesOn(c, env, tank.bubbles, tank.bubbles.empty() ? 0 : BubbleSpriteFor(c));
        DrawParticlesOn(c, env, tank.particles);
        DrawSeasonOn(c, env, tank.season, tank.env.event == SeasonEvent::Sakura);
        if (!gTools.skipWindowErase) EraseWindows(f);
        if (gTools.overlayLayer) DrawOverlayLayer(f);
        if (f.debug) DrawDebugOverlay(f);
    }
    if (f.probe) DrawProbeMarker(f);
}

void DrawOverlayLayer(const SceneFrame& f) {
    if (!f.canvas || !f.tank) return;
    DrawOverlayOn(*f.canvas, EnvOf(f), *f.tank);
}

void DrawDebugOverlay(const SceneFrame& f) {
    Canvas& c = *f.canvas;
    c.SetTransform(f.T);
    const Paint outline = Paint::Solid(Rgb(0xFF3333, 0.8f));
    for (const WindowInfo& w : f.tank->windows) c.StrokeRect(w.rect.ToF(), 1.0f, outline);
    const Paint ledge = Paint::Solid({0.2f, 1.0f, 0.3f, 0.9f});
    for (const Ledge& l : f.tank->ledges)
        c.DrawLine({l.left, l.height}, {l.right, l.height}, 3.0f, ledge, false);
}

}  // namespace bw
