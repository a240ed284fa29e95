// The tank's world layers drawn by the scene on the real graphics device: the strip's
// water, the sand from its per-view image and when that image is redrawn, and the
// decorations, shown only in the first view and only when their state is 1.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <memory>

#include "gfx/graphics_win.h"
#include "render/canvas_d2d_win.h"
#include "render/world_layers_win.h"
#include "tank/tank.h"

namespace bw {
namespace {

constexpr UINT kW = 320, kH = 200;

struct Pixel {
    int b, g, r, a;
    // The straight colour of a premultiplied pixel.
    int R() const { return a ? r * 255 / a : 0; }
    int G() const { return a ? g * 255 / a : 0; }
    int B() const { return a ? b * 255 / a : 0; }
};

class WorldLayersTest : public ::testing::Test {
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
        tank_ = Tank{};
        tank_.env.records = &records_;
        // Two views side by side; the first has a strip.
        ViewGeom a, b;
        a.window = a.monitor = {0, 0, 320, 200};
        a.strip = {0, 120, 320, 200};
        b.window = b.monitor = {320, 0, 640, 200};
        SetTankViews(tank_, {a, b});
        Aim(0);
    }

    void Aim(size_t view) {
        const ViewGeom& v = tank_.views[view];
        target_ = SceneTarget{};
        target_.canvas = canvas_.get();
        target_.dc = g_.dc.Get();
        target_.dc1 = g_.dc1.Get();
        target_.windowRect = v.window;
        target_.stripRect = v.strip;
        target_.overlayBounds = {0, 0, 640, 200};
    }

    void Draw() {
        ID2D1DeviceContext* dc = g_.dc.Get();
        dc->SetTarget(bitmap_.Get());
        PrepareSceneCaches(target_, tank_);
        dc->BeginDraw();
        dc->SetTransform(D2D1::Matrix3x2F::Identity());
        dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        DrawScene(target_, tank_, true);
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
    Records records_;
    Tank tank_;
    SceneTarget target_;
    ComPtr<ID2D1Bitmap1> bitmap_, cpu_;
    std::unique_ptr<D2dCanvas> canvas_;
};

TEST_F(WorldLayersTest, StripWaterAndSandInTheirColours) {
    Draw();
    // The strip's last row above the sand band: the day gradient near its last stop.
    const Pixel water = At(20, 186);
    EXPECT_NEAR(water.a, 0.42 * 255 * (66.0 / 80 * 0.72 + 0.28) / 1.0, 30);
    EXPECT_GT(water.B(), water.R() + 100);
    EXPECT_GT(At(100, 195).a, 240);  // sand over the water
    // The second view has no strip: no water there; the sand in the floor rows, 0xE6CF9C.
    Aim(1);
    Draw();
    EXPECT_EQ(At(20, 150).a, 0);
    const Pixel sand = At(100, 198);  // below the dunes and the caustics
    EXPECT_GT(sand.a, 230);
    EXPECT_NEAR(sand.R(), 0xE6, 4);
    EXPECT_NEAR(sand.G(), 0xCF, 4);
    EXPECT_NEAR(sand.B(), 0x9C, 4);
}

TEST_F(WorldLayersTest, TheFloorImageIsRedrawnOnlyForANightStep) {
    Aim(1);  // no water under the sand
    tank_.night = 0.5f;
    Draw();
    FloorCache& cache = FloorCacheFor(kDeviceImageStore, target_.windowRect);
    const int first = cache.Redraws();
    EXPECT_GE(first, 1);
    tank_.night = 0.515f;
    Draw();
    Draw();
    EXPECT_EQ(cache.Redraws(), first);
    tank_.night = 0.53f;
    Draw();
    EXPECT_EQ(cache.Redraws(), first + 1);
    EXPECT_NEAR(cache.Night(), 0.53f, 1e-6);
    // Drawn at that night: the sand dimmed by 1 - 0.55 n.
    EXPECT_NEAR(At(100, 198).R(), int(0xE6 * (1 - 0.55f * 0.53f)), 4);
}

TEST_F(WorldLayersTest, DecorationsOnlyInTheFirstViewAndOnlyWhenShown) {
    records_.decor.Set(u"castle", 1);
    records_.decor.Set(u"rock", 2);
    Draw();
    // The castle's wall at 0.86 of the first view, 24.5 px above its base line (200 - 9).
    const Pixel wall = At(275 + 3, 166);
    EXPECT_NEAR(wall.R(), 0x9A, 4);
    EXPECT_NEAR(wall.G(), 0xA5, 4);
    EXPECT_NEAR(wall.B(), 0xB1, 4);
    // The rock (state 2) is not drawn: at its place, the strip's water and no grey.
    const Pixel rock = At(45 + 18, 171);
    EXPECT_GT(rock.B(), rock.R() + 60);
    // The second view shows no castle at the same place of its own.
    Aim(1);
    Draw();
    EXPECT_EQ(At(278, 166).a, 0);
}

}  // namespace
}  // namespace bw
