// The scene's layers of the tank's world: strip water, whale, seaweed, sand floor (with its
// per-view image), caustics and decorations, each given what it reads from the frame.
#pragma once

// scene_win.h first: windows.h must come before canvas.h (DrawText is a macro there).
#include "render/scene_win.h"
#include "render/floor_draw.h"

namespace bw {

void DrawStripWaterLayer(const SceneFrame& f);
void DrawWhaleLayer(const SceneFrame& f);
void DrawSeaweedLayer(const SceneFrame& f);
void DrawFloorLayer(const SceneFrame& f);
void DrawCausticsLayer(const SceneFrame& f);
void DrawDecorLayer(const SceneFrame& f);

// Once per frame, before the views draw: brings the Direct2D floor images of every view
// (or the one for the overlay bounds) up to date. Does nothing until a view has been drawn
// with Direct2D, so the CPU presenter's run makes no bitmaps it never shows.
void PrepareFloorCaches(const SceneTarget& t, const Tank& tank);
// Rebuilds the surface line's stroked realization when the widest view or the scale
// changed, where the device context has realizations and some view has a strip.
void PrepareWave(const SceneTarget& t, const Tank& tank);
// Drops every floor image's drawing (the tank reset); the next frame redraws them.
void ForgetFloorCaches();

// The floor cache of a view rectangle on a canvas's image store (for tests and benches).
FloorCache& FloorCacheFor(const void* owner, const RectI& window);

}  // namespace bw
