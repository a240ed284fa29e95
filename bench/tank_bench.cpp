// One tank frame at full population, and as the fish count grows.
#include <benchmark/benchmark.h>

#include "base/rng.h"
#include "bench/alloc_count.h"
#include "tank/tank.h"

namespace bw {
namespace {

struct Scene {
    Tank tank;
    Records records;
    ScriptedDesktop desktop;

    explicit Scene(int fish, int crabs) {
        TheRng().Seed(7);
        records.settings.fishCount = fish;
        records.settings.crabCount = crabs;
        tank.env.records = &records;
        tank.env.desktop = &desktop;
        ViewGeom v;
        v.window = v.monitor = {0, 0, 1920, 1080};
        v.strip = {0, 970, 1920, 1080};
        SetTankViews(tank, {v});
        desktop.windows = {{1, {200, 150, 900, 700}, {}, {}}, {2, {700, 400, 1500, 950}, {}, {}},
                           {3, {1300, 100, 1800, 600}, {}, {}}};
        SyncPopulation(tank);
        for (int i = 0; i < 120; ++i) UpdateTank(tank, 1.0f / 60);  // settle
    }
};

void BM_TankUpdate(benchmark::State& state) {
    Scene scene(static_cast<int>(state.range(0)), 10);
    u64 allocs = 0;
    int frame = 0;
    for (auto _ : state) {
        scene.desktop.cursor = {float(400 + (frame % 200)), 500};
        const u64 before = bench::AllocationCount();
        UpdateTank(scene.tank, 1.0f / 60);
        allocs += bench::AllocationCount() - before;
        ++frame;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frame));
}
BENCHMARK(BM_TankUpdate)->Arg(1)->Arg(7)->Arg(15)->Arg(30);

}  // namespace
}  // namespace bw
