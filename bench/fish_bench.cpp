// One fish pass of a full tank: 30 fish of one species (the neighbour search is quadratic
// in a species) chasing 72 falling pellets, plus the pellet update. A steady pass must not
// touch the heap; the counting allocator of the benchmarks tells.
#include <benchmark/benchmark.h>

#include <vector>
#include "base/rng.h"
#include "bench/alloc_count.h"
#include "game/catalogue.h"
#include "tank/fish.h"
#include "tank/food.h"
#include "tank/tank.h"

namespace bw {
namespace {

struct BenchTank {
    Tank t;
    NullEffects fx;
    std::vector<FoodPellet> food;

    BenchTank() {
        t.rng.Seed(12345);
        ViewGeom v;
        v.window = {0, 0, 1920, 1080};
        v.monitor = v.window;
        v.strip = {0, 970, 1920, 1080};
        v.scale = 1;
        SetTankViews(t, {v});
        t.env.effects = &fx;
        const SpeciesInfo* neon = FindSpecies(u"neon");
        for (int i = 0; i < 30; ++i) {
            Fish& f = SpawnFish(t, neon, 10, false);
            // Crowd them so every fish has neighbours in range.
            f.position = {800.0f + static_cast<float>(i % 6) * 20,
                          400.0f + static_cast<float>(i / 6) * 20};
        }
        food.reserve(limits::kPellets);
        for (int i = 0; i < static_cast<int>(limits::kPellets); ++i) {
            FoodPellet p;
            p.position = {300.0f + static_cast<float>(i) * 18,
                          80.0f + static_cast<float>(i % 9) * 10};
            p.fallSpeed = 40;
            p.life = 30;
            food.push_back(p);
        }
        t.pellets = food;
    }
};

void BM_FishPass(benchmark::State& state) {
    BenchTank b;
    const std::vector<Fish> start = b.t.fish;
    u64 allocations = 0;
    long long passes = 0;
    for (auto _ : state) {
        // Every pass starts from the same crowded tank with all 72 pellets falling.
        state.PauseTiming();
        b.t.pellets.assign(b.food.begin(), b.food.end());
        for (size_t i = 0; i < start.size(); ++i) {
            b.t.fish[i].position = start[i].position;
            b.t.fish[i].fullTime = 0;
        }
        state.ResumeTiming();
        const u64 before = bench::AllocationCount();
        UpdateAllFish(b.t, 1.0f / 60);
        UpdatePellets(b.t, 1.0f / 60);
        allocations += bench::AllocationCount() - before;
        ++passes;
        benchmark::DoNotOptimize(b.t.fish.data());
    }
    state.counters["allocs_per_pass"] = benchmark::Counter(
        passes ? static_cast<double>(allocations) / static_cast<double>(passes) : 0);
}
BENCHMARK(BM_FishPass);

}  // namespace
}  // namespace bw
