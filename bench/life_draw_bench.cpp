// The tank's smaller life and every effect list at its limit (10 crabs, 30 fish, 140
// bubbles and coin bubbles, 200 particles, ripples, hearts, icon pops, 30 popups,
// jellyfish and flakes) drawn through the CPU canvas at the snapshot's 1280 x 720, against
// a plain clear of the same buffer in the same run (x_clear), with the heap allocations
// of ten steady frames (allocs_per_frame, must be 0). Text needs a platform rasterizer,
// so natively the popups' and tags' cards are drawn without their letters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/alloc_count.h"
#include "game/catalogue.h"
#include "render/canvas_cpu.h"
#include "render/effects_draw.h"
#include "render/fish_draw.h"
#include "render/overlay_draw.h"
#include "render/small_life_draw.h"

namespace bw {
namespace {

// FillTank's fixed heights and the floor line of 708 in DrawTank are chosen within this size, so
// changing it means revisiting them.
constexpr int kW = 1280, kH = 720;

// Centre of slice i when span is cut into n equal slices, so items with i from 0 to n - 1 stay off
// both edges. For 30 items over 1280 the first lands at about 21.3 and the last at about 1258.7.
float Spread(int i, int n, float span) {
    return span * (static_cast<float>(i) + 0.5f) / static_cast<float>(n);
}

// Appends to the lists without emptying them, so it must run once per tank. Nothing here advances
// the tank afterwards: ages and timers stay as set, and each frame draws the same items. The index
// tests mix the states, so that variants such as cheering or airborne crabs are drawn too.
void FillTank(Tank& t) {
    for (int i = 0; i < 30; ++i) {
        Fish f;
        f.species = &SpeciesAt(i % kSpeciesCount);
        f.size = 22;
        f.position = {Spread(i, 30, kW), 420 + 8.0f * static_cast<float>(i % 9)};
        f.happyTime = i < 3 ? 2.0f : 0.0f;
        f.love = 12 * i;
        t.fish.push_back(f);
    }
    for (int i = 0; i < 10; ++i) {
        Crab c;
        // Odd crabs stand near the floor line of 708, even ones higher up at 380.
        c.position = {Spread(i, 10, kW), i % 2 ? 700.0f : 380.0f};
        c.walkPhase = static_cast<float>(i);
        c.cheerTime = i % 3 == 0 ? 0.5f : 0.0f;
        c.airborne = i == 4;
        c.spinAngle = i == 4 ? 40.0f : 0.0f;
        t.crabs.push_back(c);
    }
    for (int i = 0; i < 150; ++i) {
        Bubble b;
        b.position = {Spread(i, 150, kW), 200 + 3.0f * static_cast<float>(i % 140)};
        b.radius = 3 + static_cast<float>(i % 5);
        // The first 140 are plain bubbles and the last ten are coins, whose heights start again
        // from 200 through i % 140.
        b.coin = i >= 140;
        b.faster = i % 4 == 0;
        t.bubbles.push_back(b);
    }
    for (int i = 0; i < 200; ++i) {
        Particle p;
        p.position = {Spread(i, 200, kW), 300 + static_cast<float>(i % 50)};
        p.size = 2 + static_cast<float>(i % 3);
        p.life = 1;
        p.age = 0.3f;
        p.sparkle = i % 2 == 0;
        t.particles.push_back(p);
    }
    for (int i = 0; i < 20; ++i) {
        t.ripples.push_back({{Spread(i, 20, kW), 120}, 0.2f, 0.65f, 26});
        t.hearts.push_back({{Spread(i, 20, kW), 260}, 0.3f, 1.2f, 7, 0});
        IconPop icon;
        icon.position = {Spread(i, 20, kW), 330};
        icon.life = 1.1f;
        icon.age = 0.4f;
        icon.size = 1;
        icon.kind = i % 4;
        t.iconPops.push_back(icon);
    }
    for (int i = 0; i < 30; ++i) {
        TextPopup p;
        p.position = {Spread(i, 30, kW), 60 + 10.0f * static_cast<float>(i % 6)};
        p.text = u"2x CRAB DROP! +5";
        p.age = 0.5f;
        p.coin = true;
        t.popups.push_back(p);
    }
    for (int i = 0; i < 6; ++i) {
        Jellyfish j;
        j.position = {Spread(i, 6, kW), 150};
        j.size = 18;
        j.opacity = 1;
        j.colour = Rgb(0xFF88CC);
        t.jellyfish.push_back(j);
    }
    for (int i = 0; i < 80; ++i) {
        SeasonParticle s;
        // Nine rows 80 apart, from y = 40 to y = 680.
        s.position = {Spread(i, 80, kW), Spread(i % 9, 9, kH)};
        s.size = 3;
        t.season.push_back(s);
    }
    t.star = {{600, 100}, {400, 150}, 0.6f, 1.2f};
}

// Takes the tank as const and varies only the clock, so the workload is equal from frame to frame.
// The order of the calls is the stacking order, with the overlay on top.
void DrawTank(Canvas& c, const Tank& t, ImageId sprite, float clock) {
    LayerEnv env;
    env.clock = clock;
    env.overlayBounds = {0, 0, kW, kH};
    env.windows = &t.windows;
    FishSurroundings fs;
    fs.clock = clock;
    fs.floorLine = 708;
    DrawShootingStarOn(c, env, t.star);
    DrawJellyfishOn(c, env, t.jellyfish);
    DrawFoodOn(c, env, t.pellets);
    for (const Crab& crab : t.crabs) DrawCrabOn(c, env, crab);
    for (const Fish& f : t.fish) DrawFishOn(c, f, fs);
    DrawRipplesOn(c, env, t.ripples);
    DrawBubblesOn(c, env, t.bubbles, sprite);
    DrawParticlesOn(c, env, t.particles);
    DrawSeasonOn(c, env, t.season, true);
    DrawOverlayOn(c, env, t);
}

void BM_LifeAndEffectsAtLimits(benchmark::State& state) {
    std::vector<u32> px(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas;
    canvas.SetTarget(px.data(), kW, kH, kW * 4);
    // The benchmark library may call this function several times while it settles on an iteration
    // count. The static tank outlives those calls, and the check on fish keeps a second call from
    // doubling every list.
    static Tank tank;
    if (tank.fish.empty()) FillTank(tank);
    // Made again on each call, because the canvas it belongs to is local.
    const ImageId sprite = MakeBubbleSprite(canvas);
    float t = 0;
    // Work done only on a first frame happens here, outside the allocation count and the timing.
    DrawTank(canvas, tank, sprite, t);  // warm
    constexpr int kClears = 40;
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kClears; ++i) {
        std::fill(px.begin(), px.end(), 0u);
        // These two calls keep the compiler from dropping fills whose result is never read.
        benchmark::DoNotOptimize(px.data());
        benchmark::ClobberMemory();
    }
    const double clearMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        kClears;
    // Counted in a loop of its own, so that allocations by the library's timing loop are not
    // charged to the drawing. These frames are drawn over each other without a clear, as only the
    // count matters.
    const std::uint64_t before = bench::AllocationCount();
    for (int i = 0; i < 10; ++i) DrawTank(canvas, tank, sprite, t + 0.1f * float(i));
    const std::uint64_t allocs = bench::AllocationCount() - before;
    start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // The clear is inside the timed loop, so frame_ms includes one and x_clear would be about
        // 1 even if nothing were drawn.
        std::fill(px.begin(), px.end(), 0u);
        t += 1.0f / 60;
        DrawTank(canvas, tank, sprite, t);
        benchmark::DoNotOptimize(px.data());
    }
    const double frameMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() /
        static_cast<double>(state.iterations());
    state.counters["frame_ms"] = frameMs;
    state.counters["clear_ms"] = clearMs;
    state.counters["x_clear"] = frameMs / clearMs;
    // A single allocation in the ten frames shows as 0.1, so one that happens only now and then is
    // still visible.
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / 10.0;
}
// The unit applies to the library's own time columns; the counters above are already in
// milliseconds where their names say so.
BENCHMARK(BM_LifeAndEffectsAtLimits)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace bw
