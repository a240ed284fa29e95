#include "render/world_layers_win.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "render/canvas_d2d_win.h"
#include "render/decor_draw.h"
#include "render/whale_draw.h"

namespace bw {

namespace {

// Floor images per image store (the Direct2D resources, or one CPU canvas) and window
// rectangle. A view that is resized gets a new rectangle and so a new image.
struct FloorSlot {
    const void* owner;
    RectI window;
    FloorCache cache;
};
std::vector<std::unique_ptr<FloorSlot>> gFloors;
bool gD2dDrawn = false;

// Views come and go rarely; old rectangles' slots are dropped beyond this many.
constexpr size_t kMaxFloorSlots = 32;

const void* ImageOwner(const SceneFrame& f) {
    if (dynamic_cast<D2dCanvas*>(f.canvas)) return &Res();
    return f.canvas;
}

BottomEnv MakeBottom(const SceneFrame& f) {
    BottomEnv e;
    e.T = f.T;
    e.window = f.windowRect;
    e.strip = f.stripRect;
    e.c = f.viewScale;
    e.s = f.s;
    e.night = f.night;
    e.twilight = f.twilight;
    e.clock = f.clock;
    return e;
}

bool IsFirstView(const SceneFrame& f) {
    return f.tank->views.empty() || f.tank->views.front().window == f.windowRect;
}

}  // namespace

FloorCache& FloorCacheFor(const void* owner, const RectI& window) {
    for (const auto& s : gFloors)
        if (s->owner == owner && s->window == window) return s->cache;
    if (gFloors.size() >= kMaxFloorSlots) gFloors.erase(gFloors.begin());
    gFloors.push_back(std::make_unique<FloorSlot>(FloorSlot{owner, window, {}}));
    return gFloors.back()->cache;
}

void DrawStripWaterLayer(const SceneFrame& f) {
    SceneResources& r = Res();
    const bool realized =
        f.dc1 && r.waveRealization && r.whiteBrush && dynamic_cast<D2dCanvas*>(f.canvas);
    const BottomEnv e = MakeBottom(f);
    DrawStripWater(*f.canvas, e, !realized);
    if (!realized || !(f.stripRect.top < f.stripRect.bottom)) return;
    // The prebuilt curve, slid left by the wave's phase.
    const Mat32 at = Mat32::Translate(static_cast<float>(f.stripRect.left) - WavePhase(f.clock),
                                      static_cast<float>(f.stripRect.top) + 14 * f.viewScale) *
                     f.T;
    f.dc1->SetTransform(ToD2D(at));
    r.whiteBrush->SetColor(ToD2D(SurfaceLineColour(f.night, f.twilight)));
    f.dc1->DrawGeometryRealization(r.waveRealization.Get(), r.whiteBrush.Get());
    f.canvas->SetTransform(f.T);
}

void DrawWhaleLayer(const SceneFrame& f) {
    static Path flukes, body;
    DrawWhale(*f.canvas, f.tank->whale, f.T, f.s, f.night, f.clock, flukes, body);
}

void DrawSeaweedLayer(const SceneFrame& f) {
    DrawSeaweed(*f.canvas, MakeBottom(f), f.tank->seaweed, f.tank->views, f.tank->views.empty());
}

void DrawFloorLayer(const SceneFrame& f) {
    const void* owner = ImageOwner(f);
    if (owner == &Res()) gD2dDrawn = true;
    FloorCache& cache = FloorCacheFor(owner, f.windowRect);
    // Already fresh when PrepareFloorCaches ran; the CPU canvas refreshes here.
    if (cache.Refresh(*f.canvas, owner, f.windowRect, f.viewScale, f.night, f.tank->pebbles) &&
        cache.Draw(*f.canvas, f.T))
        return;
    DrawFloorBand(*f.canvas, f.T, f.windowRect, f.viewScale, f.night, f.tank->pebbles);
}

void DrawCausticsLayer(const SceneFrame& f) {
    DrawCaustics(*f.canvas, MakeBottom(f));
}

void DrawDecorLayer(const SceneFrame& f) {
    if (!IsFirstView(f) || !f.tank->env.records) return;
    DecorEnv e;
    e.T = f.T;
    e.window = f.windowRect;
    e.s = f.s;
    e.night = f.night;
    e.clock = f.clock;
    e.timers = f.tank->decorTimers;
    bool any = false;
    for (int d = 0; d < kDecorCount && d < 4; ++d) {
        const DecorInfo& info = DecorAt(d);
        e.shown[d] = f.tank->env.records->decor.Get(info.id) == 1;
        e.posX[d] = info.posX;
        any = any || e.shown[d];
    }
    if (any) DrawDecorations(*f.canvas, e);
}

void PrepareWave(const SceneTarget& t, const Tank& tank) {
    static float builtKey = -1;
    SceneResources& r = Res();
    if (!t.dc1) return;
    float widest = 0;
    bool strip = false;
    if (tank.views.empty()) {
        widest = static_cast<float>(t.overlayBounds.Width());
        strip = t.stripRect.top < t.stripRect.bottom;
    }
    for (const ViewGeom& v : tank.views) {
        widest = std::max(widest, static_cast<float>(v.window.Width()));
        strip = strip || v.HasStrip();
    }
    if (!strip) return;
    const float key = widest * 10 + t.s;
    if (r.waveRealization && key == builtKey) return;
    r.waveRealization.Reset();
    builtKey = -1;
    Path curve;
    WaveCurve(widest, t.s, curve);
    ComPtr<ID2D1Factory> factory;
    t.dc1->GetFactory(&factory);
    ComPtr<ID2D1PathGeometry> geometry;
    ComPtr<ID2D1GeometrySink> sink;
    if (!factory || FAILED(factory->CreatePathGeometry(&geometry)) ||
        FAILED(geometry->Open(&sink)))
        return;
    bool open = false;
    for (const Path::Command& c : curve.Commands()) {
        if (c.op == Path::Op::Begin) {
            sink->BeginFigure({c.p[0].x, c.p[0].y}, D2D1_FIGURE_BEGIN_HOLLOW);
            open = true;
        } else if (c.op == Path::Op::Line) {
            sink->AddLine({c.p[0].x, c.p[0].y});
        } else if (c.op == Path::Op::End) {
            sink->EndFigure(D2D1_FIGURE_END_OPEN);
            open = false;
        }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
    if (FAILED(sink->Close())) return;
    if (SUCCEEDED(t.dc1->CreateStrokedGeometryRealization(geometry.Get(), 0.25f, 1.4f * t.s,
                                                          r.roundStroke.Get(),
                                                          r.waveRealization.GetAddressOf())))
        builtKey = key;
}

void PrepareFloorCaches(const SceneTarget& t, const Tank& tank) {
    if (!t.dc || !gD2dDrawn) return;
    D2dCanvas canvas(t.dc, t.dc1, 1, 1, false);
    const void* owner = &Res();
    auto refresh = [&](const RectI& window, float scale) {
        FloorCacheFor(owner, window).Refresh(canvas, owner, window, scale, tank.night,
                                             tank.pebbles);
    };
    if (tank.views.empty()) {
        refresh(t.overlayBounds, t.s);
        return;
    }
    for (const ViewGeom& v : tank.views) refresh(v.window, v.scale);
}

void ForgetFloorCaches() {
    for (const auto& s : gFloors) s->cache.Invalidate();
}

}  // namespace bw
