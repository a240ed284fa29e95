// The sound requests used by the rest of the program.
//
// The app fills a SoundGate every frame and sets the master volume when the setting
// changes; on Windows it calls UseSystemAudio() once at start, then StartEngine(). Without
// an installed backend every request is silently dropped (native builds, tests).
#pragma once

#include "sound/backend.h"
#include "sound/effects.h"
#include "sound/playback.h"
#include "sound/sfx.h"

namespace bw::sound {

// Receives requests instead of the speakers while installed (the video generators).
using CaptureHook = void (*)(void* user, Sfx sfx, float x, float volume);
void SetCaptureHook(CaptureHook hook, void* user);  // a null hook removes it

// The random pitch of some effects comes from the player's own source; a test replays it.
void SeedPitchVariation(u32 seed);

void SetGate(const SoundGate& gate);
const SoundGate& Gate();

// Stored clamped to [0, 1]; a non-finite value counts as 0.
void SetMasterVolume(float v);
float MasterVolume();

// The backend stays owned by the caller and must outlive its use; null removes it.
void SetBackend(AudioBackend* backend);
AudioBackend* Backend();

[[nodiscard]] bool StartEngine();
void StopEngine();

// The request of the whole program: x in desktop pixels, volume 0 to 1, pitch as a
// frequency ratio. An unknown effect or a non-finite argument plays nothing.
void PlayEffect(Sfx sfx, float x, float volume, float pitch = 1.0f);

// Engine level: pan -1 (left) to 1 (right). Allocates nothing once the effect is built.
void PlayBuffer(Sfx sfx, float volume, float pan, float pitch);

// Round-robin index of the next voice to try (for tests and diagnostics).
u32 NextVoiceIndex();

#if BW_WINDOWS
// Installs the XAudio2 backend (xaudio2_9.dll from the system folder, loaded on first start).
void UseSystemAudio();
#endif

}  // namespace bw::sound
