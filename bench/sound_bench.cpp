// Sound: what the first use of each effect costs (its synthesis), and what a play request
// costs once the effect is built: time and heap allocations (which must be none).
#include <benchmark/benchmark.h>

#include "bench/alloc_count.h"
#include "sound/sound.h"

namespace bw::sound {
namespace {

// A voice pool that accepts everything and keeps its voices cycling busy and free, so the
// player walks its whole voice choice including cut-offs.
class NullBackend final : public AudioBackend {
public:
    bool Running() const override { return true; }
    bool Failed() const override { return false; }
    bool Start() override { return true; }
    void Stop() override {}
    u32 OutputChannels() const override { return 2; }
    bool HasVoice(u32) const override { return true; }
    bool VoiceBusy(u32 v) override { return busy_[v]; }
    void CutVoice(u32 v) override { busy_[v] = false; }
    bool Submit(u32 v, std::span<const float> s, std::span<const float> m, float r) override {
        benchmark::DoNotOptimize(s.data());
        benchmark::DoNotOptimize(m.data());
        benchmark::DoNotOptimize(r);
        busy_[v] = true;
        return true;
    }

private:
    bool busy_[kVoiceCount] = {};
};

void BM_SynthesizeOnFirstUse(benchmark::State& state) {
    const Sfx sfx = SfxFromNumber(static_cast<int>(state.range(0)));
    state.SetLabel(SfxName(sfx));
    for (auto _ : state) {
        std::vector<float> samples = SynthesizeEffect(sfx);
        benchmark::DoNotOptimize(samples.data());
    }
}
BENCHMARK(BM_SynthesizeOnFirstUse)->DenseRange(0, kSfxCount - 1)->Unit(benchmark::kMillisecond);

void BM_PlayEffect(benchmark::State& state) {
    NullBackend backend;
    SoundGate gate;
    gate.normalRun = gate.progressRecorded = gate.soundOn = true;
    gate.allViewsHidden = false;
    gate.overlayBounds = {0, 0, 2560, 1440};
    Rng rng;
    SoundPlayer player(rng);
    player.SetGate(gate);
    player.SetMasterVolume(0.5f);
    player.SetBackend(&backend);
    for (u32 n = 0; n < kSfxCount; ++n)
        benchmark::DoNotOptimize(player.Effects().Samples(Sfx(n)).data());

    const std::uint64_t before = bench::AllocationCount();
    u32 n = 0;
    for (auto _ : state) {
        player.PlayEffect(static_cast<Sfx>(n % kSfxCount), float(n % 2560), 0.6f, 1.1f);
        ++n;
    }
    const std::uint64_t allocations = bench::AllocationCount() - before;
    state.counters["allocations"] = double(allocations);
    if (allocations != 0) state.SkipWithError("a play request allocated");
}
BENCHMARK(BM_PlayEffect);

void BM_MixIntoStereo(benchmark::State& state) {
    EffectCache effects;
    const std::span<const float> fanfare = effects.Samples(Sfx::Fanfare);
    std::vector<float> track(2 * 48000 * 4, 0.0f);
    const std::uint64_t before = bench::AllocationCount();
    for (auto _ : state) {
        MixIntoStereo(track, fanfare, 0.5, 0.7f, -0.3f);
        benchmark::DoNotOptimize(track.data());
    }
    state.counters["allocations"] = double(bench::AllocationCount() - before);
    state.SetItemsProcessed(state.iterations() * std::int64_t(fanfare.size()));
}
BENCHMARK(BM_MixIntoStereo);

}  // namespace
}  // namespace bw::sound
