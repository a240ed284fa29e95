// The composition presenter: flip-sequential swap chains with premultiplied alpha, one per
// view, bound to the view window through DirectComposition.
#include <windows.h>
#include <dcomp.h>
#include <dxgi1_3.h>

#include "base/report.h"
#include "gfx/device_recovery.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "render/canvas_d2d_win.h"

namespace bw {

namespace {

// Used both to create the chains and to resize them: ResizeBuffers cannot add or remove the
// waitable-object flag, so the two must agree.
constexpr UINT kSwapFlags = DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT;

// Only removed and reset count as a lost device; other failures give Failed. Success codes other
// than S_OK, such as DXGI_STATUS_OCCLUDED, count as presented.
PresentStatus StatusOf(HRESULT hr) {
    if (hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET)
        return PresentStatus::DeviceLost;
    return FAILED(hr) ? PresentStatus::Failed : PresentStatus::Presented;
}

}  // namespace

CompositionPresenter::~CompositionPresenter() {
    // The handle is a plain one that the presenter owns, so unlike the ComPtr members it needs
    // closing by hand.
    if (frameWaitHandle_) CloseHandle(frameWaitHandle_);
}

CompositionPresenter::Slot* CompositionPresenter::Find(const View& v) {
    for (Slot& s : slots_)
        if (s.hwnd == v.hwnd) return &s;
    return nullptr;
}

const CompositionPresenter::Slot* CompositionPresenter::Find(const View& v) const {
    for (const Slot& s : slots_)
        if (s.hwnd == v.hwnd) return &s;
    return nullptr;
}

CompositionPresenter::Slot& CompositionPresenter::Get(const View& v) {
    if (Slot* s = Find(v)) return *s;
    // The new slot holds only the window handle; HasBuffers and CanPresent stay false for it until
    // CreateViewGraphics fills it in.
    slots_.push_back(Slot{v.hwnd, {}, {}, {}, {}});
    return slots_.back();
}

bool CompositionPresenter::StartDevice(DeviceResourcesFn makeResources) {
    return StartGraphicsDevice(g_, makeResources);
}

bool CompositionPresenter::RestartDevice() {
    return StartGraphicsDevice(g_, g_.makeResources);
}

bool CompositionPresenter::Start() {
    // Needs the DXGI device, so StartDevice has to succeed first; the composition device is made
    // on that same device.
    if (!g_.dxgi) return false;
    return SUCCEEDED(
        DCompositionCreateDevice(g_.dxgi.Get(), __uuidof(IDCompositionDevice),
                                 reinterpret_cast<void**>(dcomp_.ReleaseAndGetAddressOf())));
}

bool CompositionPresenter::CreateTargetBitmap(Slot& s) {
    if (!s.swapChain || !g_.dc) return false;
    ComPtr<IDXGISurface> surface;
    // In a flip-model chain under Direct3D 11, buffer 0 is always the one to draw next, so one
    // bitmap serves every frame until the buffers are resized or replaced.
    if (FAILED(s.swapChain->GetBuffer(0, __uuidof(IDXGISurface),
                                      reinterpret_cast<void**>(surface.GetAddressOf()))))
        return false;
    s.targetBitmap.Reset();
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    // CANNOT_DRAW makes the bitmap a target only: it cannot be used as the source of another
    // drawing.
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_TARGET | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    return SUCCEEDED(
        g_.dc->CreateBitmapFromDxgiSurface(surface.Get(), &props, s.targetBitmap.GetAddressOf()));
}

bool CompositionPresenter::CreateViewGraphics(View& v, bool first) {
    const UINT w = BufferExtent(v.windowRect.Width());
    const UINT h = BufferExtent(v.windowRect.Height());
    ComPtr<IDXGIFactory2> factory;
    if (FAILED(CreateDXGIFactory2(0, __uuidof(IDXGIFactory2),
                                  reinterpret_cast<void**>(factory.GetAddressOf()))))
        return false;
    Slot& s = Get(v);
    // The old buffers may be the device context's target.
    if (g_.dc) g_.dc->SetTarget(nullptr);
    primaryTarget_.Reset();
    s.targetBitmap.Reset();
    s.swapChain.Reset();
    const DXGI_SWAP_CHAIN_DESC1 desc = CompositionChainDesc(w, h, kSwapFlags);
    const HRESULT hr = factory->CreateSwapChainForComposition(g_.dxgi.Get(), &desc, nullptr,
                                                              s.swapChain.GetAddressOf());
    if (FAILED(hr)) {
        ReportGraphicsError(g_, u"CreateSwapChainForComposition failed", hr);
        return false;
    }
    ComPtr<IDXGISwapChain2> sc2;
    if (SUCCEEDED(s.swapChain.As(&sc2))) {
        (void)sc2->SetMaximumFrameLatency(1);
        // Only the first view's chain supplies the handle the frame loop waits on. Each request
        // gives a handle the caller must close, so the one from the previous chain is closed
        // before it is replaced.
        if (first) {
            if (frameWaitHandle_) CloseHandle(frameWaitHandle_);
            frameWaitHandle_ = sc2->GetFrameLatencyWaitableObject();
        }
    }
    if (!CreateTargetBitmap(s)) return false;
    // Recorded only once the target exists, since DrawAndPresent gives the canvas these sizes.
    v.bufferWidth = w;
    v.bufferHeight = h;
    // A window takes only one composition target per layer, so the old one must be gone before
    // CreateTargetForHwnd is called for the same window. The tree built below shows nothing until
    // Commit.
    s.compositionTarget.Reset();
    s.compositionVisual.Reset();
    if (FAILED(dcomp_->CreateTargetForHwnd(v.hwnd, TRUE, s.compositionTarget.GetAddressOf())))
        return false;
    if (FAILED(dcomp_->CreateVisual(s.compositionVisual.GetAddressOf()))) return false;
    if (FAILED(s.compositionVisual->SetContent(s.swapChain.Get()))) return false;
    if (FAILED(s.compositionTarget->SetRoot(s.compositionVisual.Get()))) return false;
    return true;
}

bool CompositionPresenter::HasBuffers(const View& v) const {
    const Slot* s = Find(v);
    return s && s->swapChain;
}

bool CompositionPresenter::ResizeViewGraphics(View& v, u32 w, u32 h) {
    Slot* s = Find(v);
    if (!s || !s->swapChain) return false;
    // Every reference to the old buffers goes before they are resized.
    if (g_.dc) g_.dc->SetTarget(nullptr);
    primaryTarget_.Reset();
    s->targetBitmap.Reset();
    // A failed resize shows as a failed target below; the old size stays recorded.
    (void)s->swapChain->ResizeBuffers(2, w, h, DXGI_FORMAT_B8G8R8A8_UNORM, kSwapFlags);
    if (!CreateTargetBitmap(*s)) return false;
    v.bufferWidth = w;
    v.bufferHeight = h;
    return true;
}

bool CompositionPresenter::CanPresent(const View& v) const {
    const Slot* s = Find(v);
    return s && s->swapChain && s->targetBitmap;
}

ID2D1Bitmap1* CompositionPresenter::TargetOf(const View& v) const {
    const Slot* s = Find(v);
    return s ? s->targetBitmap.Get() : nullptr;
}

PresentResult CompositionPresenter::DrawAndPresent(View& v, const ViewFrame& f) {
    Slot* s = Find(v);
    if (!s || !s->swapChain || !s->targetBitmap || !g_.dc) return {PresentStatus::NotDrawn, S_OK};
    // The one device context serves all views in turn, so target, transform and contents are set
    // afresh for each.
    g_.dc->SetTarget(s->targetBitmap.Get());
    g_.dc->BeginDraw();
    g_.dc->SetTransform(D2D1::Matrix3x2F::Identity());
    g_.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
    D2dCanvas canvas(g_.dc.Get(), g_.dc1.Get(), static_cast<int>(v.bufferWidth),
                     static_cast<int>(v.bufferHeight));
    if (f.scene) f.scene->Draw({&v, f.active}, canvas);
    // A failed draw still presents: the window shows what the buffer holds.
    (void)g_.dc->EndDraw();
    // Only the first view waits for the vertical blank; the others use interval 0, so three views
    // do not wait for three refreshes in a row.
    HRESULT hr = s->swapChain->Present(f.firstView ? 1 : 0, 0);
    // The frame has already been presented here; the test fault only replaces the result, so the
    // caller sees a lost device.
    if (f.fault && f.fault->CountPresent()) hr = DXGI_ERROR_DEVICE_REMOVED;
    return {StatusOf(hr), hr};
}

// Runs after the views are drawn. It leaves the first view's bitmap as the context's target, or
// none if that view has no slot, and makes pending visual tree changes take effect. With no views,
// the earlier primary target stays.
void CompositionPresenter::Commit(const std::vector<View>& views) {
    if (!views.empty()) {
        const Slot* s = Find(views[0]);
        primaryTarget_ = s ? s->targetBitmap : nullptr;
    }
    if (g_.dc) g_.dc->SetTarget(primaryTarget_.Get());
    if (dcomp_) (void)dcomp_->Commit();
}

void CompositionPresenter::ReleaseViewGraphics(const View& v) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].hwnd != v.hwnd) continue;
        // The first test keeps two null pointers from matching. The context and primaryTarget_
        // hold their own references, so erasing the slot alone would leave the bitmap and its
        // buffer alive.
        if (primaryTarget_ && primaryTarget_ == slots_[i].targetBitmap) {
            if (g_.dc) g_.dc->SetTarget(nullptr);
            primaryTarget_.Reset();
        }
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

// The slots and the objects in g_ stay: ReleaseViewGraphics drops a view's slot,
// CreateViewGraphics replaces its contents, and RestartDevice replaces the device.
void CompositionPresenter::ReleaseDevice() {
    if (g_.dc) g_.dc->SetTarget(nullptr);
    primaryTarget_.Reset();
    dcomp_.Reset();
    // The waitable object belongs to the first view's old swap chain.
    if (frameWaitHandle_) CloseHandle(frameWaitHandle_);
    // Nulled so that neither the destructor nor the next CreateViewGraphics closes the same handle
    // twice.
    frameWaitHandle_ = nullptr;
}

}  // namespace bw
