#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/text_raster_win.h"

namespace bw {
namespace {

struct Ink {
    int count = 0, maxValue = 0, partial = 0;
    RectI box{1 << 30, 1 << 30, -1, -1};
};

Ink InkOf(const TextMask& m) {
    Ink k;
    for (int y = 0; y < m.height; ++y)
        for (int x = 0; x < m.width; ++x) {
            const int v = m.coverage[static_cast<size_t>(y) * m.stride + x];
            if (!v) continue;
            ++k.count;
            k.maxValue = std::max(k.maxValue, v);
            if (v < 200) ++k.partial;
            k.box = {std::min(k.box.left, x), std::min(k.box.top, y), std::max(k.box.right, x + 1),
                     std::max(k.box.bottom, y + 1)};
        }
    return k;
}

TEST(TextRaster, DirectWriteGivesAntialiasedCoverageOfTheLine) {
    DWriteTextRasterizer r;
    for (float px : {12.5f, 18.75f}) {  // the label size at scale 1 and 1.5
        SCOPED_TRACE(px);
        TextMask m;
        ASSERT_TRUE(r.Rasterize(u"GROWN! +15", px, false, TextFont::Label, m)) << std::hex << r.LastError();
        const Vec2 size = r.Measure(u"GROWN! +15", px, false, TextFont::Label);
        EXPECT_NEAR(m.width, size.x, 2.0f);
        EXPECT_NEAR(m.height, size.y, 1.0f);
        EXPECT_GT(size.y, px);  // a line is taller than the em
        EXPECT_LT(size.y, px * 2);
        const Ink ink = InkOf(m);
        EXPECT_GT(ink.count, static_cast<int>(px * px));  // ten glyphs of ink
        EXPECT_GE(ink.maxValue, 250);                     // stems are solid
        EXPECT_GT(ink.partial, ink.count / 10);           // edges are soft
        EXPECT_LE(ink.box.left, 3);                       // starts at the line's left
        EXPECT_GE(ink.box.right, m.width - 3);
    }
    // Larger text, more ink; a longer string, wider.
    TextMask a, b;
    ASSERT_TRUE(r.Rasterize(u"Lv. 3", 12.5f, false, TextFont::Label, a));
    const int small = InkOf(a).count, narrow = a.width;
    ASSERT_TRUE(r.Rasterize(u"Lv. 3", 25, false, TextFont::Label, b));
    EXPECT_GT(InkOf(b).count, small * 3);
    ASSERT_TRUE(r.Rasterize(u"Lv. 3 Lv. 3", 12.5f, false, TextFont::Label, b));
    EXPECT_GT(b.width, narrow * 2 - 4);
}

TEST(TextRaster, JapaneseLabelsDraw) {
    DWriteTextRasterizer r;
    TextMask m;
    ASSERT_TRUE(r.Rasterize(u"\u6210\u9577\uff01", 18.75f, true, TextFont::Label, m));  // "grown!" in Japanese
    EXPECT_GT(InkOf(m).count, 100);
}

TEST(TextRaster, BadSizesDrawNothing) {
    DWriteTextRasterizer r;
    TextMask m;
    EXPECT_FALSE(r.Rasterize(u"x", 0, false, TextFont::Label, m));
    EXPECT_FALSE(r.Rasterize(u"x", 1e9f, false, TextFont::Label, m));
    EXPECT_FALSE(r.Rasterize(u"", 12, false, TextFont::Label, m));
    EXPECT_EQ(r.Measure(u"x", -3, false, TextFont::Label), Vec2(0, 0));
}

TEST(TextRaster, TheCanvasBlendsItInItsColour) {
    DWriteTextRasterizer r;
    std::vector<u32> px(200 * 40, 0);
    CpuCanvas c(&r);
    ASSERT_TRUE(c.SetTarget(px.data(), 200, 40, 200 * 4));
    TextStyle style;
    style.size = 12.5f;
    style.align = TextAlign::Centre;
    // Through the interface, as the scene draws (windows.h renames DrawText in this file).
    Canvas& canvas = c;
    canvas.DrawText(u"Bubbles", {0, 5, 200, 35}, style, Rgb(0xFF5C8D));
    int inked = 0, left = 200, right = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) {
            const u32 p = px[static_cast<size_t>(y) * 200 + x];
            if (!(p >> 24)) continue;
            ++inked;
            left = std::min(left, x);
            right = std::max(right, x);
            if ((p >> 24) == 255) {
                EXPECT_EQ(p, 0xFFFF5C8Du);  // solid ink is the colour itself
            }
            EXPECT_LT(y, 5 + 20);  // the line sits at the box's top
        }
    EXPECT_GT(inked, 100);
    // Centred: the ink's middle lies within a few pixels of the box's.
    EXPECT_NEAR((left + right) / 2, 100, 4);
}

}  // namespace
}  // namespace bw
