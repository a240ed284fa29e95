// A steady frame of the scene allocates nothing on the heap: 30 fish, windows, debug
// overlay and probe marker, frame after frame. Counts every operator new of the program
// (this test binary replaces it) while the frames are drawn.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "gfx/graphics_win.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_win.h"
#include "tank/tank.h"

namespace {
// Atomic because allocations on any thread are counted, not just those of the test's own. Relaxed
// order is enough for a plain count.
std::atomic<unsigned long long> gNews{0};
}

// malloc may return null for zero bytes, which would look like a failure, so at least one byte is
// requested.
void* operator new(std::size_t n) {
    gNews.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    // Forwards to the single form, so an array allocation is counted once.
    return operator new(n);
}
// Memory now comes from malloc, so every form of delete must be replaced too and end in free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace bw {
namespace {

TEST(SteadyFrame, DrawingTheSceneAllocatesNothing) {
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g, CreateSceneResources));
    ComPtr<ID2D1Bitmap1> target;
    ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(g, 640, 360, &target)));
    D2dCanvas canvas(g.dc.Get(), g.dc1.Get(), 640, 360);
    SceneTarget scene;
    scene.canvas = &canvas;
    scene.dc = g.dc.Get();
    scene.dc1 = g.dc1.Get();
    scene.windowRect = scene.overlayBounds = {0, 0, 640, 360};
    scene.debug = scene.probe = true;
    static Tank tank;
    ViewGeom v;
    v.window = v.monitor = scene.windowRect;
    SetTankViews(tank, {v});
    tank.windows = {{1, {100, 100, 300, 250}, {}, {}}, {2, {350, 50, 600, 200}, {}, {}}};
    tank.ledges = {{100, 300, 100, 1}, {350, 600, 50, 2}};
    for (int i = 0; i < 30; ++i) {
        Fish& f = SpawnFish(tank, &SpeciesAt(i % kSpeciesCount), 20, i % 5 == 0);
        // The three timers repeat every 3, 4 and 2 fish, so the 30 fish cover all 12 combinations,
        // from no timer running to all three at once.
        f.gulpTime = (i % 3) * 0.2f;
        f.turnTime = (i % 4) * 0.1f;
        f.fleeTime = (i % 2) * 0.4f;
    }
    tank.night = 0.6f;
    tank.twilight = 0.5f;
    g.dc->SetTarget(target.Get());
    auto frame = [&] {
        // Time and swim phase move on, so the measured frames are not copies of the warmed-up one:
        // moving parts must be redrawn without allocating.
        tank.runTime += 1.0f / 60;
        for (Fish& f : tank.fish) f.swimPhase += 0.2f;
        PrepareSceneCaches(scene, tank);
        g.dc->BeginDraw();
        g.dc->SetTransform(D2D1::Matrix3x2F::Identity());
        g.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        DrawScene(scene, tank, true);
        (void)g.dc->EndDraw();
    };
    frame();  // caches and first-use storage
    // Read after the first frame, so setup and cache building are left out. One allocation in any
    // of the eight frames fails the test.
    const unsigned long long before = gNews.load();
    for (int i = 0; i < 8; ++i) frame();
    const unsigned long long news = gNews.load() - before;
    g.dc->SetTarget(nullptr);
    EXPECT_EQ(news, 0u);
}

}  // namespace
}  // namespace bw
