// Frame rate, CPU time per frame and working set of the layered presenter under a 60 Hz
// pace, measured in one run side by side:
//   1. a minimal program: one 48 px disc moving across a full-screen layered window, drawn
//      on the CPU canvas, presented with its dirty rectangle;
//   2. the program's own path: the scene of a tank with `fish` fish (and `crabs` crabs)
//      drawn by the layered presenter into a full-screen view;
//   3. the same tank with the fish (and the strip) hidden behind a window as big as the
//      screen: frames in which nothing in sight can change are not drawn; its CPU is
//      given as a percentage of one core.
// Prints each phase and the ratios to the minimal program. Not a test: timings vary with
// the machine (tests/perf/layered_timing.sh runs it).
//
//   layeredtiming.exe [seconds per phase] [fish] [crabs]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/rng.h"
#include "gfx/dirty_tiles.h"
#include "gfx/layered_surface_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/canvas_cpu.h"
#include "tests/helpers/helper_tank_win.h"

namespace {

using namespace bw;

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

double CpuSeconds() {
    FILETIME c, e, k, u;
    if (!GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u)) return 0;
    auto s = [](FILETIME f) {
        return static_cast<double>((static_cast<u64>(f.dwHighDateTime) << 32) | f.dwLowDateTime) *
               1e-7;
    };
    return s(k) + s(u);
}

double WorkingSetMb() {
    PROCESS_MEMORY_COUNTERS pmc{};
    pmc.cb = sizeof(pmc);
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &pmc, sizeof(pmc))) return 0;
    return static_cast<double>(pmc.WorkingSetSize) / (1024.0 * 1024.0);
}

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

