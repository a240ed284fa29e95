// Draw cost of the scene: a 1920 x 1080 frame with 30 fish and three windows, against a
// bare clear of the same target, both finished by reading one pixel back so the GPU work
// is inside the measured time. Prints the ratio of the median frame times.
//
//   scenebench.exe [frames]
#include <windows.h>
#include <objbase.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "base/rng.h"
#include "gfx/graphics_win.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_win.h"
#include "tank/tank.h"

namespace {

using namespace bw;

// Seconds as a double, from counter ticks divided by ticks per second. The frequency is fixed
// while the system runs, so the static initializer queries it once and later calls read only the
// counter.
double Now() {
    static LARGE_INTEGER freq = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(freq.QuadPart);
}

// Waits for the drawing to finish by mapping one pixel of it.
void Finish(ID2D1DeviceContext* dc, ID2D1Bitmap1* target, ID2D1Bitmap1* cpu) {
    const D2D1_POINT_2U at{0, 0};
    // The right and bottom edges are exclusive, so this is the single pixel at 0,0.
    const D2D1_RECT_U src{0, 0, 1, 1};
    if (FAILED(cpu->CopyFromBitmap(&at, target, &src))) return;
    D2D1_MAPPED_RECT m{};
    // Map for reading can't return until the GPU has done the copy, and with it the drawing queued
    // before. The pixel's value is not used.
    if (SUCCEEDED(cpu->Map(D2D1_MAP_OPTIONS_READ, &m))) cpu->Unmap();
    (void)dc;
}

// Takes a copy, so sorting leaves the caller's order alone. The list must not be empty; an even
// count gives the upper of the two middle values, as index 60 for 120 frames.
double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    // _wtoi gives 0 for text that is no number, so such an argument runs 10 frames, as does "5".
    const int frames = argc > 1 ? std::max(10, _wtoi(argv[1])) : 120;
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) return 1;
    Graphics g;
    if (!StartGraphicsDevice(g, CreateSceneResources)) return 1;
    constexpr UINT kW = 1920, kH = 1080;
    ComPtr<ID2D1Bitmap1> target, cpu;
    if (FAILED(CreateOffscreenTarget(g, kW, kH, &target))) return 1;
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    // Direct2D accepts CPU_READ only together with CANNOT_DRAW, hence a bitmap apart from the
    // target.
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    if (FAILED(g.dc->CreateBitmap(D2D1::SizeU(1, 1), nullptr, 0, &props, &cpu))) return 1;

    D2dCanvas canvas(g.dc.Get(), g.dc1.Get(), kW, kH);
    SceneTarget view;
    view.canvas = &canvas;
    view.dc = g.dc.Get();
    view.dc1 = g.dc1.Get();
    view.windowRect = view.overlayBounds = {0, 0, static_cast<i32>(kW), static_cast<i32>(kH)};
    view.stripRect = {0, static_cast<i32>(kH) - 110, static_cast<i32>(kW), static_cast<i32>(kH)};
    static Tank tank;
    ViewGeom v;
    v.window = v.monitor = view.windowRect;
    v.strip = view.stripRect;
    SetTankViews(tank, {v});
    tank.scriptedWindows = std::vector<WindowInfo>{{1, {600, 500, 1100, 800}, {}, {}},
                                                   {2, {300, 200, 1500, 650}, {}, {}},
                                                   {3, {100, 350, 700, 900}, {}, {}}};
    // Seeded before the spawning, so that what is drawn from this generator repeats from run to
    // run.
    TheRng().Seed(7);
    // Species are taken in turn, wrapping at kSpeciesCount; the last argument is true for i = 3,
    // 10, 17 and 24.
    for (int i = 0; i < 30; ++i) SpawnFish(tank, &SpeciesAt(i % kSpeciesCount), 20, i % 7 == 3);
    g.dc->SetTarget(target.Get());

    std::vector<double> clearTimes, sceneTimes;
    for (int i = 0; i < frames; ++i) {
        // A fixed step, outside both timings: the tank advances equally per frame however slow the
        // drawing is.
        UpdateTank(tank, 1.0f / 60.0f);

        double t0 = Now();
        g.dc->BeginDraw();
        g.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        (void)g.dc->EndDraw();
        Finish(g.dc.Get(), target.Get(), cpu.Get());
        clearTimes.push_back(Now() - t0);

        // The clock starts before the caches are prepared, so their cost counts towards the scene.
        t0 = Now();
        PrepareSceneCaches(view, tank);
        g.dc->BeginDraw();
        // The context keeps its transform from one frame to the next, so each starts from
        // identity.
        g.dc->SetTransform(D2D1::Matrix3x2F::Identity());
        g.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
        DrawScene(view, tank, true);
        (void)g.dc->EndDraw();
        Finish(g.dc.Get(), target.Get(), cpu.Get());
        sceneTimes.push_back(Now() - t0);
    }
    const double clear = Median(clearTimes), scene = Median(sceneTimes);
    std::printf("geometry realizations: %s\n",
                Res().fishTailRealization ? "yes" : (g.dc1 ? "failed" : "not offered"));
    // Medians are in seconds, printed as milliseconds: 0.006 against 0.002 gives 6.000, 2.000 and
    // ratio 3.00.
    std::printf(
        "scene frame %.3f ms, bare clear %.3f ms, ratio %.2f (%d frames, 1920x1080, %zu fish)\n",
        scene * 1000, clear * 1000, clear > 0 ? scene / clear : 0.0, frames, tank.fish.size());
    std::fflush(stdout);
    CoUninitialize();
    return 0;
}
