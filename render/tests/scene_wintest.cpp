// The scene drawn offscreen on the real graphics device: fish where they are, windows
// erased, the debug overlay and the probe marker, read back pixel by pixel.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <memory>

#include "gfx/graphics_win.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_win.h"
#include "tank/tank.h"

namespace bw {
namespace {

constexpr UINT kW = 320, kH = 200;

struct Pixel {
    int b, g, r, a;
};

class SceneTest : public ::testing::Test {
protected:
    static void TearDownTestSuite() { device_.reset(); }
    static void SetUpTestSuite() {
        device_ = std::make_unique<Graphics>();
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(StartGraphicsDevice(*device_, CreateSceneResources));
    }

    void SetUp() override {
        ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(g_, kW, kH, &bitmap_)));
        D2D1_BITMAP_PROPERTIES1 props{};
        props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
        props.dpiX = props.dpiY = 96.0f;
        props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
        ASSERT_TRUE(SUCCEEDED(g_.dc->CreateBitmap(D2D1::SizeU(kW, kH), nullptr, 0, &props, &cpu_)));
        canvas_ = std::make_unique<D2dCanvas>(g_.dc.Get(), g_.dc1.Get(), kW, kH);
        target_ = SceneTarget{};
        target_.canvas = canvas_.get();
        target_.dc = g_.dc.Get();
        target_.dc1 = g_.dc1.Get();
        target_.windowRect = target_.overlayBounds = {0, 0, static_cast<i32>(kW),
                                                      static_cast<i32>(kH)};
        tank_ = Tank{};
        ViewGeom v;
        v.window = v.monitor = target_.windowRect;
        SetTankViews(tank_, {v});
    }

    Fish& AddFish(const char16_t* species, Vec2 at) {
        Fish f;
        f.species = FindSpecies(species);
        f.size = 20;
        f.position = at;
        f.facing = 1;
        tank_.fish.push_back(f);
        return tank_.fish.back();
    }

    void Draw(bool showTank = true) {
        ID2D1DeviceContext* dc = g_.dc.Get();
        dc->SetTarget(bitmap_.Get());
        PrepareSceneCaches(target_, tank_);
        dc->BeginDraw();
        dc->SetTransform(D2D1::Matrix3x2F::Identity());
        dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        DrawScene(target_, tank_, showTank);
        ASSERT_TRUE(SUCCEEDED(dc->EndDraw()));
        dc->SetTarget(nullptr);
        ASSERT_TRUE(SUCCEEDED(cpu_->CopyFromBitmap(nullptr, bitmap_.Get(), nullptr)));
    }

    Pixel At(int x, int y) {
        D2D1_MAPPED_RECT m{};
        EXPECT_TRUE(SUCCEEDED(cpu_->Map(D2D1_MAP_OPTIONS_READ, &m)));
        const BYTE* p = m.bits + static_cast<size_t>(m.pitch) * y + 4 * x;
        Pixel px{p[0], p[1], p[2], p[3]};
        cpu_->Unmap();
        return px;
    }

    // The suite's device, started once for all its tests.
    static inline std::unique_ptr<Graphics> device_;
    Graphics& g_ = *device_;
    Tank tank_;
    std::unique_ptr<D2dCanvas> canvas_;
    SceneTarget target_;
    ComPtr<ID2D1Bitmap1> bitmap_, cpu_;
};

TEST_F(SceneTest, FishBodyShowsInItsSpeciesColour) {
    // Species whose fins differ from their bodies in every case; by day and not shiny the
    // body is drawn in the catalogue's body colour as it stands.
    for (const char16_t* id : {u"sky", u"clown", u"goldfish", u"lemon"}) {
        SCOPED_TRACE(std::string(id, id + std::char_traits<char16_t>::length(id)));
        tank_.fish.clear();
        AddFish(id, {100, 100});
        Draw();
        // Behind the pattern's first mark, between the back light and the belly light
        // (about 0.4 and 0.03 fish units behind and above the centre): the plain body colour.
        const Pixel p = At(100 - 8, 100 - 1);
        const u32 body = FindSpecies(id)->body;
        const int r = int(body >> 16) & 0xFF, g = int(body >> 8) & 0xFF, b = int(body) & 0xFF;
        EXPECT_EQ(p.a, 255);
        EXPECT_NEAR(p.r, r, 2);
        EXPECT_NEAR(p.g, g, 2);
        EXPECT_NEAR(p.b, b, 2);
        EXPECT_EQ(At(250, 30).a, 0);  // nothing elsewhere
    }
}

