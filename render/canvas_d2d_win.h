// The canvas over the Direct2D device context: every operation is the Direct2D call the
// scene has always made, with the shared resources it is given (the one white brush
// recoloured, the round stroke style, the prebuilt geometries and their realizations, the
// glow and gradient brushes, the label text format).
#pragma once

#include <windows.h>
#include <d2d1_1.h>

#include "render/canvas.h"
#include "render/scene_resources_win.h"

namespace bw {

class D2dCanvas final : public Canvas {
public:
    // Draws into the context's current target of the given size with the resources made
    // for that context's device; dc1 (may be null) gives the realizations. inDraw: the
    // caller has begun drawing (BeginDraw) and ends it.
    D2dCanvas(SceneResources& resources, ID2D1DeviceContext* dc, ID2D1DeviceContext1* dc1,
              int width, int height, bool inDraw = true);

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

    void DrawText(std::u16string_view text, const RectF& box, const TextStyle& style,
                  Color c) override;
    Vec2 MeasureText(std::u16string_view text, const TextStyle& style) override;
    bool TextOutline(std::u16string_view text, const RectF& box, const TextStyle& style,
                     Path& out) override;

    ID2D1DeviceContext* Context() const { return dc_; }

private:
    // The brush for the paint, set up for this use; null when its resource is missing.
    ID2D1Brush* BrushFor(const Paint& p);
    // The glow where the renderer ignores gradient alpha: stacked translucent rings.
    void FillGlowRings(Vec2 centre, float rx, float ry, float opacity);
    bool GlowFallback(const Paint& p) const;
    // A path geometry of the path; null on failure or when it has no figure.
    ComPtr<ID2D1PathGeometry> Geometry(const Path& path, FillMode mode, bool filled);
    ComPtr<IDWriteTextLayout> Layout(std::u16string_view text, const TextStyle& style, float width,
                                     float height);

    SceneResources& res_;
    ID2D1DeviceContext* dc_;
    ID2D1DeviceContext1* dc1_;
    int width_, height_;
    bool inDraw_;
    Mat32 transform_;
    int clipDepth_ = 0;

    // The image being drawn into and what it replaced.
    struct ImageFrame {
        bool active = false;
        bool beganDraw = false;
        ImageId id = 0;
        ComPtr<ID2D1Image> oldTarget;
        Mat32 oldTransform;
    } image_;
};

}  // namespace bw
