// The Direct2D side of the world's layers: the floor images of the shared resources, kept
// fresh once a frame, and the surface line's stroked realization.
#pragma once

// scene_win.h first: windows.h must come before canvas.h (DrawText is a macro there).
#include "render/scene_win.h"

namespace bw {

// Once per frame, before the views draw: brings the Direct2D floor images of every view
// (or the one for the overlay bounds) up to date. Does nothing until a view has been drawn
// with Direct2D, so the CPU presenter's run makes no bitmaps it never shows.
void PrepareFloorCaches(SceneResources& r, const SceneTarget& t, const Tank& tank);
// Rebuilds the surface line's stroked realization when the widest view or the scale
// changed, where the device context has realizations and some view has a strip.
void PrepareWave(SceneResources& r, const SceneTarget& t, const Tank& tank);
// The prebuilt surface line, slid left by the wave's phase, in the view's strip.
void DrawRealizedSurfaceLine(SceneResources& r, const SceneFrame& f, ID2D1DeviceContext1* dc1);

}  // namespace bw
