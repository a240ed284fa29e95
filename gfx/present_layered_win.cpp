// The layered presenter, for systems without swap chains for composition (Wine answers
// E_NOTIMPL): each view is drawn on the CPU canvas straight into its DIB section and handed
// to the window with UpdateLayeredWindowIndirect and per-pixel alpha, with only the
// rectangle that changed marked dirty. A frame that changes no pixel is not presented, and
// one in which nothing in sight can have changed is not even drawn.
#include <windows.h>

#include <memory>

#include "base/report.h"
#include "gfx/dirty_tiles.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "gfx/views_win.h"
#include "render/canvas_cpu.h"
#include "render/text_raster_win.h"

namespace bw {

namespace {

double Seconds() {
    static const double perSecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perSecond;
}

struct LayeredCanvas {
    DWriteTextRasterizer text;
    CpuCanvas canvas{&text};
};

// One canvas for every view: its working memory is reserved once, for the widest view.
LayeredCanvas& Painter() {
    static LayeredCanvas* p = new LayeredCanvas;  // lives to the end of the process
    return *p;
}

LayeredFrameStats gStats;
bool gShowFailing = false;  // reported once until a present succeeds again

class LayeredPresenter final : public Presenter {
public:
    PresenterKind Kind() const override { return PresenterKind::Layered; }

    bool Start() override {
        started_ = true;
        return true;
    }
    bool Started() const override { return started_; }

    bool CreateViewGraphics(View& v, bool) override {
        if (!v.hwnd) return false;
        return ResizeViewGraphics(v, BufferExtent(v.windowRect.Width()),
                                  BufferExtent(v.windowRect.Height()));
    }

    bool HasBuffers(const View& v) const override { return v.layered.Ready(); }

    bool ResizeViewGraphics(View& v, u32 w, u32 h) override {
        const HRESULT hr = v.layered.Create(w, h);
        if (FAILED(hr)) {
            ReportGraphicsError(u"layered surface failed", hr);
            return false;
        }
        v.bufferWidth = w;
        v.bufferHeight = h;
        return true;
    }

    bool CanPresent(const View& v) const override { return v.hwnd && v.layered.Ready(); }

    // The frame is shown by PresentLayeredView, which draws it too.
    HRESULT Present(View&, bool, HRESULT endDraw) override { return endDraw; }

    void Commit() override {}

    void ReleaseViewGraphics(View& v) override { v.layered.Release(); }

    void ReleaseDevice() override {}

private:
    bool started_ = false;
};

}  // namespace

Presenter& LayeredPresenterInstance() {
    static LayeredPresenter p;
    return p;
}

const LayeredFrameStats& LayeredStats() {
    return gStats;
}

void PresentLayeredView(View& v, bool active, ViewDrawFn draw, ViewChangedFn changed) {
    LayeredSurface& s = v.layered;
    if (!v.hwnd || !s.Ready()) return;
    // The window keeps its last frame: when nothing in sight can have changed since, there
    // is nothing to draw, compare or present.
    if (changed && s.HoldsFrame() && !changed({&v, active})) {
        ++gStats.still;
        return;
    }
    CpuCanvas& canvas = Painter().canvas;
    if (!canvas.SetTarget(s.Bits(), s.Width(), s.Height(), s.Stride())) return;
    const double t0 = Seconds();
    s.BeginFrame();
    canvas.ResetDrawnBounds();
    canvas.TrackTiles(s.TileMarks(), kDirtyTileWidth, kDirtyTileHeight, TileColumns(s.Width()),
                      TileRows(s.Height()));
    if (draw) draw({&v, active}, canvas);
    canvas.TrackTiles(nullptr, 1, 1, 0, 0);
    const double t1 = Seconds();
    const RectI dirty = s.EndFrame();
    const double t2 = Seconds();
    gStats.drawSeconds += t1 - t0;
    gStats.compareSeconds += t2 - t1;
    ++gStats.drawn;
    if (dirty.Empty()) {
        ++gStats.unchanged;
        return;
    }
    // The test fault takes the present as failed the way a lost device fails it: the window
    // is not given the frame, and the surfaces are made again before the next one.
    if (PresentTakenAsLost()) {
        s.ForgetShown();
        NotePresentResult(DXGI_ERROR_DEVICE_REMOVED);
        return;
    }
    const HRESULT hr = s.Show(v.hwnd, {v.windowRect.left, v.windowRect.top}, dirty);
    gStats.showSeconds += Seconds() - t2;
    if (FAILED(hr)) {
        if (!gShowFailing)
            Report(ReportLevel::Error, ReportArea::Graphics, u"UpdateLayeredWindowIndirect failed",
                   hr);
        gShowFailing = true;
        return;
    }
    gShowFailing = false;
    NotePresentResult(hr);
    ++gStats.presented;
    gStats.dirtyPixels += static_cast<u64>(dirty.Width()) * static_cast<u64>(dirty.Height());
    gStats.lastDirty = dirty;
}

}  // namespace bw
