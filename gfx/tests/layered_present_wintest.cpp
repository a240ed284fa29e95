#include <windows.h>

#include <gtest/gtest.h>

#include "gfx/device_recovery.h"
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

// A red disc where it is told, on active frames; it counts what it was asked.
class DiscScene final : public ViewScene {
public:
    Vec2 disc{40, 40};
    bool changed = true;
    int asked = 0, draws = 0;

    void Draw(const ViewDrawContext& c, Canvas& canvas) override {
        ++draws;
        if (!c.active) return;
        canvas.FillEllipse(disc, 24, 24, Paint::Solid(Rgb(0xFF2020)));
    }
    bool Changed(const ViewDrawContext&) override {
        ++asked;
        return changed;
    }
    void ViewsResized() override {}
};

// The scene's Changed answer, or (askScene false) none asked at all: every frame drawn.
class AlwaysDrawn final : public ViewScene {
public:
    explicit AlwaysDrawn(DiscScene& s) : s_(s) {}
    void Draw(const ViewDrawContext& c, Canvas& canvas) override { s_.Draw(c, canvas); }
    bool Changed(const ViewDrawContext&) override { return true; }
    void ViewsResized() override {}

private:
    DiscScene& s_;
};

// A layered presenter with one view over its own window, the view's surface made.
struct LayeredRig {
    Graphics g;
    LayeredPresenter p{g};
    View v;

    bool Open(int x, int y, int w, int h) {
        v.windowRect = {x, y, x + w, y + h};
        v.hwnd = LayeredWindow(x, y, w, h);
        return v.hwnd && p.ResizeViewGraphics(v, static_cast<u32>(w), static_cast<u32>(h));
    }
    PresentStatus Present(ViewScene& scene, bool active) {
        ViewFrame f;
        f.firstView = true;
        f.active = active;
        f.scene = &scene;
        return p.DrawAndPresent(v, f).status;
    }
    const u32* Pixels() const { return static_cast<const u32*>(p.SurfaceOf(v)->Bits()); }
    ~LayeredRig() {
        if (v.hwnd) DestroyWindow(v.hwnd);
    }
};

TEST(LayeredPresent, OnlyWhatChangedIsPresented) {
    LayeredRig rig;
    ASSERT_TRUE(rig.Open(20, 30, 320, 200));
    DiscScene disc;
    AlwaysDrawn scene(disc);
    const LayeredFrameStats& stats = rig.p.Stats();
    const LayeredFrameStats before = stats;

    // The first frame goes whole.
    disc.disc = {40, 40};
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Presented);
    EXPECT_EQ(stats.presented, before.presented + 1);
    EXPECT_EQ(stats.lastDirty, (RectI{0, 0, 320, 200}));
    // The pixels lie in the DIB premultiplied: the disc's centre is opaque red.
    const u32* px = rig.Pixels();
    EXPECT_EQ(px[40 * 320 + 40], 0xFFFF2020u);
    EXPECT_EQ(px[40 * 320 + 100], 0u);

    // The same picture again: drawn, not presented.
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Unchanged);
    EXPECT_EQ(stats.presented, before.presented + 1);
    EXPECT_EQ(stats.unchanged, before.unchanged + 1);

    // Moved: the dirty rectangle holds the old and the new disc (whole tiles), not the
    // whole window.
    disc.disc = {140, 60};
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Presented);
    EXPECT_EQ(stats.presented, before.presented + 2);
    const RectI d = stats.lastDirty;
    EXPECT_LE(d.left, 40 - 24);
    EXPECT_LE(d.top, 40 - 24);
    EXPECT_GE(d.right, 140 + 24);
    EXPECT_GE(d.bottom, 60 + 24);
    EXPECT_LT(d.Width() * d.Height(), 320 * 200);
    EXPECT_EQ(px[40 * 320 + 40], 0u);  // the old place is clear again
    EXPECT_EQ(px[60 * 320 + 140], 0xFFFF2020u);

    // Hidden: the frame is transparent, so the disc's tiles change once and then nothing.
    EXPECT_EQ(rig.Present(scene, false), PresentStatus::Presented);
    EXPECT_EQ(stats.presented, before.presented + 3);
    EXPECT_EQ(px[60 * 320 + 140], 0u);
    EXPECT_EQ(rig.Present(scene, false), PresentStatus::Unchanged);
    EXPECT_EQ(stats.presented, before.presented + 3);
}

