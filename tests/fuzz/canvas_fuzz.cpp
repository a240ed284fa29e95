// The CPU canvas driven by operation lists decoded from the input: every drawing call with
// hostile numbers (NaN, infinities, huge and zero scales, many points), clips, gradients and
// images. Nothing may be written outside the target, and every pixel stays a valid
// premultiplied colour.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "render/canvas_cpu.h"
#include "tests/fuzz/fuzz_input.h"

namespace {

// Marks memory the canvas must leave alone. Read as a pixel it has blue 239 above alpha 222, so no
// valid premultiplied colour can be mistaken for it.
constexpr uint32_t kGuard = 0xDEADBEEF;
// Guard words before the first row and after the last one.
constexpr size_t kPad = 64;

// Text as solid blocks, half an em wide a character; refuses what no font would draw.
class BlockText final : public bw::TextRasterizer {
public:
    // The mask points into bits_, so it holds only until the next call. Eight characters at 20 px
    // give a block of 80 by 20.
    bool Rasterize(std::u16string_view text, float px, bool, bw::TextFont, bw::TextMask& out) override {
        // Written as a negated range so that NaN, which fails every comparison, is refused as
        // well. The width test below works the same way and also bounds the buffer.
        if (!(px > 0 && px < 512)) return false;
        const float w = static_cast<float>(text.size()) * px * 0.5f;
        if (!(w < 4096)) return false;
        w_ = static_cast<int>(w);
        h_ = static_cast<int>(px);
        bits_.assign(static_cast<size_t>(w_) * static_cast<size_t>(h_), 200);
        out = {bits_.data(), w_, h_, w_};
        // Sizes below one pixel round down to an empty mask: px 0.5 gives height 0 and is refused.
        return w_ > 0 && h_ > 0;
    }
    // Unlike Rasterize this refuses nothing, so a negative or non-finite px comes back as such a
    // size.
    bw::Vec2 Measure(std::u16string_view text, float px, bool, bw::TextFont) override {
        return {static_cast<float>(text.size()) * px * 0.5f, px};
    }

private:
    std::vector<uint8_t> bits_;
    int w_ = 0, h_ = 0;
};

bw::Color AnyColour(bw::fuzz::Input& in) {
    return bw::Color{in.Unit(), in.Unit(), in.Unit(), in.Unit()};
}

// Gradient ids are taken from the input, not from what MakeGradient returned, so a paint may name
// one that this run never made.
bw::Paint AnyPaint(bw::fuzz::Input& in) {
    switch (in.Below(3)) {
        case 0: return bw::Paint::Solid(AnyColour(in));
        case 1: {
            const auto g = static_cast<bw::GradientId>(in.Below(12));
            const bw::Vec2 a{in.Wild(), in.Wild()}, b{in.Wild(), in.Wild()};
            return bw::Paint::Linear(g, a, b, in.Unit());
        }
        default: {
            const auto g = static_cast<bw::GradientId>(in.Below(12));
            const bw::Vec2 c{in.Wild(), in.Wild()};
            // Read into locals first: the order in which call arguments are evaluated is not
            // fixed, and the same input should give the same call in every build.
            const float rx = in.Wild(), ry = in.Wild(), opacity = in.Unit();
            return bw::Paint::Radial(g, c, rx, ry, opacity, {in.Wild(-8, 8), in.Wild(-8, 8)});
        }
    }
}

// The four edges are independent, so the rectangle may be inverted or empty.
bw::RectF AnyRect(bw::fuzz::Input& in) {
    const float l = in.Wild(), t = in.Wild(), r = in.Wild(), b = in.Wild();
    return {l, t, r, b};
}

bw::Mat32 AnyTransform(bw::fuzz::Input& in) {
    switch (in.Below(4)) {
        case 0: return bw::Mat32::Scale(in.Wild(-4, 4));
        case 1: return bw::Mat32::Rotate(in.Wild(0, 360)) * bw::Mat32::Scale(in.Wild(0, 3));
        case 2: return bw::Mat32{};
        // Six free numbers: the matrix may skew, mirror or flatten everything onto a line.
        default: {
            const float a = in.Wild(-3, 3), b = in.Wild(-3, 3), c = in.Wild(-3, 3), d = in.Wild(-3, 3);
            return bw::Mat32{a, b, c, d, in.Wild(), in.Wild()};
        }
    }
}

// Figures need not be well formed: lines may come before any BeginFigure, and EndFigure may come
// with nothing open.
void AnyPath(bw::fuzz::Input& in, bw::Path& path) {
    path.Clear();
    // Now and then a great many points, the way a long polygon arrives.
    const unsigned n = in.Below(8) == 0 ? 2000u + in.U16() % 6000u : in.Below(24);
    // Stops with the input as well, so a large count from a short input does not run on.
    for (unsigned i = 0; i < n && !in.Empty(); ++i) {
        switch (in.Below(5)) {
            case 0: path.BeginFigure({in.Wild(), in.Wild()}); break;
            case 1:
            case 2: path.LineTo({in.Wild(), in.Wild()}); break;
            case 3: {
                const bw::Vec2 c1{in.Wild(), in.Wild()}, c2{in.Wild(), in.Wild()};
                path.CubicTo(c1, c2, {in.Wild(), in.Wild()});
                break;
            }
            default: path.EndFigure(in.Bool()); break;
        }
    }
}

}  // namespace

