// Images whose drawing failed (a device that fails at the end of the drawing) are released
// by their owners and drawn again on the next frame, instead of being kept as they are.
#include <gtest/gtest.h>

#include <vector>
#include "render/canvas_cpu.h"
#include "render/floor_draw.h"
#include "render/small_life_draw.h"

namespace bw {
namespace {

// A CPU canvas whose next image drawings fail, as a device's EndDraw can.
class FailingImages final : public Canvas {
public:
    explicit FailingImages(CpuCanvas& c) : c_(c) {}
    int failures = 0;  // how many of the next EndImage calls fail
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
    void FillEllipse(Vec2 o, float rx, float ry, const Paint& p) override { c_.FillEllipse(o, rx, ry, p); }
    void FillPath(const Path& path, FillMode mode, const Paint& p) override { c_.FillPath(path, mode, p); }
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
        c_.DrawLine(a, b, w, p, round);
    }
    void StrokePath(const Path& path, float w, const Paint& p, bool round) override {
        c_.StrokePath(path, w, p, round);
    }
    void PushClip(const RectF& r) override { c_.PushClip(r); }
    void PopClip() override { c_.PopClip(); }
    GradientId MakeGradient(std::span<const GradientStop> stops) override { return c_.MakeGradient(stops); }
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
    void DrawText(std::u16string_view text, const RectF& box, const TextStyle& style, Color c) override {
        c_.DrawText(text, box, style, c);
    }
    Vec2 MeasureText(std::u16string_view text, const TextStyle& style) override {
        return c_.MeasureText(text, style);
    }

private:
    CpuCanvas& c_;
};

struct Target {
    std::vector<u32> px = std::vector<u32>(600 * 300);
    CpuCanvas cpu;
    FailingImages canvas{cpu};
    Target() { EXPECT_TRUE(cpu.SetTarget(px.data(), 600, 300, 600 * 4)); }
};

TEST(ImageFailure, AFloorImageDrawnWrongIsReleasedAndDrawnAgainNextFrame) {
    Target t;
    const RectI window{0, 0, 600, 300};
    FloorCache cache;
    const uint64_t owner = t.canvas.Serial();
    t.canvas.failures = 1;
    EXPECT_FALSE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(t.canvas.released.size(), 1u);
    EXPECT_FALSE(cache.Draw(t.canvas, Mat32::Identity()));  // nothing wrong is drawn
    EXPECT_LT(cache.Night(), 0);                             // and no night amount kept
    // The next frame, at the same night amount, draws it again.
    EXPECT_TRUE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(cache.Redraws(), 1);
    EXPECT_FLOAT_EQ(cache.Night(), 0.8f);
    EXPECT_TRUE(cache.Draw(t.canvas, Mat32::Identity()));
    EXPECT_TRUE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(cache.Redraws(), 1);  // up to date now
}

TEST(ImageFailure, ABubbleSpriteDrawnWrongIsReleasedAndMadeAgain) {
    Target t;
    t.canvas.failures = 1;
    EXPECT_EQ(MakeBubbleSprite(t.canvas), 0u);
    ASSERT_EQ(t.canvas.released.size(), 1u);
    const ImageId again = MakeBubbleSprite(t.canvas);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(t.canvas.released.size(), 1u);
    t.canvas.failures = 1;
    EXPECT_FALSE(PaintBubbleSprite(t.canvas, again));
    EXPECT_TRUE(PaintBubbleSprite(t.canvas, again));
}

}  // namespace
}  // namespace bw
