// The Direct2D canvas on the real graphics device: each operation read back pixel by pixel
// from an offscreen target (Wine's Direct2D draws without antialiasing, so the checks stay
// a pixel or more away from edges).
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <cmath>
#include <memory>

#include "gfx/graphics_win.h"
#include "render/canvas_d2d_win.h"
#include "render/shared_shapes.h"

namespace bw {
namespace {

// Size of the offscreen target in pixels. Rectangles and points that are read back have to stay
// within it, because At does no bounds check.
constexpr int kW = 160, kH = 120;

// One pixel as it lies in memory: the members follow the byte order of the B8G8R8A8 format, so At
// can fill them straight from four bytes. Colours are premultiplied by alpha.
struct Px {
    int b, g, r, a;
};

// The device is shared by the whole suite, while target_ and cpu_ are created anew for each test.
// A test calls Draw first, then checks the result with At and CountLit, which read only the CPU
// copy.
class D2dCanvasTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { device_.reset(); }
    static void SetUpTestSuite() {
        // Has to happen here and not in SetUp: the fixture's g_ dereferences device_ while the
        // test object is being constructed, which comes after the suite setup but before SetUp.
        device_ = std::make_unique<Graphics>();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(StartGraphicsDevice(*device_, CreateSceneResources));
    }

    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(g_, kW, kH, &target_)));
        D2D1_BITMAP_PROPERTIES1 props{};
        props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
        props.dpiX = props.dpiY = 96.0f;
        // Direct2D allows CPU_READ only together with CANNOT_DRAW, so this bitmap can't be the
        // render target itself. Drawing goes to target_ and is then copied here, which needs the
        // same pixel format on both sides.
        props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
        ASSERT_TRUE(SUCCEEDED(g_.dc->CreateBitmap(D2D1::SizeU(kW, kH), nullptr, 0, &props, &cpu_)));
    }

    // Draws with a fresh canvas over a transparent target, then reads the target back.
    template <typename F>
    void Draw(F&& draw) {
        ID2D1DeviceContext* dc = g_.dc.Get();
        dc->SetTarget(target_.Get());
        dc->BeginDraw();
        D2dCanvas c(dc, g_.dc1.Get(), kW, kH);
        c.SetTransform(Mat32::Identity());
        // target_ keeps its pixels between calls, so without this a second Draw in the same test
        // would add to the first picture.
        c.Clear({0, 0, 0, 0});
        draw(c);
        // Direct2D's drawing calls return no result; their errors surface here. The copy below has
        // to wait for this call, since drawing may still be batched until then. A failed assertion
        // leaves only Draw, not the test that called it.
        ASSERT_TRUE(SUCCEEDED(dc->EndDraw()));
        dc->SetTarget(nullptr);
        ASSERT_TRUE(SUCCEEDED(cpu_->CopyFromBitmap(nullptr, target_.Get(), nullptr)));
    }

    Px At(int x, int y) {
        D2D1_MAPPED_RECT m{};
        EXPECT_TRUE(SUCCEEDED(cpu_->Map(D2D1_MAP_OPTIONS_READ, &m)));
        // Rows are pitch bytes apart, which can be more than 4 * kW, so the row offset has to come
        // from the mapping.
        const BYTE* p = m.bits + static_cast<size_t>(m.pitch) * y + 4 * x;
        // Copied out before Unmap, after which p no longer points at valid memory.
        const Px px{p[0], p[1], p[2], p[3]};
        cpu_->Unmap();
        return px;
    }

    // Counts the pixels that are more than half opaque. Right and bottom are exclusive, so a
    // filled rectangle on whole pixels counts exactly width times height, and an empty one gives
    // 0.
    int CountLit(const RectI& r) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += At(x, y).a > 127;
        return n;
    }

    // The suite's device, started once for all its tests.
    static inline std::unique_ptr<Graphics> device_;
    Graphics& g_ = *device_;
    ComPtr<ID2D1Bitmap1> target_, cpu_;
};

TEST_F(D2dCanvasTest, SolidPaintIsPremultipliedAndOpacityScalesAlpha) {
    Draw([](Canvas& c) {
        c.FillRect({10, 10, 50, 50}, Paint::Solid(Rgb(0xFF8000)));
        Paint half = Paint::Solid(Rgb(0xFF8000, 0.8f));
        half.opacity = 0.5f;
        c.FillRect({60, 10, 100, 50}, half);
    });
    const Px full = At(30, 30), faded = At(80, 30);
    EXPECT_EQ(full.a, 255);
    EXPECT_EQ(full.r, 255);
    EXPECT_NEAR(full.g, 128, 1);
    EXPECT_EQ(full.b, 0);
    EXPECT_NEAR(faded.a, 102, 1);  // 0.8 x 0.5
    EXPECT_NEAR(faded.r, 102, 1);  // premultiplied
    // Green 0x80 is 128, and 128 x 0.4 = 51.2.
    EXPECT_NEAR(faded.g, 51, 1);
    EXPECT_EQ(At(55, 30).a, 0);
}

