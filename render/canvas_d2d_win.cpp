/*
 * Draws the canvas's calls with Direct2D on a device context the caller supplies, keeping brushes,
 * geometries, gradients and images in the SceneResources it is given. A fill or stroke first asks
 * BrushFor for a brush; that brush is shared and set up in place, so it must be used before
 * another paint is prepared. Made gradients and images are remembered as stops and sizes, and
 * their device objects are created when first needed. BeginImage points the context at an image's
 * bitmap until EndImage puts the old target and transform back. Text becomes a DirectWrite layout
 * that is drawn, measured or outlined.
 */
#include "render/canvas_d2d_win.h"

#include <algorithm>
#include <cmath>

#include "base/lang.h"
#include "base/report.h"
#include "render/text_raster_win.h"
#include "render/title_fonts_win.h"

namespace bw {

namespace {

D2D1_RECT_F ToD2D(const RectF& r) {
    return D2D1::RectF(r.left, r.top, r.right, r.bottom);
}
D2D1_POINT_2F ToD2D(Vec2 p) {
    return D2D1::Point2F(p.x, p.y);
}

// Scales the colour channels by alpha: {1, 0.5, 0, 0.5} becomes {0.5, 0.25, 0, 0.5}.
Color Premultiplied(Color c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// The built-in gradients' brushes of the scene resources; null for the glow (radial) and
// for any that was not made.
ID2D1LinearGradientBrush* BuiltInLinear(SceneResources& r, GradientId g) {
    switch (g) {
        case gradients::kDayWater:
            return r.dayWaterBrush.Get();
        case gradients::kNightWater:
            return r.nightWaterBrush.Get();
        case gradients::kWhaleDay:
            return r.whaleDayBrush.Get();
        case gradients::kWhaleNight:
            return r.whaleNightBrush.Get();
        // This glow is linear; the radial kGlow falls to the default here and is picked in
        // BrushFor instead.
        case gradients::kWhaleGlow:
            return r.whaleGlowBrush.Get();
        default:
            return nullptr;
    }
}

// The stop collection of a made gradient, made again on a new device context.
ID2D1GradientStopCollection* MadeCollection(SceneResources& r, ID2D1DeviceContext* dc,
                                            size_t index) {
    // The range check also covers kNoGradient, whose index lies far past the stops; callers index
    // the brush vectors only after this has succeeded.
    if (index >= r.madeStops.size()) return nullptr;
    if (r.madeGradients[index]) return r.madeGradients[index].Get();
    const std::vector<GradientStop>& stops = r.madeStops[index];
    // Room for 16 stops, the same limit MakeGradient cuts to; raise both together.
    D2D1_GRADIENT_STOP d2d[16];
    const size_t n = std::min(stops.size(), std::size(d2d));
    for (size_t i = 0; i < n; ++i) {
        // The flag decides which form the stops are handed over in, so the stored stops stay
        // straight alpha and can serve either kind of device.
        const Color c =
            r.gradientStopsPremultiplied ? Premultiplied(stops[i].color) : stops[i].color;
        d2d[i] = {stops[i].position, {c.r, c.g, c.b, c.a}};
    }
    // On failure the slot stays null, so the next draw with this gradient tries again.
    if (FAILED(dc->CreateGradientStopCollection(d2d, static_cast<UINT32>(n), D2D1_GAMMA_2_2,
                                                D2D1_EXTEND_MODE_CLAMP,
                                                r.madeGradients[index].GetAddressOf())))
        return nullptr;
    return r.madeGradients[index].Get();
}

// Ids are the slot index plus one, which leaves 0 free to mean no image. The bitmap is created
// from the remembered size when the slot is empty, and without pixel data: an image made again on
// a new device has lost its drawing and must be drawn again.
ID2D1Bitmap1* ImageBitmap(SceneResources& r, ID2D1DeviceContext* dc, ImageId id) {
    if (id == 0 || id > r.images.size()) return nullptr;
    ComPtr<ID2D1Bitmap1>& b = r.images[id - 1];
    if (!b) {
        const SizeI size = r.imageSizes[id - 1];
        D2D1_BITMAP_PROPERTIES1 props{};
        props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
        // At 96 DPI one unit of the bitmap is one pixel, so its size in drawing units equals the
        // size asked for.
        props.dpiX = props.dpiY = 96.0f;
        // Without the target option BeginImage could not set the bitmap as the context's target;
        // it can still be drawn from as a source.
        props.bitmapOptions = D2D1_BITMAP_OPTIONS_TARGET;
        if (FAILED(dc->CreateBitmap(
                D2D1::SizeU(static_cast<UINT32>(size.width), static_cast<UINT32>(size.height)),
                nullptr, 0, &props, b.GetAddressOf())))
            return nullptr;
    }
    return b.Get();
}

constexpr int kGlowRings = 8;
// Returned for a gradient without stops. It is far above the ids handed out in practice, so
// MadeCollection finds nothing there and the draw is skipped.
constexpr GradientId kNoGradient = 0xFFFF;

}  // namespace

// inDraw says whether the caller already has a BeginDraw open on dc. Only BeginImage uses it, to
// decide whether it must open and close a draw of its own.
D2dCanvas::D2dCanvas(SceneResources& resources, ID2D1DeviceContext* dc, ID2D1DeviceContext1* dc1,
                     int width, int height, bool inDraw)
    : res_(resources), dc_(dc), dc1_(dc1), width_(width), height_(height), inDraw_(inDraw) {}

// The copy in transform_ is what BeginImage saves and EndImage restores, so a transform set
// directly on the context would be lost across an image.
void D2dCanvas::SetTransform(const Mat32& m) {
    transform_ = m;
    dc_->SetTransform(ToD2D(m));
}

void D2dCanvas::Clear(Color c) {
    dc_->Clear(ToD2D(c));
}

// The pointer returned is owned by the resources, and null means the caller draws nothing. The
// next call for the same solid brush or gradient rewrites the same object, so two results must not
// be held at once.
ID2D1Brush* D2dCanvas::BrushFor(const Paint& p) {
    SceneResources& r = res_;
    switch (p.kind) {
        case Paint::Kind::Solid: {
            if (!r.whiteBrush) return nullptr;
            Color c = p.color;
            // Opacity goes into the colour's alpha, as one white brush serves all solid paints:
            // alpha 0.8 at opacity 0.5 gives 0.4. The brush's own opacity is left alone.
            if (p.opacity != 1) c.a *= p.opacity;
            r.whiteBrush->SetColor(ToD2D(c));
            return r.whiteBrush.Get();
        }
        case Paint::Kind::Linear: {
            ID2D1LinearGradientBrush* b = nullptr;
            // Built-in ids come first and made ones follow, so subtracting kBuiltInCount gives the
            // index into the made vectors.
            if (p.gradient < gradients::kBuiltInCount) {
                b = BuiltInLinear(res_, p.gradient);
            } else {
                const size_t i = p.gradient - gradients::kBuiltInCount;
                ID2D1GradientStopCollection* coll = MadeCollection(res_, dc_, i);
                if (!coll) return nullptr;
                ComPtr<ID2D1LinearGradientBrush>& made = r.madeLinearBrushes[i];
                // One brush per made gradient is created and kept. The points given here matter
                // only for creation, since they are set again below for each paint.
                if (!made && FAILED(dc_->CreateLinearGradientBrush(
                                 D2D1::LinearGradientBrushProperties(ToD2D(p.start), ToD2D(p.end)),
                                 coll, made.GetAddressOf())))
                    return nullptr;
                b = made.Get();
            }
            if (!b) return nullptr;
            b->SetStartPoint(ToD2D(p.start));
            b->SetEndPoint(ToD2D(p.end));
            b->SetOpacity(p.opacity);
            return b;
        }
        // The only built-in that is radial is kGlow; another built-in id leaves b null and draws
        // nothing.
        case Paint::Kind::Radial: {
            ID2D1RadialGradientBrush* b = nullptr;
            if (p.gradient == gradients::kGlow) {
                b = r.glowBrush.Get();
            } else if (p.gradient >= gradients::kBuiltInCount) {
                const size_t i = p.gradient - gradients::kBuiltInCount;
                ID2D1GradientStopCollection* coll = MadeCollection(res_, dc_, i);
                if (!coll) return nullptr;
                ComPtr<ID2D1RadialGradientBrush>& made = r.madeRadialBrushes[i];
                if (!made && FAILED(dc_->CreateRadialGradientBrush(
                                 D2D1::RadialGradientBrushProperties(
                                     ToD2D(p.centre), ToD2D(p.originOffset), p.rx, p.ry),
                                 coll, made.GetAddressOf())))
                    return nullptr;
                b = made.Get();
            }
            if (!b) return nullptr;
            b->SetCenter(ToD2D(p.centre));
            b->SetGradientOriginOffset(ToD2D(p.originOffset));
            b->SetRadiusX(p.rx);
            b->SetRadiusY(p.ry);
            b->SetOpacity(p.opacity);
            return b;
        }
    }
    return nullptr;
}

// Only the built-in glow is replaced by rings; radial gradients from MakeGradient keep their brush
// whatever the flag says.
bool D2dCanvas::GlowFallback(const Paint& p) const {
    return p.kind == Paint::Kind::Radial && p.gradient == gradients::kGlow &&
           !res_.gradientAlphaWorks;
}

void D2dCanvas::FillGlowRings(Vec2 centre, float rx, float ry, float opacity) {
    SceneResources& r = res_;
    // The glow brush is not drawn with here, but when it is missing the rings are skipped too,
    // just as a draw with the brush would be.
    if (!r.glowBrush || !r.whiteBrush) return;
    // Rings of equal alpha a stacked towards the centre: k of them cover 1 - (1 - a)^k,
    // reaching the brush's 0.9 x opacity in the middle and nothing at the rim.
    const float peak = 0.9f * opacity;
    // At opacity 1 the peak is 0.9 and a = 1 - 0.1^(1/8), about 0.25. This takes over the shared
    // white brush, so a solid paint prepared earlier would lose its colour.
    const float a = 1.0f - std::pow(1.0f - peak, 1.0f / kGlowRings);
    r.whiteBrush->SetColor(ToD2D(Rgb(0xBFF4FF, a)));
    // k runs 1, 0.875, ... 0.125. A point at 0.3 of the radius lies in the six rings down to 0.375
    // and gets 1 - 0.1^(6/8), about 0.82.
    for (int i = 0; i < kGlowRings; ++i) {
        const float k = static_cast<float>(kGlowRings - i) / kGlowRings;
        dc_->FillEllipse(D2D1::Ellipse(ToD2D(centre), rx * k, ry * k), r.whiteBrush.Get());
    }
}

void D2dCanvas::FillRect(const RectF& rect, const Paint& p) {
    // The rings are placed by the paint's centre and radii; the rectangle plays no part.
    if (GlowFallback(p)) return FillGlowRings(p.centre, p.rx, p.ry, p.opacity);
    if (ID2D1Brush* b = BrushFor(p)) dc_->FillRectangle(ToD2D(rect), b);
}

void D2dCanvas::FillRoundedRect(const RectF& rect, float rx, float ry, const Paint& p) {
    if (GlowFallback(p)) return FillGlowRings(p.centre, p.rx, p.ry, p.opacity);
    if (ID2D1Brush* b = BrushFor(p))
        dc_->FillRoundedRectangle(D2D1::RoundedRect(ToD2D(rect), rx, ry), b);
}

void D2dCanvas::FillEllipse(Vec2 centre, float rx, float ry, const Paint& p) {
    if (GlowFallback(p)) {
        // The rings stay inside both the glow's circle and the ellipse filled with it.
        const float k = std::min({1.0f, rx / p.rx, ry / p.ry});
        // A glow of radii 40 x 40 in an ellipse of 20 x 30 gives k = 0.5 and rings of radius 20;
        // in a larger ellipse k stays 1 and the radius 40.
        const float r = std::min(p.rx, p.ry) * k;
        return FillGlowRings(p.centre, r, r, p.opacity);
    }
    if (ID2D1Brush* b = BrushFor(p)) dc_->FillEllipse(D2D1::Ellipse(ToD2D(centre), rx, ry), b);
}

// Builds a new geometry on each call by replaying the path into a sink; nothing is cached. Null
// for an empty path or when a step fails, which callers take as nothing to draw. Strokes pass
// filled = false for hollow figures, where the fill mode has no effect.
ComPtr<ID2D1PathGeometry> D2dCanvas::Geometry(const Path& path, FillMode mode, bool filled) {
    if (path.Empty()) return nullptr;
    ComPtr<ID2D1Factory> factory;
    dc_->GetFactory(&factory);
    ComPtr<ID2D1PathGeometry> geo;
    if (!factory || FAILED(factory->CreatePathGeometry(&geo))) return nullptr;
    ComPtr<ID2D1GeometrySink> sink;
    if (FAILED(geo->Open(&sink))) return nullptr;
    sink->SetFillMode(mode == FillMode::EvenOdd ? D2D1_FILL_MODE_ALTERNATE
                                                : D2D1_FILL_MODE_WINDING);
    const D2D1_FIGURE_BEGIN begin = filled ? D2D1_FIGURE_BEGIN_FILLED : D2D1_FIGURE_BEGIN_HOLLOW;
    // Whether a figure is begun and not yet ended. The sink demands matched begin and end calls,
    // and one call out of order would make Close fail and lose the whole geometry.
    bool open = false;
    for (const Path::Command& c : path.Commands()) {
        switch (c.op) {
            case Path::Op::Begin:
                // A Begin without an End before it: the earlier figure is ended open, so a stroke
                // does not join its ends.
                if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
                sink->BeginFigure(ToD2D(c.p[0]), begin);
                open = true;
                break;
            case Path::Op::Line:
                // Segments outside a figure are dropped, as the sink has no start point for them.
                if (open) sink->AddLine(ToD2D(c.p[0]));
                break;
            case Path::Op::Cubic:
                if (open)
                    sink->AddBezier(
                        D2D1::BezierSegment(ToD2D(c.p[0]), ToD2D(c.p[1]), ToD2D(c.p[2])));
                break;
            case Path::Op::End:
                if (open) sink->EndFigure(c.closed ? D2D1_FIGURE_END_CLOSED : D2D1_FIGURE_END_OPEN);
                open = false;
                break;
        }
    }
    if (open) sink->EndFigure(D2D1_FIGURE_END_OPEN);
    // The sink's add calls return nothing, so an error in them shows up only here. The geometry
    // cannot be used until it is closed.
    if (FAILED(sink->Close())) return nullptr;
    return geo;
}

void D2dCanvas::FillPath(const Path& path, FillMode mode, const Paint& p) {
    ComPtr<ID2D1PathGeometry> geo = Geometry(path, mode, true);
    if (!geo) return;
    if (ID2D1Brush* b = BrushFor(p)) dc_->FillGeometry(geo.Get(), b, nullptr);
}

void D2dCanvas::FillShape(ShapeId shape, const Paint& p) {
    SceneResources& r = res_;
    ID2D1Geometry* g = nullptr;
    // Only the first four shapes also have a realization; for the others this stays null and the
    // geometry alone is passed on.
    ID2D1GeometryRealization* real = nullptr;
    switch (shape) {
        case ShapeId::FishTail:
            g = r.fishTailGeometry.Get();
            real = r.fishTailRealization.Get();
            break;
        case ShapeId::FishDorsal:
            g = r.fishDorsalGeometry.Get();
            real = r.fishDorsalRealization.Get();
            break;
        case ShapeId::FishVentral:
            g = r.fishVentralGeometry.Get();
            real = r.fishVentralRealization.Get();
            break;
        case ShapeId::JellyBell:
            g = r.jellyBellGeometry.Get();
            real = r.jellyBellRealization.Get();
            break;
        case ShapeId::Heart:
            g = r.heartGeometry.Get();
            break;
        case ShapeId::WhaleCrescent:
            g = r.whaleCrescentGeometry.Get();
            break;
        case ShapeId::WhaleFlipper:
            g = r.whaleFlipperGeometry.Get();
            break;
        case ShapeId::Drop:
            g = r.dropGeometry.Get();
            break;
        // Count is no shape: both pointers stay null and nothing is drawn.
        case ShapeId::Count:
            break;
    }
    if (!g && !real) return;
    // The bw:: is needed because the member FillShape hides the free function of the same name.
    if (ID2D1Brush* b = BrushFor(p)) bw::FillShape(dc_, dc1_, real, g, b);
}

void D2dCanvas::StrokeRect(const RectF& rect, float width, const Paint& p, bool round) {
    // A null stroke style gives Direct2D's default: a solid line with flat caps and mitred joins.
    // The other strokes choose their style the same way.
    if (ID2D1Brush* b = BrushFor(p))
        dc_->DrawRectangle(ToD2D(rect), b, width, round ? res_.roundStroke.Get() : nullptr);
}

void D2dCanvas::StrokeRoundedRect(const RectF& rect, float rx, float ry, float width,
                                  const Paint& p, bool round) {
    if (ID2D1Brush* b = BrushFor(p))
        dc_->DrawRoundedRectangle(D2D1::RoundedRect(ToD2D(rect), rx, ry), b, width,
                                  round ? res_.roundStroke.Get() : nullptr);
}

void D2dCanvas::StrokeEllipse(Vec2 centre, float rx, float ry, float width, const Paint& p,
                              bool round) {
    if (ID2D1Brush* b = BrushFor(p))
        dc_->DrawEllipse(D2D1::Ellipse(ToD2D(centre), rx, ry), b, width,
                         round ? res_.roundStroke.Get() : nullptr);
}

void D2dCanvas::DrawLine(Vec2 a, Vec2 b, float width, const Paint& p, bool round) {
    if (ID2D1Brush* brush = BrushFor(p))
        dc_->DrawLine(ToD2D(a), ToD2D(b), brush, width, round ? res_.roundStroke.Get() : nullptr);
}

void D2dCanvas::StrokePath(const Path& path, float width, const Paint& p, bool round) {
    // Hollow figures, and a figure is joined back to its start only if its End command says
    // closed.
    ComPtr<ID2D1PathGeometry> geo = Geometry(path, FillMode::NonZero, false);
    if (!geo) return;
    if (ID2D1Brush* b = BrushFor(p))
        dc_->DrawGeometry(geo.Get(), b, width, round ? res_.roundStroke.Get() : nullptr);
}

void D2dCanvas::PushClip(const RectF& r) {
    // Aliased, so the clip cuts at whole pixels and leaves no half-covered edge. The rectangle is
    // taken under the transform set at this moment; changing the transform later does not move it.
    dc_->PushAxisAlignedClip(ToD2D(r), D2D1_ANTIALIAS_MODE_ALIASED);
    ++clipDepth_;
}

void D2dCanvas::PopClip() {
    // An extra pop is ignored, since popping more than was pushed puts the context in an error
    // state. The count knows only clips pushed through this canvas.
    if (clipDepth_ == 0) return;
    dc_->PopAxisAlignedClip();
    --clipDepth_;
}

// Only records the stops; MadeCollection and BrushFor create the device objects at the first draw.
// Each call adds an entry, even for stops seen before, so callers should keep the id rather than
// ask again each frame.
GradientId D2dCanvas::MakeGradient(std::span<const GradientStop> stops) {
    SceneResources& r = res_;
    // No stops: an id that draws nothing. More than a collection takes: the first ones.
    if (stops.empty()) return kNoGradient;
    std::vector<GradientStop> sorted(stops.begin(),
                                     stops.begin() + std::min<size_t>(stops.size(), 16));
    for (GradientStop& s : sorted) {
        if (!(s.position >= 0)) s.position = 0;  // NaN too
        if (s.position > 1) s.position = 1;
    }
    // Stable, so two stops at the same position keep the caller's order and a hard colour edge
    // keeps its sides.
    std::stable_sort(
        sorted.begin(), sorted.end(),
        [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    // The four vectors grow together and share one index. Adding to one alone would pair stops
    // with another gradient's brush.
    r.madeStops.push_back(std::move(sorted));
    r.madeGradients.emplace_back();
    r.madeLinearBrushes.emplace_back();
    r.madeRadialBrushes.emplace_back();
    return static_cast<GradientId>(gradients::kBuiltInCount + r.madeStops.size() - 1);
}

ImageId D2dCanvas::MakeImage(int width, int height) {
    // Returning 0 means no image; ImageBitmap turns that id down, so using it later does nothing.
    if (width < 1 || height < 1 || width > 16384 || height > 16384) return 0;
    SceneResources& r = res_;
    // A released slot first.
    for (size_t i = 0; i < r.imageSizes.size(); ++i) {
        // Width 0 marks a free slot, which no live image can have because sizes start at 1.
        if (r.imageSizes[i].width != 0) continue;
        r.imageSizes[i] = {width, height};
        const ImageId id = static_cast<ImageId>(i + 1);
        // ReleaseImage has emptied the slot's bitmap, so this creates one at the new size. If that
        // fails the slot is marked free again.
        if (ImageBitmap(res_, dc_, id)) return id;
        r.imageSizes[i] = {};
        return 0;
    }
    r.imageSizes.push_back({width, height});
    r.images.emplace_back();
    const ImageId id = static_cast<ImageId>(r.images.size());
    if (!ImageBitmap(res_, dc_, id)) {
        // Both vectors are taken back together, so sizes and bitmaps stay in step and the failed
        // id is not used up.
        r.imageSizes.pop_back();
        r.images.pop_back();
        return 0;
    }
    return id;
}

void D2dCanvas::ReleaseImage(ImageId image) {
    SceneResources& r = res_;
    if (image == 0 || image > r.images.size() || r.imageSizes[image - 1].width == 0) return;
    // The image being drawn into is the context's target, so its release is refused and has to be
    // asked for again after EndImage.
    if (image_.active && image_.id == image) return;
    r.images[image - 1].Reset();
    // Frees the slot for MakeImage, which may hand out the same id for a new image; the old id
    // must not be used after this.
    r.imageSizes[image - 1] = {};
}

void D2dCanvas::BeginImage(ImageId image) {
    // One image at a time, and not under a clip: the clip stack belongs to the old target.
    if (image_.active || clipDepth_ > 0) return;
    // If no bitmap can be had, nothing changes: drawing still goes to the old target and EndImage
    // returns false.
    ID2D1Bitmap1* b = ImageBitmap(res_, dc_, image);
    if (!b) return;
    image_.active = true;
    image_.id = image;
    // Saved before the identity is set below, so drawing into the image starts in its own pixel
    // coordinates.
    image_.oldTransform = transform_;
    image_.oldTarget.Reset();
    // Takes a reference that keeps the old target alive until EndImage has set it again.
    dc_->GetTarget(image_.oldTarget.GetAddressOf());
    dc_->SetTarget(b);
    // Draws do not nest, so one is opened only when the caller has none; otherwise the target is
    // switched within the caller's draw.
    image_.beganDraw = !inDraw_;
    if (image_.beganDraw) dc_->BeginDraw();
    SetTransform(Mat32::Identity());
}

bool D2dCanvas::EndImage() {
    // Clips still open were pushed for the image, because BeginImage refuses to start under one,
    // so they are popped before its target goes away.
    if (!image_.active) return false;
    while (clipDepth_ > 0) PopClip();
    // Inside the caller's draw there is no result yet: true then says only that the image was
    // ended, and an error appears at the caller's own EndDraw. The target and transform are
    // restored even when this fails.
    const HRESULT drawn = image_.beganDraw ? dc_->EndDraw() : S_OK;
    dc_->SetTarget(image_.oldTarget.Get());
    image_.oldTarget.Reset();
    image_.active = false;
    SetTransform(image_.oldTransform);
    if (FAILED(drawn))
        Report(ReportLevel::Warn, ReportArea::Graphics, u"EndDraw (image) failed", drawn);
    return SUCCEEDED(drawn);
}

void D2dCanvas::DrawImage(ImageId image, const RectF& dest, float opacity, Sampling sampling,
                          const RectF* source) {
    ID2D1Bitmap1* b = ImageBitmap(res_, dc_, image);
    if (!b) return;
    const D2D1_RECT_F d = ToD2D(dest);
    D2D1_RECT_F s{};
    if (source) s = ToD2D(*source);
    // A null source draws the whole bitmap stretched to dest.
    dc_->DrawBitmap(b, &d, opacity,
                    sampling == Sampling::Nearest ? D2D1_INTERPOLATION_MODE_NEAREST_NEIGHBOR
                                                  : D2D1_INTERPOLATION_MODE_LINEAR,
                    source ? &s : nullptr, nullptr);
}

ComPtr<IDWriteTextLayout> D2dCanvas::Layout(std::u16string_view text, const TextStyle& style,
                                            float width, float height) {
    // Written as negated comparisons so that a NaN size or box is turned down too.
    if (text.empty() || !(style.size > 0) || !(width > 0) || !(height > 0)) return nullptr;
    // A label of size 25 asks for the format at scale 2, while the title fonts take the size as it
    // is.
    IDWriteFactory* f = WriteFactory();
    // The label format is made for a scale: 12.5 DIPs at scale 1.
    IDWriteTextFormat* format = style.font == TextFont::Label
                                    ? LabelFormat(style.size / 12.5f, CurrentLang())
                                    : TitleFormat(style.font, style.size, style.bold);
    if (!f || !format) return nullptr;
    ComPtr<IDWriteTextLayout> layout;
    // The cast holds on Windows, where wchar_t is 16 bits wide like char16_t.
    if (FAILED(f->CreateTextLayout(reinterpret_cast<const wchar_t*>(text.data()),
                                   static_cast<UINT32>(text.size()), format, width, height,
                                   &layout)))
        return nullptr;
    // Set on the layout and not on the format, so other text using that format is unaffected. A
    // failure is ignored: the text then keeps the format's alignment instead of vanishing.
    if (style.align == TextAlign::Centre)
        (void)layout->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_CENTER);
    else if (style.align == TextAlign::Trailing)
        (void)layout->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_TRAILING);
    return layout;
}

void D2dCanvas::DrawText(std::u16string_view text, const RectF& box, const TextStyle& style,
                         Color c) {
    ComPtr<IDWriteTextLayout> layout = Layout(text, style, box.Width(), box.Height());
    if (!layout) return;
    // No clip option is passed, so text too large for the box may run over its edges.
    if (ID2D1Brush* b = BrushFor(Paint::Solid(c)))
        dc_->DrawTextLayout(D2D1::Point2F(box.left, box.top), layout.Get(), b);
}

bool D2dCanvas::TextOutline(std::u16string_view text, const RectF& box, const TextStyle& style,
                            Path& out) {
    out.Clear();
    ComPtr<IDWriteTextLayout> layout = Layout(text, style, box.Width(), box.Height());
    // Cleared again on failure, so the caller never gets part of an outline. An outline that comes
    // out empty also returns false.
    if (!layout || FAILED(LayoutOutline(layout.Get(), {box.left, box.top}, out))) {
        out.Clear();
        return false;
    }
    return !out.Empty();
}

Vec2 D2dCanvas::MeasureText(std::u16string_view text, const TextStyle& style) {
    TextStyle leading = style;
    leading.align = TextAlign::Leading;
    // The 8192 box leaves room for text to be measured without a narrow box wrapping it. Text that
    // gets no layout, such as an empty string, measures as a default Vec2.
    ComPtr<IDWriteTextLayout> layout = Layout(text, leading, 8192, 8192);
    DWRITE_TEXT_METRICS m{};
    if (!layout || FAILED(layout->GetMetrics(&m))) return {};
    return {m.width, m.height};
}

}  // namespace bw
