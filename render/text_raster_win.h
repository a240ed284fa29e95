// Text for the CPU canvas from DirectWrite, drawn by its GDI interop bitmap render target
// (a memory DIB, no Direct3D) in grayscale and read back as coverage. The label format of
// the scene resources gives the family (the first installed of its list), weight and
// language, so the CPU and Direct2D paths set the same text. Where the bitmap target draws
// nothing (Wine's), the glyph outlines are filled instead.
#pragma once

#include <windows.h>
#include <dwrite.h>
#include <wrl/client.h>

#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/text_raster.h"

namespace bw {

class CpuCanvas;

// Appends the glyph outlines of a laid-out text to the path, the layout's origin at
// `origin`. The fill mode the glyphs ask for goes to `mode` when given.
HRESULT LayoutOutline(IDWriteTextLayout* layout, Vec2 origin, Path& out, FillMode* mode = nullptr);

class DWriteTextRasterizer final : public TextRasterizer {
public:
    // Lines wider or taller than this are cut; the bitmap target never grows beyond it.
    static constexpr int kMaxWidth = 4096;
    static constexpr int kMaxHeight = 512;
    // Labels from this size on are filled from their outlines, as titles always are.
    static constexpr float kOutlineLabelSize = 20;

    DWriteTextRasterizer();
    ~DWriteTextRasterizer() override;
    DWriteTextRasterizer(const DWriteTextRasterizer&) = delete;
    DWriteTextRasterizer& operator=(const DWriteTextRasterizer&) = delete;

    bool Rasterize(std::u16string_view text, float pixelSize, bool bold, TextFont font,
                   TextMask& out) override;
    Vec2 Measure(std::u16string_view text, float pixelSize, bool bold, TextFont font) override;
    bool Outline(std::u16string_view text, float pixelSize, bool bold, TextFont font, Vec2 origin,
                 Path& out) override;

    // The last failing DirectWrite or GDI call's result (S_OK when none failed).
    HRESULT LastError() const { return lastError_; }

private:
    Microsoft::WRL::ComPtr<IDWriteTextLayout> Layout(std::u16string_view text, float pixelSize,
                                                     bool bold, TextFont font);
    bool EnsureTarget(int width, int height);
    bool FromOutlines(IDWriteTextLayout* layout, float x, int width, int height);

    Microsoft::WRL::ComPtr<IDWriteGdiInterop> interop_;
    Microsoft::WRL::ComPtr<IDWriteBitmapRenderTarget> target_;
    Microsoft::WRL::ComPtr<IDWriteRenderingParams> params_;
    int targetWidth_ = 0, targetHeight_ = 0;
    std::vector<u8> mask_;
    // The outline fallback: glyph outlines as a path, filled by a canvas of its own.
    Path outline_;
    std::vector<u32> scratch_;
    std::unique_ptr<CpuCanvas> canvas_;
    HRESULT lastError_ = S_OK;
};

}  // namespace bw
