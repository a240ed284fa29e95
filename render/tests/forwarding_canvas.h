// A canvas for the drawing tests that forwards to a CPU canvas and records what its
// callers asked of it.
#pragma once

#include <vector>
#include "render/canvas_cpu.h"

namespace bw {

// A CPU canvas seen from outside: it counts the lines and stroked paths drawn, the images
// released, and makes the next `failures` image drawings fail, as a device's EndDraw can.
class ForwardingCanvas final : public Canvas {
public:
    explicit ForwardingCanvas(CpuCanvas& c) : c_(c) {}
    int failures = 0;  // how many of the next EndImage calls fail
    int lines = 0, strokedPaths = 0;
    std::vector<ImageId> released;

    int Width() const override { return c_.Width(); }
    int Height() const override { return c_.Height(); }
    void SetTransform(const Mat32& m) override { c_.SetTransform(m); }
    Mat32 Transform() const override { return c_.Transform(); }
    void Clear(Color c) override { c_.Clear(c); }
    void FillRect(const RectF& r, const Paint& p) override { c_.FillRect(r, p); }
    void FillRoundedRect(const RectF& r, float rx, float ry, const Paint& p) override {
        c_.FillRoundedRect(r, rx, ry, p);
    }
    void FillEllipse(Vec2 o, float rx, float ry, const Paint& p) override {
        c_.FillEllipse(o, rx, ry, p);
    }
    void FillPath(const Path& path, FillMode mode, const Paint& p) override {
        c_.FillPath(path, mode, p);
    }
    void FillShape(ShapeId shape, const Paint& p) override { c_.FillShape(shape, p); }
    void StrokeRect(const RectF& r, float w, const Paint& p, bool round) override {
        c_.StrokeRect(r, w, p, round);
    }
    void StrokeRoundedRect(const RectF& r, float rx, float ry, float w, const Paint& p,
                           bool round) override {
        c_.StrokeRoundedRect(r, rx, ry, w, p, round);
    }
    void StrokeEllipse(Vec2 o, float rx, float ry, float w, const Paint& p, bool round) override {
        c_.StrokeEllipse(o, rx, ry, w, p, round);
    }
    void DrawLine(Vec2 a, Vec2 b, float w, const Paint& p, bool round) override {
        ++lines;
        c_.DrawLine(a, b, w, p, round);
    }
    void StrokePath(const Path& path, float w, const Paint& p, bool round) override {
        ++strokedPaths;
        c_.StrokePath(path, w, p, round);
    }
    void PushClip(const RectF& r) override { c_.PushClip(r); }
    void PopClip() override { c_.PopClip(); }
    GradientId MakeGradient(std::span<const GradientStop> stops) override {
        return c_.MakeGradient(stops);
    }
    ImageId MakeImage(int w, int h) override { return c_.MakeImage(w, h); }
    void BeginImage(ImageId image) override { c_.BeginImage(image); }
    bool EndImage() override {
        const bool ok = c_.EndImage();
        if (failures > 0) {
            --failures;
            return false;
        }
        return ok;
    }
    void DrawImage(ImageId image, const RectF& dest, float opacity, Sampling sampling,
                   const RectF* source) override {
        c_.DrawImage(image, dest, opacity, sampling, source);
    }
    void ReleaseImage(ImageId image) override {
        if (image != 0) released.push_back(image);  // releasing 0 is no release
        c_.ReleaseImage(image);
    }
    void DrawText(std::u16string_view text, const RectF& box, const TextStyle& style,
                  Color c) override {
        c_.DrawText(text, box, style, c);
    }
    Vec2 MeasureText(std::u16string_view text, const TextStyle& style) override {
        return c_.MeasureText(text, style);
    }

private:
    CpuCanvas& c_;
};

}  // namespace bw