TEST_F(D2dCanvasTest, TransformPlacesShapesAtScaleOneAndAHalf) {
    // Scales first, then moves: corner (40,20) becomes (60,30), then (80,40). In the other order
    // the offset would be scaled too and dx would be 30, not 20.
    const Mat32 m = Mat32::Scale(1.5f) * Mat32::Translate(20, 10);
    Draw([&](Canvas& c) {
        c.SetTransform(m);
        EXPECT_EQ(c.Transform().m11, 1.5f);
        EXPECT_EQ(c.Transform().dx, 20.0f);
        c.FillRect({0, 0, 40, 20}, Paint::Solid(kWhite));  // lands on (20,10)-(80,40)
    });
    EXPECT_EQ(At(21, 11).a, 255);
    EXPECT_EQ(At(78, 38).a, 255);
    EXPECT_EQ(At(82, 25).a, 0);
    EXPECT_EQ(At(50, 42).a, 0);
    EXPECT_EQ(CountLit({0, 0, kW, kH}), 60 * 30);
}

TEST_F(D2dCanvasTest, ClipKeepsDrawingInsideAndUnbalancedPopsAreIgnored) {
    Draw([](Canvas& c) {
        c.PopClip();  // nothing pushed: no effect
        c.SetTransform(Mat32::Translate(10, 0));
        c.PushClip({20, 20, 60, 50});  // (30,20)-(70,50) on the target
        // Far larger than the target, so the only thing that can limit the lit area is the clip.
        c.FillRect({-100, -100, 400, 400}, Paint::Solid(kWhite));
        c.PopClip();
        c.PopClip();
        c.SetTransform(Mat32::Identity());
        c.FillRect({100, 100, 110, 110}, Paint::Solid(kWhite));  // after the clip: whole
    });
    // Stops at row 90 to leave out the square drawn after the clip, which the last count checks on
    // its own.
    EXPECT_EQ(CountLit({0, 0, kW, 90}), 40 * 30);
    EXPECT_EQ(At(30, 20).a, 255);
    EXPECT_EQ(At(69, 49).a, 255);
    EXPECT_EQ(At(29, 30).a, 0);
    EXPECT_EQ(At(70, 30).a, 0);
    EXPECT_EQ(CountLit({90, 90, kW, kH}), 100);
}

TEST_F(D2dCanvasTest, ClearInsideAClipErasesOnlyThere) {
    Draw([](Canvas& c) {
        c.FillRect({0, 0, kW, kH}, Paint::Solid(kWhite));
        c.PushClip({40, 40, 80, 60});
        // Clear replaces pixels, where a transparent fill would blend and leave the white as it
        // was.
        c.Clear({0, 0, 0, 0});
        c.PopClip();
    });
    EXPECT_EQ(At(40, 40).a, 0);
    EXPECT_EQ(At(79, 59).a, 0);
    EXPECT_EQ(At(39, 50).a, 255);
    EXPECT_EQ(At(80, 50).a, 255);
    EXPECT_EQ(CountLit({0, 0, kW, kH}), kW * kH - 40 * 20);
}

TEST_F(D2dCanvasTest, FillModesOfNestedSquares) {
    Path p;
    const Vec2 outer[] = {{10, 10}, {70, 10}, {70, 70}, {10, 70}};
    const Vec2 inner[] = {{30, 30}, {50, 30}, {50, 50}, {30, 50}};  // same winding
    p.Polygon(outer);
    p.Polygon(inner);
    Draw([&](Canvas& c) {
        c.FillPath(p, FillMode::NonZero, Paint::Solid(kWhite));
        // Moves the second fill 80 pixels right so both results fit one target: x 40 in the path
        // is read at 120, and x 15 at 95.
        c.SetTransform(Mat32::Translate(80, 0));
        c.FillPath(p, FillMode::EvenOdd, Paint::Solid(kWhite));
    });
    EXPECT_EQ(At(40, 40).a, 255);  // non-zero: the inner square is filled
    EXPECT_EQ(At(120, 40).a, 0);   // even-odd: a hole
    EXPECT_EQ(At(95, 40).a, 255);
    EXPECT_EQ(CountLit({0, 0, 80, kH}), 60 * 60);
    EXPECT_EQ(CountLit({80, 0, kW, kH}), 60 * 60 - 20 * 20);
}

