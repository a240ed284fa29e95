// One tank frame at full population, and as the fish count grows.
#include <benchmark/benchmark.h>

#include "base/rng.h"
#include "bench/alloc_count.h"
#include "tank/crab.h"
#include "tank/effects.h"
#include "tank/tank.h"

namespace bw {
namespace {

struct Scene {
    Tank tank;
    Records records;
    ScriptedDesktop desktop;

    explicit Scene(int fish, int crabs) {
        tank.rng.Seed(7);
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

// Every effect list at its limit with long-lived records, so each frame moves full lists
// and every new request meets a full list.
void FillEffects(Tank& t) {
    while (t.bubbles.size() < limits::kBubbles) {
        Bubble b;
        b.position = {float(100 + 12 * t.bubbles.size()), 900};
        b.radius = 3;
        t.bubbles.push_back(b);
    }
    while (t.hearts.size() < limits::kHearts) t.hearts.push_back({{500, 500}, 0, 1e9f, 7, 0});
    while (t.ripples.size() < limits::kRipples) t.ripples.push_back({{600, 975}, 0, 1e9f, 30});
    while (t.particles.size() < limits::kWhaleParticles) {
        Particle p;
        p.position = {700, 600};
        p.life = 1e9f;
        t.particles.push_back(p);
    }
    while (t.iconPops.size() < limits::kIconPops) {
        IconPop pop;
        pop.position = {800, 400};
        pop.life = 1e9f;
        t.iconPops.push_back(pop);
    }
    while (t.popups.size() < limits::kTextPopups) {
        TextPopup q;
        q.position = {900, 300};
        q.text = u"+5";
        q.life = 1e9f;
        t.popups.push_back(q);
    }
}

// The heaviest tank: 30 fish, 10 crabs walking on three windows and the sand, typing, and
// every effect list full, with the tank's own effects attached.
void BM_HeaviestTank(benchmark::State& state) {
    Scene scene(30, 10);
    TankEffects fx(scene.tank);
    scene.tank.env.effects = &fx;
    FillEffects(scene.tank);
    for (int i = 0; i < 60; ++i) UpdateTank(scene.tank, 1.0f / 60);
    FillEffects(scene.tank);
    u64 allocs = 0;
    int frame = 0;
    for (auto _ : state) {
        scene.desktop.cursor = {float(400 + (frame % 200)), 500};
        const u64 before = bench::AllocationCount();
        if (frame % 5 == 0) TypingReaction(scene.tank, true);
        UpdateTank(scene.tank, 1.0f / 60);
        allocs += bench::AllocationCount() - before;
        ++frame;
    }
    state.counters["allocs_per_update"] =
        benchmark::Counter(static_cast<double>(allocs) / static_cast<double>(frame));
    state.counters["particles"] = static_cast<double>(scene.tank.particles.size());
    state.counters["bubbles"] = static_cast<double>(scene.tank.bubbles.size());
}
BENCHMARK(BM_HeaviestTank);

}  // namespace
}  // namespace bw
