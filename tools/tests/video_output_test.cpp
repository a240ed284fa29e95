#include "tools/video_frame.h"
#include "tools/video_output.h"

#include <gtest/gtest.h>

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

TEST(VideoFrame, PanelAndCardOnTheShort) {
    const VideoTimeline t = ShortVideoTimeline(false, false, {});
    const int w = int(t.width), h = int(t.height);
    std::vector<uint8_t> px(size_t(w) * size_t(h) * 4);
    auto canvas = std::make_unique<CpuCanvas>();
    ASSERT_TRUE(canvas->SetTarget(px.data(), w, h, w * 4));
    ClipScene clip = StageClip(t, t.segments[0]);
    DrawVideoFrame(clip, t, t.segments[0], 0, *canvas);
    const Pixel desk = At(px, w, 100, 320);
    EXPECT_EQ(desk.r, 0x23);
    EXPECT_EQ(desk.g, 0x39);
    EXPECT_EQ(desk.b, 0x5B);
    DrawVideoFrame(clip, t, t.segments[0], 30, *canvas);
    const Pixel panel = At(px, w, 100, 320);  // 0x0A1830 at 0.62 over the desktop
    EXPECT_NEAR(panel.r, 19, 1);
    EXPECT_NEAR(panel.g, 37, 1);
    EXPECT_NEAR(panel.b, 64, 1);
    EXPECT_EQ(At(px, w, 100, 360).b, 0x5B);  // below the panel

    ClipScene end = StageClip(t, t.segments[4]);
    DrawVideoFrame(end, t, t.segments[4], 30, *canvas);
    const Pixel card = At(px, w, 5, 5);  // 0x0B2140 at 0.88 over the desktop
    EXPECT_NEAR(card.r, 14, 1);
    EXPECT_NEAR(card.g, 36, 1);
    EXPECT_NEAR(card.b, 67, 1);
    DrawVideoFrame(end, t, t.segments[4], 0, *canvas);
    EXPECT_EQ(At(px, w, 5, 5).b, 0x5B);  // not yet faded in

    const VideoTimeline raw = ShortVideoTimeline(false, true, {});
    DrawVideoFrame(end, raw, raw.segments[4], 30, *canvas);
    EXPECT_EQ(At(px, w, 5, 5).b, 0x5B);  // the footage alone has no card
}

}  // namespace
}  // namespace bw
