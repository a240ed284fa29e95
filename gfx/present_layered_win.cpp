// The layered presenter, for systems without swap chains for composition (Wine answers
// E_NOTIMPL): each view is drawn on the CPU canvas straight into its DIB section and handed
// to the window with UpdateLayeredWindowIndirect and per-pixel alpha, with only the
// rectangle that changed marked dirty. A frame that changes no pixel is not presented, and
// one in which nothing in sight can have changed is not even drawn.
#include <windows.h>

#include <memory>

#include "base/report.h"
#include "gfx/device_recovery.h"
#include "gfx/dirty_tiles.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "render/canvas_cpu.h"
#include "render/text_raster_win.h"

namespace bw {

namespace {

double Seconds() {
    // The counter's frequency is fixed at boot: one reading serves the whole process.
    static const double perSecond = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return static_cast<double>(f.QuadPart);
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / perSecond;
}

}  // namespace

struct LayeredPresenter::Painter {
    DWriteTextRasterizer text;
    CpuCanvas canvas{&text};
};

LayeredPresenter::LayeredPresenter(Graphics& graphics) : g_(graphics) {}
LayeredPresenter::~LayeredPresenter() = default;

LayeredPresenter::Slot* LayeredPresenter::Find(const View& v) {
    for (Slot& s : slots_)
        if (s.hwnd == v.hwnd) return &s;
    return nullptr;
}

const LayeredSurface* LayeredPresenter::SurfaceOf(const View& v) const {
    for (const Slot& s : slots_)
        if (s.hwnd == v.hwnd && s.surface.Ready()) return &s.surface;
    return nullptr;
}

bool LayeredPresenter::StartDevice(DeviceResourcesFn) {
    // It draws on the CPU and needs no graphics device; under a software GPU a device alone
    // holds hundreds of megabytes and several threads.
    ReadAdapterName(g_);
    return true;
}

bool LayeredPresenter::CreateViewGraphics(View& v, bool) {
    if (!v.hwnd) return false;
    return ResizeViewGraphics(v, BufferExtent(v.windowRect.Width()),
                              BufferExtent(v.windowRect.Height()));
}

bool LayeredPresenter::HasBuffers(const View& v) const {
    return SurfaceOf(v) != nullptr;
}

bool LayeredPresenter::ResizeViewGraphics(View& v, u32 w, u32 h) {
    Slot* s = Find(v);
    if (!s) {
        slots_.push_back(Slot{v.hwnd, {}});
        s = &slots_.back();
    }
    const HRESULT hr = s->surface.Create(w, h);
    if (FAILED(hr)) {
        ReportGraphicsError(g_, u"layered surface failed", hr);
        return false;
    }
    v.bufferWidth = w;
    v.bufferHeight = h;
    return true;
}

bool LayeredPresenter::CanPresent(const View& v) const {
    return v.hwnd && SurfaceOf(v);
}

void LayeredPresenter::ReleaseViewGraphics(const View& v) {
    for (size_t i = 0; i < slots_.size(); ++i) {
        if (slots_[i].hwnd != v.hwnd) continue;
        slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
        return;
    }
}

PresentResult LayeredPresenter::DrawAndPresent(View& v, const ViewFrame& f) {
    Slot* slot = Find(v);
    if (!v.hwnd || !slot || !slot->surface.Ready()) return {PresentStatus::NotDrawn, S_OK};
    LayeredSurface& s = slot->surface;
    const ViewDrawContext context{&v, f.active};
    // The window keeps its last frame: when nothing in sight can have changed since, there
    // is nothing to draw, compare or present.
    if (f.scene && s.HoldsFrame() && !f.scene->Changed(context)) {
        ++stats_.still;
        return {PresentStatus::NotDrawn, S_OK};
    }
    if (!painter_) painter_ = std::make_unique<Painter>();
    CpuCanvas& canvas = painter_->canvas;
    if (!canvas.SetTarget(s.Bits(), s.Width(), s.Height(), s.Stride()))
        return {PresentStatus::NotDrawn, S_OK};
    const double t0 = Seconds();
    s.BeginFrame();
    canvas.ResetDrawnBounds();
    canvas.TrackTiles(s.TileMarks(), kDirtyTileWidth, kDirtyTileHeight, TileColumns(s.Width()),
                      TileRows(s.Height()));
    if (f.scene) f.scene->Draw(context, canvas);
    canvas.TrackTiles(nullptr, 1, 1, 0, 0);
    const double t1 = Seconds();
    const RectI dirty = s.EndFrame();
    const double t2 = Seconds();
    stats_.drawSeconds += t1 - t0;
    stats_.compareSeconds += t2 - t1;
    ++stats_.drawn;
    if (dirty.Empty()) {
        ++stats_.unchanged;
        return {PresentStatus::Unchanged, S_OK};
    }
    // The test fault takes the present as failed the way a lost device fails it: the window
    // is not given the frame, and the surfaces are made again before the next one.
    if (f.fault && f.fault->CountPresent()) {
        s.ForgetShown();
        return {PresentStatus::DeviceLost, DXGI_ERROR_DEVICE_REMOVED};
    }
    const HRESULT hr = s.Show(v.hwnd, {v.windowRect.left, v.windowRect.top}, dirty);
    stats_.showSeconds += Seconds() - t2;
    if (FAILED(hr)) {
        if (!showFailing_)
            Report(ReportLevel::Error, ReportArea::Graphics, u"UpdateLayeredWindowIndirect failed",
                   hr);
        showFailing_ = true;
        return {PresentStatus::Failed, hr};
    }
    showFailing_ = false;
    ++stats_.presented;
    stats_.dirtyPixels += static_cast<u64>(dirty.Width()) * static_cast<u64>(dirty.Height());
    stats_.lastDirty = dirty;
    return {PresentStatus::Presented, hr};
}

}  // namespace bw