TEST_F(SceneTest, WindowsEraseTheFishBehindThem) {
    AddFish(u"tangerine", {100, 100});
    AddFish(u"tangerine", {220, 100});
    tank_.windows.push_back({7, {60, 60, 140, 140}, {}, {}});
    Draw();
    EXPECT_EQ(At(100, 100).a, 0);    // behind the window: transparent
    EXPECT_EQ(At(214, 102).a, 255);  // the other fish still shows
}

TEST_F(SceneTest, InactiveFrameIsTransparent) {
    AddFish(u"tangerine", {100, 100});
    Draw(false);
    EXPECT_EQ(At(100, 100).a, 0);
}

TEST_F(SceneTest, DebugOverlayOutlinesWindowsOverTheErasing) {
    tank_.windows.push_back({7, {60, 60, 140, 140}, {}, {}});
    target_.debug = true;
    Draw();
    // A 1-pixel line on the edge at x = 60 covers one of the two columns beside it.
    const Pixel edge = At(60, 100).a > 0 ? At(60, 100) : At(59, 100);
    EXPECT_GT(edge.a, 0);
    EXPECT_GT(edge.r, edge.g);  // red outline
    EXPECT_EQ(At(100, 100).a, 0);
}

TEST_F(SceneTest, ProbeMarkerIsMagentaAndItsGreenAlternates) {
    target_.probe = true;
    Draw(false);  // the marker is drawn even for an inactive view
    const Pixel first = At(3, kH - 4);
    Draw();
    const Pixel second = At(3, kH - 4);
    EXPECT_EQ(first.a, 255);
    EXPECT_GT(first.r, 200);
    EXPECT_GT(first.b, 200);
    EXPECT_LT(first.g, 60);
    EXPECT_NE(first.g, second.g);    // 0.08 and 0.0 alternate frame by frame
    EXPECT_GT(At(12, kH - 4).g, 120);  // 8 pixels wide, no more: the sand beside it
}

TEST_F(SceneTest, NightHaloGlowsAroundAShinyFishAndFadesOut) {
    Fish& f = AddFish(u"tangerine", {160, 100});
    f.shiny = true;
    tank_.night = 1;
    Draw();
    // Above the body but within one fish unit: the glow; well outside: nothing.
    EXPECT_GT(At(160, 100 - 16).a, 0);
    EXPECT_EQ(At(160, 100 - 45).a, 0);
    EXPECT_EQ(At(160 + 38, 100 - 30).a, 0);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The fish parts follow the global scale: a new scale rebuilds them on the next frame, a
// tank reset forgets the scale so they are built again.
TEST(SceneCaches, RealizationsFollowTheScale) {
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g, CreateSceneResources));
    // Without ID2D1DeviceContext1 no realization is ever built: the scale stays 0 and the
    // plain geometry is drawn.
    const bool realizations = g.dc1 != nullptr;
    auto built = [&](float scale) { return realizations ? scale : 0.0f; };
    static Tank tank;
    SceneTarget t;
    t.dc = g.dc.Get();
    t.dc1 = g.dc1.Get();
    t.s = 1.0f;
    ForgetSceneCaches();
    PrepareSceneCaches(t, tank);
    EXPECT_EQ(Res().realizationScale, built(1.0f));
    t.s = 1.5f;
    PrepareSceneCaches(t, tank);
    EXPECT_EQ(Res().realizationScale, built(1.5f));
    ForgetSceneCaches();
    EXPECT_EQ(Res().realizationScale, 0.0f);
    PrepareSceneCaches(t, tank);
    EXPECT_EQ(Res().realizationScale, built(1.5f));
}

}  // namespace
}  // namespace bw