HWND FullScreenLayered(int w, int h) {
    HWND hwnd = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
        L"STATIC", L"Brinewick timing", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    if (hwnd) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

struct Result {
    double fps = 0, cpuMsPerFrame = 0, cores = 0, workingSetMb = 0;
    u64 presented = 0;
};

// Runs `step` at 60 Hz for `seconds`; step returns whether it presented.
template <class Step>
Result Paced(double seconds, Step&& step) {
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    const double period = 1.0 / 60.0;
    const double start = Now(), cpu0 = CpuSeconds();
    double next = start;
    int frames = 0;
    u64 presented = 0;
    while (Now() - start < seconds) {
        Pump();
        if (step(static_cast<float>(Now() - start))) ++presented;
        ++frames;
        next += period;
        const double wait = next - Now();
        if (wait > 0) {
            LARGE_INTEGER due;
            due.QuadPart = -static_cast<LONGLONG>(wait * 1e7);
            if (timer && SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
                WaitForSingleObject(timer, 100);
        } else if (wait < -3 * period) {
            next = Now();  // behind by more than three frames: no catch-up burst
        }
    }
    const double elapsed = Now() - start, cpu = CpuSeconds() - cpu0;
    if (timer) CloseHandle(timer);
    Result r;
    r.fps = static_cast<double>(frames) / elapsed;
    r.cpuMsPerFrame = frames ? cpu * 1000 / frames : 0;
    r.cores = cpu / elapsed;
    r.workingSetMb = WorkingSetMb();
    r.presented = presented;
    return r;
}

void Print(const char* name, const Result& r, const Result* base) {
    std::printf("%-22s %6.1f frames/s  %6.2f ms CPU/frame  %5.2f cores  %6.1f MB  %llu presented",
                name, r.fps, r.cpuMsPerFrame, r.cores, r.workingSetMb,
                static_cast<unsigned long long>(r.presented));
    if (base && base->cores > 0)
        std::printf("  | x%.2f frames/s, x%.2f CPU of the minimal program", r.fps / base->fps,
                    r.cores / base->cores);
    std::printf("\n");
    std::fflush(stdout);
}

HelperTank gScene;
Tank& gTank = gScene.tank;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const double seconds = argc > 1 ? std::max(1.0, _wtof(argv[1])) : 5.0;
    const int fishCount = argc > 2 ? std::max(0, _wtoi(argv[2])) : 8;
    const int crabCount = argc > 3 ? std::max(0, _wtoi(argv[3])) : 0;
    const int w = std::max(64, GetSystemMetrics(SM_CXSCREEN));
    const int h = std::max(64, GetSystemMetrics(SM_CYSCREEN));
    std::printf("layered presenter at %d x %d, 60 Hz pace, %.0f s per phase\n", w, h, seconds);

    // 1. The minimal program.
    Result minimal;
    {
        HWND hwnd = FullScreenLayered(w, h);
        LayeredSurface surface;
        CpuCanvas canvas;
        if (!hwnd || FAILED(surface.Create(static_cast<u32>(w), static_cast<u32>(h))) ||
            !canvas.SetTarget(surface.Bits(), w, h, surface.Stride())) {
            std::printf("no layered window\n");
            return 1;
        }
        minimal = Paced(seconds, [&](float t) {
            surface.BeginFrame();
            canvas.TrackTiles(surface.TileMarks(), kDirtyTileWidth, kDirtyTileHeight,
                              TileColumns(w), TileRows(h));
            const float x = std::fmod(t * 400.0f, static_cast<float>(w - 48)) + 24;
            canvas.FillEllipse({x, static_cast<float>(h) * 0.5f}, 24, 24,
                               Paint::Solid(Rgb(0x4FC3F7)));
            const RectI dirty = surface.EndFrame();
            return !dirty.Empty() && SUCCEEDED(surface.Show(hwnd, {0, 0}, dirty));
        });
        DestroyWindow(hwnd);
        Pump();
    }
    Print("minimal disc", minimal, nullptr);

    // 2. and 3. The program's own path.
    View view;
    view.windowRect = view.monitorRect = {0, 0, w, h};
    view.stripRect = {0, h - 110, w, h};
    view.hwnd = FullScreenLayered(w, h);
    Graphics graphics;
    LayeredPresenter presenter(graphics);
    ViewFrame active;
    active.active = true;
    active.scene = &gScene;
    if (!view.hwnd ||
        !presenter.ResizeViewGraphics(view, static_cast<u32>(w), static_cast<u32>(h))) {
        std::printf("no layered view\n");
        return 1;
    }
    gScene.Populate(view, fishCount, crabCount);

    auto frame = [&](float) {
        UpdateTank(gTank, 1.0f / 60);
        const u64 before = presenter.Stats().presented;
        (void)presenter.DrawAndPresent(view, active);
        return presenter.Stats().presented != before;
    };
    char name[64];
    std::snprintf(name, sizeof name, "tank, %d fish %d crabs", fishCount, crabCount);
    const LayeredFrameStats s0 = presenter.Stats();
    const Result live = Paced(seconds, frame);
    Print(name, live, &minimal);
    const LayeredFrameStats& s1 = presenter.Stats();
    const double n = static_cast<double>(std::max<u64>(1, s1.drawn - s0.drawn));
    std::printf(
        "  per frame: draw %.2f ms, compare %.2f ms, present %.2f ms; dirty %.0f%% of the view\n",
        (s1.drawSeconds - s0.drawSeconds) * 1000 / n,
        (s1.compareSeconds - s0.compareSeconds) * 1000 / n,
        (s1.showSeconds - s0.showSeconds) * 1000 / n,
        100.0 * static_cast<double>(s1.dirtyPixels - s0.dirtyPixels) /
            (n * static_cast<double>(w) * h));

    gTank.scriptedWindows = std::vector<WindowInfo>{{1, {0, 0, w, h}, {}, {}}};
    const LayeredFrameStats h0 = presenter.Stats();
    const Result hidden = Paced(seconds, frame);
    Print("tank behind a window", hidden, &minimal);
    const LayeredFrameStats& h1 = presenter.Stats();
    std::printf("  idle: %.2f %% of a core, %llu of %llu frames drawn, %llu presented\n",
                hidden.cores * 100, static_cast<unsigned long long>(h1.drawn - h0.drawn),
                static_cast<unsigned long long>(h1.drawn - h0.drawn + h1.still - h0.still),
                static_cast<unsigned long long>(h1.presented - h0.presented));
    DestroyWindow(view.hwnd);
    return 0;
}
