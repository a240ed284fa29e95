// The graphics device and the choice of presenter on the machine the tests run on.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include "base/tests/report_capture.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/scene_resources_win.h"

#include <string_view>

namespace bw {
namespace {

TEST(Graphics, DeviceContextAndSharedResourcesExist) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g, CreateSceneResources));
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
    ASSERT_TRUE(StartGraphicsDevice(g, CreateSceneResources));
    EXPECT_TRUE(r.whiteBrush && r.glowBrush && r.fishTailGeometry);
}

TEST(Graphics, PresenterIsChosenOnceAndShapesTheWindowStyle) {
    Graphics g;
    ReportCapture reports;
    PresenterChoice choice(g);
    const PresenterKind first = choice.Kind();
    EXPECT_EQ(choice.Kind(), first);
    EXPECT_EQ(reports
                  .With(first == PresenterKind::Composition
                            ? u"presenter: composition swap chains"
                            : u"presenter: layered window (composition swap chains unavailable)")
                  .size(),
              1u);  // noted once, at the choice
    const DWORD ex = OverlayExStyle(choice);
    EXPECT_EQ(ex & 0x000800A8u, 0x000800A8u);  // topmost, transparent, tool window, layered
    EXPECT_TRUE(ex & WS_EX_NOACTIVATE);
    // Only composition may drop the redirection surface: the layered presenter needs it.
    EXPECT_EQ((ex & WS_EX_NOREDIRECTIONBITMAP) != 0, first == PresenterKind::Composition);
    const auto* once = &choice.Get();
    const auto* again = &choice.Get();
    EXPECT_EQ(once, again);  // one presenter for the life of its owner
    EXPECT_EQ(choice.Get().Kind(), first);
    EXPECT_EQ(reports.Seen().size(), 1u);
}

TEST(Graphics, LayeredSurfaceShowsAFrameInALayeredWindow) {
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g));
    HWND w = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, L"STATIC", L"",
                             WS_POPUP, 10, 10, 64, 32, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    LayeredSurface surface;
    ASSERT_TRUE(SUCCEEDED(surface.Create(64, 32)));
    EXPECT_TRUE(surface.Ready());
    surface.BeginFrame();
    EXPECT_EQ(surface.EndFrame(), (RectI{0, 0, 64, 32}));  // the first frame goes whole
    EXPECT_TRUE(SUCCEEDED(surface.Show(w, POINT{10, 10}, {0, 0, 64, 32})));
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
    EXPECT_TRUE(
        SUCCEEDED(CreateTextFormatFromList(list, 3, 14.0f, DWRITE_FONT_WEIGHT_BOLD, &format)));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// Text in a family the system lacks draws nothing (DrawText fails inside EndDraw), so the
// label format must land on an installed family and really draw.
TEST(Graphics, LabelFormatDrawsTextInBothLanguages) {
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g, CreateSceneResources));
    ID2D1DeviceContext* dc = g.dc.Get();
    for (Lang lang : {Lang::Japanese, Lang::English}) {
        IDWriteTextFormat* format = LabelFormat(1.0f, lang);
        ASSERT_TRUE(format);
        EXPECT_EQ(LabelFormat(1.0f, lang), format);  // kept while the key holds
        ComPtr<ID2D1Bitmap1> target, cpu;
        ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(g, 120, 30, &target)));
        D2D1_BITMAP_PROPERTIES1 props{};
        props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
        props.dpiX = props.dpiY = 96.0f;
        props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
        ASSERT_TRUE(SUCCEEDED(dc->CreateBitmap(D2D1::SizeU(120, 30), nullptr, 0, &props, &cpu)));
        dc->SetTarget(target.Get());
        dc->BeginDraw();
        dc->SetTransform(D2D1::Matrix3x2F::Identity());
        dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        const wchar_t* text = lang == Lang::Japanese ? L"たま" : L"Tama";
        dc->DrawText(text, static_cast<UINT32>(wcslen(text)), format, D2D1::RectF(2, 2, 118, 28),
                     Res().whiteBrush.Get());
        ASSERT_TRUE(SUCCEEDED(dc->EndDraw()));
        dc->SetTarget(nullptr);
        ASSERT_TRUE(SUCCEEDED(cpu->CopyFromBitmap(nullptr, target.Get(), nullptr)));
        D2D1_MAPPED_RECT m{};
        ASSERT_TRUE(SUCCEEDED(cpu->Map(D2D1_MAP_OPTIONS_READ, &m)));
        int lit = 0;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 120; ++x)
                lit += m.bits[static_cast<size_t>(m.pitch) * y + 4 * x + 3] > 0;
        cpu->Unmap();
        EXPECT_GT(lit, 20) << "language " << static_cast<int>(lang);
    }
    EXPECT_NE(LabelFormat(1.5f, Lang::English), nullptr);  // a new scale makes a new one
    EXPECT_EQ(Res().labelScale, 1.5f);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The layered presenter has no device to lose: it draws on the CPU. A window that refuses
