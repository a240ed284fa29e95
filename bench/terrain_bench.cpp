// Scan processing for a desktop of n windows: the movement step and the ledges over two
// monitors. Goal: 200 windows well under 1 % of a 16.7 ms frame (167 us).
#include <benchmark/benchmark.h>

#include <vector>

#include "base/rng.h"
#include "tank/terrain.h"

namespace {

using namespace bw;

std::vector<WindowInfo> Desktop(int n) {
    Rng rng(1234);
    std::vector<WindowInfo> w;
    for (int i = 0; i < n; ++i) {
        WindowInfo info;
        info.window = 0x10000 + static_cast<WindowHandle>(i) * 0x20;
        const i32 left = static_cast<i32>(rng.Uniform(-200, 3600));
        const i32 top = static_cast<i32>(rng.Uniform(-50, 1000));
        info.rect = {left, top, left + static_cast<i32>(rng.Uniform(120, 1400)),
                     top + static_cast<i32>(rng.Uniform(90, 900))};
        w.push_back(info);
    }
    return w;
}

void ScanProcessing(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    std::vector<WindowInfo> scripted = Desktop(n);
    std::vector<ViewGeom> views(2);
    views[0].window = {0, 0, 1920, 1040};
    views[0].monitor = {0, 0, 1920, 1080};
    views[1].window = {1920, 0, 4480, 1400};
    views[1].monitor = {1920, 0, 4480, 1440};
    views[1].scale = 1.5f;
    MovementMemory memory;
    std::vector<WindowInfo> windows;
    std::vector<Ledge> ledges;
    windows.reserve(scripted.size());
    int frame = 0;
    for (auto _ : state) {
        // Every frame one window is being dragged, as when the user moves one.
        scripted[static_cast<size_t>(frame % n)].rect.left += 3;
        ++frame;
        windows = scripted;
        MeasureMovement(windows, memory, 1.0f / 60.0f);
        BuildLedges(windows, views, ledges);
        benchmark::DoNotOptimize(ledges.data());
    }
    state.counters["ledges"] = static_cast<double>(ledges.size());
}

BENCHMARK(ScanProcessing)->Arg(20)->Arg(50)->Arg(200)->Unit(benchmark::kMicrosecond);

}  // namespace
