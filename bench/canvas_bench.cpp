// The CPU canvas on a busy 1920 x 1080 tank, against a plain clear of the same buffer in
// the same run (the counter x_clear is the ratio), and the heap allocations a steady frame
// makes (must be 0).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_count.h"
#include "bench/clear_time.h"
#include "bench/busy_scene.h"
#include "render/canvas_cpu.h"

namespace bw {
namespace {

constexpr int kW = 1920, kH = 1080;

void BM_CanvasBusyScene(benchmark::State& state) {
    std::vector<u32> px(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas;
    canvas.SetTarget(px.data(), kW, kH, kW * 4);
    bench::BusyScene scene;
    bench::PrepareBusyScene(canvas, scene);
    float t = 0;
    bench::DrawBusyScene(canvas, scene, t);  // warm
    const double clearMs = bench::ClearMs(px);
    // Heap use of ten steady frames, counted apart from the benchmark's own bookkeeping.
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i) bench::DrawBusyScene(canvas, scene, t + 0.1f * float(i));
    const std::uint64_t allocs = bench::AllocationCount() - before;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        std::fill(px.begin(), px.end(), 0u);
        t += 1.0f / 60;
        bench::DrawBusyScene(canvas, scene, t);
        benchmark::DoNotOptimize(px.data());
    }
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    const double frameMs = d.count() / static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["clear_ms"] = clearMs;
    state.counters["x_clear"] = frameMs / clearMs;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / 10.0;
}
BENCHMARK(BM_CanvasBusyScene)->Unit(benchmark::kMillisecond);

void BM_CanvasClearOnly(benchmark::State& state) {
    std::vector<u32> px(static_cast<size_t>(kW) * kH);
    for (auto _ : state) {
        std::fill(px.begin(), px.end(), 0u);
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CanvasClearOnly)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