TEST_F(D2dCanvasTest, EmptyAndOpenPathsDrawNothingWrong) {
    Path empty, open;
    open.BeginFigure({10, 10});
    open.LineTo({60, 10});
    open.LineTo({60, 60});  // never ended: filled as if closed, stroked open
    Draw([&](Canvas& c) {
        c.FillPath(empty, FillMode::NonZero, Paint::Solid(kWhite));
        c.StrokePath(empty, 4, Paint::Solid(kWhite));
        // The implied closing edge runs from (60,60) back to (10,10), so the inside is where x is
        // greater than y: (50,20) is in, (20,50) is out.
        c.FillPath(open, FillMode::NonZero, Paint::Solid(kWhite));
    });
    EXPECT_EQ(At(50, 20).a, 255);  // inside the triangle
    EXPECT_EQ(At(20, 50).a, 0);    // outside it
}

TEST_F(D2dCanvasTest, PrebuiltFishTailMatchesItsOutline) {
    // The prebuilt shape (realization or geometry) and the same outline as a path cover the
    // same pixels, up to the realization's flattening along the edges.
    const Mat32 m = Mat32::Scale(40) * Mat32::Translate(90, 60);
    Path outline;
    PrebuiltShapePath(ShapeId::FishTail, outline);
    Draw([&](Canvas& c) {
        c.SetTransform(m);
        c.FillShape(ShapeId::FishTail, Paint::Solid(kWhite));
    });
    // Counted before the next Draw, which overwrites the CPU copy.
    const int shape = CountLit({0, 0, kW, kH});
    Draw([&](Canvas& c) {
        c.SetTransform(m);
        c.FillPath(outline, FillMode::NonZero, Paint::Solid(kWhite));
    });
    const int path = CountLit({0, 0, kW, kH});
    // The tail's area is 0.3025 square fish units: 484 pixels at 40 pixels per unit.
    EXPECT_NEAR(shape, 484, 25);
    EXPECT_NEAR(path, shape, 12);
}

TEST_F(D2dCanvasTest, MadeGradientSortsItsStopsAndClampsPastTheEnds) {
    // Listed in reverse order on purpose: the red stop at 0 has to end up first.
    const GradientStop stops[] = {{1.0f, Rgb(0x0000FF)}, {0.0f, Rgb(0xFF0000)}};
    Draw([&](Canvas& c) {
        const GradientId g = c.MakeGradient(stops);
        EXPECT_GE(g, gradients::kBuiltInCount);
        // The gradient runs from x 40 to x 120, so x 10 and x 150 lie past its ends and x 80 is
        // halfway.
        c.FillRect({0, 0, kW, 40}, Paint::Linear(g, {40, 0}, {120, 0}));
    });
    const Px left = At(10, 20), right = At(150, 20), mid = At(80, 20);
    EXPECT_EQ(left.a, 255);
    EXPECT_GT(left.r, 245);  // before the start: the first stop, red
    EXPECT_LT(left.b, 10);
    EXPECT_GT(right.b, 245);  // past the end: blue
    EXPECT_LT(right.r, 10);
    EXPECT_GT(mid.r, 40);  // between: both
    EXPECT_GT(mid.b, 40);
}

// Covers both linear and radial paints. Draw also asserts that the frame still ends without an
// error.
TEST_F(D2dCanvasTest, GradientWithoutStopsDrawsNothing) {
    Draw([](Canvas& c) {
        const GradientId g = c.MakeGradient({});
        c.FillRect({0, 0, kW, kH}, Paint::Linear(g, {0, 0}, {10, 0}));
        c.FillRect({0, 0, kW, kH}, Paint::Radial(g, {0, 0}, 10, 10));
    });
    EXPECT_EQ(CountLit({0, 0, kW, kH}), 0);
}

TEST_F(D2dCanvasTest, GlowLightsTheMiddleAndNothingPastItsRadius) {
    Draw([](Canvas& c) {
        c.SetTransform(Mat32::Scale(30) * Mat32::Translate(80, 60));
        // The ellipse reaches 60 pixels from the centre but the gradient's radius is only 30. The
        // points checked 45 and 40 pixels away are therefore inside the filled shape, and it is
        // the gradient that leaves them empty.
        c.FillEllipse({0, 0}, 2, 2, Paint::Radial(gradients::kGlow, {0, 0}, 1, 1, 1.0f));
    });
    EXPECT_GT(At(80, 60).a, 150);  // 0.9 in the middle
    EXPECT_EQ(At(80 + 45, 60).a, 0);
    EXPECT_EQ(At(80, 60 + 40).a, 0);
}