TEST(LayeredPresent, AStillFrameIsNeitherDrawnNorPresented) {
    LayeredRig rig;
    ASSERT_TRUE(rig.Open(20, 30, 320, 200));
    DiscScene scene;
    const LayeredFrameStats& stats = rig.p.Stats();
    const LayeredFrameStats before = stats;
    scene.disc = {40, 40};
    // The window holds nothing yet: drawn whatever the scene would say.
    scene.changed = false;
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Presented);
    EXPECT_EQ(scene.asked, 0);
    EXPECT_EQ(scene.draws, 1);
    EXPECT_EQ(stats.presented, before.presented + 1);
    // Nothing changed: not drawn, not compared, not presented; the window keeps its frame.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(rig.Present(scene, true), PresentStatus::NotDrawn);
    EXPECT_EQ(scene.asked, 5);
    EXPECT_EQ(scene.draws, 1);
    EXPECT_EQ(stats.drawn, before.drawn + 1);
    EXPECT_EQ(stats.presented, before.presented + 1);
    EXPECT_EQ(stats.still, before.still + 5);
    const u32* px = rig.Pixels();
    EXPECT_EQ(px[40 * 320 + 40], 0xFFFF2020u);
    // Something changed: drawn and presented with its dirty rectangle.
    scene.changed = true;
    scene.disc = {140, 60};
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Presented);
    EXPECT_EQ(scene.draws, 2);
    EXPECT_EQ(stats.presented, before.presented + 2);
    EXPECT_EQ(px[60 * 320 + 140], 0xFFFF2020u);
    EXPECT_EQ(px[40 * 320 + 40], 0u);
    // A new surface (the view was resized) holds nothing again: drawn.
    scene.changed = false;
    ASSERT_TRUE(rig.p.ResizeViewGraphics(rig.v, 320, 200));
    EXPECT_EQ(rig.Present(scene, true), PresentStatus::Presented);
    EXPECT_EQ(scene.draws, 3);
    EXPECT_EQ(stats.presented, before.presented + 3);
}

// The test fault takes a present as a lost device: the window is not given the frame, and
// the next frame goes whole.
TEST(LayeredPresent, TheTestFaultWithholdsTheFrame) {
    LayeredRig rig;
    ASSERT_TRUE(rig.Open(20, 30, 320, 200));
    DiscScene disc;
    AlwaysDrawn scene(disc);
    DeviceRecovery fault(2);
    ViewFrame f;
    f.active = true;
    f.scene = &scene;
    f.fault = &fault;
    EXPECT_EQ(rig.p.DrawAndPresent(rig.v, f).status, PresentStatus::Presented);
    disc.disc = {140, 60};
    const PresentResult lost = rig.p.DrawAndPresent(rig.v, f);
    EXPECT_EQ(lost.status, PresentStatus::DeviceLost);
    EXPECT_EQ(lost.hr, DXGI_ERROR_DEVICE_REMOVED);
    EXPECT_EQ(rig.p.Stats().presented, 1u);
    f.fault = nullptr;
    EXPECT_EQ(rig.p.DrawAndPresent(rig.v, f).status, PresentStatus::Presented);
    EXPECT_EQ(rig.p.Stats().lastDirty, (RectI{0, 0, 320, 200}));  // whole again
}

TEST(LayeredPresent, SurfaceOfOnePixelAndNoWindow) {
    Graphics g;
    LayeredPresenter p(g);
    View v;
    ASSERT_TRUE(p.ResizeViewGraphics(v, 1, 1));
    DiscScene scene;
    ViewFrame f;
    f.active = true;
    f.scene = &scene;
    EXPECT_EQ(p.DrawAndPresent(v, f).status, PresentStatus::NotDrawn);  // no window: nothing
    EXPECT_EQ(p.Stats().drawn, 0u);
    EXPECT_EQ(scene.draws, 0);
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
    Graphics g;
    ReadAdapterName(g);
    EXPECT_FALSE(g.adapterName.empty());
}

}  // namespace
}  // namespace bw