// Builds a guarded pixel buffer, runs the decoded operations on it, then checks the memory around
// the target, the pixels, the drawn bounds and the tiles.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    bw::fuzz::Input in(data, size);
    BlockText text;
    int w = 1 + static_cast<int>(in.Byte() % 160), h = 1 + static_cast<int>(in.Byte() % 120);
    // Now and then a long strip, wider than the canvas reserves at first, or a tall one.
    // Few operations there: every shape on a tall strip is thousands of rows.
    const unsigned shape = in.Below(16);
    if (shape == 0) w = 1 + static_cast<int>(in.U16() % 6000), h = 1 + h % 3;
    if (shape == 1) h = 1 + static_cast<int>(in.U16() % 6000), w = 1 + w % 3;
    const int maxOps = shape < 2 ? 24 : 200;
    // Up to two spare words a row, so that the stride and the width can differ.
    const int strideWords = w + static_cast<int>(in.Below(3));
    // For example a stride of 102 and 50 rows take 5100 words plus 128 of guard.
    std::vector<uint32_t> mem(static_cast<size_t>(strideWords) * static_cast<size_t>(h) + 2 * kPad, kGuard);
    uint32_t* pixels = mem.data() + kPad;
    // Only the visible part is zeroed; the row padding keeps the guard value for the check at the
    // end.
    for (int y = 0; y < h; ++y)
        std::fill_n(pixels + static_cast<size_t>(y) * static_cast<size_t>(strideWords), w, 0u);
    bw::CpuCanvas canvas(&text);
    // The canvas takes its stride in bytes, four to a pixel.
    if (!canvas.SetTarget(pixels, w, h, strideWords * 4)) bw::fuzz::Fail("SetTarget refused a valid target");
    std::vector<uint8_t> tiles;
    int tileW = 1, tileH = 1, tileCols = 0;
    if (in.Bool()) {
        tileW = 1 + static_cast<int>(in.Below(40));
        tileH = 1 + static_cast<int>(in.Below(40));
        // Rounded up so that a partial tile at the edge counts: width 100 with tiles of 40 gives 3
        // columns, the last covering 20 pixels.
        tileCols = (w + tileW - 1) / tileW;
        const int rows = (h + tileH - 1) / tileH;
        tiles.assign(static_cast<size_t>(tileCols) * static_cast<size_t>(rows), 0);
        canvas.TrackTiles(tiles.data(), tileW, tileH, tileCols, rows);
    }

    bw::Path path;
    // Starts with id 0, so there is an entry to pick before any image is made.
    std::vector<bw::ImageId> images{0};
    for (int op = 0; op < maxOps && !in.Empty(); ++op) {
        switch (in.Below(18)) {
            case 0: canvas.SetTransform(AnyTransform(in)); break;
            case 1: canvas.FillRect(AnyRect(in), AnyPaint(in)); break;
            case 2: {
                const bw::RectF r = AnyRect(in);
                const float rx = in.Wild(), ry = in.Wild();
                canvas.FillRoundedRect(r, rx, ry, AnyPaint(in));
                break;
            }
            case 3: {
                const bw::Vec2 c{in.Wild(), in.Wild()};
                const float rx = in.Wild(), ry = in.Wild();
                canvas.FillEllipse(c, rx, ry, AnyPaint(in));
                break;
            }
            case 4: {
                AnyPath(in, path);
                const bw::FillMode mode = in.Bool() ? bw::FillMode::EvenOdd : bw::FillMode::NonZero;
                canvas.FillPath(path, mode, AnyPaint(in));
                break;
            }
            case 5: {
                AnyPath(in, path);
                const float width = in.Wild(-2, 30);
                const bool round = in.Bool();
                canvas.StrokePath(path, width, AnyPaint(in), round);
                break;
            }
            case 6: canvas.FillShape(static_cast<bw::ShapeId>(in.Below(10)), AnyPaint(in)); break;
            case 7: {
                const bw::RectF r = AnyRect(in);
                const float width = in.Wild(-2, 30);
                const bool round = in.Bool();
                canvas.StrokeRect(r, width, AnyPaint(in), round);
                break;
            }
            case 8: {
                const bw::RectF r = AnyRect(in);
                const float rx = in.Wild(), ry = in.Wild(), width = in.Wild(-2, 30);
                const bool round = in.Bool();
                canvas.StrokeRoundedRect(r, rx, ry, width, AnyPaint(in), round);
                break;
            }
            case 9: {
                const bw::Vec2 c{in.Wild(), in.Wild()};
                const float rx = in.Wild(), ry = in.Wild(), width = in.Wild(-2, 30);
                const bool round = in.Bool();
                canvas.StrokeEllipse(c, rx, ry, width, AnyPaint(in), round);
                break;
            }
            case 10: {
                const bw::Vec2 a{in.Wild(), in.Wild()}, b{in.Wild(), in.Wild()};
                const float width = in.Wild(-2, 30);
                const bool round = in.Bool();
                canvas.DrawLine(a, b, width, AnyPaint(in), round);
                break;
            }
            // Pushes and pops are not paired: a pop may find nothing pushed, and clips may still
            // be open at the end.
            case 11: canvas.PushClip(AnyRect(in)); break;
            case 12: canvas.PopClip(); break;
            case 13: canvas.Clear(AnyColour(in)); break;
            case 14: {
                bw::GradientStop stops[6];
                // Zero to six stops, unsorted and partly outside 0 to 1.
                const unsigned n = in.Below(7);
                for (unsigned i = 0; i < n; ++i) stops[i] = {in.Wild(-0.5f, 1.5f), AnyColour(in)};
                (void)canvas.MakeGradient({stops, n});
                break;
            }
            case 15: {
                // Minus 8 lets the sizes be zero or negative. The remainder below keeps the sign,
                // giving widths from -8 to 199, while the factor 64 reaches about 4.19 million and
                // still fits an int.
                const int iw = static_cast<int>(in.U16()) - 8, ih = static_cast<int>(in.Byte()) - 8;
                images.push_back(canvas.MakeImage(in.Below(4) == 0 ? iw * 64 : iw % 200, ih));
                break;
            }
            case 16: {
                // Begins a listed image, ends one that may not be open, or begins an arbitrary
                // 32-bit id.
                const unsigned k = in.Below(3);
                if (k == 0) canvas.BeginImage(images[in.Below(static_cast<unsigned>(images.size()))]);
                else if (k == 1) canvas.EndImage();
                else canvas.BeginImage(static_cast<bw::ImageId>(in.U32()));
                break;
            }
            default: {
                // Either an id from the list, which may be the result of a refused size, or any
                // byte.
                const bw::ImageId image = in.Bool() ? images[in.Below(static_cast<unsigned>(images.size()))]
                                                    : static_cast<bw::ImageId>(in.Byte());
                const bw::RectF dest = AnyRect(in);
                const bw::RectF source = AnyRect(in);
                const float opacity = in.Unit();
                const bw::Sampling sampling = in.Bool() ? bw::Sampling::Linear : bw::Sampling::Nearest;
                // One time in four the destination serves as a text box instead, and the image
                // values read above go unused.
                if (in.Below(4) == 0) {
                    bw::TextStyle style;
                    style.size = in.Wild(-4, 60);
                    style.bold = in.Bool();
                    style.align = static_cast<bw::TextAlign>(in.Below(3));
                    canvas.DrawText(u"fish tag", dest, style, AnyColour(in));
                    (void)canvas.MeasureText(u"fish tag", style);
                } else {
                    canvas.DrawImage(image, dest, opacity, sampling, in.Bool() ? &source : nullptr);
                }
                break;
            }
        }
    }
    // The list can end with an image still open; drawing has to be back on the target before it is
    // inspected.
    canvas.EndImage();

    // Walks inwards from both ends of the buffer at once.
    for (size_t i = 0; i < kPad; ++i)
        if (mem[i] != kGuard || mem[mem.size() - 1 - i] != kGuard) bw::fuzz::Fail("write outside the target");
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(strideWords);
        for (int x = w; x < strideWords; ++x)
            if (row[x] != kGuard) bw::fuzz::Fail("write into the row padding");
        for (int x = 0; x < w; ++x) {
            // Alpha is the top byte, and no channel may exceed it: 0x80402010 passes with alpha
            // 128, while 0x40800000 fails with red 128 over alpha 64.
            const uint32_t p = row[x], a = p >> 24;
            if (((p >> 16) & 255) > a || ((p >> 8) & 255) > a || (p & 255) > a)
                bw::fuzz::Fail("pixel not premultiplied");
        }
    }
    // Every pixel that shows something lies inside the drawn bounds and in a marked tile:
    // the presenter copies only those to the screen.
    const bw::RectI drawn = canvas.DrawnBounds();
    // Empty bounds skip this test, but then any non-zero pixel fails the loop below, since no x
    // lies inside them.
    if (drawn.left < drawn.right)
        BW_FUZZ_CHECK(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= w && drawn.bottom <= h);
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = pixels + static_cast<size_t>(y) * static_cast<size_t>(strideWords);
        for (int x = 0; x < w; ++x) {
            // The target started at zero, so a zero pixel shows nothing and may lie outside the
            // bounds.
            if (!row[x]) continue;
            BW_FUZZ_CHECK(x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom);
            // With 40 by 40 tiles in 3 columns, pixel (90, 50) belongs to tile 1 * 3 + 2 = 5. The
            // list is empty when tracking was not switched on.
            if (!tiles.empty())
                BW_FUZZ_CHECK(tiles[static_cast<size_t>(y / tileH) * static_cast<size_t>(tileCols) +
                                    static_cast<size_t>(x / tileW)]);
        }
    }
    return 0;
}
