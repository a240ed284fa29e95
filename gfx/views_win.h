// The overlay views: one borderless, topmost, click-through window per shown monitor with
// the graphics that show the scene in it. View 0's window is the main window. UI thread.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>
#include "base/geom.h"
#include "base/message_table.h"
#include "desktop/monitors_win.h"
#include "gfx/device_recovery.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_win.h"

namespace bw {

struct Records;
struct Tank;

// What the layout needs from the rest of the program; set at start.
struct OverlayEnv {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    const Records* records = nullptr;  // the `monitor` setting
    Tank* tank = nullptr;              // given the views after every placement
    ViewScene* scene = nullptr;        // null: views show transparent frames only
};

// The overlay: its views, their layout and presenter, and the requests the frame loop
// serves. Its owner (the program, or a test) hands it the graphics device it draws with.
struct Overlay {
    explicit Overlay(Graphics& device) : graphics(device), presenters(device) {}
    Overlay(const Overlay&) = delete;
    Overlay& operator=(const Overlay&) = delete;

    Graphics& graphics;
    PresenterChoice presenters;
    // The lost-device runs and re-creations, and the test fault.
    DeviceRecovery recovery;
    // The views' tank strips.
    ViewStrips strips;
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

// The extended window style of every overlay window for the presenter in use (the
// question decides the choice, which must be made before the first overlay window).
DWORD OverlayExStyle(PresenterChoice& presenters);
// Finishes a new overlay window: the layered attributes the composition path needs.
void PrepareOverlayWindow(PresenterChoice& presenters, HWND hwnd);
// An overlay window of a registered class over the rectangle (not shown yet): the
// overlay styles, the title "Brinewick", no parent or menu, createParam as the creation
// parameter; null when it cannot be made.
HWND CreateOverlayWindow(Overlay& overlay, HINSTANCE instance, const wchar_t* windowClass,
                         const RectI& rect, void* createParam = nullptr);

void RebuildViews(Overlay& overlay);
void PlaceViews(Overlay& overlay);
void DestroySecondaryViews(Overlay& overlay);
// Releases every graphics object the presenter holds for the view; the window is left alone.
void ReleaseViewGraphics(Overlay& overlay, View& view);
// What a resize did, for the profile line of the profile mode.
struct ResizeReport {
    bool graphicsRunning = false;  // the swap chains were looked at
    bool anyResized = false;
    size_t viewCount = 0;
};
// Rebuild, strips (registered when withStrips, else removed), then swap chains; run by
// the frame loop after a rebuild request.
ResizeReport ResizeGraphics(Overlay& overlay, bool withStrips);
// A view window beside the main window; its procedure reaches the overlay through the
// window's user data.
HWND CreateSecondaryWindow(Overlay& overlay, const RectI& rect);

// The views' geometry as the simulation sees it.
void GiveTankViews(Overlay& overlay);

// The tank strip of every view with a window (registered once, then positioned), and
// its removal; both place the views again.
void RegisterStrips(Overlay& overlay);
void RemoveStrips(Overlay& overlay);
// The undo of the strips' start-up step: every view's strip (so no view keeps its flag),
// then whatever else this process still has registered with the shell.
void RemoveAllStrips(Overlay& overlay);

// Creates the presenter's device objects and every view's graphics, then commits.
[[nodiscard]] bool StartComposition(Overlay& overlay);
// Releases and makes again everything the presenter presents with: composition: the
// device, the Direct2D context, the shared resources and every view's swap chain and
// target; layered: every view's DIB section. False when any step failed.
[[nodiscard]] bool RecreateGraphics(Overlay& overlay);
// Draws one frame of the view (the scene when active, else a transparent frame) and
// presents it, then acts on the result. Views without buffers are skipped. After a lost
// device nothing is drawn until the graphics are re-created, which is tried here: at once,
// then at most once a second while it fails.
void PresentView(Overlay& overlay, View& view, bool active);

// The test fault: BRINEWICK_TEST_DEVICE_LOST=N makes the Nth present and every one after
// it fail as a lost device until the graphics have been re-created. Read at the graphics
// start; anything but digits is ignored with one log line.
void ReadDeviceLostKnob(DeviceRecovery& recovery);
// A present's result: a lost device (DXGI_ERROR_DEVICE_REMOVED or _RESET) is reported once
// per run of failures ("Device lost on Present") and starts the re-creation; a good present
// ends the run.
void NotePresentResult(DeviceRecovery& recovery, HRESULT hr);

// The main window's rows for the overlay: display and DPI changes ask for a rebuild; the
// strip notification (ABN_POSCHANGED) and a work-area change ask for one unless they are
// the echo of our own toolbar calls; the window is never activated by a click.
std::optional<i64> OnDisplayChange(Overlay& overlay, const WindowMessage& message);
std::optional<i64> OnStripNotify(Overlay& overlay, const WindowMessage& message);
std::optional<i64> OnWorkAreaChange(Overlay& overlay, const WindowMessage& message);
std::optional<i64> OnMouseActivate(Overlay& overlay, const WindowMessage& message);

}  // namespace bw
