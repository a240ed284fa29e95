// The canvas drawn on the CPU: an antialiased scanline rasterizer over a premultiplied
// BGRA buffer that the caller owns (a DIB section, a snapshot's pixels). One thread; its
// working memory is reserved up front, so a steady frame allocates nothing.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "render/canvas.h"
#include "render/cpu_raster.h"
#include "render/text_raster.h"

namespace bw {

class CpuCanvas final : public Canvas {
public:
    static constexpr int kMaxTargetExtent = 16384;
    static constexpr int kMaxClipDepth = 32;
    static constexpr size_t kMaxGradients = 64;
    static constexpr size_t kMaxImages = 64;
    static constexpr size_t kImageBudgetBytes = size_t{96} << 20;

    explicit CpuCanvas(TextRasterizer* text = nullptr);
    ~CpuCanvas() override;
    CpuCanvas(const CpuCanvas&) = delete;
    CpuCanvas& operator=(const CpuCanvas&) = delete;

    // The buffer drawn into: width x height pixels, rows `strideBytes` apart, each pixel
    // premultiplied B, G, R, A bytes. Resets the transform and clips. False (and no
    // target: nothing is drawn) for a null buffer, a size outside 1..kMaxTargetExtent or a
    // stride shorter than a row.
    bool SetTarget(void* pixels, int width, int height, int strideBytes);
    void SetTextRasterizer(TextRasterizer* text) { text_ = text; }

    // The smallest pixel rectangle holding everything drawn since the last reset (clears
    // to transparent do not count: they only take back what was drawn). Empty when
    // nothing was drawn.
    RectI DrawnBounds() const { return drawn_; }
    void ResetDrawnBounds() { drawn_ = {}; }
    // Also marks, in a grid of tiles over the target (one byte a tile, rows of `columns`),
    // every tile a drawn pixel lies in; null stops the marking. The grid must cover the
    // target.
    void TrackTiles(u8* tiles, int tileWidth, int tileHeight, int columns, int rows);

    int Width() const override { return width_; }
    int Height() const override { return height_; }
    void SetTransform(const Mat32& m) override;
    Mat32 Transform() const override { return transform_; }
    void Clear(Color c) override;
    void FillRect(const RectF& r, const Paint& p) override;
    void FillRoundedRect(const RectF& r, float rx, float ry, const Paint& p) override;
    void FillEllipse(Vec2 centre, float rx, float ry, const Paint& p) override;
    void FillPath(const Path& path, FillMode mode, const Paint& p) override;
    void FillShape(ShapeId shape, const Paint& p) override;
    void StrokeRect(const RectF& r, float width, const Paint& p, bool round = false) override;
    void StrokeRoundedRect(const RectF& r, float rx, float ry, float width, const Paint& p,
                           bool round = false) override;
    void StrokeEllipse(Vec2 centre, float rx, float ry, float width, const Paint& p,
                       bool round = false) override;
    void DrawLine(Vec2 a, Vec2 b, float width, const Paint& p, bool round = true) override;
    void StrokePath(const Path& path, float width, const Paint& p, bool round = true) override;
    void PushClip(const RectF& r) override;
    void PopClip() override;
    GradientId MakeGradient(std::span<const GradientStop> stops) override;
    ImageId MakeImage(int width, int height) override;
    void BeginImage(ImageId image) override;
    bool EndImage() override;
    void ReleaseImage(ImageId image) override;
    void DrawImage(ImageId image, const RectF& dest, float opacity, Sampling sampling,
                   const RectF* source = nullptr) override;
    // Inline: where windows.h is included DrawText is a macro, and this stays callable there.
    void DrawText(std::u16string_view text, const RectF& box, const TextStyle& style,
                  Color c) override {
        DrawTextLine(text, box, style, c);
    }
    void DrawTextLine(std::u16string_view text, const RectF& box, const TextStyle& style, Color c);
    Vec2 MeasureText(std::u16string_view text, const TextStyle& style) override;
    bool TextOutline(std::u16string_view text, const RectF& box, const TextStyle& style,
                     Path& out) override;

