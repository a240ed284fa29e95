// The mock desktop and the three mock application kinds on the CPU canvas: their parts'
// places and colours, and a picture of the snapshot's mock-apps desktop to look at.
#include <gtest/gtest.h>

#include "render/canvas_cpu.h"
#include "tools/mock_desktop.h"
#include "tools/tests/test_png.h"

namespace bw {
namespace {

constexpr int kW = 1280, kH = 720;

struct Shot {
    std::vector<u8> px = std::vector<u8>(static_cast<size_t>(kW) * kH * 4);
    CpuCanvas canvas;
    MockPaints paints;
    Shot() { EXPECT_TRUE(canvas.SetTarget(px.data(), kW, kH, kW * 4)); }
    u32 At(int x, int y) const {
        const u8* p = &px[(static_cast<size_t>(y) * kW + x) * 4];
        return (u32(p[2]) << 16) | (u32(p[1]) << 8) | p[0];
    }
};

// The snapshot's mock-apps windows, front to back, with their kinds.
struct Win {
    RectF r;
    int kind;
};
constexpr Win kWindows[] = {{{415, 422, 840, 592}, 2}, {{768, 86, 1236, 412}, 1},
                            {{42, 134, 472, 558}, 0}};

TEST(MockDesktop, WindowPartsSitWhereTheTitleBarAndButtonsGo) {
    const MockWindowLayout w = LayoutMockWindow({100, 50, 500, 350});
    EXPECT_EQ(w.titleBar, (RectF{100, 50, 500, 82}));
    EXPECT_EQ(w.content, (RectF{100, 82, 500, 350}));
    EXPECT_EQ(w.buttons[2], (RectF{454, 50, 500, 82}));  // close at the right end
    EXPECT_EQ(w.buttons[1], (RectF{408, 50, 454, 82}));
    EXPECT_EQ(w.buttons[0], (RectF{362, 50, 408, 82}));
    // A window lower than its title bar has no content; a narrow one keeps its buttons
    // inside it.
    const MockWindowLayout low = LayoutMockWindow({0, 0, 100, 20});
    EXPECT_EQ(low.titleBar.bottom, 20);
    EXPECT_EQ(low.content.Height(), 0);
    EXPECT_GE(low.buttons[0].left, 0);
}

TEST(MockDesktop, EachKindHasItsOwnTitleInBothLanguages) {
    for (int k = 0; k < kMockAppKinds; ++k) {
        EXPECT_FALSE(MockAppTitle(k, Lang::English).empty());
        EXPECT_NE(MockAppTitle(k, Lang::English), MockAppTitle(k, Lang::Japanese));
        for (int j = k + 1; j < kMockAppKinds; ++j)
            EXPECT_NE(MockAppTitle(k, Lang::English), MockAppTitle(j, Lang::English));
    }
    EXPECT_EQ(MockAppTitle(7, Lang::English), MockAppTitle(0, Lang::English));
}

TEST(MockDesktop, TheWallpaperGoesFromDayToNight) {
    Shot day, night;
    DrawMockDesktop(day.canvas, day.paints, {0, 0, kW, kH}, 0, Lang::English);
    DrawMockDesktop(night.canvas, night.paints, {0, 0, kW, kH}, 1, Lang::English);
    // The top of the sky: the day's blue, the night's near-black navy.
    EXPECT_EQ(day.At(640, 0), 0x3F7FC4u);
    EXPECT_EQ(night.At(640, 0), 0x050B1Cu);
    // The near hills by day and by night.
    EXPECT_EQ(day.At(640, kH - 2), 0x4E9CC4u);
    EXPECT_EQ(night.At(640, kH - 2), 0x142240u);
    // The folder icon's yellow at the top left.
    EXPECT_EQ(day.At(28 + 20, 16 + 25), 0xF6C445u);
    // Every pixel opaque: the desktop stands behind the whole scene.
    for (size_t i = 3; i < day.px.size(); i += 4 * 97) ASSERT_EQ(day.px[i], 255);
}

TEST(MockDesktop, TheThreeKindsLookLikeTheirApplications) {
    Shot s;
    DrawMockDesktop(s.canvas, s.paints, {0, 0, kW, kH}, 0, Lang::English);
    for (size_t k = std::size(kWindows); k-- > 0;)
        DrawMockApp(s.canvas, s.paints, kWindows[k].r, kWindows[k].kind, Lang::English);
    (void)testpng::WriteTestPng("brinewick_mock_apps.png", s.px, kW, kH);

    const RectF ed = kWindows[2].r, br = kWindows[1].r, ch = kWindows[0].r;
    // Title bars: light grey editor, grey browser, teal chat.
    EXPECT_EQ(s.At(static_cast<int>(ed.left) + 200, static_cast<int>(ed.top) + 4), 0xEEF0F3u);
    EXPECT_EQ(s.At(static_cast<int>(br.left) + 200, static_cast<int>(br.top) + 4), 0xDEE1E6u);
    EXPECT_EQ(s.At(static_cast<int>(ch.left) + 200, static_cast<int>(ch.top) + 4), 0x2B8A7Eu);
    // The close button's cross passes through its centre, in the bar's ink.
    const MockWindowLayout ew = LayoutMockWindow(ed);
    const int cx = static_cast<int>((ew.buttons[2].left + ew.buttons[2].right) / 2);
    const int cy = static_cast<int>((ew.titleBar.top + ew.titleBar.bottom) / 2);
    EXPECT_LT(s.At(cx, cy) & 0xFF, 0x80u);
    EXPECT_GT(s.At(cx + 9, cy) & 0xFF, 0xE0u);  // beyond the cross: the bar again
    // Editor: a white page with grey text lines and a menu row.
    EXPECT_EQ(s.At(static_cast<int>(ed.right) - 12, static_cast<int>(ed.top) + 200), 0xFFFFFFu);
    EXPECT_EQ(s.At(static_cast<int>(ed.left) + 60, static_cast<int>(ed.top) + 32 + 40 + 20 + 5),
              0x9AA3AEu);
    // Browser: the address field and the page's banner.
    EXPECT_EQ(s.At(static_cast<int>(br.right) - 40, static_cast<int>(br.top) + 32 + 20), 0xE8EAEDu);
    const u32 banner = s.At(static_cast<int>(br.left) + 10, static_cast<int>(br.top) + 32 + 40 + 10);
    EXPECT_GT(banner & 0xFF, (banner >> 16) + 0x40);  // blue-green
    // Chat: the sidebar's first avatar, red, and one of our teal bubbles.
    EXPECT_EQ(s.At(static_cast<int>(ch.left) + 24, static_cast<int>(ch.top) + 32 + 12 + 14),
              0xF56565u);
    // Outside every window (a bit away from the shadows), the wallpaper is left as it was.
    Shot bare;
    DrawMockDesktop(bare.canvas, bare.paints, {0, 0, kW, kH}, 0, Lang::English);
    EXPECT_EQ(s.At(600, 40), bare.At(600, 40));
    EXPECT_EQ(s.At(1260, 700), bare.At(1260, 700));
    EXPECT_NE(s.At(1000, 300), bare.At(1000, 300));  // the browser stands there
}

TEST(MockDesktop, AnUnknownKindIsDrawnAsTheEditor) {
    Shot a, b;
    DrawMockApp(a.canvas, a.paints, {100, 100, 500, 400}, 0, Lang::Japanese);
    DrawMockApp(b.canvas, b.paints, {100, 100, 500, 400}, 9, Lang::Japanese);
    EXPECT_EQ(a.px, b.px);
}

}  // namespace
}  // namespace bw
