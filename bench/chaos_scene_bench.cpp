// The snapshot's chaos scene (every species, crabs on the windows, the whale, the party,
// bubbles, hearts and popups) drawn on the CPU canvas at 1920 x 1080, against a plain
// clear of the same buffer in the same run (x_clear is the ratio).
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/clear_time.h"
#include "render/canvas_cpu.h"
#include "tools/snapshot_stage.h"

namespace bw {
namespace {

constexpr int kW = 1920, kH = 1080;

void BM_ChaosScene(benchmark::State& state) {
    ToolOptions cmd;
    cmd.snapshot.chaos = true;
    const auto sc = StageSnapshot(cmd, kW, kH);
    std::vector<u32> px(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas;
    canvas.SetTarget(px.data(), kW, kH, kW * 4);
    DrawSnapshot(*sc, cmd, canvas);  // the floor image and the sprites are made once
    const double clearMs = bench::ClearMs(px);
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 5; ++i) DrawSnapshot(*sc, cmd, canvas);
    const std::uint64_t allocs = bench::AllocationCount() - before;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        DrawSnapshot(*sc, cmd, canvas);
        benchmark::DoNotOptimize(px.data());
    }
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    const double frameMs = d.count() / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["clear_ms"] = clearMs;
    state.counters["x_clear"] = frameMs / clearMs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / 5.0;
    state.counters["fish"] = static_cast<double>(sc->tank.fish.size());
}
BENCHMARK(BM_ChaosScene)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
