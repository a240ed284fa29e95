#include "sound/sound.h"

#include <atomic>
#include <cmath>

#include "base/rng.h"

namespace bw::sound {
namespace {

struct PlayerState {
    CaptureHook hook = nullptr;
    void* hookUser = nullptr;
    SoundGate gate;
    std::atomic<float> master{0.0f};
    AudioBackend* backend = nullptr;
    u32 nextVoice = 0;
    Rng pitchRng = RandomlySeededRng();
};

PlayerState& Player() {
    static PlayerState state;
    return state;
}

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

void SetCaptureHook(CaptureHook hook, void* user) {
    Player().hook = hook;
    Player().hookUser = hook ? user : nullptr;
}

void SeedPitchVariation(u32 seed) {
    Player().pitchRng.Seed(seed);
}

void SetGate(const SoundGate& gate) {
    Player().gate = gate;
}
const SoundGate& Gate() {
    return Player().gate;
}

void SetMasterVolume(float v) {
    Player().master.store(Finite(v) ? Clamp01(v) : 0.0f, std::memory_order_relaxed);
}

float MasterVolume() {
    return Player().master.load(std::memory_order_relaxed);
}

void SetBackend(AudioBackend* backend) {
    PlayerState& p = Player();
    if (p.backend == backend) return;
    if (p.backend) p.backend->Stop();
    p.backend = backend;
    p.nextVoice = 0;
}

AudioBackend* Backend() {
    return Player().backend;
}

bool StartEngine() {
    AudioBackend* b = Player().backend;
    if (!b) return false;
    if (b->Running() && !b->Failed()) return true;
    if (b->Running()) b->Stop();
    return b->Start();
}

void StopEngine() {
    if (AudioBackend* b = Player().backend) b->Stop();
}

u32 NextVoiceIndex() {
    return Player().nextVoice;
}

void PlayEffect(Sfx sfx, float x, float volume, float pitch) {
    if (!IsValidSfx(sfx) || !Finite(x) || !Finite(volume) || !Finite(pitch)) return;
    PlayerState& p = Player();
    if (p.hook) {
        p.hook(p.hookUser, sfx, x, volume);
        return;
    }
    if (!GateAllowsPlay(p.gate)) return;
    const float pan = PanForX(x, p.gate.overlayBounds);
    if (JittersPitch(sfx)) pitch *= p.pitchRng.Uniform(kJitterLow, kJitterHigh);
    PlayBuffer(sfx, volume, pan, pitch);
}

void PlayBuffer(Sfx sfx, float volume, float pan, float pitch) {
    if (!IsValidSfx(sfx) || !Finite(volume) || !Finite(pan) || !Finite(pitch)) return;
    PlayerState& p = Player();
    const float master = MasterVolume();
    if (master <= 0.0f) return;
    AudioBackend* b = p.backend;
    if (!b) return;
    if (b->Failed()) b->Stop();
    if (!b->Running() && !b->Start()) return;

    std::array<VoiceSlot, kVoiceCount> slots;
    for (u32 i = 0; i < kVoiceCount; ++i) {
        slots[i].exists = b->HasVoice(i);
        slots[i].busy = slots[i].exists && b->VoiceBusy(i);
    }
    const VoicePick pick = PickVoice(p.nextVoice, slots);
    p.nextVoice = pick.next;
    if (pick.voice < 0) return;
    const u32 voice = u32(pick.voice);
    if (pick.steal) b->CutVoice(voice);

    const std::span<const float> samples = EffectSamples(sfx);
    if (samples.empty()) return;
    const OutputMatrix m = MakeOutputMatrix(master, Clamp01(volume), pan, b->OutputChannels());
    // A refused buffer is simply not heard; the next request tries again.
    static_cast<void>(b->Submit(voice, samples, std::span<const float>(m.gains.data(), m.channels),
                                ClampPitchRatio(pitch)));
}

}  // namespace bw::sound
