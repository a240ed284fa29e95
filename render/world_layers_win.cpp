#include "render/world_layers_win.h"

#include <algorithm>
#include "render/canvas_d2d_win.h"

namespace bw {

void DrawRealizedSurfaceLine(SceneResources& r, const SceneFrame& f, ID2D1DeviceContext1* dc1) {
    const Mat32 at = Mat32::Translate(static_cast<float>(f.stripRect.left) - WavePhase(f.clock),
                                      static_cast<float>(f.stripRect.top) + 14 * f.viewScale) *
                     f.T;
    dc1->SetTransform(ToD2D(at));
    r.whiteBrush->SetColor(ToD2D(SurfaceLineColour(f.night, f.twilight)));
    dc1->DrawGeometryRealization(r.waveRealization.Get(), r.whiteBrush.Get());
    f.canvas->SetTransform(f.T);
}

void PrepareWave(SceneResources& r, const SceneTarget& t, const Tank& tank) {
    if (!t.dc1) return;
    float widest = 0;
    bool strip = false;
    if (tank.views.empty()) {
        widest = static_cast<float>(t.overlayBounds.Width());
        strip = t.stripRect.top < t.stripRect.bottom;
    }
    for (const ViewGeom& v : tank.views) {
        widest = std::max(widest, static_cast<float>(v.window.Width()));
        strip = strip || v.HasStrip();
    }
    if (!strip) return;
    const float key = widest * 10 + t.s;
    if (r.waveRealization && key == r.waveKey) return;
    r.waveRealization.Reset();
    r.waveKey = -1;
    Path curve;
    WaveCurve(widest, t.s, curve);
    ComPtr<ID2D1Factory> factory;
    t.dc1->GetFactory(&factory);
    ComPtr<ID2D1PathGeometry> geometry;
    ComPtr<ID2D1GeometrySink> sink;
    if (!factory || FAILED(factory->CreatePathGeometry(&geometry)) ||
        FAILED(geometry->Open(&sink)))
        return;
    bool open = false;
    for (const Path::Command& c : curve.Commands()) {
        if (c.op == Path::Op::Begin) {
            sink->BeginFigure({c.p[0].x, c.p[0].y}, D2D1_FIGURE_BEGIN_HOLLOW);
            open = true;
        } else if (c.op == Path::Op::Line) {
            sink->AddLine({c.p[0].x, c.p[0].y});
        } else if (c.op == Path::Op::End) {
            sink->EndFigure(D2D1_FIGURE_END_OPEN);
            open = false;
        }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
    if (FAILED(sink->Close())) return;
    if (SUCCEEDED(t.dc1->CreateStrokedGeometryRealization(geometry.Get(), 0.25f, 1.4f * t.s,
                                                          r.roundStroke.Get(),
                                                          r.waveRealization.GetAddressOf())))
        r.waveKey = key;
}

void PrepareFloorCaches(SceneResources& r, const SceneTarget& t, const Tank& tank) {
    if (!t.dc || !r.floorDrawn) return;
    D2dCanvas canvas(r, t.dc, t.dc1, 1, 1, false);
    const uint64_t owner = kDeviceImageStore;
    ReleaseStaleFloors(canvas, owner, tank);
    auto refresh = [&](const RectI& window, float scale) {
        FloorCacheFor(owner, window).Refresh(canvas, owner, window, scale, tank.night,
                                             tank.pebbles);
    };
    if (tank.views.empty()) {
        refresh(t.overlayBounds, t.s);
        return;
    }
    for (const ViewGeom& v : tank.views) refresh(v.window, v.scale);
}

}  // namespace bw
