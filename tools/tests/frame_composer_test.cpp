// The frame composer's layout (logo, title and caption places for several frame sizes,
// wrapping of Latin and Japanese text) with a text measure of fixed widths, and its drawing
// on the CPU canvas.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "render/canvas_cpu.h"
#include "tools/frame_composer.h"
#include "tools/tests/test_png.h"

namespace bw {
namespace {

// Latin characters half an em wide, Japanese ones a whole em; lines 1.2 em tall.
float CharWidth(char16_t ch) {
    return ch > 0x2FF ? 1.0f : 0.5f;
}
Vec2 FixedMeasure(std::u16string_view t, const TextStyle& s) {
    float w = 0;
    for (char16_t ch : t) w += CharWidth(ch) * s.size;
    return {w, s.size * 1.2f};
}

// The same widths as a coverage mask, for drawing.
class BlockText final : public TextRasterizer {
public:
    bool Rasterize(std::u16string_view text, float px, bool, TextFont font, TextMask& out) override {
        lastFont = font;
        w_ = static_cast<int>(FixedMeasure(text, TextStyle{px}).x);
        h_ = static_cast<int>(px);
        bits_.assign(static_cast<size_t>(w_ * h_), 255);
        out = {bits_.data(), w_, h_, w_};
        return w_ > 0;
    }
    Vec2 Measure(std::u16string_view text, float px, bool, TextFont) override {
        return FixedMeasure(text, TextStyle{px});
    }
    // The same block as an outline (one square figure per line), when outlines are on.
    bool Outline(std::u16string_view text, float px, bool, TextFont, Vec2 o, Path& out) override {
        if (!outlines) return false;
        const float w = std::floor(FixedMeasure(text, TextStyle{px}).x), h = std::floor(px);
        const Vec2 pts[] = {{o.x, o.y}, {o.x + w, o.y}, {o.x + w, o.y + h}, {o.x, o.y + h}};
        out.Polygon(pts);
        return w > 0;
    }
    TextFont lastFont = TextFont::Label;
    bool outlines = false;

private:
    std::vector<u8> bits_;
    int w_ = 0, h_ = 0;
};

std::vector<std::u16string> Wrap(std::u16string_view t, float width, float size = 10) {
    TextStyle s;
    s.size = size;
    return WrapText(t, width, s, FixedMeasure);
}

TEST(FrameComposer, LatinTextWrapsAtSpaces) {
    struct Case {
        std::u16string_view text;
        float width;
        std::vector<std::u16string> lines;
    } cases[] = {
        // 5 px a character at size 10.
        {u"fish swim behind windows", 60, {u"fish swim", u"behind", u"windows"}},
        {u"fish swim behind windows", 200, {u"fish swim behind windows"}},
        {u"fish swim behind windows", 45, {u"fish swim", u"behind", u"windows"}},
        {u"fish swim behind windows", 44, {u"fish", u"swim", u"behind", u"windows"}},
        // A word wider than the line stands alone; surrounding spaces go.
        {u"  a extraordinarily b  ", 30, {u"a", u"extraordinarily", u"b"}},
        {u"one\ntwo three", 200, {u"one", u"two three"}},
        {u"", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Wrap(c.text, c.width), c.lines) << std::string(c.text.begin(), c.text.end());
}

TEST(FrameComposer, JapaneseTextWrapsBetweenCharactersButNotBeforeClosingMarks) {
    // 10 px a character at size 10.
    EXPECT_EQ(Wrap(u"デスクトップが水族館に", 50),
              (std::vector<std::u16string>{u"デスクトッ", u"プが水族館", u"に"}));
    // "ー" and "。" never start a line: the break moves one character back.
    EXPECT_EQ(Wrap(u"あいうえおー", 50), (std::vector<std::u16string>{u"あいうえ", u"おー"}));
    EXPECT_EQ(Wrap(u"魚が泳ぐ。", 40), (std::vector<std::u16string>{u"魚が泳", u"ぐ。"}));
    // "「" never ends a line.
    EXPECT_EQ(Wrap(u"あいう「えお」", 40),
              (std::vector<std::u16string>{u"あいう", u"「えお」"}));
    // Latin words inside Japanese stay whole.
    EXPECT_EQ(Wrap(u"今日はSteamで", 50),
              (std::vector<std::u16string>{u"今日は", u"Steamで"}));
}

TEST(FrameComposer, TheTitleFontFollowsTheScript) {
    EXPECT_EQ(TitleFontFor(u"Coming soon to Steam"), TextFont::TitleLatin);
    EXPECT_EQ(TitleFontFor(u"Café"), TextFont::TitleLatin);
    EXPECT_EQ(TitleFontFor(u"水族館 Brinewick"), TextFont::TitleJapanese);
}

TEST(FrameComposer, TheLogoIsCentredAndSizedByTheFrame) {
    // LogoSize(1) = 1.35 + max(4.5, 3.8) = 5.85 em wide, 1.3 em tall.
    struct Case {
        int w, h;
        float em, left, top;
    } cases[] = {
        // em = min(0.2 H, 0.8 W / 5.85).
        {920, 430, 86.0f, 460 - 86 * 5.85f / 2, 159},      // dy = round((430 - 111.8) / 2)
        {462, 174, 34.8f, 231 - 34.8f * 5.85f / 2, 64},     // round((174 - 45.24) / 2) = 64.38
        {1280, 720, 144.0f, 640 - 144 * 5.85f / 2, 266},   // round((720 - 187.2) / 2) = 266.4
        {748, 896, 748 * 0.8f / 5.85f, 374 - 748 * 0.8f / 2, 0},  // width-bound
        // 1.5 times 920 x 430.
        {1380, 645, 129.0f, 690 - 129 * 5.85f / 2, 239},    // round((645 - 167.7) / 2) = 238.65
    };
    for (const Case& c : cases) {
        FrameSpec spec;
        spec.width = c.w;
        spec.height = c.h;
        spec.logo = LogoPlace::Centre;
        const FrameLayout L = LayoutFrame(spec, FixedMeasure);
        EXPECT_NEAR(L.logoSize, c.em, 1e-3f) << c.w;
        EXPECT_NEAR(L.logo.left, c.left, 1e-2f) << c.w;
        EXPECT_NEAR(L.logo.Width(), c.em * 5.85f, 1e-2f) << c.w;
        EXPECT_NEAR(L.logo.Height(), c.em * 1.3f, 1e-2f) << c.w;
        if (c.top > 0) {
            EXPECT_NEAR(L.logo.top, c.top, 1e-3f) << c.w;
        }
        // Always in the middle, within the frame.
        EXPECT_NEAR((L.logo.left + L.logo.right) / 2, c.w / 2.0f, 1e-2f);
        EXPECT_GE(L.logo.top, 0);
        EXPECT_LE(L.logo.bottom, static_cast<float>(c.h));
        EXPECT_TRUE(L.caption.empty());
        EXPECT_TRUE(L.title.empty());
    }
}

TEST(FrameComposer, TheTitleSitsUnderTheLogoAndTheBlockIsCentred) {
    FrameSpec spec;
    spec.width = 600;
    spec.height = 900;
    spec.logo = LogoPlace::Centre;
    spec.title = u"A desktop aquarium";
    const FrameLayout L = LayoutFrame(spec, FixedMeasure);
    const float em = 600 * 0.8f / 5.85f;  // 82.05: width-bound
    ASSERT_NEAR(L.logoSize, em, 1e-3f);
    const float size = em * 0.36f;        // 29.5
    ASSERT_EQ(L.title.size(), 1u);        // 18 characters * 14.8 = 266 < 516
    const ComposedLine& t = L.title[0];
    EXPECT_NEAR(t.style.size, size, 1e-3f);
    EXPECT_EQ(t.style.font, TextFont::TitleLatin);
    EXPECT_TRUE(t.style.bold);
    EXPECT_NEAR(t.box.top - L.logo.bottom, size * 0.25f, 1e-3f);
    EXPECT_NEAR(t.box.Height(), size * 1.3f, 1e-3f);
    EXPECT_NEAR((t.box.left + t.box.right) / 2, 300, 1e-3f);
    EXPECT_NEAR(t.box.Width(), 18 * size / 2 + size * 0.4f, 1e-2f);
    // The block (logo top to title bottom) is centred: equal room above and below, give
    // or take the whole-pixel rounding.
    EXPECT_NEAR(L.logo.top, 900 - t.box.bottom, 1.0f);

    // Upper: the same block centred in the upper 62 %.
    spec.logo = LogoPlace::Upper;
    const FrameLayout U = LayoutFrame(spec, FixedMeasure);
    EXPECT_NEAR(U.logo.top, 900 * 0.62f - U.title[0].box.bottom, 1.0f);
    EXPECT_LT(U.logo.top, L.logo.top - 100);
}

TEST(FrameComposer, CaptionsTakeTheLowerThirdAndWrapInsideTheFrame) {
    FrameSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.caption[0] = u"Fish swim behind your windows";
    spec.caption[1] = u"and crabs ride on them";
    const FrameLayout L = LayoutFrame(spec, FixedMeasure);
    const float size = 1080 * 0.045f;  // 48.6
    ASSERT_EQ(L.caption.size(), 2u);
    EXPECT_EQ(L.caption[0].text, spec.caption[0]);
    EXPECT_NEAR(L.caption[0].style.size, size, 1e-3f);
    EXPECT_NEAR(L.caption[1].box.top - L.caption[0].box.top, size * 1.3f, 1e-3f);
    // The last line ends 7 % above the bottom (the shift is rounded to a pixel).
    EXPECT_NEAR(L.caption[1].box.bottom, 1080 - 1080 * 0.07f, 0.5f);
    EXPECT_NEAR(L.captionPanel.bottom - L.caption[1].box.bottom, size * 0.3f, 1e-3f);
    EXPECT_LT(L.captionPanel.left, L.caption[0].box.left);
    EXPECT_GT(L.captionPanel.right, L.caption[0].box.right);
    EXPECT_TRUE(L.logo.right == 0 && L.logo.left == 0);

    // A vertical video: the Japanese line wraps at 86 % of 1080 (the size is width-bound:
    // 59.4, so 15 characters fit in 928.8) and the empty second line is skipped.
    spec.width = 1080;
    spec.height = 1920;
    spec.caption[0] = u"デスクトップの上を魚たちが泳ぎまわります。";  // 21 characters
    spec.caption[1].clear();
    const FrameLayout V = LayoutFrame(spec, FixedMeasure);
    ASSERT_EQ(V.caption.size(), 2u);
    EXPECT_EQ(V.caption[0].text, u"デスクトップの上を魚たちが泳ぎ");
    EXPECT_EQ(V.caption[1].text, u"まわります。");
    EXPECT_NEAR(V.caption[0].style.size, 59.4f, 1e-3f);
    EXPECT_EQ(V.caption[0].style.font, TextFont::TitleJapanese);
    for (const ComposedLine& l : V.caption) {
        EXPECT_GE(l.box.left, 0);
        EXPECT_LE(l.box.right, 1080);
    }
}

TEST(FrameComposer, ACornerLogoIsSmallAndLeavesTheMiddleFree) {
    FrameSpec spec;
    spec.width = 1920;
    spec.height = 1080;
    spec.logo = LogoPlace::Corner;
    const FrameLayout L = LayoutFrame(spec, FixedMeasure);
    EXPECT_NEAR(L.logoSize, 54, 1e-3f);  // 5 % of the height
    EXPECT_NEAR(L.logo.left, 32.4f, 1e-3f);  // 3 % margin
    EXPECT_NEAR(L.logo.top, 32.4f, 1e-3f);
}

TEST(FrameComposer, ATitleAloneIsSizedByTheFrameAndCentred) {
    struct Case {
        int w, h;
        float size;
    } cases[] = {{1920, 1080, 75.6f}, {600, 900, 36.0f}, {100, 100, 12.0f}};  // min(7 % H, 6 % W), at least 12
    for (const Case& c : cases) {
        FrameSpec spec;
        spec.width = c.w;
        spec.height = c.h;
        spec.title = u"Soon";
        const FrameLayout L = LayoutFrame(spec, FixedMeasure);
        ASSERT_EQ(L.title.size(), 1u);
        EXPECT_NEAR(L.title[0].style.size, c.size, 1e-3f) << c.w;
        EXPECT_NEAR(L.title[0].box.top, c.h - L.title[0].box.bottom, 1.0f) << c.w;
        EXPECT_EQ(L.logoSize, 0);
    }
}

TEST(FrameComposer, BadSizesGiveAnEmptyLayout) {
    for (auto [w, h] : {std::pair{0, 100}, std::pair{100, 0}, std::pair{-5, -5}}) {
        FrameSpec spec;
        spec.width = w;
        spec.height = h;
        spec.logo = LogoPlace::Centre;
        spec.caption[0] = u"x";
        const FrameLayout L = LayoutFrame(spec, FixedMeasure);
        EXPECT_EQ(L.logoSize, 0);
        EXPECT_TRUE(L.caption.empty());
    }
}

u32 Pixel(const std::vector<u8>& px, int w, int x, int y) {
    const u8* p = &px[(static_cast<size_t>(y) * w + x) * 4];
    return (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
}

TEST(FrameComposer, DrawsTheLogoAndCaptionOverTheScene) {
    constexpr int W = 960, H = 540;
    std::vector<u8> px(static_cast<size_t>(W) * H * 4);
    BlockText text;
    CpuCanvas c(&text);
    ASSERT_TRUE(c.SetTarget(px.data(), W, H, W * 4));
    c.Clear(Rgb(0x336699));  // the "scene"
    FrameSpec spec;
    spec.width = W;
    spec.height = H;
    spec.logo = LogoPlace::Upper;
    spec.title = u"Fish over your desktop";
    spec.caption[0] = u"魚がデスクトップを泳ぐ";
    const FrameLayout L = LayoutFrame(spec, CanvasMeasure(c));
    DrawComposedFrame(c, spec, L);
    (void)testpng::WriteTestPng("brinewick_composer_frame.png", px, W, H);

    // The emblem's ring is white at its top; its body blue beside the fish.
    const float em = L.logoSize;
    const int ex = static_cast<int>(L.logo.left + em * 0.6f);
    const int ey = static_cast<int>((L.logo.top + L.logo.bottom) / 2);
    EXPECT_EQ(Pixel(px, W, ex, static_cast<int>(ey - em * 0.56f)), 0xFFFFFFu);
    EXPECT_EQ(Pixel(px, W, ex, static_cast<int>(ey + em * 0.45f)), 0x2FA8D8u);
    // The fish is orange in the emblem's middle.
    EXPECT_EQ(Pixel(px, W, ex, ey + 2), 0xFF9F43u);
    // The wordmark's fill is white in the middle of its text block (blocks here).
    const int wx = static_cast<int>(L.logo.left + em * 1.35f + em);
    EXPECT_EQ(Pixel(px, W, wx, ey), 0xFFFFFFu);
    // The title's fill is pale yellow in its line's middle.
    const ComposedLine& t = L.title.at(0);
    EXPECT_EQ(Pixel(px, W, static_cast<int>((t.box.left + t.box.right) / 2),
                    static_cast<int>(t.box.top + t.style.size / 2)),
              0xFFF3B0u);
    // The caption panel darkens the scene beside the text; the corners keep the scene.
    const RectF& p = L.captionPanel;
    const u32 panel = Pixel(px, W, static_cast<int>(p.left + 4), static_cast<int>((p.top + p.bottom) / 2));
    // 0x0B2A55 at 55 % over 0x336699.
    EXPECT_NEAR(static_cast<int>(panel >> 16), 29, 1);
    EXPECT_NEAR(static_cast<int>((panel >> 8) & 0xFF), 69, 1);
    EXPECT_NEAR(static_cast<int>(panel & 0xFF), 116, 1);
    EXPECT_EQ(Pixel(px, W, 2, 2), 0x336699u);
    EXPECT_EQ(Pixel(px, W, W - 3, H - 3), 0x336699u);
    // The caption was set in the Japanese title font.
    EXPECT_EQ(text.lastFont, TextFont::TitleJapanese);
}

// The outline of a title is one stroke around the glyphs' shape: the ink once at its own
// alpha all round, with round corners, not the text stamped about in eight directions.
TEST(FrameComposer, TitlesAreOutlinedByOneStrokeOfTheGlyphOutlines) {
    constexpr int W = 2400, H = 2000;  // an outline 5.4 px wide
    std::vector<u8> px(static_cast<size_t>(W) * H * 4);
    BlockText text;
    text.outlines = true;
    CpuCanvas c(&text);
    ASSERT_TRUE(c.SetTarget(px.data(), W, H, W * 4));
    c.Clear(Rgb(0x336699));
    FrameSpec spec;
    spec.width = W;
    spec.height = H;
    spec.caption[0] = u"AAAAAAAA";  // 8 x 0.5 em
    const FrameLayout L = LayoutFrame(spec, CanvasMeasure(c));
    ASSERT_EQ(L.caption.size(), 1u);
    DrawComposedFrame(c, spec, L);
    const ComposedLine& l = L.caption[0];
    const float size = l.style.size;
    const float o = std::max(1.0f, size * 0.06f);  // the caption's outline width
    const float textW = std::floor(size * 4), textH = std::floor(size);
    const float x0 = (l.box.left + l.box.right) / 2 - textW / 2, y0 = l.box.top;
    // The fill inside the block.
    EXPECT_EQ(Pixel(px, W, int(x0 + textW / 2), int(y0 + textH / 2)), 0xFFFFFFu);
    // Just above the top edge: the ink at 0.9 over the panel, once (the shadow lies below).
    const u32 ring = Pixel(px, W, int(x0 + textW / 2), int(y0 - o * 0.5f));
    const u32 panel = Pixel(px, W, int(l.box.left - size * 0.3f), int(y0 + textH / 2));
    const auto over = [](u32 bg, int shift, float a) {
        return int(std::lround(float((0x0B2A55 >> shift) & 0xFF) * a +
                               float((bg >> shift) & 0xFF) * (1 - a)));
    };
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((ring >> shift) & 0xFF), over(panel, shift, 0.9f), 1);
    // The same at the left edge: one width all round.
    const u32 left = Pixel(px, W, int(x0 - o * 0.5f), int(y0 + textH / 2));
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((left >> shift) & 0xFF), int((ring >> shift) & 0xFF), 1);
    // Beyond the rounded top left corner along the diagonal (0.85 of the width out on each
    // axis, 1.2 widths away): no ink there, where a copy stamped at 45 degrees would be.
    EXPECT_EQ(Pixel(px, W, int(std::floor(x0 - o * 0.85f)), int(std::floor(y0 - o * 0.85f))),
              panel);
}

TEST(FrameComposer, TheCardLightFadesSmoothly) {
    constexpr int W = 320, H = 400;
    std::vector<u8> px(static_cast<size_t>(W) * H * 4);
    BlockText text;
    CpuCanvas c(&text);
    ASSERT_TRUE(c.SetTarget(px.data(), W, H, W * 4));
    FrameSpec spec;
    spec.width = W;
    spec.height = H;
    spec.card = true;
    DrawComposedFrame(c, spec, LayoutFrame(spec, CanvasMeasure(c)));
    // Down the middle from the light's centre: brighter to darker step by step, through
    // many levels of blue (stacked rings would give a handful).
    std::set<u32> blues;
    int last = 256;
    for (int y = int(H * 0.3f); y < int(H * 0.9f); ++y) {
        const int b = int(Pixel(px, W, W / 2, y) & 0xFF);
        EXPECT_LE(b, last + 1) << y;  // the ramp's rounding may step back by one
        last = b;
        blues.insert(u32(b));
    }
    EXPECT_GE(blues.size(), 25u);
    EXPECT_EQ(Pixel(px, W, W / 2, H - 1) & 0xFF, 0x66u);  // the deep water at the edge
}

TEST(FrameComposer, ACardFillsTheFrameWithDeepWater) {
    constexpr int W = 320, H = 180;
    std::vector<u8> px(static_cast<size_t>(W) * H * 4);
    BlockText text;
    CpuCanvas c(&text);
    ASSERT_TRUE(c.SetTarget(px.data(), W, H, W * 4));
    c.Clear(Rgb(0xFF0000));
    FrameSpec spec;
    spec.width = W;
    spec.height = H;
    spec.card = true;
    spec.logo = LogoPlace::Centre;
    DrawComposedFrame(c, spec, LayoutFrame(spec, CanvasMeasure(c)));
    // Nothing of the red is left; the corners are the card's deep blue.
    EXPECT_EQ(Pixel(px, W, 0, H - 1), 0x0E3A66u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const u32 p = Pixel(px, W, x, y);
            ASSERT_FALSE((p >> 16) > 0xC0 && ((p >> 8) & 0xFF) < 0x40 && (p & 0xFF) < 0x40)
                << x << "," << y;
        }
}

}  // namespace
}  // namespace bw
