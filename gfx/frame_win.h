// What the start-up and the frame loop call: the overlay's share of each step, so the
// shell needs one call per step and nothing about views or presenters.
#pragma once

#include <windows.h>

#include <vector>
#include "gfx/graphics_win.h"
#include "gfx/views_win.h"

namespace bw {

struct Records;
struct Tank;

// Start-up steps 9 and 11: the view layout (before the main window exists, mainWindow is
// null and only the geometry is computed; afterwards view 0 takes the main window).
void LayOutOverlay(Overlay& overlay, HINSTANCE instance, HWND mainWindow, const Records* records,
                   Tank* tank);

// Start-up step 13: the device, the shared resources (through makeResources) and every
// view's graphics.
[[nodiscard]] bool StartOverlayGraphics(Overlay& overlay, DeviceResourcesFn makeResources);

// Loop step 7: every view not yet cleared shows one transparent frame and is marked.
void ClearHiddenViews(Overlay& overlay);

// Loop step 9: the first view's frame-latency object, null when there is none.
HANDLE FrameWaitHandle(Overlay& overlay);

// Loop step 14, after the scene's caches were prepared: every view in order; visible views
// are drawn (through the overlay's scene) and presented, hidden ones are cleared once.
void PresentViews(Overlay& overlay, const std::vector<bool>& visible);

}  // namespace bw
