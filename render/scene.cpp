#include "render/scene.h"

#include "render/canvas_cpu.h"
#include "render/effects_draw.h"
#include "render/fish_draw.h"
#include "render/overlay_draw.h"
#include "render/scene_math.h"
#include "render/small_life_draw.h"

namespace bw {

namespace {

// The probe marker's green alternates with every marker drawn, in whichever view: one count
// for the process (UI thread), which an outside monitor reads as frames going by.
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

// A CPU canvas keeps its own images, so the sprite is made again for a new canvas (or
// when the canvas lost it). Kept across frames for the process, like the floor images: it
// follows whichever canvas draws, by its serial.
uint64_t gCpuSpriteOwner = 0;  // the serial of the canvas that holds the sprite
ImageId gCpuBubbleSprite = 0;

ImageId BubbleSpriteFor(const SceneFrame& f) {
    Canvas& c = *f.canvas;
    if (f.backend) return f.backend->BubbleSprite(c);
    if (const auto* cpu = dynamic_cast<CpuCanvas*>(&c)) {
        int w = 0, h = 0;
        if (cpu->Serial() != gCpuSpriteOwner || !cpu->ImagePixels(gCpuBubbleSprite, &w, &h)) {
            gCpuSpriteOwner = cpu->Serial();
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

SceneFrame MakeSceneFrame(const SceneView& v, const Tank& tank) {
    SceneFrame f;
    static_cast<SceneView&>(f) = v;
    f.tank = &tank;
    f.T = Mat32::Translate(static_cast<float>(-f.windowRect.left),
                           static_cast<float>(-f.windowRect.top));
    f.night = tank.night;
    f.twilight = tank.twilight;
    f.clock = static_cast<float>(tank.runTime);
    return f;
}

void DrawSceneView(const SceneView& view, const Tank& tank, bool showTank) {
    const SceneFrame f = MakeSceneFrame(view, tank);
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
        DrawBubblesOn(c, env, tank.bubbles, tank.bubbles.empty() ? 0 : BubbleSpriteFor(f));
        DrawParticlesOn(c, env, tank.particles);
        DrawSeasonOn(c, env, tank.season, tank.env.event == SeasonEvent::Sakura);
        if (!f.tools.skipWindowErase) EraseWindows(f);
        if (f.tools.overlayLayer) DrawOverlayLayer(f);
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
