/*
 * Builds the Direct2D shapes, brushes and stroke style the scene draws with, and keeps a
 * process-wide DirectWrite cache for text. CreateSceneResources fills a SceneResources for one
 * device context: it makes the geometries, then the glow brush, tests how the renderer treats
 * gradient alpha, and builds the linear brushes to suit the answer. RefreshFilledRealizations
 * later adds tessellated copies for one scale, which FillShape prefers over the geometries.
 * Neither reports a failed creation; it leaves a null pointer that users must check. The text
 * functions share gText and do not depend on the device.
 */
#include "render/scene_resources_win.h"

#include <cmath>
#include <iterator>

#include "render/fish_look.h"
#include "render/shared_shapes.h"
#include "render/world_layers_win.h"

namespace bw {

namespace {

// Text is no device resource: the DirectWrite factory is the process's shared one
// (DWRITE_FACTORY_TYPE_SHARED), and the CPU text rasterizer and the title fonts, which have
// no scene resources, use it and the label format too. One cache for the process.
struct TextFormats {
    // WriteFactory and LabelFormat hand out raw pointers borrowed from these ComPtrs, so callers
    // must not release them.
    ComPtr<IDWriteFactory> writeFactory;
    ComPtr<IDWriteTextFormat> labelFormat;
    float labelScale = 0;  // the key labelFormat was made for; 0: unset
    int labelLang = -1;
    bool writeFactoryFailed = false;
};
TextFormats gText;

template <size_t N>
void MakePolygon(ID2D1Factory1* f, const std::array<Vec2, N>& pts, ComPtr<ID2D1PathGeometry>& out) {
    out.Reset();
    (void)BuildPolygon(f, pts.data(), pts.size(), out.GetAddressOf());
}

// A prebuilt shape from the outline both back ends share.
void MakeShape(ID2D1Factory1* f, ShapeId shape, ComPtr<ID2D1PathGeometry>& out) {
    out.Reset();
    Path path;
    PrebuiltShapePath(shape, path);
    ComPtr<ID2D1PathGeometry> geo;
    if (FAILED(f->CreatePathGeometry(&geo))) return;
    ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(geo->Open(&sink))) return;
    // Winding fill keeps overlapping parts that run the same way solid; Direct2D's default,
    // alternate, would leave holes there.
    sink->SetFillMode(D2D1_FILL_MODE_WINDING);
    bool open = false;
    for (const Path::Command& c : path.Commands()) {
        switch (c.op) {
            case Path::Op::Begin:
                // The sink fails if a figure begins before the last has ended, so open tracks
                // that: a Begin without an End first ends the previous figure, and lines or curves
                // outside a figure are dropped.
                if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
                sink->BeginFigure(D2D1::Point2F(c.p[0].x, c.p[0].y), D2D1_FIGURE_BEGIN_FILLED);
                open = true;
                break;
            case Path::Op::Line:
                if (open) sink->AddLine(D2D1::Point2F(c.p[0].x, c.p[0].y));
                break;
            case Path::Op::Cubic:
                if (open)
                    sink->AddBezier(D2D1::BezierSegment(D2D1::Point2F(c.p[0].x, c.p[0].y),
                                                        D2D1::Point2F(c.p[1].x, c.p[1].y),
                                                        D2D1::Point2F(c.p[2].x, c.p[2].y)));
                break;
            case Path::Op::End:
                if (open) sink->EndFigure(c.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
                open = false;
                break;
        }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    if (SUCCEEDED(sink->Close())) out = geo;
}

void MakeGlowBrush(SceneResources& r, ID2D1DeviceContext* dc, bool premultipliedStops) {
    r.glowBrush.Reset();
    // Both stops share one colour and differ in alpha, so the fade does not darken on the way out.
    Color inner = Rgb(0xBFF4FF, 0.9f), outer = Rgb(0xBFF4FF, 0.0f);
    if (premultipliedStops) {
        // Multiplying here suits a renderer that takes stops as premultiplied; the outer stop then
        // has to be all zero, or its colour would be added where alpha is 0.
        inner = {inner.r * inner.a, inner.g * inner.a, inner.b * inner.a, inner.a};
        outer = {0, 0, 0, 0};
    }
    const D2D1_GRADIENT_STOP stops[2] = {{0.0f, ToD2D(inner)}, {1.0f, ToD2D(outer)}};
    ComPtr<ID2D1GradientStopCollection> coll;
    if (FAILED(dc->CreateGradientStopCollection(stops, 2, D2D1_GAMMA_2_2, D2D1_EXTEND_MODE_CLAMP,
                                                &coll)))
        return;
    const D2D1_RADIAL_GRADIENT_BRUSH_PROPERTIES radial{{0, 0}, {0, 0}, 1.0f, 1.0f};
    (void)dc->CreateRadialGradientBrush(radial, coll.Get(), r.glowBrush.GetAddressOf());
}

// How the renderer handles stop alpha: as Direct2D defines it, with stops that must be multiplied
// beforehand, or without a lit middle that fades to a clear edge.
enum class GradientAlpha { Straight, PremultipliedStops, Ignored };

// Draws the glow brush over a small transparent bitmap and reads it back: the middle must
// be lit and, outside the unit circle, the pixel must stay transparent. Some renderers
// (Wine's) take the stop colours as premultiplied and add them where alpha is 0.
GradientAlpha ProbeGradientAlpha(SceneResources& r, ID2D1DeviceContext* dc) {
    // Without a brush or a readable result, the standard behaviour is assumed.
    if (!r.glowBrush) return GradientAlpha::Straight;
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_TARGET;
    ComPtr<ID2D1Bitmap1> target, cpu;
    if (FAILED(dc->CreateBitmap(D2D1::SizeU(8, 8), nullptr, 0, &props, &target)))
        return GradientAlpha::Straight;
    // A target bitmap cannot be mapped, so the pixels are copied to a second one that the CPU may
    // read; such a bitmap must be marked as not drawable.
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    if (FAILED(dc->CreateBitmap(D2D1::SizeU(8, 8), nullptr, 0, &props, &cpu)))
        return GradientAlpha::Straight;
    // The context's own target is put back before the drawing result is checked, so failure
    // returns leave it in place. The transform is left as identity.
    ComPtr<ID2D1Image> old;
    dc->GetTarget(&old);
    dc->SetTarget(target.Get());
    dc->BeginDraw();
    // Maps the unit circle to a radius of 2 pixels around (4, 4), while the square from -2 to 2
    // fills all 8 x 8 pixels. The corner pixel's centre lies at (-1.75, -1.75), about 2.5 from the
    // middle and so outside the circle.
    dc->SetTransform(D2D1::Matrix3x2F::Scale(2, 2) * D2D1::Matrix3x2F::Translation(4, 4));
    dc->Clear(D2D1::ColorF(0, 0, 0, 0));
    r.glowBrush->SetOpacity(1.0f);
    dc->FillRectangle(D2D1::RectF(-2, -2, 2, 2), r.glowBrush.Get());
    dc->SetTransform(D2D1::Matrix3x2F::Identity());
    const HRESULT drawn = dc->EndDraw();
    dc->SetTarget(old.Get());
    if (FAILED(drawn) || FAILED(cpu->CopyFromBitmap(nullptr, target.Get(), nullptr)))
        return GradientAlpha::Straight;
    D2D1_MAPPED_RECT m{};
    if (FAILED(cpu->Map(D2D1_MAP_OPTIONS_READ, &m))) return GradientAlpha::Straight;
    const BYTE* corner = m.bits;
    // Row 4, column 4, at 4 bytes a pixel; rows are m.pitch bytes apart, which may be more than
    // 32. That pixel's centre is about 0.35 from the middle, where alpha is near 0.9 * 0.65 =
    // 0.58, or 148 of 255, above the limit of 128.
    const BYTE* centre = m.bits + static_cast<size_t>(m.pitch) * 4 + 4 * 4;
    const bool centreLit = centre[3] > 128;
    const bool cornerClear = corner[3] < 8;
    const bool cornerColoured = corner[0] > 64 || corner[1] > 64 || corner[2] > 64;
    cpu->Unmap();
    if (!centreLit || !cornerClear) return GradientAlpha::Ignored;
    return cornerColoured ? GradientAlpha::PremultipliedStops : GradientAlpha::Straight;
}

}  // namespace

// Closes the points into one filled figure. *out is written only on success and then holds a
// reference the caller must release; pts must hold count points.
HRESULT BuildPolygon(ID2D1Factory1* factory, const Vec2* pts, size_t count,
                     ID2D1PathGeometry** out) {
    if (!factory || !out || count < 2) return E_INVALIDARG;
    ComPtr<ID2D1PathGeometry> geo;
    HRESULT hr = factory->CreatePathGeometry(&geo);
    if (FAILED(hr)) return hr;
    ComPtr<ID2D1GeometrySink> sink;
    hr = geo->Open(&sink);
    if (FAILED(hr)) return hr;
    sink->BeginFigure(D2D1::Point2F(pts[0].x, pts[0].y), D2D1_FIGURE_BEGIN_FILLED);
    for (size_t i = 1; i < count; ++i) sink->AddLine(D2D1::Point2F(pts[i].x, pts[i].y));
    sink->EndFigure(D2D1_FIGURE_END_CLOSED);
    hr = sink->Close();
    if (FAILED(hr)) return hr;
    *out = geo.Detach();
    return S_OK;
}

namespace {

D2D1_POINT_2F Pt(Vec2 p) {
    return {p.x, p.y};
}

// A built-in linear gradient's brush, its stops from the shared table; laid out from (0, 0)
// to (0, 1) until its user moves the end points.
void MakeBuiltInLinear(ID2D1DeviceContext* dc, GradientId id, bool premultipliedStops,
                       ComPtr<ID2D1LinearGradientBrush>& out) {
    out.Reset();
    const std::span<const GradientStop> stops = BuiltInGradientStops(id);
    // At most 8 stops are taken; later ones in a longer table are dropped.
    D2D1_GRADIENT_STOP d2d[8];
    const size_t n = std::min(stops.size(), std::size(d2d));
    if (n == 0) return;
    for (size_t i = 0; i < n; ++i) {
        Color c = stops[i].color;
        if (premultipliedStops) c = {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
        d2d[i] = {stops[i].position, ToD2D(c)};
    }
    ComPtr<ID2D1GradientStopCollection> coll;
    if (FAILED(dc->CreateGradientStopCollection(d2d, static_cast<UINT32>(n), D2D1_GAMMA_2_2,
                                                D2D1_EXTEND_MODE_CLAMP, &coll)))
        return;
    (void)dc->CreateLinearGradientBrush(D2D1::LinearGradientBrushProperties({0, 0}, {0, 1}),
                                        coll.Get(), out.GetAddressOf());
}

// A prebuilt shape's geometry from its shared outline: filled figures of lines and Béziers.
void MakeShapeGeometry(ID2D1Factory1* f, ShapeId shape, ComPtr<ID2D1PathGeometry>& out) {
    out.Reset();
    Path path;
    PrebuiltShapePath(shape, path);
    ComPtr<ID2D1PathGeometry> g;
    ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(f->CreatePathGeometry(&g)) || FAILED(g->Open(&sink))) return;
    // Unlike MakeShape, this passes commands straight on with the default alternate fill, so the
    // outline must pair each Begin with an End; otherwise Close fails and out stays null.
    for (const Path::Command& c : path.Commands()) {
        switch (c.op) {
            case Path::Op::Begin:
                sink->BeginFigure(Pt(c.p[0]), D2D1_FIGURE_BEGIN_FILLED);
                break;
            case Path::Op::Line:
                sink->AddLine(Pt(c.p[0]));
                break;
            case Path::Op::Cubic:
                sink->AddBezier({Pt(c.p[0]), Pt(c.p[1]), Pt(c.p[2])});
                break;
            case Path::Op::End:
                sink->EndFigure(c.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
                break;
        }
    }
    if (SUCCEEDED(sink->Close())) out = g;
}

}  // namespace

// Can run again on the same r when the device context is replaced, and must run outside a
// BeginDraw and EndDraw pair because the alpha probe opens its own. Both pointers must be valid.
void CreateSceneResources(SceneResources& r, ID2D1Factory1* factory, ID2D1DeviceContext* dc) {
    // The rows are made in a fixed order; each is released right before its replacement.
    r.whiteBrush.Reset();
    (void)dc->CreateSolidColorBrush(D2D1::ColorF(1, 1, 1, 1), r.whiteBrush.GetAddressOf());

    r.roundStroke.Reset();
    const D2D1_STROKE_STYLE_PROPERTIES round{D2D1_CAP_STYLE_ROUND,
                                             D2D1_CAP_STYLE_ROUND,
                                             D2D1_CAP_STYLE_ROUND,
                                             D2D1_LINE_JOIN_ROUND,
                                             10.0f,
                                             D2D1_DASH_STYLE_SOLID,
                                             0.0f};
    (void)factory->CreateStrokeStyle(round, nullptr, 0, r.roundStroke.GetAddressOf());

    MakePolygon(factory, kFishTailPoints, r.fishTailGeometry);
    MakePolygon(factory, kFishDorsalPoints, r.fishDorsalGeometry);
    MakePolygon(factory, kFishVentralPoints, r.fishVentralGeometry);

    // The water, jellyfish, heart, whale and drop resources are added here, in this order,
    // by the layers that draw them.
    MakeShape(factory, ShapeId::JellyBell, r.jellyBellGeometry);
    MakeShape(factory, ShapeId::Heart, r.heartGeometry);
    MakeShape(factory, ShapeId::Drop, r.dropGeometry);
    // Made with straight stops first, because the probe needs that brush to see how they come out;
    // it is remade only if the answer calls for it.
    MakeGlowBrush(r, dc, false);
    const GradientAlpha alpha = ProbeGradientAlpha(r, dc);
    if (alpha == GradientAlpha::PremultipliedStops) MakeGlowBrush(r, dc, true);
    r.gradientAlphaWorks = alpha != GradientAlpha::Ignored;
    r.gradientStopsPremultiplied = alpha == GradientAlpha::PremultipliedStops;
    const bool pm = r.gradientStopsPremultiplied;
    MakeBuiltInLinear(dc, gradients::kDayWater, pm, r.dayWaterBrush);
    MakeBuiltInLinear(dc, gradients::kNightWater, pm, r.nightWaterBrush);
    MakeBuiltInLinear(dc, gradients::kWhaleDay, pm, r.whaleDayBrush);
    MakeBuiltInLinear(dc, gradients::kWhaleNight, pm, r.whaleNightBrush);
    MakeBuiltInLinear(dc, gradients::kWhaleGlow, pm, r.whaleGlowBrush);
    MakeShapeGeometry(factory, ShapeId::WhaleCrescent, r.whaleCrescentGeometry);
    MakeShapeGeometry(factory, ShapeId::WhaleFlipper, r.whaleFlipperGeometry);
    // What the canvas made lives on the old device context.
    for (auto& g : r.madeGradients) g.Reset();
    for (auto& b : r.madeLinearBrushes) b.Reset();
    for (auto& b : r.madeRadialBrushes) b.Reset();
    for (auto& i : r.images) i.Reset();
    // So do the realizations and the cached floor; they are made again when next wanted.
    r.fishTailRealization.Reset();
    r.fishDorsalRealization.Reset();
    r.fishVentralRealization.Reset();
    r.jellyBellRealization.Reset();
    r.realizationScale = 0;
    r.waveRealization.Reset();
    r.floorBitmap.Reset();
    r.floorNight = -1;
    // The floor images are made again, empty, on first use: draw them anew. Their slots are
    // keyed by the device's one image store, not a canvas serial, so they must go here.
    ForgetFloorCaches();
}

// Drops the old realizations first, so without dc1 or a usable scale they stay null and FillShape
// falls back to the geometries; realizationScale then keeps its earlier value.
void RefreshFilledRealizations(SceneResources& r, ID2D1DeviceContext1* dc1, float s) {
    r.fishTailRealization.Reset();
    r.fishDorsalRealization.Reset();
    r.fishVentralRealization.Reset();
    r.jellyBellRealization.Reset();
    if (!dc1 || !(s > 0)) return;
    // Tolerance is in the shape's own units: a quarter pixel when one unit is drawn 26 * s pixels
    // long. At s = 2 that is 0.25 / 52, about 0.005. Drawn much larger, the curves may show
    // facets.
    const float fishTol = 0.25f / (26.0f * s);
    const float jellyTol = 0.25f / (20.0f * s);
    const auto realize = [dc1](ID2D1Geometry* geometry, float tolerance,
                               ComPtr<ID2D1GeometryRealization>& out) {
        if (geometry)
            (void)dc1->CreateFilledGeometryRealization(geometry, tolerance, out.GetAddressOf());
    };
    realize(r.fishTailGeometry.Get(), fishTol, r.fishTailRealization);
    realize(r.fishDorsalGeometry.Get(), fishTol, r.fishDorsalRealization);
    realize(r.fishVentralGeometry.Get(), fishTol, r.fishVentralRealization);
    realize(r.jellyBellGeometry.Get(), jellyTol, r.jellyBellRealization);
    r.realizationScale = s;
}

// Needs both r and dc1 for the realization; with no geometry either, nothing is drawn.
void FillShape(ID2D1DeviceContext* dc, ID2D1DeviceContext1* dc1, ID2D1GeometryRealization* r,
               ID2D1Geometry* geometry, ID2D1Brush* brush) {
    if (r && dc1) {
        dc1->DrawGeometryRealization(r, brush);
    } else if (geometry) {
        dc->FillGeometry(geometry, brush, nullptr);
    }
}

// Made on first use and kept; returns a borrowed pointer, or null from the first failure on.
IDWriteFactory* WriteFactory() {
    if (!gText.writeFactory && !gText.writeFactoryFailed) {
        if (FAILED(DWriteCreateFactory(
                DWRITE_FACTORY_TYPE_SHARED, __uuidof(IDWriteFactory),
                reinterpret_cast<IUnknown**>(gText.writeFactory.GetAddressOf()))))
            gText.writeFactoryFailed = true;
    }
    return gText.writeFactory.Get();
}

// Returns the first installed name in the given order of preference, or an empty string when none
// is found or the fonts cannot be listed.
std::wstring PickInstalledFamily(IDWriteFactory* factory, const wchar_t* const* families,
                                 size_t count) {
    if (!factory) return {};
    ComPtr<IDWriteFontCollection> fonts;
    if (FAILED(factory->GetSystemFontCollection(&fonts, FALSE))) return {};
    for (size_t i = 0; i < count; ++i) {
        UINT32 index = 0;
        BOOL exists = FALSE;
        if (SUCCEEDED(fonts->FindFamilyName(families[i], &index, &exists)) && exists)
            return families[i];
    }
    return {};
}

// One format is cached, keyed by scale and language; asking for another pair releases it, so
// callers must not keep the pointer across calls. Null means a failure.
IDWriteTextFormat* LabelFormat(float s, Lang lang) {
    const int langKey = static_cast<int>(lang);
    if (gText.labelFormat && gText.labelScale == s && gText.labelLang == langKey)
        return gText.labelFormat.Get();
    IDWriteFactory* f = WriteFactory();
    if (!f) return nullptr;
    static const wchar_t* const kJapanese[] = {L"Yu Gothic UI", L"Meiryo UI", L"Meiryo",
                                               L"Noto Sans CJK JP", L"DejaVu Sans"};
    static const wchar_t* const kEnglish[] = {L"Segoe UI", L"DejaVu Sans", L"Noto Sans CJK JP"};
    const bool ja = lang == Lang::Japanese;
    const wchar_t* const* list = ja ? kJapanese : kEnglish;
    const size_t count = ja ? std::size(kJapanese) : std::size(kEnglish);
    std::wstring family = PickInstalledFamily(f, list, count);
    // DirectWrite accepts a name that is not installed and substitutes a font at layout, so the
    // first choice still gives a usable format.
    if (family.empty()) family = list[0];
    // Released before the new one is made: if creation fails, the null pointer defeats the cache
    // test above and the next call tries again.
    gText.labelFormat.Reset();
    if (FAILED(f->CreateTextFormat(family.c_str(), nullptr,
                                   ja ? DWRITE_FONT_WEIGHT_BOLD : DWRITE_FONT_WEIGHT_SEMI_BOLD,
                                   DWRITE_FONT_STYLE_NORMAL, DWRITE_FONT_STRETCH_NORMAL, 12.5f * s,
                                   ja ? L"ja-jp" : L"en-us", gText.labelFormat.GetAddressOf())))
        return nullptr;
    gText.labelFormat->SetWordWrapping(DWRITE_WORD_WRAPPING_NO_WRAP);
    gText.labelScale = s;
    gText.labelLang = langKey;
    return gText.labelFormat.Get();
}

// Uncached: each call looks through the system fonts and, on success, gives the caller a new
// format to release. The size goes in as given, with no scaling.
HRESULT CreateTextFormatFromList(const wchar_t* const* families, size_t count, float size,
                                 DWRITE_FONT_WEIGHT weight, IDWriteTextFormat** out) {
    IDWriteFactory* f = WriteFactory();
    if (!f) return E_FAIL;
    if (count == 0) return E_INVALIDARG;
    std::wstring family = PickInstalledFamily(f, families, count);
    if (family.empty()) family = families[0];
    return f->CreateTextFormat(family.c_str(), nullptr, weight, DWRITE_FONT_STYLE_NORMAL,
                               DWRITE_FONT_STRETCH_NORMAL, size, L"", out);
}

}  // namespace bw
