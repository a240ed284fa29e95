// The graphics device and the choice of presenter on the machine the tests run on.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/scene_resources_win.h"

namespace bw {
namespace {

TEST(Graphics, DeviceContextAndSharedResourcesExist) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    ASSERT_TRUE(StartGraphicsDevice());
    Graphics& g = Gfx();
    EXPECT_TRUE(g.d3d && g.dxgi && g.factory && g.device && g.dc);
    EXPECT_FALSE(g.adapterName.empty());
    float dx = 0, dy = 0;
    g.dc->GetDpi(&dx, &dy);
    EXPECT_EQ(dx, 96.0f);
    EXPECT_EQ(dy, 96.0f);
    SceneResources& r = Res();
    EXPECT_TRUE(r.whiteBrush && r.roundStroke && r.glowBrush);
    EXPECT_TRUE(r.fishTailGeometry && r.fishDorsalGeometry && r.fishVentralGeometry);
    // Starting again (the tools may) replaces the resources rather than failing.
    ASSERT_TRUE(StartGraphicsDevice());
    EXPECT_TRUE(r.whiteBrush && r.glowBrush && r.fishTailGeometry);
}

TEST(Graphics, PresenterIsChosenOnceAndShapesTheWindowStyle) {
    const PresenterKind first = ChoosePresenter();
    EXPECT_EQ(ChoosePresenter(), first);
    const DWORD ex = OverlayExStyle();
    EXPECT_EQ(ex & 0x000800A8u, 0x000800A8u);  // topmost, transparent, tool window, layered
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    // Only composition may drop the redirection surface: the layered presenter needs it.
    EXPECT_EQ((ex & WS_EX_NOREDIRECTIONBITMAP) != 0, first == PresenterKind::Composition);
    EXPECT_EQ(&ThePresenter(), &ThePresenter());
    EXPECT_EQ(ThePresenter().Kind(), first);
}

TEST(Graphics, LayeredSurfaceShowsAFrameInALayeredWindow) {
    ASSERT_TRUE(StartGraphicsDevice());
    HWND w = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, L"STATIC", L"",
                             WS_POPUP, 10, 10, 64, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    ComPtr<ID2D1Bitmap1> target;
    ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(64, 32, &target)));
    LayeredSurface surface;
    ASSERT_TRUE(SUCCEEDED(surface.Create(Gfx().dc.Get(), 64, 32)));
    EXPECT_TRUE(surface.Ready());
    EXPECT_TRUE(SUCCEEDED(surface.Show(w, target.Get(), POINT{10, 10})));
    LayeredSurface moved = std::move(surface);
    EXPECT_TRUE(moved.Ready());
    EXPECT_FALSE(surface.Ready());
    DestroyWindow(w);
}

TEST(Graphics, FirstInstalledFontFamilyIsPicked) {
    IDWriteFactory* f = WriteFactory();
    ASSERT_TRUE(f);
    ComPtr<IDWriteFontCollection> fonts;
    ASSERT_TRUE(SUCCEEDED(f->GetSystemFontCollection(&fonts, FALSE)));
    ASSERT_GT(fonts->GetFontFamilyCount(), 0u);
    ComPtr<IDWriteFontFamily> family;
    ComPtr<IDWriteLocalizedStrings> names;
    ASSERT_TRUE(SUCCEEDED(fonts->GetFontFamily(0, &family)));
    ASSERT_TRUE(SUCCEEDED(family->GetFamilyNames(&names)));
    wchar_t name[128] = {};
    ASSERT_TRUE(SUCCEEDED(names->GetString(0, name, 128)));

    const wchar_t* list[] = {L"Brinewick No Such Family", name, L"Another Missing Family"};
    EXPECT_EQ(PickInstalledFamily(f, list, 3), name);
    const wchar_t* none[] = {L"Brinewick No Such Family"};
    EXPECT_TRUE(PickInstalledFamily(f, none, 1).empty());
    ComPtr<IDWriteTextFormat> format;
    EXPECT_TRUE(SUCCEEDED(CreateTextFormatFromList(list, 3, 14.0f, DWRITE_FONT_WEIGHT_BOLD, &format)));
}

}  // namespace
}  // namespace bw
