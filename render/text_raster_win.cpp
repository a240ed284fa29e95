/*
 * Turns a line of text into 8-bit coverage or glyph outlines by laying it out with DirectWrite and
 * replaying the layout through small custom text renderers. One renderer draws the glyph runs into
 * a GDI bitmap whose pixels are read back, the other collects their outlines in a path. Titles,
 * large labels and lines that come out blank in the bitmap take the outline route, filled by a
 * private CPU canvas. Bitmap, mask, path and scratch pixels are kept between calls, so a returned
 * mask lasts only until the next Rasterize and one object cannot serve two threads at once.
 */
#include "render/text_raster_win.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <d2d1.h>

#include "base/lang.h"
#include "render/canvas_cpu.h"
#include "render/scene_resources_win.h"
#include "render/title_fonts_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

namespace {

// What both glyph-run receivers share: each lives on the stack for one Draw call, so it
// counts no references, and it never turns pixel snapping off.
class StackTextRenderer : public IDWriteTextRenderer {
public:
    // The three interfaces form one inheritance chain, so a single pointer answers for each. No
    // reference is added, since the counts below are constant.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(IDWritePixelSnapping) ||
            riid == __uuidof(IDWriteTextRenderer)) {
            *out = static_cast<IDWriteTextRenderer*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    // With snapping left on, DirectWrite asks the renderer for its transform and pixels per DIP to
    // align baselines to whole pixels, so those two methods must give true values.
    HRESULT STDMETHODCALLTYPE IsPixelSnappingDisabled(void*, WINBOOL* disabled) override {
        *disabled = FALSE;
        return S_OK;
    }
};

// Hands every glyph run of a layout to the bitmap render target, in white.
class GlyphsToBitmap final : public StackTextRenderer {
public:
    // Both pointers are borrowed and must outlive the Draw call; Rasterize passes objects held by
    // its own members.
    GlyphsToBitmap(IDWriteBitmapRenderTarget* target, IDWriteRenderingParams* params)
        : target_(target), params_(params) {}

