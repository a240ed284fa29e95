// The scene: what every view shows each frame, as a fixed stack of layers drawn back to
// front, with the user's windows erased from it so the fish seem to swim behind them.
#pragma once

#include <windows.h>
#include <d2d1_1.h>

#include "render/canvas.h"
#include "render/draw_math.h"
#include "render/scene_resources_win.h"
#include "tank/tank.h"

namespace bw {

// The flags of the developer and marketing tools; the normal run leaves them as they are.
struct SceneToolFlags {
    bool overlayLayer = true;      // name tags, hearts, icon pops and popups
    bool skipWindowErase = false;  // leave the window rectangles drawn
};
SceneToolFlags& SceneTools();

// Where the scene is drawn and what it is told besides the tank: the device context, the
// geometry of the view being drawn (in the offscreen tools: the overlay bounds, the primary
// strip and the global scale) and the run's drawing flags. The program fills it from its
// views and run state, the tools from their own; the scene reads nothing else.
struct SceneTarget {
    Canvas* canvas = nullptr;  // where DrawScene draws
    ID2D1DeviceContext* dc = nullptr;
    ID2D1DeviceContext1* dc1 = nullptr;  // null: no realizations
    RectI windowRect;      // the view's window rectangle
    RectI stripRect;       // the view's strip; empty when it has none
    float viewScale = 1;   // the view's own DPI scale
    float s = 1;           // the global scale: the first view's DPI scale
    RectI overlayBounds;   // the union of the views: the probe marker's corner
    bool debug = false;    // window outlines and ledges
    bool probe = false;    // the probe marker
};

// Everything a layer needs for one view in one frame: the target, and what is read from
// the tank and the shared resources once per view.
struct SceneFrame : SceneTarget {
    SceneResources* res = nullptr;
    const Tank* tank = nullptr;
    Mat32 T;  // tank coordinates to the target
    float night = 0;
    float twilight = 0;
    float clock = 0;
};

// Once per frame, after the tank update and before the first view draws; the target gives
// the device context and the global scale.
void PrepareSceneCaches(const SceneTarget& target, const Tank& tank);
// Drops the caches a tank reset invalidates; the next PrepareSceneCaches rebuilds them.
void ForgetSceneCaches();

// Draws the scene for the target's view into the context's current target, which is
// already cleared. With showTank false only the probe marker is drawn.
void DrawScene(const SceneTarget& target, const Tank& tank, bool showTank);

// Layers the tools draw on their own.
void DrawOverlayLayer(const SceneFrame& f);  // hearts, tags, popups
void DrawDebugOverlay(const SceneFrame& f);
SceneFrame MakeSceneFrame(const SceneTarget& target, const Tank& tank);

// Fish, in list order (later ones on top).
void DrawFish(const SceneFrame& f, const Fish& fish);

}  // namespace bw
