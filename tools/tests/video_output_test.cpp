#include "tools/video_frame.h"
#include "tools/video_output.h"

#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

#include "render/canvas_cpu.h"

namespace bw {
namespace {

TEST(VideoOutput, PathsAndCodes) {
    EXPECT_EQ(PartialVideoPath(u"C:\\v\\a.mp4"), u"C:\\v\\a.mp4.partial.mp4");
    struct Case {
        std::u16string_view path, folder;
    };
    const Case cases[] = {{u"C:\\v\\a.mp4", u"C:\\v"},
                          {u"C:\\a.mp4", u"C:\\"},
                          {u"a.mp4", u"."},
                          {u"\\\\srv\\share\\x\\a.mp4", u"\\\\srv\\share\\x"},
                          {u"Z:/tmp/a.mp4", u"Z:/tmp"},
                          {u"\\a.mp4", u"\\"}};
    for (const Case& c : cases) EXPECT_EQ(FolderOf(c.path), c.folder) << int(c.path.size());
    EXPECT_EQ(NarrationPath(u"D:\\proj", false, 1), u"D:\\proj\\marketing\\voice\\en\\01.wav");
    EXPECT_EQ(NarrationPath(u"D:\\proj\\", true, 12), u"D:\\proj\\marketing\\voice\\ja\\12.wav");
    EXPECT_EQ(NarrationPath(u"", true, 3), u"marketing\\voice\\ja\\03.wav");
    EXPECT_EQ(NarrationPath(u"r", false, -4), u"r\\marketing\\voice\\en\\00.wav");
    EXPECT_EQ(int(VideoExit::Written), 0);
    EXPECT_EQ(int(VideoExit::Graphics), 1);
    EXPECT_EQ(int(VideoExit::Fonts), 2);
    EXPECT_NE(int(VideoExit::Encoder), 0);
    EXPECT_EQ(kMaxVideoPathChars, 259u);
}

TEST(VideoFrame, CaptionPanelAndFades) {
    const RectF h = CaptionPanel(1920, 1080);
    EXPECT_FLOAT_EQ(h.left, 134.4f);
    EXPECT_FLOAT_EQ(h.right, 1785.6f);
    EXPECT_FLOAT_EQ(h.top, 18.0f);
    EXPECT_FLOAT_EQ(h.bottom, 194.0f);  // above the windows, which start at 225
    const RectF v = CaptionPanel(1080, 1920);
    EXPECT_FLOAT_EQ(v.top, 172.8f);
    EXPECT_FLOAT_EQ(v.bottom, 348.8f);
    EXPECT_FLOAT_EQ(v.left, 75.6f);
    EXPECT_FLOAT_EQ(FadeIn(0, 18), 0.0f);
    EXPECT_FLOAT_EQ(FadeIn(9, 18), 0.5f);
    EXPECT_FLOAT_EQ(FadeIn(40, 18), 1.0f);
    EXPECT_FLOAT_EQ(FadeIn(-3, 18), 0.0f);
    EXPECT_FLOAT_EQ(FadeIn(5, 0), 1.0f);
}

// The short drawn on the CPU canvas without text: the panel darkens the desktop once faded
// in, and the closing card covers the frame in the deep-water blue.
struct Pixel {
    int r, g, b;
};
Pixel At(const std::vector<uint8_t>& px, int w, int x, int y) {
    const size_t i = (size_t(y) * size_t(w) + size_t(x)) * 4;
    return {px[i + 2], px[i + 1], px[i]};
}

// Frame after frame on one canvas: the mock browser's banner keeps its gradient (made once,
// not on every frame until the canvas has no room for more).
TEST(VideoFrame, TheMockWindowsKeepTheirGradientsOverManyFrames) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline t = LongVideoTimeline(false, false, false);
    const int w = int(t.width), h = int(t.height);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    auto canvas = std::make_unique<CpuCanvas>();
    ASSERT_TRUE(canvas->SetTarget(px.data(), w, h, w * 4));
    ClipScene clip = StageClip(t, t.segments[0], player);
    const RectI browser = clip.scene->windows[1].rect;  // the snapshot's browser, 1.5 times
    ASSERT_EQ(clip.scene->windows[1].appKind, 1);
    const int x = browser.left + 60, y = browser.top + 130;  // in the banner
    for (int f = 0; f < 40; ++f) {
        DrawVideoFrame(clip, t, t.segments[0], 60, *canvas);
        const Pixel banner = At(px, w, x, y);
        ASSERT_LT(banner.r, 120) << f;  // the banner's blue, not the page's white
        ASSERT_GT(banner.b, 120) << f;
        StepClip(clip);
    }
}

TEST(VideoFrame, PanelAndCardOnTheShort) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    const VideoTimeline t = ShortVideoTimeline(false, false, {});
    const int w = int(t.width), h = int(t.height);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    auto canvas = std::make_unique<CpuCanvas>();
    ASSERT_TRUE(canvas->SetTarget(px.data(), w, h, w * 4));
    ClipScene clip = StageClip(t, t.segments[0], player);
    DrawVideoFrame(clip, t, t.segments[0], 0, *canvas);
    // The mock desktop's sky-blue wallpaper, not the bare blue (0x23395B) of plain boxes.
    const Pixel desk = At(px, w, 100, 320);
    const Pixel under = At(px, w, 100, 360);
    EXPECT_GT(desk.b, 0x80);
    EXPECT_GT(desk.g, 0x60);
    const auto over = [](int ink, int scene, float a) {
        return int(std::lround(float(ink) * a + float(scene) * (1 - a)));
    };
    DrawVideoFrame(clip, t, t.segments[0], 30, *canvas);
    const Pixel panel = At(px, w, 100, 320);  // 0x0A1830 at 0.62 over the desktop
    EXPECT_NEAR(panel.r, over(0x0A, desk.r, 0.62f), 1);
    EXPECT_NEAR(panel.g, over(0x18, desk.g, 0.62f), 1);
    EXPECT_NEAR(panel.b, over(0x30, desk.b, 0.62f), 1);
    EXPECT_EQ(At(px, w, 100, 360).b, under.b);  // below the panel

