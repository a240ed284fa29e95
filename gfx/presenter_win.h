// How finished frames reach the screen. Two ways behind one interface, chosen once before
// the first overlay window exists:
//  - composition: a flip-model swap chain per view shown by DirectComposition, for windows
//    without a redirection surface;
//  - layered: the frame is drawn on the CPU canvas into a DIB section and shown with
//    UpdateLayeredWindowIndirect, per-pixel alpha and its dirty rectangle, where
//    composition swap chains are missing.
// Each presenter keeps its own graphics per view (an entry per view window) and its own
// device-wide objects. Nothing outside gfx/ needs to know which one runs.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <dcomp.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <memory>
#include <vector>

#include "base/geom.h"
#include "base/platform.h"
#include "gfx/graphics_win.h"
#include "gfx/layered_surface_win.h"
#include "gfx/view_win.h"

namespace bw {

class DeviceRecovery;

enum class PresenterKind { Composition, Layered };

// The swap chain of a composition view: flip model, premultiplied BGRA, two buffers. The
// presenter choice tries the same kind of chain it would later make.
DXGI_SWAP_CHAIN_DESC1 CompositionChainDesc(UINT width, UINT height, UINT flags);
const char16_t* PresenterName(PresenterKind kind);

// What drawing and presenting one view came to.
enum class PresentStatus {
    Presented,   // the window got the frame
    Unchanged,   // drawn, but no pixel changed, so not presented
    NotDrawn,    // nothing to draw with, or nothing in sight could have changed
    DeviceLost,  // DXGI_ERROR_DEVICE_REMOVED or _RESET (or the test fault)
    Failed,      // another failure; hr says which
};
struct PresentResult {
    PresentStatus status = PresentStatus::NotDrawn;
    HRESULT hr = S_OK;
};

// One frame of one view: the scene when active, else a transparent frame.
struct ViewFrame {
    bool firstView = false;  // view 0 presents with the display's pace
    bool active = false;
    ViewScene* scene = nullptr;  // null: a transparent frame
    // Counts the present for the test fault, which takes it as a lost device.
    DeviceRecovery* fault = nullptr;
};

class Presenter {
public:
    virtual ~Presenter() = default;
    virtual PresenterKind Kind() const = 0;
    // The device this presenter draws with (composition: the graphics device and the shared
    // resources; layered: none, the adapter's name only). Failures are reported.
    [[nodiscard]] virtual bool StartDevice(DeviceResourcesFn makeResources) = 0;
    // The same again after a lost device, with the resources of the last start.
    [[nodiscard]] virtual bool RestartDevice() = 0;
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
    // Draws one frame of the view and presents it.
    virtual PresentResult DrawAndPresent(View& view, const ViewFrame& frame) = 0;
    // Makes the views' graphics current after they were created or resized.
    virtual void Commit(const std::vector<View>& views) = 0;
    // The view's graphics go; bufferWidth/Height are the caller's.
    virtual void ReleaseViewGraphics(const View& view) = 0;
    // Lets go of the device-wide objects (after every view's graphics), so that Start
    // makes them anew.
    virtual void ReleaseDevice() = 0;
    // The first view's frame-latency object; null when there is none.
    virtual HANDLE FrameWaitHandle() const { return nullptr; }
};

// Flip-sequential swap chains with premultiplied alpha, one per view, bound to the view
// window through DirectComposition.
class CompositionPresenter final : public Presenter {
public:
    explicit CompositionPresenter(Graphics& graphics) : g_(graphics) {}
    ~CompositionPresenter() override;
    CompositionPresenter(const CompositionPresenter&) = delete;
    CompositionPresenter& operator=(const CompositionPresenter&) = delete;

    PresenterKind Kind() const override { return PresenterKind::Composition; }
    bool StartDevice(DeviceResourcesFn makeResources) override;
    bool RestartDevice() override;
    bool Start() override;
    bool Started() const override { return dcomp_ != nullptr; }
    bool CreateViewGraphics(View& view, bool firstView) override;
    bool HasBuffers(const View& view) const override;
    bool ResizeViewGraphics(View& view, u32 width, u32 height) override;
    bool CanPresent(const View& view) const override;
    PresentResult DrawAndPresent(View& view, const ViewFrame& frame) override;
    void Commit(const std::vector<View>& views) override;
    void ReleaseViewGraphics(const View& view) override;
    void ReleaseDevice() override;
    HANDLE FrameWaitHandle() const override { return frameWaitHandle_; }

