// The voice pool the player drives. The Windows build supplies the XAudio2 one; tests
// supply a recording fake. All calls come from the thread that plays sounds.
#pragma once

#include <span>

#include "base/platform.h"

namespace bw::sound {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual bool Running() const = 0;
    // A critical error was reported (possibly from the engine's own thread).
    virtual bool Failed() const = 0;
    // Creates the engine, the output and the voices; true when it can play.
    [[nodiscard]] virtual bool Start() = 0;
    // Releases every voice and the engine; safe to call at any time.
    virtual void Stop() = 0;

    virtual u32 OutputChannels() const = 0;
    virtual bool HasVoice(u32 voice) const = 0;
    virtual bool VoiceBusy(u32 voice) = 0;
    // Stops the voice and drops whatever it had queued.
    virtual void CutVoice(u32 voice) = 0;
    // Sets the levels and the pitch, queues the whole buffer once and starts the voice.
    // The samples stay valid for the life of the process.
    [[nodiscard]] virtual bool Submit(u32 voice, std::span<const float> samples,
                                      std::span<const float> matrix, float ratio) = 0;
};

}  // namespace bw::sound