    ClipScene end = StageClip(t, t.segments[4], player);
    DrawVideoFrame(end, t, t.segments[4], 0, *canvas);
    const Pixel corner = At(px, w, 5, 5);  // not yet faded in: the desktop
    DrawVideoFrame(end, t, t.segments[4], 30, *canvas);
    const Pixel card = At(px, w, 5, 5);  // 0x0B2140 at 0.88 over the desktop
    EXPECT_NEAR(card.r, over(0x0B, corner.r, 0.88f), 1);
    EXPECT_NEAR(card.g, over(0x21, corner.g, 0.88f), 1);
    EXPECT_NEAR(card.b, over(0x40, corner.b, 0.88f), 1);

    const VideoTimeline raw = ShortVideoTimeline(false, true, {});
    DrawVideoFrame(end, raw, raw.segments[4], 30, *canvas);
    EXPECT_EQ(At(px, w, 5, 5).b, corner.b);  // the footage alone has no card
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Every text becomes a solid block a little narrower than its box, so where each line
// lands and in which font and size it was asked for can be read back.
class BlockText final : public TextRasterizer {
public:
    struct Call {
        std::u16string text;
        float px;
        TextFont font;
    };
    std::vector<Call> calls;
    bool Rasterize(std::u16string_view text, float px, bool, TextFont font,
                   TextMask& out) override {
        calls.push_back({std::u16string(text), px, font});
        const Vec2 m = Measure(text, px, true, font);
        mask_.assign(size_t(m.x) * size_t(m.y), 255);
        out = {mask_.data(), int(m.x), int(m.y), int(m.x)};
        return true;
    }
    Vec2 Measure(std::u16string_view, float px, bool, TextFont) override {
        return {px * 4, px * 0.8f};
    }

private:
    std::vector<u8> mask_;
};

TEST(VideoFrame, CaptionLinesLandInTheirBoxesInTheTitleFonts) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    for (bool japanese : {false, true}) {
        const VideoTimeline t = ShortVideoTimeline(japanese, false, {});
        const int w = int(t.width), h = int(t.height);
        std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
        BlockText text;
        auto canvas = std::make_unique<CpuCanvas>(&text);
        ASSERT_TRUE(canvas->SetTarget(px.data(), w, h, w * 4));
        ClipScene clip = StageClip(t, t.segments[0], player);
        text.calls.clear();
        DrawVideoFrame(clip, t, t.segments[0], 30, *canvas);
        ASSERT_GE(text.calls.size(), 2u);
        const auto& a = text.calls[text.calls.size() - 2];
        const auto& b = text.calls.back();
        EXPECT_EQ(a.text, japanese ? u"つついてみよう" : u"Poke a fish");
        EXPECT_FLOAT_EQ(a.px, 62.0f);
        EXPECT_FLOAT_EQ(b.px, 40.0f);
        EXPECT_EQ(a.font, japanese ? TextFont::TitleJapanese : TextFont::TitleLatin);
        EXPECT_EQ(b.font, a.font);
        // The first line's box runs from 16 to 96.6 px into the panel, the second's from
        // 102.6 to 156.6: the block of each is white at its box's middle, centred.
        const RectF p = CaptionPanel(w, h);
        const int cx = w / 2;
        EXPECT_EQ(At(px, w, cx, int(p.top + 16 + 40)).r, 255) << japanese;
        EXPECT_EQ(At(px, w, cx, int(p.top + 102.6f + 27)).r, 0xBF) << japanese;
        EXPECT_NE(At(px, w, cx, int(p.top + 99)).r, 255);        // the gap between the lines
        EXPECT_NE(At(px, w, cx + 140, int(p.top + 56)).r, 255);  // past the first block
        EXPECT_EQ(At(px, w, cx + 110, int(p.top + 56)).r, 255);

        ClipScene end = StageClip(t, t.segments[4], player);
        text.calls.clear();
        DrawVideoFrame(end, t, t.segments[4], 40, *canvas);
        ASSERT_GE(text.calls.size(), 2u);
        const auto& name = text.calls[text.calls.size() - 2];
        const auto& soon = text.calls.back();
        EXPECT_EQ(name.text, u"Brinewick");
        EXPECT_EQ(soon.text, u"Coming soon to Steam");
        EXPECT_EQ(name.font, TextFont::TitleLatin);  // the card reads the same in Japanese
        EXPECT_EQ(soon.font, TextFont::TitleLatin);
        EXPECT_FLOAT_EQ(name.px, 150.0f);
        EXPECT_FLOAT_EQ(soon.px, 64.0f);
        // "Brinewick" ends at 45 % of the height, the line starts 20 px below it.
        EXPECT_EQ(At(px, w, w / 2, int(h * 0.45f) - 97).r, 255);
        EXPECT_EQ(At(px, w, w / 2, int(h * 0.45f) + 20 + 43).g, 0xD8);
    }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A frame half as large again: every length of the caption and the card scales with it.
TEST(VideoFrame, CaptionAndCardScaleWithTheFrame) {
    Rng rng;
    sound::SoundPlayer player(rng);  // the clips' sounds go nowhere
    VideoTimeline t = ShortVideoTimeline(false, false, {});
    t.width = 1620;
    t.height = 2880;
    const int w = int(t.width), h = int(t.height);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    BlockText text;
    auto canvas = std::make_unique<CpuCanvas>(&text);
    ASSERT_TRUE(canvas->SetTarget(px.data(), w, h, w * 4));
    const RectF p = CaptionPanel(w, h);
    EXPECT_FLOAT_EQ(p.top, 259.2f);
    EXPECT_FLOAT_EQ(p.bottom, 259.2f + 264.0f);
    ClipScene clip = StageClip(t, t.segments[0], player);
    // The desktop at the panel's corner and inside it, before the panel fades in.
    DrawVideoFrame(clip, t, t.segments[0], 0, *canvas);
    const Pixel cornerDesk = At(px, w, int(p.left) + 3, int(p.top) + 3);
    const Pixel insideDesk = At(px, w, int(p.left) + 45, int(p.top) + 45);
    text.calls.clear();
    DrawVideoFrame(clip, t, t.segments[0], 30, *canvas);
    ASSERT_GE(text.calls.size(), 2u);
    EXPECT_FLOAT_EQ(text.calls[text.calls.size() - 2].px, 93.0f);
    EXPECT_FLOAT_EQ(text.calls.back().px, 60.0f);
    const int cx = w / 2;
    EXPECT_EQ(At(px, w, cx, int(p.top + 24 + 60)).r, 255);       // first line's middle
    EXPECT_EQ(At(px, w, cx, int(p.top + 153.9f + 40)).r, 0xBF);  // second line's middle
    EXPECT_NE(At(px, w, cx, int(p.top + 149)).r, 255);           // between them
    // The panel's corners are rounded by 42 px.
    EXPECT_EQ(At(px, w, int(p.left) + 3, int(p.top) + 3).b, cornerDesk.b);
    EXPECT_LT(At(px, w, int(p.left) + 45, int(p.top) + 45).b, insideDesk.b * 0.7f);

    ClipScene end = StageClip(t, t.segments[4], player);
    DrawVideoFrame(end, t, t.segments[4], 0, *canvas);
    const Pixel frameCorner = At(px, w, 5, 5);  // the card not yet faded in
    text.calls.clear();
    DrawVideoFrame(end, t, t.segments[4], 40, *canvas);
    ASSERT_GE(text.calls.size(), 2u);
    EXPECT_FLOAT_EQ(text.calls[text.calls.size() - 2].px, 225.0f);
    EXPECT_FLOAT_EQ(text.calls.back().px, 96.0f);
    const float mid = h * 0.45f;
    EXPECT_EQ(At(px, w, w / 2, int(mid - 146)).r, 255);       // the name's middle
    EXPECT_EQ(At(px, w, w / 2, int(mid + 30 + 65)).g, 0xD8);  // the line's middle
    EXPECT_NE(At(px, w, w / 2, int(mid + 20)).g, 0xD8);       // the gap above it
    const Pixel card = At(px, w, 5, 5);                       // 0x0B2140 at 0.88 over the desktop
    EXPECT_NEAR(card.r, std::lround(0x0B * 0.88f + float(frameCorner.r) * 0.12f), 1);
    EXPECT_NEAR(card.b, std::lround(0x40 * 0.88f + float(frameCorner.b) * 0.12f), 1);
}

}  // namespace
}  // namespace bw