// its frame is reported once, with the refusing call's code, and again only after a frame
// got through in between; the program goes on presenting.
class BlockScene final : public ViewScene {
public:
    void Draw(const ViewDrawContext&, Canvas& c) override {
        c.FillRect({2, 2, 10, 10}, Paint::Solid(kWhite));
    }
    bool Changed(const ViewDrawContext&) override { return true; }
    void ViewsResized() override {}
};

PresentResult PresentOnce(Presenter& p, View& v, ViewScene& scene) {
    ViewFrame f;
    f.firstView = true;
    f.active = true;
    f.scene = &scene;
    return p.DrawAndPresent(v, f);
}

TEST(Graphics, RefusedLayeredFrameIsReportedOncePerRun) {
    HWND w = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TRANSPARENT, L"STATIC", L"",
                             WS_POPUP, 0, 0, 32, 16, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    View v;
    v.hwnd = w;
    v.windowRect = {0, 0, 32, 16};
    Graphics g;
    LayeredPresenter p(g);
    BlockScene block;
    ASSERT_TRUE(p.Start());
    ASSERT_TRUE(p.CreateViewGraphics(v, true));
    EXPECT_TRUE(p.CanPresent(v));
    EXPECT_EQ(v.bufferWidth, 32u);
    EXPECT_EQ(v.bufferHeight, 16u);
    {
        ReportCapture reports;
        EXPECT_EQ(PresentOnce(p, v, block).status, PresentStatus::Presented);
        EXPECT_TRUE(reports.Seen().empty());
        // A window handle that no longer names a window refuses every frame.
        DestroyWindow(w);
        const u64 presented = p.Stats().presented;
        for (int i = 0; i < 3; ++i) {
            p.ReleaseViewGraphics(v);
            ASSERT_TRUE(p.ResizeViewGraphics(v, 32, 16));  // a whole frame each time
            const PresentResult r = PresentOnce(p, v, block);
            EXPECT_EQ(r.status, PresentStatus::Failed);
            EXPECT_LT(r.hr, 0);
        }
        EXPECT_EQ(p.Stats().presented, presented);
        const std::vector<SeenReport> seen = reports.With(u"UpdateLayeredWindowIndirect failed");
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].level, ReportLevel::Error);
        EXPECT_EQ(seen[0].area, ReportArea::Graphics);
        EXPECT_LT(seen[0].code, 0);
        // Working again, then refused again: a second report.
        w = CreateWindowExW(WS_EX_LAYERED | WS_EX_TOOLWINDOW, L"STATIC", L"", WS_POPUP, 0, 0, 32,
                            16, nullptr, nullptr, nullptr, nullptr);
        p.ReleaseViewGraphics(v);
        v.hwnd = w;
        ASSERT_TRUE(p.ResizeViewGraphics(v, 32, 16));
        PresentOnce(p, v, block);
        EXPECT_EQ(p.Stats().presented, presented + 1);
        DestroyWindow(w);
        p.ReleaseViewGraphics(v);
        ASSERT_TRUE(p.ResizeViewGraphics(v, 32, 16));
        PresentOnce(p, v, block);
        EXPECT_EQ(reports.With(u"UpdateLayeredWindowIndirect failed").size(), 2u);
    }
    p.ReleaseViewGraphics(v);
    EXPECT_FALSE(p.CanPresent(v));
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// A swap chain far wider than any texture may be is refused everywhere (Wine refuses every
// composition swap chain), and the report carries the code the refusal came with.
TEST(Graphics, RefusedSwapChainIsReportedWithItsCode) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g));
    CompositionPresenter p(g);
    View v;
    v.windowRect = {0, 0, 1 << 20, 16};
    ReportCapture reports;
    EXPECT_FALSE(p.CreateViewGraphics(v, false));
    const std::vector<SeenReport> refused = reports.With(u"CreateSwapChainForComposition failed");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].level, ReportLevel::Error);
    EXPECT_EQ(refused[0].area, ReportArea::Graphics);
    EXPECT_LT(refused[0].code, 0) << "a failure code, not " << refused[0].code;
    EXPECT_FALSE(p.HasBuffers(v));
    EXPECT_EQ(v.bufferWidth, 0u);
}

}  // namespace
}  // namespace bw
