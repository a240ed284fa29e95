// The view layout against the real monitors of the machine the tests run on.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "base/win_util.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "save/records.h"
#include "tank/tank.h"

namespace bw {
namespace {

RectI PrimaryWorkArea() {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    GetMonitorInfoW(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY), &mi);
    return ToRectI(mi.rcWork);
}

TEST(Views, LayoutFollowsTheMonitorsAndKeepsTheMainWindowsGraphics) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    static Records records;
    static Tank tank;
    Graphics g;
    Overlay o(g);
    o.env.instance = GetModuleHandleW(nullptr);
    o.env.records = &records;
    o.env.tank = &tank;
    o.tankResetRequest = false;

    // Before the main window exists only the geometry is known.
    RebuildViews(o);
    ASSERT_GE(o.views.size(), 1u);
    const size_t monitors = o.views.size();
    EXPECT_EQ(o.views[0].hwnd, nullptr);
    EXPECT_EQ(o.views[0].dpiScale, 1.0f);
    EXPECT_EQ(o.layoutKey, o.views[0].id);
    EXPECT_EQ(o.effectiveMonitor, o.views[0].id);
    EXPECT_EQ(o.views[0].windowRect, PrimaryWorkArea());
    EXPECT_EQ(o.overlayBounds, o.views[0].windowRect);
    ASSERT_EQ(tank.views.size(), 1u);  // the simulation got the views
    EXPECT_EQ(tank.views[0].window, o.views[0].windowRect);

    const RectI b = o.overlayBounds;
    HWND main =
        CreateWindowExW(OverlayExStyle(o.presenters), L"STATIC", L"Brinewick", WS_POPUP, b.left,
                        b.top, b.Width(), b.Height(), nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(main);
    PrepareOverlayWindow(o.presenters, main);
    o.env.mainWindow = main;
    RebuildViews(o);  // same layout: the main window becomes view 0's
    EXPECT_EQ(o.views[0].hwnd, main);
    EXPECT_FALSE(o.tankResetRequest);

    ASSERT_TRUE(StartGraphicsDevice(g));
    ASSERT_TRUE(StartComposition(o));
    View& v0 = o.views[0];
    const u32 v0Width = v0.bufferWidth;
    EXPECT_EQ(v0.bufferWidth, static_cast<u32>(v0.windowRect.Width()));
    EXPECT_EQ(v0.bufferHeight, static_cast<u32>(v0.windowRect.Height()));
    Presenter& p = o.presenters.Get();
    // What the view's frames live in: the DIB's pixels, or the swap chain's target.
    const auto graphicsOf = [&p](const View& v) -> const void* {
        if (const auto* l = dynamic_cast<const LayeredPresenter*>(&p))
            return l->SurfaceOf(v) ? l->SurfaceOf(v)->Bits() : nullptr;
        if (const auto* c = dynamic_cast<const CompositionPresenter*>(&p)) return c->TargetOf(v);
        return nullptr;
    };
    EXPECT_TRUE(p.CanPresent(v0));
    PresentView(o, v0, false);  // an inactive frame: transparent, and no crash

    // "all" with one monitor, or an unknown id, is the primary monitor: same layout.
    records.settings.monitor = monitors == 1 ? u"all" : u"\\\\.\\NO-SUCH-DISPLAY";
    RebuildViews(o);
    EXPECT_EQ(o.views.size(), 1u);
    EXPECT_FALSE(o.tankResetRequest);

    // A changed layout asks for a tank reset and the main window keeps its graphics.
    const void* graphics = graphicsOf(o.views[0]);
    ASSERT_NE(graphics, nullptr);
    o.layoutKey = u"all:\\\\.\\OLD1,\\\\.\\OLD2";
    RebuildViews(o);
    EXPECT_TRUE(o.tankResetRequest);
    ASSERT_EQ(o.views.size(), 1u);
    EXPECT_EQ(o.views[0].hwnd, main);
    EXPECT_EQ(graphicsOf(o.views[0]), graphics);
    EXPECT_EQ(o.views[0].bufferWidth, v0Width);

    // Nothing changed in size: the resize step leaves the buffers alone.
    const ResizeReport r = ResizeGraphics(o, false);
    EXPECT_TRUE(r.graphicsRunning);
    EXPECT_FALSE(r.anyResized);
    EXPECT_EQ(graphicsOf(o.views[0]), graphics);

    ReleaseViewGraphics(o, o.views[0]);
    EXPECT_FALSE(p.CanPresent(o.views[0]));
    EXPECT_EQ(o.views[0].bufferWidth, 0u);
    o.views.clear();
    DestroyWindow(main);
}

}  // namespace
}  // namespace bw
