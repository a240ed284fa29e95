// The layered presenter: the scene is drawn into an offscreen Direct2D target, read back
// and handed to the window with UpdateLayeredWindow (per-pixel alpha). Used where swap
// chains for composition are not available; slower, but it shows the same frames.
#include <windows.h>
#include <d2d1_1.h>

#include "base/report.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "gfx/views_win.h"

namespace bw {

namespace {

bool DeviceLost(HRESULT hr) {
    return hr == static_cast<HRESULT>(D2DERR_RECREATE_TARGET) ||
           hr == static_cast<HRESULT>(DXGI_ERROR_DEVICE_REMOVED) ||
           hr == static_cast<HRESULT>(DXGI_ERROR_DEVICE_RESET);
}

class LayeredPresenter final : public Presenter {
public:
    PresenterKind Kind() const override { return PresenterKind::Layered; }

    bool Start() override {
        started_ = Gfx().dc != nullptr;
        return started_;
    }
    bool Started() const override { return started_; }

    bool CreateViewGraphics(View& v, bool) override {
        if (!v.hwnd) return false;
        return ResizeViewGraphics(v, BufferExtent(v.windowRect.Width()),
                                  BufferExtent(v.windowRect.Height()));
    }

    bool HasBuffers(const View& v) const override { return v.targetBitmap != nullptr; }

    bool ResizeViewGraphics(View& v, u32 w, u32 h) override {
        v.targetBitmap.Reset();
        if (FAILED(CreateOffscreenTarget(w, h, v.targetBitmap.GetAddressOf()))) return false;
        if (FAILED(v.layered.Create(Gfx().dc.Get(), w, h))) {
            v.targetBitmap.Reset();
            return false;
        }
        v.bufferWidth = w;
        v.bufferHeight = h;
        return true;
    }

    bool CanPresent(const View& v) const override {
        return v.hwnd && v.targetBitmap && v.layered.Ready();
    }

    HRESULT Present(View& v, bool, HRESULT endDraw) override {
        HRESULT hr = endDraw;
        if (SUCCEEDED(hr))
            hr =
                v.layered.Show(v.hwnd, v.targetBitmap.Get(), {v.windowRect.left, v.windowRect.top});
        if (DeviceLost(hr))
            Report(ReportLevel::Error, ReportArea::Graphics, u"Device lost on Present", hr);
        return hr;
    }

    void Commit() override {}

    void ReleaseViewGraphics(View& v) override {
        v.layered.Release();
        v.targetBitmap.Reset();
    }

private:
    bool started_ = false;
};

}  // namespace

Presenter& LayeredPresenterInstance() {
    static LayeredPresenter p;
    return p;
}

}  // namespace bw