    // The pixels of an image (premultiplied BGRA, rows of `width`), for tests and tools.
    const u32* ImagePixels(ImageId image, int* width, int* height) const;

    struct Gradient {
        std::array<u32, 256> ramp{};  // premultiplied colour at t = i / 255
        bool used = false;
        bool visible = false;  // some colour of the ramp is not transparent
    };
    struct Image {
        std::vector<u32> pixels;
        int width = 0, height = 0;
    };
    struct PaintSetup;

private:
    struct Target {
        u8* bits = nullptr;
        int width = 0, height = 0, stride = 0;
    };
    struct Saved {
        Target target;
        Mat32 transform;
        bool transformOk = true;
        std::array<RectI, kMaxClipDepth + 1> clips{};
        int depth = 0, overflow = 0;
        RectI drawn;
    };

    RectI Clip() const { return clipOverflow_ ? RectI{} : clips_[static_cast<size_t>(depth_)]; }
    bool Drawable() const { return target_.bits && transformOk_; }
    void Fill(const Path& path, FillMode mode, const Paint& p);
    void Stroke(const Path& path, float width, const Paint& p, bool round);
    template <class Emit>
    void Rasterize(RectF bounds, FillMode mode, const Paint& paint, Emit&& emit);
    bool Prepare(const Paint& paint, PaintSetup& out) const;
    // The paint prepared and the pixel box the bounds cover inside the clip; false when
    // nothing would be drawn.
    bool PrepareBox(RectF bounds, const Paint& paint, PaintSetup& setup, RectI& box) const;
    // Fills (width 0) or strokes an ellipse that is large and round enough from its
    // distance to the rim; false (nothing drawn) when it must take the polygon path.
    bool EllipseField(Vec2 centre, float rx, float ry, float width, const Paint& paint);
    // The same for a line under a transform that keeps angles.
    bool DrawLineField(Vec2 a, Vec2 b, float width, const Paint& paint, bool round);
    template <class RowFn>
    void FieldRows(const PaintSetup& setup, const RectI& box, RowFn&& row);
    void BlendSpan(const PaintSetup& s, int y, int x0, int x1, const u8* coverage);
    void BuildRect(const RectF& r);
    bool AxisRect(const RectF& r, RectF& out) const;
    void FillAxisRects(const RectF& outer, const RectF* inner, const Paint& p);
    void BuildRoundedRect(const RectF& r, float rx, float ry);
    void BuildEllipse(Vec2 c, float rx, float ry);
    void Reserve(int width);
    void AddDrawn(const RectI& r, bool markTiles = true);
    void MarkSpan(int y, int x0, int x1);

    Target target_;
    int width_ = 0, height_ = 0;
    Mat32 transform_;
    bool transformOk_ = true;
    std::array<RectI, kMaxClipDepth + 1> clips_{};
    int depth_ = 0;
    int clipOverflow_ = 0;  // pushes beyond the stack: they clip everything away
    RectI drawn_;
    u8* tiles_ = nullptr;
    int tileW_ = 1, tileH_ = 1, tileCols_ = 0, tileRows_ = 0;

    TextRasterizer* text_ = nullptr;
    raster::Accumulator acc_;
    std::vector<u8> coverage_;
    std::vector<u32> spanPixels_;  // one run's colours before they are blended
    Path scratch_;
    std::array<Path, static_cast<size_t>(ShapeId::Count)> shapes_;
    std::unique_ptr<std::array<Gradient, kMaxGradients>> gradients_;
    std::array<Image, kMaxImages> images_;
    size_t imageBytes_ = 0;
    ImageId drawingImage_ = 0;
    Saved saved_;
};

// Premultiplied B, G, R, A bytes of a straight-alpha colour (channels clamped to 0..1),
// as a little-endian word 0xAARRGGBB.
u32 PremultipliedPixel(Color c);

}  // namespace bw