    HRESULT STDMETHODCALLTYPE GetCurrentTransform(void*, DWRITE_MATRIX* m) override {
        return target_->GetCurrentTransform(m);
    }
    HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void*, FLOAT* ppd) override {
        *ppd = target_->GetPixelsPerDip();
        return S_OK;
    }
    // White on a background cleared to black lets the colour bytes be read back directly as
    // coverage.
    HRESULT STDMETHODCALLTYPE DrawGlyphRun(void*, FLOAT x, FLOAT y, DWRITE_MEASURING_MODE mode,
                                           const DWRITE_GLYPH_RUN* run,
                                           const DWRITE_GLYPH_RUN_DESCRIPTION*,
                                           IUnknown*) override {
        return target_->DrawGlyphRun(x, y, mode, run, params_, RGB(255, 255, 255), nullptr);
    }
    // Decorations and inline objects add nothing to the mask. They report success because an error
    // from a callback would end the layout's Draw early.
    HRESULT STDMETHODCALLTYPE DrawUnderline(void*, FLOAT, FLOAT, const DWRITE_UNDERLINE*,
                                            IUnknown*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawStrikethrough(void*, FLOAT, FLOAT, const DWRITE_STRIKETHROUGH*,
                                                IUnknown*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawInlineObject(void*, FLOAT, FLOAT, IDWriteInlineObject*, WINBOOL,
                                               WINBOOL, IUnknown*) override {
        return S_OK;
    }

private:
    IDWriteBitmapRenderTarget* target_;
    IDWriteRenderingParams* params_;
};

// Glyph outlines as a canvas path, offset to where the layout puts each run.
class OutlineToPath final : public ID2D1SimplifiedGeometrySink {
public:
    explicit OutlineToPath(Path& path) : path_(path) {}
    // Baseline origin of the run being collected. GlyphsToOutline sets it before each run, because
    // the outlines arrive relative to that point.
    Vec2 origin;
    // Every run writes here, so after a Draw it holds the last mode asked for, or NonZero if none
    // was.
    FillMode mode = FillMode::NonZero;

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (riid == __uuidof(IUnknown) || riid == __uuidof(ID2D1SimplifiedGeometrySink)) {
            *out = static_cast<ID2D1SimplifiedGeometrySink*>(this);
            return S_OK;
        }
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return 1; }
    ULONG STDMETHODCALLTYPE Release() override { return 1; }
    void STDMETHODCALLTYPE SetFillMode(D2D1_FILL_MODE m) override {
        mode = m == D2D1_FILL_MODE_ALTERNATE ? FillMode::EvenOdd : FillMode::NonZero;
    }
    // Segment flags affect only stroking, and these outlines are filled.
    void STDMETHODCALLTYPE SetSegmentFlags(D2D1_PATH_SEGMENT) override {}
    // The filled or hollow hint is ignored: each figure joins the path alike.
    void STDMETHODCALLTYPE BeginFigure(D2D1_POINT_2F p, D2D1_FIGURE_BEGIN) override {
        path_.BeginFigure(At(p));
    }
    void STDMETHODCALLTYPE AddLines(const D2D1_POINT_2F* p, UINT n) override {
        for (UINT i = 0; i < n; ++i) path_.LineTo(At(p[i]));
    }
    void STDMETHODCALLTYPE AddBeziers(const D2D1_BEZIER_SEGMENT* b, UINT n) override {
        // Curves stay cubic, so flattening is left to whoever fills the path.
        for (UINT i = 0; i < n; ++i)
            path_.CubicTo(At(b[i].point1), At(b[i].point2), At(b[i].point3));
    }
    void STDMETHODCALLTYPE EndFigure(D2D1_FIGURE_END end) override {
        path_.EndFigure(end == D2D1_FIGURE_END_CLOSED);
    }
    HRESULT STDMETHODCALLTYPE Close() override { return S_OK; }

private:
    // For a run placed at (20, 16), the outline point (3, -10), ten units above the baseline,
    // becomes (23, 6).
    Vec2 At(D2D1_POINT_2F p) const { return {p.x + origin.x, p.y + origin.y}; }
    Path& path_;
};

// Hands every glyph run of a layout to the outline collector.
class GlyphsToOutline final : public StackTextRenderer {
public:
    explicit GlyphsToOutline(OutlineToPath& sink) : sink_(sink) {}
    // The identity here and one pixel per DIP below keep the outlines in layout units, so a layout
    // made at a size in target pixels needs no further scaling.
    HRESULT STDMETHODCALLTYPE GetCurrentTransform(void*, DWRITE_MATRIX* m) override {
        *m = {1, 0, 0, 1, 0, 0};
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetPixelsPerDip(void*, FLOAT* ppd) override {
        *ppd = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawGlyphRun(void*, FLOAT x, FLOAT y, DWRITE_MEASURING_MODE,
                                           const DWRITE_GLYPH_RUN* run,
                                           const DWRITE_GLYPH_RUN_DESCRIPTION*,
                                           IUnknown*) override {
        // A run without a font face has no outline; skipping it with success lets the remaining
        // runs be drawn.
        if (!run || !run->fontFace) return S_OK;
        // Must come before GetGlyphRunOutline, which calls the sink back while it runs.
        sink_.origin = {x, y};
        // Odd bidi levels run right to left: level 1 passes true, level 2 passes false.
        return run->fontFace->GetGlyphRunOutline(
            run->fontEmSize, run->glyphIndices, run->glyphAdvances, run->glyphOffsets,
            run->glyphCount, run->isSideways, run->bidiLevel % 2, &sink_);
    }
    HRESULT STDMETHODCALLTYPE DrawUnderline(void*, FLOAT, FLOAT, const DWRITE_UNDERLINE*,
                                            IUnknown*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawStrikethrough(void*, FLOAT, FLOAT, const DWRITE_STRIKETHROUGH*,
                                                IUnknown*) override {
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE DrawInlineObject(void*, FLOAT, FLOAT, IDWriteInlineObject*, WINBOOL,
                                               WINBOOL, IUnknown*) override {
        return S_OK;
    }

private:
    OutlineToPath& sink_;
};

}  // namespace

// Adds to whatever the path already holds. If Draw fails partway, the figures of earlier runs stay
// in the path, and `mode` is still written.
HRESULT LayoutOutline(IDWriteTextLayout* layout, Vec2 origin, Path& out, FillMode* mode) {
    if (!layout) return E_POINTER;
    OutlineToPath sink(out);
    GlyphsToOutline renderer(sink);
    const HRESULT hr = layout->Draw(nullptr, &renderer, origin.x, origin.y);
    if (mode) *mode = sink.mode;
    return hr;
}

// The mask reserve of 16384 bytes matches the smallest bitmap target, 256 x 64, so a line within
// that size needs no reallocation.
DWriteTextRasterizer::DWriteTextRasterizer() {
    outline_.Reserve(1024);
    mask_.reserve(256 * 64);
}

// Defined here, where CpuCanvas is a complete type; the header only declares it, and unique_ptr
// needs the full type to delete it.
DWriteTextRasterizer::~DWriteTextRasterizer() = default;

// Builds a new layout on each call, in a box of kMaxWidth x kMaxHeight. Null means no factory, no
// format or a failed creation; only the last of these updates lastError_. A label at 25 px asks
// for the label format at scale 2.
ComPtr<IDWriteTextLayout> DWriteTextRasterizer::Layout(std::u16string_view text, float px,
                                                       bool bold, TextFont font) {
    IDWriteFactory* f = WriteFactory();
    // The label format is 12.5 DIPs at scale 1; the CPU canvas asks in target pixels.
    IDWriteTextFormat* format = !f                         ? nullptr
                                : font == TextFont::Label ? LabelFormat(px / 12.5f, CurrentLang())
                                                          : TitleFormat(font, px, bold);
    if (!format) return nullptr;
    ComPtr<IDWriteTextLayout> layout;
    // The length is passed along, so the text needs no terminator. The cast relies on wchar_t
    // being 16 bits wide on Windows, like char16_t.
    const HRESULT hr = f->CreateTextLayout(
        reinterpret_cast<const wchar_t*>(text.data()), static_cast<UINT32>(text.size()), format,
        static_cast<float>(kMaxWidth), static_cast<float>(kMaxHeight), &layout);
    if (FAILED(hr)) {
        lastError_ = hr;
        return nullptr;
    }
    return layout;
}

// Makes the bitmap target at least as large as asked, and never shrinks it. The request must
// already lie within kMaxWidth x kMaxHeight, as Rasterize ensures by clamping; beyond that the
// target would be smaller than the request although the result is true.
bool DWriteTextRasterizer::EnsureTarget(int width, int height) {
    if (target_ && width <= targetWidth_ && height <= targetHeight_) return true;
    IDWriteFactory* f = WriteFactory();
    if (!f) return false;
    HRESULT hr = S_OK;
    if (!interop_ && FAILED(hr = f->GetGdiInterop(&interop_))) {
        lastError_ = hr;
        return false;
    }
    // Made once, with fixed values instead of the monitor's defaults, so the user's text tuning
    // does not change the mask.
    if (!params_) {
        // Grayscale antialiasing: no ClearType colour fringes in a coverage mask.
        hr = f->CreateCustomRenderingParams(1.8f, 0.0f, 0.0f, DWRITE_PIXEL_GEOMETRY_FLAT,
                                            DWRITE_RENDERING_MODE_NATURAL_SYMMETRIC, &params_);
        if (FAILED(hr)) {
            lastError_ = hr;
            return false;
        }
    }
    // Grows in steps, so a few sizes of label settle it.
    const int w = std::min(kMaxWidth, std::max({width, targetWidth_, 256}));
    // Each side keeps its larger value: a 256 x 64 target asked for 300 x 40 becomes 300 x 64.
    const int h = std::min(kMaxHeight, std::max({height, targetHeight_, 64}));
    if (target_) {
        hr = target_->Resize(static_cast<UINT32>(w), static_cast<UINT32>(h));
    } else {
        hr = interop_->CreateBitmapRenderTarget(nullptr, static_cast<UINT32>(w),
                                                static_cast<UINT32>(h), &target_);
        // One DIP per pixel, so that the layout's pixel sizes hold on a scaled display too.
        if (SUCCEEDED(hr)) (void)target_->SetPixelsPerDip(1.0f);
    }
    // Dropping the target and its sizes makes the next call create a new one, not trust a target
    // whose resize failed.
    if (FAILED(hr)) {
        lastError_ = hr;
        target_.Reset();
        targetWidth_ = targetHeight_ = 0;
        return false;
    }
    targetWidth_ = w;
    targetHeight_ = h;
    return true;
}

bool DWriteTextRasterizer::Rasterize(std::u16string_view text, float px, bool bold, TextFont font,
                                     TextMask& out) {
    // Cleared first, so each false return leaves the caller an empty mask.
    out = {};
    // Written as negated comparisons so that a NaN size is refused as well.
    if (text.empty() || !(px >= 1) || !(px <= 1024)) return false;
    ComPtr<IDWriteTextLayout> layout = Layout(text, px, bold, font);
    DWRITE_TEXT_METRICS m{};
    if (!layout || FAILED(layout->GetMetrics(&m))) return false;
    // Rounded up so that a partly covered last column is kept: 37.2 gives 38, 0 gives 1 and 5000
    // is cut to 4096. Trailing spaces count here, unlike in Measure.
    const int w =
        std::clamp(static_cast<int>(std::ceil(m.widthIncludingTrailingWhitespace)), 1, kMaxWidth);
    const int h = std::clamp(static_cast<int>(std::ceil(m.height)), 1, kMaxHeight);
    // Titles are large: their outlines, filled by the canvas, are exact at any size, where
    // some bitmap targets (Wine's) turn large glyphs of a private font upside down, and
    // leave large Japanese glyphs of a system font as a few specks: large labels too.
    if (font != TextFont::Label || px >= kOutlineLabelSize) {
        // FromOutlines writes into mask_ by index, so the mask needs its full size before the
        // call.
        mask_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
        if (!FromOutlines(layout.Get(), -m.left, w, h)) return false;
        out = {mask_.data(), w, h, w};
        return true;
    }
    if (!EnsureTarget(w, h)) return false;

    // Fetched after EnsureTarget, since a resize can replace the bitmap in the DC. GetObject
    // returns the full DIBSECTION size only for a DIB section, which proves that the fields read
    // next are filled in. The loops below step four bytes per pixel, hence the check for 32 bits.
    HDC dc = target_->GetMemoryDC();
    DIBSECTION dib{};
    if (!dc || GetObjectW(GetCurrentObject(dc, OBJ_BITMAP), sizeof(dib), &dib) != sizeof(dib) ||
        !dib.dsBm.bmBits || dib.dsBm.bmBitsPixel != 32)
        return false;
    const int stride = dib.dsBm.bmWidthBytes;
    auto* bits = static_cast<u8*>(dib.dsBm.bmBits);
    // The DIB may be bottom-up: find where each row lies.
    const bool bottomUp = dib.dsBmih.biHeight > 0;
    // The height of the whole target, not of this line. With 64 rows stored bottom-up, line row 0
    // lies in memory row 63.
    const int rows = dib.dsBm.bmHeight;
    auto rowAt = [&](int y) {
        return bits + static_cast<size_t>(bottomUp ? rows - 1 - y : y) * stride;
    };
    // GDI may batch its drawing, so it is flushed before the pixels are touched directly.
    GdiFlush();
    // Only the corner used by this line is cleared; remains of earlier text outside it are never
    // read.
    for (int y = 0; y < h; ++y) std::memset(rowAt(y), 0, static_cast<size_t>(w) * 4);

    GlyphsToBitmap renderer(target_.Get(), params_.Get());
    // The layout's left edge is the line's left edge (the line is laid out leading).
    const float left = m.left;
    HRESULT hr = layout->SetTextAlignment(DWRITE_TEXT_ALIGNMENT_LEADING);
    // Shifting by -left puts the line's left edge in column 0.
    if (SUCCEEDED(hr)) hr = layout->Draw(nullptr, &renderer, -left, 0);
    if (FAILED(hr)) {
        lastError_ = hr;
        return false;
    }
    // Flushed again, so the glyphs have reached memory before they are read.
    GdiFlush();
    // No clearing is needed, as the loop writes every byte. Rows are packed without padding, so
    // the mask's stride is w.
    mask_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        const u8* src = rowAt(y);
        u8* dst = mask_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            const u8* p = src + static_cast<size_t>(x) * 4;
            // The strongest colour byte is the coverage. The fourth byte is left out because GDI
            // does not maintain alpha.
            dst[x] = std::max({p[0], p[1], p[2]});
        }
    }
    // A blank result may also be text made only of spaces; the outline pass then yields an equally
    // blank mask and still succeeds.
    const bool inked = std::any_of(mask_.begin(), mask_.end(), [](u8 v) { return v != 0; });
    if (!inked && !FromOutlines(layout.Get(), -left, w, h)) return false;
    // Points into mask_, so the caller owns nothing and must not free it.
    out = {mask_.data(), w, h, w};
    return true;
}

// Expects mask_ to hold w * h bytes already, and overwrites them all on success. `x` is the
// horizontal shift that brings the line's left edge to column 0.
bool DWriteTextRasterizer::FromOutlines(IDWriteTextLayout* layout, float x, int w, int h) {
    // Some DirectWrite implementations (Wine's) leave the bitmap target blank; the glyphs'
    // outlines, filled by the CPU canvas, give the same line.
    outline_.Clear();
    OutlineToPath sink(outline_);
    GlyphsToOutline renderer(sink);
    const HRESULT hr = layout->Draw(nullptr, &renderer, x, 0);
    if (FAILED(hr)) {
        lastError_ = hr;
        return false;
    }
    // Starts fully transparent, so pixels outside the glyphs give coverage 0.
    scratch_.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    if (!canvas_) canvas_ = std::make_unique<CpuCanvas>();
    if (!canvas_->SetTarget(scratch_.data(), w, h, w * 4)) return false;
    // The fill mode is read only after Draw, since the runs set it; the wrong rule could fill the
    // holes in letters.
    canvas_->FillPath(outline_, sink.mode, Paint::Solid(kWhite));
    // The top byte is the alpha of white paint, hence the coverage: 0x80 there becomes 128.
    for (size_t i = 0; i < scratch_.size(); ++i) mask_[i] = static_cast<u8>(scratch_[i] >> 24);
    return true;
}

// Takes the same sizes as Rasterize and appends to `out`, which may keep some figures after a
// failure. The fill mode is not passed on to the caller.
bool DWriteTextRasterizer::Outline(std::u16string_view text, float px, bool bold, TextFont font,
                                   Vec2 origin, Path& out) {
    if (text.empty() || !(px >= 1) || !(px <= 1024)) return false;
    ComPtr<IDWriteTextLayout> layout = Layout(text, px, bold, font);
    DWRITE_TEXT_METRICS m{};
    if (!layout || FAILED(layout->GetMetrics(&m))) return false;
    // The line's left edge at the origin, as in the coverage mask.
    const HRESULT hr = LayoutOutline(layout.Get(), {origin.x - m.left, origin.y}, out);
    if (FAILED(hr)) {
        lastError_ = hr;
        return false;
    }
    return true;
}

// Returns zero size on bad input or failure. The result is neither rounded nor cut to the mask
// limits, and trailing spaces are not counted in its width.
Vec2 DWriteTextRasterizer::Measure(std::u16string_view text, float px, bool bold, TextFont font) {
    if (text.empty() || !(px >= 1) || !(px <= 1024)) return {};
    ComPtr<IDWriteTextLayout> layout = Layout(text, px, bold, font);
    DWRITE_TEXT_METRICS m{};
    if (!layout || FAILED(layout->GetMetrics(&m))) return {};
    return {m.width, m.height};
}

}  // namespace bw
