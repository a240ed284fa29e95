// How finished frames reach the screen. Two ways behind one interface, chosen once before
// the first overlay window exists:
//  - composition: a flip-model swap chain per view shown by DirectComposition, for windows
//    without a redirection surface;
//  - layered: the frame is drawn on the CPU canvas into a DIB section and shown with
//    UpdateLayeredWindowIndirect, per-pixel alpha and its dirty rectangle, where
//    composition swap chains are missing.
// Nothing outside gfx/ needs to know which one runs.
#pragma once

#include <windows.h>
#include <dxgi1_2.h>

#include "base/geom.h"
#include "base/platform.h"
#include "gfx/views_win.h"

namespace bw {

struct View;

enum class PresenterKind { Composition, Layered };

// The swap chain of a composition view: flip model, premultiplied BGRA, two buffers. The
// presenter choice tries the same kind of chain it would later make.
DXGI_SWAP_CHAIN_DESC1 CompositionChainDesc(UINT width, UINT height, UINT flags);

// Decides on the first call (by trying a composition device and a composition swap chain
// on a throwaway device) and notes the choice; later calls return the same answer.
PresenterKind ChoosePresenter();
const char16_t* PresenterName(PresenterKind kind);

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual PresenterKind Kind() const = 0;
    // Device-wide objects (the composition device); false when they cannot be made.
    [[nodiscard]] virtual bool Start() = 0;
    virtual bool Started() const = 0;
    // Everything one view needs to be shown; records the buffer size on success.
    [[nodiscard]] virtual bool CreateViewGraphics(View& view, bool firstView) = 0;
    // The view has its buffers (it is resized rather than created).
    virtual bool HasBuffers(const View& view) const = 0;
    // New buffer size; on failure the old size stays recorded so the next resize retries.
    [[nodiscard]] virtual bool ResizeViewGraphics(View& view, u32 width, u32 height) = 0;
    virtual bool CanPresent(const View& view) const = 0;
    // Shows the frame drawn into the view's target; called after EndDraw.
    virtual HRESULT Present(View& view, bool firstView, HRESULT endDrawResult) = 0;
    virtual void Commit() = 0;
    virtual void ReleaseViewGraphics(View& view) = 0;
    // Lets go of the device-wide objects (after every view's graphics), so that Start
    // makes them anew.
    virtual void ReleaseDevice() = 0;
};

Presenter& ThePresenter();

// Creates the presenter's device objects and every view's graphics, then commits.
[[nodiscard]] bool StartComposition();
// (Re)creates the composition target bitmap over the view's back buffer.
[[nodiscard]] bool CreateTargetBitmap(View& view);
// The layered presenter's frame: the CPU canvas over the view's DIB, the draw callback,
// then the window gets the rectangle that changed, or nothing when no pixel did.
void PresentLayeredView(View& view, bool active, ViewDrawFn draw,
                        ViewChangedFn changed = nullptr);

// What the layered presenter did since the start, for the timing helper and the tests.
struct LayeredFrameStats {
    u64 drawn = 0;      // frames drawn
    u64 presented = 0;  // frames handed to a window
    u64 unchanged = 0;  // frames that changed no pixel, so were not presented
    u64 still = 0;      // frames not drawn at all: nothing in sight could have changed
    u64 dirtyPixels = 0;
    RectI lastDirty;
    // Seconds spent, summed over the frames: drawing, finding what changed, presenting.
    double drawSeconds = 0, compareSeconds = 0, showSeconds = 0;
};
const LayeredFrameStats& LayeredStats();

// Draws one frame of the view (the scene when active, else a transparent frame) and
// presents it. Views without buffers are skipped. After a lost device nothing is drawn
// until the graphics are re-created, which is tried here: at once, then at most once a
// second while it fails.
void PresentView(View& view, bool active);

// The test fault: BRINEWICK_TEST_DEVICE_LOST=N makes the Nth present and every one after
// it fail as a lost device until the graphics have been re-created. Read once, at the
// graphics start; anything but digits is ignored with one log line.
void ReadDeviceLostKnob();
// Counts one present (called right at it); true when the test fault takes it as lost.
bool PresentTakenAsLost();
// A present's result: a lost device (DXGI_ERROR_DEVICE_REMOVED or _RESET) is reported once
// per run of failures ("Device lost on Present") and starts the re-creation; a good present
// ends the run.
void NotePresentResult(HRESULT hr);
// Releases and makes again everything the presenter presents with: composition: the
// device, the Direct2D context, the shared resources and every view's swap chain and
// target; layered: every view's DIB section. False when any step failed.
[[nodiscard]] bool RecreateGraphics();

}  // namespace bw
