// The overlay views: one borderless, topmost, click-through window per shown monitor with
// the graphics that show the scene in it. View 0's window is the main window. UI thread.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <dcomp.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <optional>
#include <string>
#include <vector>
#include "base/geom.h"
#include "base/message_table.h"
#include "gfx/layered_surface_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

class Canvas;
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

// One view's draw step, with the view's canvas already cleared: what the program draws
// there (the scene) is its own business, handed in as a callback. The presenter chooses
// the canvas (composition: Direct2D inside BeginDraw/EndDraw).
struct ViewDrawContext {
    const View* view = nullptr;
    bool active = false;  // false: the one transparent frame of a hidden view
};
using ViewDrawFn = void (*)(const ViewDrawContext& context, Canvas& canvas);
// Whether the view's next frame can differ from the last one drawn into it; false lets a
// presenter that keeps its last frame skip drawing and presenting. A true answer is taken
// as the frame being drawn.
using ViewChangedFn = bool (*)(const ViewDrawContext& context);

// What the layout needs from the rest of the program; set once at start.
struct OverlayEnv {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    const Records* records = nullptr;  // the `monitor` setting
    Tank* tank = nullptr;              // given the views after every placement
    ViewDrawFn drawView = nullptr;     // null: views show transparent frames only
    ViewChangedFn viewChanged = nullptr;  // null: every frame is drawn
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
    // Set here and by the program's notifications; the frame loop clears and acts on them:
    // run ResizeGraphics, and rebuild the tank's population after a changed layout.
    bool viewsRebuildRequest = false;
    bool tankResetRequest = false;
};

Overlay& TheOverlay();

// The extended window style of every overlay window for the presenter in use (decided by
// ChoosePresenter, which must run before the first overlay window is made).
DWORD OverlayExStyle();
// Finishes a new overlay window: the layered attributes the composition path needs.
void PrepareOverlayWindow(HWND hwnd);
// An overlay window of a registered class over the rectangle (not shown yet): the
// overlay styles, the title "Brinewick", no parent or menu; null when it cannot be made.
HWND CreateOverlayWindow(HINSTANCE instance, const wchar_t* windowClass, const RectI& rect);

void RebuildViews();
void PlaceViews();
void DestroySecondaryViews();
// What a resize did, for the profile line of the profile mode.
struct ResizeReport {
    bool graphicsRunning = false;  // the swap chains were looked at
    bool anyResized = false;
    size_t viewCount = 0;
};
// Rebuild, strips (registered when withStrips, else removed), then swap chains; run by
// the frame loop after a rebuild request.
ResizeReport ResizeGraphics(bool withStrips);
HWND CreateSecondaryWindow(HINSTANCE instance, const RectI& rect);

// The views' geometry as the simulation sees it.
void GiveTankViews();

// The tank strip of every view with a window (registered once, then positioned), and
// its removal; both place the views again.
void RegisterStrips();
void RemoveStrips();
// The undo of the strips' start-up step: every view's strip (so no view keeps its flag),
// then whatever else this process still has registered with the shell.
void RemoveAllStrips();

// The main window's rows for the overlay: display and DPI changes ask for a rebuild; the
// strip notification (ABN_POSCHANGED) and a work-area change ask for one unless they are
// the echo of our own toolbar calls; the window is never activated by a click.
std::optional<i64> OnDisplayChange(const WindowMessage& message);
std::optional<i64> OnStripNotify(const WindowMessage& message);
std::optional<i64> OnWorkAreaChange(const WindowMessage& message);
std::optional<i64> OnMouseActivate(const WindowMessage& message);

}  // namespace bw
