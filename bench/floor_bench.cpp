// The bottom of a 1920 x 1080 view on the CPU canvas: strip water, seaweed, sand floor and
// caustics, with the floor drawn from its cached image and drawn directly, in the same run
// (x_direct is direct time / cached time), and the sand layer alone the same way.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "base/rng.h"
#include "render/canvas_cpu.h"
#include "render/floor_draw.h"
#include "tank/scenery.h"

namespace bw {
namespace {

constexpr int kW = 1920, kH = 1080;

struct Bottom {
    std::vector<u32> px = std::vector<u32>(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas;
    Tank tank;
    BottomEnv env;
    FloorCache cache;

    Bottom() {
        canvas.SetTarget(px.data(), kW, kH, kW * 4);
        ViewGeom v;
        v.window = v.monitor = {0, 0, kW, kH};
        v.strip = {0, kH - 110, kW, kH};
        SetTankViews(tank, {v});
        tank.rng.Seed(7);
        BuildScenery(tank);
        env.window = v.window;
        env.strip = v.strip;
        env.night = 0.3f;
        env.twilight = 0.2f;
    }

    void Frame(bool cached, float t, bool floorOnly = false) {
        canvas.SetTransform(Mat32::Identity());
        canvas.Clear({0, 0, 0, 0});
        env.clock = t;
        if (!floorOnly) {
            DrawStripWater(canvas, env);
            DrawSeaweed(canvas, env, tank.seaweed, tank.views);
        }
        if (!cached || !cache.Refresh(canvas, canvas.Serial(), env.window, env.c, env.night, tank.pebbles) ||
            !cache.Draw(canvas, env.T))
            DrawFloorBand(canvas, env.T, env.window, env.c, env.night, tank.pebbles);
        if (!floorOnly) DrawCaustics(canvas, env);
    }
};

double FrameMs(Bottom& b, bool cached, int rounds, bool floorOnly = false) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < rounds; ++i) b.Frame(cached, 0.016f * float(i), floorOnly);
    const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - start;
    return d.count() / rounds;
}

void BM_BottomLayers(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    static Bottom b;
    b.Frame(cached, 0);  // warm: the image is made here
    const double directMs = FrameMs(b, false, 20);
    const double cachedMs = FrameMs(b, true, 20);
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60;
        b.Frame(cached, t);
        benchmark::DoNotOptimize(b.px.data());
    }
    state.counters["direct_ms"] = directMs;
    state.counters["cached_ms"] = cachedMs;
    state.counters["x_direct"] = directMs / cachedMs;
    state.counters["floor_redraws"] = b.cache.Redraws();
}
BENCHMARK(BM_BottomLayers)->Arg(0)->Arg(1)->ArgName("cached")->Unit(benchmark::kMillisecond);

// The sand layer alone (over a cleared target): its image against drawing it directly.
void BM_FloorLayer(benchmark::State& state) {
    const bool cached = state.range(0) != 0;
    static Bottom b;
    b.Frame(true, 0, true);
    const double directMs = FrameMs(b, false, 20, true);
    const double cachedMs = FrameMs(b, true, 20, true);
    for (auto _ : state) {
        b.Frame(cached, 0, true);
        benchmark::DoNotOptimize(b.px.data());
    }
    // The clear of the target alone, taken off both: what the sand itself costs.
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 20; ++i) {
        b.canvas.SetTransform(Mat32::Identity());
        b.canvas.Clear({0, 0, 0, 0});
        benchmark::DoNotOptimize(b.px.data());
    }
    const double clearMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        20;
    state.counters["clear_ms"] = clearMs;
    state.counters["sand_direct_ms"] = directMs - clearMs;
    state.counters["sand_cached_ms"] = cachedMs - clearMs;
    state.counters["x_direct"] = (directMs - clearMs) / std::max(cachedMs - clearMs, 1e-6);
}
BENCHMARK(BM_FloorLayer)->Arg(0)->Arg(1)->ArgName("cached")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
