// The sound player the rest of the program asks for sounds.
//
// The app fills the player's SoundGate every frame and sets the master volume when the
// setting changes; on Windows it hands it the XAudio2 backend once at start, then starts the
// engine. Without a backend every request is silently dropped (native builds, tests).
#pragma once

#include <atomic>

#include "base/rng.h"
#include "sound/backend.h"
#include "sound/effects.h"
#include "sound/playback.h"
#include "sound/sfx.h"

namespace bw::sound {

// Receives requests instead of the speakers while installed (the video generators).
class SoundCapture {
public:
    virtual void Capture(Sfx sfx, float x, float volume) = 0;

protected:
    ~SoundCapture() = default;
};

// The gate, the master volume, the backend and its voices, the effect buffers and the
// capture: the program owns one, and so does each video tool. The pitch variation draws
// from the Rng it is given.
class SoundPlayer {
public:
    explicit SoundPlayer(Rng& rng) : rng_(rng) {}
    SoundPlayer(const SoundPlayer&) = delete;
    SoundPlayer& operator=(const SoundPlayer&) = delete;

    // Null removes the capture; it stays the caller's and must outlive its use.
    void SetCapture(SoundCapture* capture) { capture_ = capture; }

    void SetGate(const SoundGate& gate) { gate_ = gate; }
    const SoundGate& Gate() const { return gate_; }

    // Stored clamped to [0, 1]; a non-finite value counts as 0.
    void SetMasterVolume(float v);
    float MasterVolume() const { return master_.load(std::memory_order_relaxed); }

    // The backend stays owned by the caller and must outlive its use; null removes it.
    void SetBackend(AudioBackend* backend);
    AudioBackend* Backend() const { return backend_; }

    [[nodiscard]] bool StartEngine();
    void StopEngine();

    // The request of the whole program: x in desktop pixels, volume 0 to 1, pitch as a
    // frequency ratio. An unknown effect or a non-finite argument plays nothing.
    void PlayEffect(Sfx sfx, float x, float volume, float pitch = 1.0f);

    // Engine level: pan -1 (left) to 1 (right). Allocates nothing once the effect is built.
    void PlayBuffer(Sfx sfx, float volume, float pan, float pitch);

    // Round-robin index of the next voice to try (for tests and diagnostics).
    u32 NextVoiceIndex() const { return nextVoice_; }

    // The effect buffers the voices play.
    EffectCache& Effects() { return effects_; }

private:
    Rng& rng_;
    SoundCapture* capture_ = nullptr;
    SoundGate gate_;
    std::atomic<float> master_{0.0f};
    AudioBackend* backend_ = nullptr;
    u32 nextVoice_ = 0;
    EffectCache effects_;
};

}  // namespace bw::sound
