#include <windows.h>

#include <gtest/gtest.h>

#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/canvas_cpu.h"

namespace bw {
namespace {

HWND LayeredWindow(int x, int y, int w, int h) {
    HWND hwnd =
        CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                        L"STATIC", L"", WS_POPUP, x, y, w, h, nullptr, nullptr, nullptr, nullptr);
    if (hwnd) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

Vec2 gDisc{40, 40};
bool gDrawDisc = true;

void DrawDisc(const ViewDrawContext& c, Canvas& canvas) {
    if (!c.active || !gDrawDisc) return;
    canvas.FillEllipse(gDisc, 24, 24, Paint::Solid(Rgb(0xFF2020)));
}

TEST(LayeredPresent, OnlyWhatChangedIsPresented) {
    View v;
    v.windowRect = {20, 30, 20 + 320, 30 + 200};
    v.hwnd = LayeredWindow(20, 30, 320, 200);
    ASSERT_TRUE(v.hwnd);
    ASSERT_TRUE(SUCCEEDED(v.layered.Create(320, 200)));
    const LayeredFrameStats before = LayeredStats();

    // The first frame goes whole.
    gDisc = {40, 40};
    PresentLayeredView(v, true, DrawDisc);
    EXPECT_EQ(LayeredStats().presented, before.presented + 1);
    EXPECT_EQ(LayeredStats().lastDirty, (RectI{0, 0, 320, 200}));
    // The pixels lie in the DIB premultiplied: the disc's centre is opaque red.
    const u32* px = static_cast<const u32*>(v.layered.Bits());
    EXPECT_EQ(px[40 * 320 + 40], 0xFFFF2020u);
    EXPECT_EQ(px[40 * 320 + 100], 0u);

    // The same picture again: drawn, not presented.
    PresentLayeredView(v, true, DrawDisc);
    EXPECT_EQ(LayeredStats().presented, before.presented + 1);
    EXPECT_EQ(LayeredStats().unchanged, before.unchanged + 1);

    // Moved: the dirty rectangle holds the old and the new disc (whole tiles), not the
    // whole window.
    gDisc = {140, 60};
    PresentLayeredView(v, true, DrawDisc);
    EXPECT_EQ(LayeredStats().presented, before.presented + 2);
    const RectI d = LayeredStats().lastDirty;
    EXPECT_LE(d.left, 40 - 24);
    EXPECT_LE(d.top, 40 - 24);
    EXPECT_GE(d.right, 140 + 24);
    EXPECT_GE(d.bottom, 60 + 24);
    EXPECT_LT(d.Width() * d.Height(), 320 * 200);
    EXPECT_EQ(px[40 * 320 + 40], 0u);  // the old place is clear again
    EXPECT_EQ(px[60 * 320 + 140], 0xFFFF2020u);

    // Hidden: the frame is transparent, so the disc's tiles change once and then nothing.
    PresentLayeredView(v, false, DrawDisc);
    EXPECT_EQ(LayeredStats().presented, before.presented + 3);
    EXPECT_EQ(px[60 * 320 + 140], 0u);
    PresentLayeredView(v, false, DrawDisc);
    EXPECT_EQ(LayeredStats().presented, before.presented + 3);
    DestroyWindow(v.hwnd);
}

bool gChanged = true;
int gAsked = 0, gDraws = 0;

bool AskChanged(const ViewDrawContext&) {
    ++gAsked;
    return gChanged;
}

void CountedDisc(const ViewDrawContext& c, Canvas& canvas) {
    ++gDraws;
    DrawDisc(c, canvas);
}

TEST(LayeredPresent, AStillFrameIsNeitherDrawnNorPresented) {
    View v;
    v.windowRect = {20, 30, 20 + 320, 30 + 200};
    v.hwnd = LayeredWindow(20, 30, 320, 200);
    ASSERT_TRUE(v.hwnd);
    ASSERT_TRUE(SUCCEEDED(v.layered.Create(320, 200)));
    const LayeredFrameStats before = LayeredStats();
    gDisc = {40, 40};
    gAsked = gDraws = 0;
    // The window holds nothing yet: drawn whatever the callback would say.
    gChanged = false;
    PresentLayeredView(v, true, CountedDisc, AskChanged);
    EXPECT_EQ(gAsked, 0);
    EXPECT_EQ(gDraws, 1);
    EXPECT_EQ(LayeredStats().presented, before.presented + 1);
    // Nothing changed: not drawn, not compared, not presented; the window keeps its frame.
    for (int i = 0; i < 5; ++i) PresentLayeredView(v, true, CountedDisc, AskChanged);
    EXPECT_EQ(gAsked, 5);
    EXPECT_EQ(gDraws, 1);
    EXPECT_EQ(LayeredStats().drawn, before.drawn + 1);
    EXPECT_EQ(LayeredStats().presented, before.presented + 1);
    EXPECT_EQ(LayeredStats().still, before.still + 5);
    const u32* px = static_cast<const u32*>(v.layered.Bits());
    EXPECT_EQ(px[40 * 320 + 40], 0xFFFF2020u);
    // Something changed: drawn and presented with its dirty rectangle.
    gChanged = true;
    gDisc = {140, 60};
    PresentLayeredView(v, true, CountedDisc, AskChanged);
    EXPECT_EQ(gDraws, 2);
    EXPECT_EQ(LayeredStats().presented, before.presented + 2);
    EXPECT_EQ(px[60 * 320 + 140], 0xFFFF2020u);
    EXPECT_EQ(px[40 * 320 + 40], 0u);
    // A new surface (the view was resized) holds nothing again: drawn.
    gChanged = false;
    ASSERT_TRUE(SUCCEEDED(v.layered.Create(320, 200)));
    PresentLayeredView(v, true, CountedDisc, AskChanged);
    EXPECT_EQ(gDraws, 3);
    EXPECT_EQ(LayeredStats().presented, before.presented + 3);
    DestroyWindow(v.hwnd);
}

TEST(LayeredPresent, SurfaceOfOnePixelAndNoWindow) {
    View v;
    ASSERT_TRUE(SUCCEEDED(v.layered.Create(1, 1)));
    const u64 drawn = LayeredStats().drawn;
    PresentLayeredView(v, true, DrawDisc);  // no window: nothing at all
    EXPECT_EQ(LayeredStats().drawn, drawn);
    LayeredSurface none;
    EXPECT_FALSE(SUCCEEDED(none.Create(0, 10)));
    EXPECT_FALSE(none.Ready());
    EXPECT_FALSE(SUCCEEDED(none.Create(20000, 10)));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The layered start reads the adapter's name without a device, for telemetry.
TEST(LayeredPresent, AdapterNameWithoutADevice) {
    Gfx().adapterName.clear();
    ReadAdapterName();
    EXPECT_FALSE(Gfx().adapterName.empty());
}

}  // namespace
}  // namespace bw
