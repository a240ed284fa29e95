// The layers of the tank's world given the scene frame, and the floor images per view.
#include <memory>
#include <vector>

#include "render/decor_draw.h"
#include "render/scene.h"
#include "render/whale_draw.h"

namespace bw {

namespace {

// Floor images per image store (the Direct2D resources, or one CPU canvas) and window
// rectangle. A view that is resized gets a new rectangle and so a new image. One table for
// the process (UI thread): it is keyed by the store, so any canvas that draws finds its own.
struct FloorSlot {
    uint64_t owner;  // the image store: a canvas serial, or the device's store
    RectI window;
    FloorCache cache;
};
std::vector<std::unique_ptr<FloorSlot>> gFloors;

// Views come and go rarely; old rectangles' slots are dropped beyond this many.
constexpr size_t kMaxFloorSlots = 32;

uint64_t ImageStoreOf(const SceneFrame& f) {
    return f.backend ? f.backend->ImageStore(*f.canvas) : f.canvas->Serial();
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

FloorCache& FloorCacheFor(uint64_t owner, const RectI& window) {
    for (const auto& s : gFloors)
        if (s->owner == owner && s->window == window) return s->cache;
    if (gFloors.size() >= kMaxFloorSlots) gFloors.erase(gFloors.begin());
    gFloors.push_back(std::make_unique<FloorSlot>(FloorSlot{owner, window, {}}));
    return gFloors.back()->cache;
}

void ReleaseStaleFloors(Canvas& c, uint64_t owner, const Tank& tank) {
    // Without views nothing tells which rectangles are still wanted.
    if (tank.views.empty()) return;
    const auto current = [&](const RectI& r) {
        for (const ViewGeom& v : tank.views)
            if (v.window == r) return true;
        return false;
    };
    for (size_t i = gFloors.size(); i-- > 0;) {
        FloorSlot& s = *gFloors[i];
        if (s.owner != owner || current(s.window)) continue;
        s.cache.Release(c, owner);
        gFloors.erase(gFloors.begin() + static_cast<long>(i));
    }
}

void ForgetFloorCaches() {
    for (const auto& s : gFloors) s->cache.Invalidate();
}

void DrawStripWaterLayer(const SceneFrame& f) {
    const bool own = f.backend && f.backend->HasSurfaceLine(f);
    DrawStripWater(*f.canvas, MakeBottom(f), !own);
    if (own && f.stripRect.top < f.stripRect.bottom) f.backend->DrawSurfaceLine(f);
}

void DrawWhaleLayer(const SceneFrame& f) {
    static Path flukes, body;  // scratch reused so a steady frame allocates nothing
    DrawWhale(*f.canvas, f.tank->whale, f.T, f.s, f.night, f.clock, flukes, body);
}

void DrawSeaweedLayer(const SceneFrame& f) {
    DrawSeaweed(*f.canvas, MakeBottom(f), f.tank->seaweed, f.tank->views, f.tank->views.empty());
}

void DrawFloorLayer(const SceneFrame& f) {
    const uint64_t owner = ImageStoreOf(f);
    bool known = false;
    for (const auto& s : gFloors) known = known || (s->owner == owner && s->window == f.windowRect);
    if (!known) ReleaseStaleFloors(*f.canvas, owner, *f.tank);
    FloorCache& cache = FloorCacheFor(owner, f.windowRect);
    // Already fresh when the back end refreshed it before the frame; the CPU canvas
    // refreshes here.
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

}  // namespace bw
