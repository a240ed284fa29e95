// The composition presenter: flip-sequential swap chains with premultiplied alpha, one per
// view, bound to the view window through DirectComposition.
#include <windows.h>
#include <dcomp.h>
#include <dxgi1_3.h>

#include "base/report.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "gfx/views_win.h"

namespace bw {

namespace {

constexpr UINT kSwapFlags = DXGI_SWAP_CHAIN_FLAG_FRAME_LATENCY_WAITABLE_OBJECT;

class CompositionPresenter final : public Presenter {
public:
    PresenterKind Kind() const override { return PresenterKind::Composition; }

    bool Start() override {
        Graphics& g = Gfx();
        if (!g.dxgi) return false;
        return SUCCEEDED(
            DCompositionCreateDevice(g.dxgi.Get(), __uuidof(IDCompositionDevice),
                                     reinterpret_cast<void**>(dcomp_.ReleaseAndGetAddressOf())));
    }
    bool Started() const override { return dcomp_ != nullptr; }

    bool CreateViewGraphics(View& v, bool first) override {
        Graphics& g = Gfx();
        const UINT w = BufferExtent(v.windowRect.Width());
        const UINT h = BufferExtent(v.windowRect.Height());
        ComPtr<IDXGIFactory2> factory;
        if (FAILED(CreateDXGIFactory2(0, __uuidof(IDXGIFactory2),
                                      reinterpret_cast<void**>(factory.GetAddressOf()))))
            return false;
        v.swapChain.Reset();
        const DXGI_SWAP_CHAIN_DESC1 desc = CompositionChainDesc(w, h, kSwapFlags);
        const HRESULT hr = factory->CreateSwapChainForComposition(g.dxgi.Get(), &desc, nullptr,
                                                                  v.swapChain.GetAddressOf());
        if (FAILED(hr)) {
            ReportGraphicsError(u"CreateSwapChainForComposition failed", hr);
            return false;
        }
        ComPtr<IDXGISwapChain2> sc2;
        if (SUCCEEDED(v.swapChain.As(&sc2))) {
            (void)sc2->SetMaximumFrameLatency(1);
            if (first) {
                if (g.frameWaitHandle) CloseHandle(g.frameWaitHandle);
                g.frameWaitHandle = sc2->GetFrameLatencyWaitableObject();
            }
        }
        if (!CreateTargetBitmap(v)) return false;
        v.bufferWidth = w;
        v.bufferHeight = h;
        v.compositionTarget.Reset();
        v.compositionVisual.Reset();
        if (FAILED(dcomp_->CreateTargetForHwnd(v.hwnd, TRUE, v.compositionTarget.GetAddressOf())))
            return false;
        if (FAILED(dcomp_->CreateVisual(v.compositionVisual.GetAddressOf()))) return false;
        if (FAILED(v.compositionVisual->SetContent(v.swapChain.Get()))) return false;
        if (FAILED(v.compositionTarget->SetRoot(v.compositionVisual.Get()))) return false;
        return true;
    }

    bool HasBuffers(const View& v) const override { return v.swapChain != nullptr; }

    bool ResizeViewGraphics(View& v, u32 w, u32 h) override {
        // A failed resize shows as a failed target below; the old size stays recorded.
        (void)v.swapChain->ResizeBuffers(2, w, h, DXGI_FORMAT_B8G8R8A8_UNORM, kSwapFlags);
        if (!CreateTargetBitmap(v)) return false;
        v.bufferWidth = w;
        v.bufferHeight = h;
        return true;
    }

    bool CanPresent(const View& v) const override { return v.swapChain && v.targetBitmap; }

    HRESULT Present(View& v, bool first, HRESULT) override {
        HRESULT hr = v.swapChain->Present(first ? 1 : 0, 0);
        if (PresentTakenAsLost()) hr = DXGI_ERROR_DEVICE_REMOVED;
        NotePresentResult(hr);
        return hr;
    }

    void Commit() override {
        if (dcomp_) (void)dcomp_->Commit();
    }

    void ReleaseViewGraphics(View& v) override {
        v.compositionVisual.Reset();
        v.compositionTarget.Reset();
        v.targetBitmap.Reset();
        v.swapChain.Reset();
    }

    void ReleaseDevice() override {
        Graphics& g = Gfx();
        dcomp_.Reset();
        // The waitable object belongs to the first view's old swap chain.
        if (g.frameWaitHandle) CloseHandle(g.frameWaitHandle);
        g.frameWaitHandle = nullptr;
    }

private:
    ComPtr<IDCompositionDevice> dcomp_;
};

}  // namespace

Presenter& CompositionPresenterInstance() {
    static CompositionPresenter p;
    return p;
}

bool CreateTargetBitmap(View& v) {
    Graphics& g = Gfx();
    if (!v.swapChain || !g.dc) return false;
    ComPtr<IDXGISurface> surface;
    if (FAILED(v.swapChain->GetBuffer(0, __uuidof(IDXGISurface),
                                      reinterpret_cast<void**>(surface.GetAddressOf()))))
        return false;
    v.targetBitmap.Reset();
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_TARGET | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    return SUCCEEDED(
        g.dc->CreateBitmapFromDxgiSurface(surface.Get(), &props, v.targetBitmap.GetAddressOf()));
}

}  // namespace bw
