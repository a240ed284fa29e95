// The overlay views: one borderless, topmost, click-through window per shown monitor with
// the graphics that show the scene in it. View 0's window is the main window. UI thread.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <dcomp.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <string>
#include <vector>
#include "base/geom.h"
#include "gfx/layered_surface_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

struct Records;
struct Tank;

struct View {
    std::u16string id;
    HMONITOR monitor = nullptr;
    RectI monitorRect;
    RectI windowRect;
    RectI stripRect;
    float dpiScale = 1.0f;
    HWND hwnd = nullptr;
    bool appBarRegistered = false;
    bool cleared = false;
    u32 bufferWidth = 0;
    u32 bufferHeight = 0;
    ComPtr<IDXGISwapChain1> swapChain;
    ComPtr<ID2D1Bitmap1> targetBitmap;
    ComPtr<IDCompositionTarget> compositionTarget;
    ComPtr<IDCompositionVisual> compositionVisual;
    ComPtr<ID2D1Bitmap1> floorBitmap;
    RectI floorRect;
    float floorNight = -1;
    // The layered presenter's read-back copy and window bitmap (unused with composition).
    LayeredSurface layered;

    bool HasStrip() const { return stripRect.top < stripRect.bottom; }
    // Releases every graphics object the view holds; the window is left alone.
    void ReleaseGraphics();
};

// What the layout needs from the rest of the program; set once at start.
struct OverlayEnv {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    const Records* records = nullptr;  // the `monitor` setting
    Tank* tank = nullptr;              // given the views after every placement
    // Rebuilds the scenery of every view after their sizes changed (may stay null).
    void (*rebuildScenery)() = nullptr;
};

struct Overlay {
    OverlayEnv env;
    std::vector<View> views;
    std::u16string layoutKey;
    std::u16string effectiveMonitor;
    RectI overlayBounds;
    RectI primaryMonitorRect;
    RectI primaryStripRect;
    float displayScale = 1.0f;
};

Overlay& TheOverlay();

// The extended window style of every overlay window for the presenter in use (decided by
// ChoosePresenter, which must run before the first overlay window is made).
DWORD OverlayExStyle();
// Finishes a new overlay window: the layered attributes the composition path needs.
void PrepareOverlayWindow(HWND hwnd);

void RebuildViews();
void PlaceViews();
void DestroySecondaryViews();
// Rebuild, strips, then swap chains; run by the frame loop after a rebuild request.
void ResizeGraphics();
HWND CreateSecondaryWindow(HINSTANCE instance, const RectI& rect);

// The views' geometry as the simulation sees it.
void GiveTankViews();

// The tank strip of every view with a window (registered once, then positioned), and
// its removal; both place the views again.
void RegisterStrips();
void RemoveStrips();

}  // namespace bw