    // The view's target bitmap over its back buffer; null without one.
    ID2D1Bitmap1* TargetOf(const View& view) const;

private:
    struct Slot {
        HWND hwnd = nullptr;
        Microsoft::WRL::ComPtr<IDXGISwapChain1> swapChain;
        Microsoft::WRL::ComPtr<ID2D1Bitmap1> targetBitmap;
        Microsoft::WRL::ComPtr<IDCompositionTarget> compositionTarget;
        Microsoft::WRL::ComPtr<IDCompositionVisual> compositionVisual;
    };
    Slot* Find(const View& view);
    const Slot* Find(const View& view) const;
    Slot& Get(const View& view);
    bool CreateTargetBitmap(Slot& slot);

    Graphics& g_;
    Microsoft::WRL::ComPtr<IDCompositionDevice> dcomp_;
    std::vector<Slot> slots_;
    HANDLE frameWaitHandle_ = nullptr;  // belongs to the first view's swap chain
    Microsoft::WRL::ComPtr<ID2D1Bitmap1> primaryTarget_;
};

// What the layered presenter did since its start, for the timing helper and the tests.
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

// For systems without swap chains for composition (Wine answers E_NOTIMPL): each view is
// drawn on the CPU canvas straight into its DIB section and handed to the window with
// UpdateLayeredWindowIndirect and per-pixel alpha, with only the rectangle that changed
// marked dirty. A frame that changes no pixel is not presented, and one in which nothing in
// sight can have changed is not even drawn.
class LayeredPresenter final : public Presenter {
public:
    explicit LayeredPresenter(Graphics& graphics);
    ~LayeredPresenter() override;
    LayeredPresenter(const LayeredPresenter&) = delete;
    LayeredPresenter& operator=(const LayeredPresenter&) = delete;

    PresenterKind Kind() const override { return PresenterKind::Layered; }
    bool StartDevice(DeviceResourcesFn makeResources) override;
    bool RestartDevice() override { return true; }  // it draws on the CPU: no device
    bool Start() override {
        started_ = true;
        return true;
    }
    bool Started() const override { return started_; }
    bool CreateViewGraphics(View& view, bool firstView) override;
    bool HasBuffers(const View& view) const override;
    bool ResizeViewGraphics(View& view, u32 width, u32 height) override;
    bool CanPresent(const View& view) const override;
    PresentResult DrawAndPresent(View& view, const ViewFrame& frame) override;
    void Commit(const std::vector<View>&) override {}
    void ReleaseViewGraphics(const View& view) override;
    void ReleaseDevice() override {}

    const LayeredFrameStats& Stats() const { return stats_; }
    // The view's DIB section; null when it has none.
    const LayeredSurface* SurfaceOf(const View& view) const;

private:
    struct Slot {
        HWND hwnd = nullptr;
        LayeredSurface surface;
    };
    struct Painter;
    Slot* Find(const View& view);

    Graphics& g_;
    std::vector<Slot> slots_;
    // One canvas for every view: its working memory is reserved once, for the widest view.
    std::unique_ptr<Painter> painter_;
    LayeredFrameStats stats_;
    bool started_ = false;
    bool showFailing_ = false;  // reported once until a present succeeds again
};

// The presenter in use, decided once on the first question (by trying a composition device
// and a composition swap chain on a throwaway device) and noted; later questions get the
// same answer. It must have decided before the first overlay window exists, because the
// window style depends on it.
class PresenterChoice {
public:
    explicit PresenterChoice(Graphics& graphics) : g_(graphics) {}
    PresenterKind Kind();
    Presenter& Get();

private:
    Graphics& g_;
    std::unique_ptr<Presenter> presenter_;
};

}  // namespace bw