TEST_F(D2dCanvasTest, ImagesAreDrawnIntoAndBack) {
    Draw([](Canvas& c) {
        // A zero width and a height of 1048576 are both refused, and id 0 reports it.
        EXPECT_EQ(c.MakeImage(0, 8), 0u);
        EXPECT_EQ(c.MakeImage(8, 1 << 20), 0u);
        const ImageId img = c.MakeImage(16, 8);
        ASSERT_NE(img, 0u);
        c.SetTransform(Mat32::Translate(5, 5));
        c.BeginImage(img);
        EXPECT_EQ(c.Transform().dx, 0.0f);  // an image starts untransformed
        c.Clear({0, 0, 0, 0});
        // Fills only the left half of the 16 by 8 image; the right half stays transparent for the
        // checks below.
        c.FillRect({0, 0, 8, 8}, Paint::Solid(Rgb(0x00FF00)));
        c.EndImage();
        EXPECT_EQ(c.Transform().dx, 5.0f);  // and the canvas's comes back
        c.SetTransform(Mat32::Identity());
        c.DrawImage(img, {20, 20, 52, 36}, 1.0f, Sampling::Nearest);  // twice the size
        c.DrawImage(0, {0, 0, kW, kH}, 1.0f, Sampling::Nearest);      // no image: nothing
        const RectF right{8, 0, 16, 8};
        c.DrawImage(img, {100, 20, 116, 36}, 1.0f, Sampling::Nearest, &right);  // empty half
    });
    const Px in = At(25, 25), out = At(45, 25);
    EXPECT_EQ(in.a, 255);
    EXPECT_EQ(in.g, 255);
    EXPECT_EQ(out.a, 0);
    // Only the green half of the doubled image counts: 8 by 8 becomes 16 by 16. The missing image
    // and the empty source half add nothing.
    EXPECT_EQ(CountLit({0, 0, kW, kH}), 16 * 16);
}

TEST_F(D2dCanvasTest, AReleasedImageDrawsNothingAndItsSlotIsReused) {
    Draw([](Canvas& c) {
        const ImageId img = c.MakeImage(16, 8);
        ASSERT_NE(img, 0u);
        c.BeginImage(img);
        c.ReleaseImage(img);  // being drawn into: kept
        c.Clear(Rgb(0x00FF00));
        c.EndImage();
        c.DrawImage(img, {0, 0, 16, 8}, 1.0f, Sampling::Nearest);
        c.ReleaseImage(img);
        // Releasing the same id again, or id 0, must have no effect.
        c.ReleaseImage(img);
        c.ReleaseImage(0);
        c.DrawImage(img, {40, 0, 56, 8}, 1.0f, Sampling::Nearest);  // released: nothing
        const ImageId again = c.MakeImage(4, 4);
        // The new image gets the very same id, so an id kept after its release can come to name a
        // different image.
        EXPECT_EQ(again, img);
        c.ReleaseImage(again);
    });
    EXPECT_EQ(At(4, 4).g, 255);
    EXPECT_EQ(CountLit({0, 0, kW, kH}), 16 * 8);
}

TEST_F(D2dCanvasTest, TextIsMeasuredAndDrawnInTheBox) {
    const TextStyle style{12.5f, false, TextAlign::Leading};
    Vec2 shortSize, longSize;
    Draw([&](Canvas& c) {
        shortSize = c.MeasureText(u"Fish", style);
        longSize = c.MeasureText(u"Fish Fish Fish", style);
        EXPECT_EQ(c.MeasureText(u"", style).x, 0.0f);
        c.DrawText(u"Fish", {10, 10, 150, 40}, style, kWhite);
    });
    EXPECT_GT(shortSize.x, 10.0f);
    EXPECT_GT(shortSize.y, 8.0f);
    // Three words and two spaces come to a little over three times the single word, hence the
    // bounds of 2.5 and 4.
    EXPECT_GT(longSize.x, shortSize.x * 2.5f);
    EXPECT_LT(longSize.x, shortSize.x * 4.0f);
    int inside = 0;
    for (int y = 10; y < 40; ++y)
        for (int x = 10; x < 10 + static_cast<int>(shortSize.x) + 2; ++x) inside += At(x, y).a > 0;
    // Counts any alpha above 0, unlike CountLit, so thin or faint strokes are included.
    EXPECT_GT(inside, 10);
    EXPECT_EQ(CountLit({0, 41, kW, kH}), 0);
}

}  // namespace
}  // namespace bw
