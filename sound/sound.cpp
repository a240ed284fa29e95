/*
 * Carries a sound request from the program to a backend voice. A request is validated, then either
 * handed to an installed capture or checked against the gate and given a pan and pitch; the engine
 * level then picks a voice, fetches the samples and submits them. A stopped or failed engine is
 * started again by the next audible request.
 */
#include "sound/sound.h"

#include <atomic>
#include <cmath>

#include "base/rng.h"

namespace bw::sound {
namespace {

bool Finite(float v) {
    return std::isfinite(v);
}

}  // namespace

void SoundPlayer::SetMasterVolume(float v) {
    master_.store(Finite(v) ? Clamp01(v) : 0.0f, std::memory_order_relaxed);
}

void SoundPlayer::SetBackend(AudioBackend* backend) {
    // Setting the same backend again must not stop it, which would cut the sounds still playing.
    if (backend_ == backend) return;
    if (backend_) backend_->Stop();
    backend_ = backend;
    nextVoice_ = 0;
}

bool SoundPlayer::StartEngine() {
    AudioBackend* b = backend_;
    if (!b) return false;
    if (b->Running() && !b->Failed()) return true;
    if (b->Running()) b->Stop();
    return b->Start();
}

void SoundPlayer::StopEngine() {
    if (backend_) backend_->Stop();
}

void SoundPlayer::PlayEffect(Sfx sfx, float x, float volume, float pitch) {
    if (!IsValidSfx(sfx) || !Finite(x) || !Finite(volume) || !Finite(pitch)) return;
    // Comes before the gate and the jitter, so a capture receives requests even when the speakers
    // would be silent, and no random number is drawn.
    if (capture_) {
        capture_->Capture(sfx, x, volume);
        return;
    }
    if (!GateAllowsPlay(gate_)) return;
    const float pan = PanForX(x, gate_.overlayBounds);
    if (JittersPitch(sfx)) pitch *= rng_.Uniform(kJitterLow, kJitterHigh);
    PlayBuffer(sfx, volume, pan, pitch);
}

void SoundPlayer::PlayBuffer(Sfx sfx, float volume, float pan, float pitch) {
    if (!IsValidSfx(sfx) || !Finite(volume) || !Finite(pan) || !Finite(pitch)) return;
    const float master = MasterVolume();
    // At zero volume nothing goes further, so a muted program does not start the engine here.
    if (master <= 0.0f) return;
    AudioBackend* b = backend_;
    if (!b) return;
    if (b->Failed()) b->Stop();
    if (!b->Running() && !b->Start()) return;

    std::array<VoiceSlot, kVoiceCount> slots;
    for (u32 i = 0; i < kVoiceCount; ++i) {
        slots[i].exists = b->HasVoice(i);
        slots[i].busy = slots[i].exists && b->VoiceBusy(i);
    }
    const VoicePick pick = PickVoice(nextVoice_, slots);
    // Stored before the submit, so the index moves on even when the buffer is refused.
    nextVoice_ = pick.next;
    if (pick.voice < 0) return;
    const u32 voice = u32(pick.voice);
    if (pick.steal) b->CutVoice(voice);

    const std::span<const float> samples = effects_.Samples(sfx);
    if (samples.empty()) return;
    const OutputMatrix m = MakeOutputMatrix(master, Clamp01(volume), pan, b->OutputChannels());
    // A refused buffer is simply not heard; the next request tries again.
    static_cast<void>(b->Submit(voice, samples, std::span<const float>(m.gains.data(), m.channels),
                                ClampPitchRatio(pitch)));
}

}  // namespace bw::sound
