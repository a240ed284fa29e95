// The scene: what every view shows each frame, as a fixed stack of layers drawn back to
// front, with the user's windows erased from it so the fish seem to swim behind them.
#pragma once

#include <windows.h>
#include <d2d1_1.h>

#include "render/draw_math.h"
#include "render/scene_resources_win.h"
#include "tank/tank.h"

namespace bw {

struct View;

// The flags of the developer and marketing tools; the normal run leaves them as they are.
struct SceneToolFlags {
    bool overlayLayer = true;      // name tags, hearts, icon pops and popups
    bool skipWindowErase = false;  // leave the window rectangles drawn
};
SceneToolFlags& SceneTools();

// Everything a layer needs for one view in one frame.
struct SceneFrame {
    ID2D1DeviceContext* dc = nullptr;
    ID2D1DeviceContext1* dc1 = nullptr;  // null: no realizations
    SceneResources* res = nullptr;
    const Tank* tank = nullptr;
    const View* view = nullptr;  // null in the offscreen tools
    RectI windowRect;            // the view's, or the overlay bounds
    RectI stripRect;
    float viewScale = 1;  // the view's own DPI scale
    float s = 1;          // the global scale
    Mat32 T;              // tank coordinates to the target
    float night = 0;
    float twilight = 0;
    float clock = 0;
};

// Once per frame, after the tank update and before the first view draws.
void PrepareSceneCaches(const Tank& tank);
// Drops the caches a tank reset invalidates; the next PrepareSceneCaches rebuilds them.
void ForgetSceneCaches();

// Draws the scene for a view (null: the overlay bounds) into the current target, which is
// already cleared. With showTank false only the probe marker is drawn.
void DrawScene(const Tank& tank, const View* view, bool showTank);

// Layers the tools draw on their own.
void DrawOverlayLayer(const SceneFrame& f);  // hearts, tags, popups
void DrawDebugOverlay(const SceneFrame& f);
SceneFrame MakeSceneFrame(const Tank& tank, const View* view);

// Fish, in list order (later ones on top).
void DrawFish(const SceneFrame& f, const Fish& fish);

}  // namespace bw
