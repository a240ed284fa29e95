// The scene: what every view shows each frame, as a fixed stack of layers drawn back to
// front through a Canvas, with the user's windows erased from it so the fish seem to swim
// behind them. What only one back end can do (the Direct2D resources' realizations and
// images) reaches the layers through a SceneBackend; without one, everything is drawn
// through the canvas alone.
#pragma once

#include "render/canvas.h"
#include "render/draw_math.h"
#include "render/floor_draw.h"
#include "tank/tank.h"

namespace bw {

// The flags of the developer and marketing tools; the normal run leaves them as they are.
struct SceneToolFlags {
    bool overlayLayer = true;      // name tags, hearts, icon pops and popups
    bool skipWindowErase = false;  // leave the window rectangles drawn
};

struct SceneFrame;

// The image store of the graphics device: its images outlive the canvas objects that draw
// with them. Canvas serials start at 1 and never reach it.
constexpr uint64_t kDeviceImageStore = ~uint64_t{0};

// The parts of the scene a back end draws its own way.
class SceneBackend {
public:
    virtual ~SceneBackend() = default;
    // Where the canvas keeps its images (the floor caches are per store and rectangle).
    virtual uint64_t ImageStore(const Canvas& c) const = 0;
    // The 64 x 64 plain-bubble sprite in that store; 0 when there is none.
    virtual ImageId BubbleSprite(Canvas& c) const = 0;
    // True when the back end draws the strip's surface line itself (DrawSurfaceLine).
    virtual bool HasSurfaceLine(const SceneFrame& f) const = 0;
    virtual void DrawSurfaceLine(const SceneFrame& f) const = 0;
};

// Where the scene is drawn and what it is told besides the tank: the canvas, the geometry
// of the view being drawn (in the offscreen tools: the overlay bounds, the primary strip
// and the global scale) and the run's drawing flags.
struct SceneView {
    Canvas* canvas = nullptr;  // where the scene draws
    const SceneBackend* backend = nullptr;  // null: the canvas alone
    RectI windowRect;      // the view's window rectangle
    RectI stripRect;       // the view's strip; empty when it has none
    float viewScale = 1;   // the view's own DPI scale
    float s = 1;           // the global scale: the first view's DPI scale
    RectI overlayBounds;   // the union of the views: the probe marker's corner
    bool debug = false;    // window outlines and ledges
    bool probe = false;    // the probe marker
    SceneToolFlags tools;  // the tools' own; the defaults for the normal run
};

// Everything a layer needs for one view in one frame: the view, and what is read from the
// tank once per view.
struct SceneFrame : SceneView {
    const Tank* tank = nullptr;
    Mat32 T;  // tank coordinates to the target
    float night = 0;
    float twilight = 0;
    float clock = 0;
};

SceneFrame MakeSceneFrame(const SceneView& view, const Tank& tank);

// Draws the scene for the view onto its canvas, which is already cleared. With showTank
// false only the probe marker is drawn.
void DrawSceneView(const SceneView& view, const Tank& tank, bool showTank);

// Layers the tools draw on their own.
void DrawOverlayLayer(const SceneFrame& f);  // hearts, tags, popups
void DrawDebugOverlay(const SceneFrame& f);

// Fish, in list order (later ones on top).
void DrawFish(const SceneFrame& f, const Fish& fish);

// The layers of the tank's world: strip water, whale, seaweed, sand floor (with its
// per-view image), caustics and decorations.
void DrawStripWaterLayer(const SceneFrame& f);
void DrawWhaleLayer(const SceneFrame& f);
void DrawSeaweedLayer(const SceneFrame& f);
void DrawFloorLayer(const SceneFrame& f);
void DrawCausticsLayer(const SceneFrame& f);
void DrawDecorLayer(const SceneFrame& f);

// The floor cache of a view rectangle in an image store (for the back ends, tests and
// benches). Drops old rectangles beyond a few dozen.
FloorCache& FloorCacheFor(uint64_t store, const RectI& window);
// Gives the images of the store's floor caches back to the canvas where their rectangle is
// no view of the tank's any more (resized or gone). Without views it keeps them all.
void ReleaseStaleFloors(Canvas& c, uint64_t store, const Tank& tank);
// Drops every floor image's drawing (the tank reset); the next frame redraws them.
void ForgetFloorCaches();

}  // namespace bw
