// A recording voice pool for the playback tests.
#pragma once

#include <array>
#include <vector>

#include "sound/backend.h"
#include "sound/playback.h"

namespace bw::sound::testing {

// Stands in for the audio device so playback tests can see what a player asked of it. Tests set
// the public flags to choose what Start and Submit return, and those calls, like Stop and
// CutVoice, are counted or recorded. A voice taken by Submit stays busy until CutVoice, Stop or
// the test clears it, since no sound ends by itself here.
struct Submission {
    u32 voice = 0;
    const float* samples = nullptr;
    std::size_t count = 0;
    // Copied, because the span given to Submit may not outlive the call; samples stays a bare
    // pointer so tests can compare addresses.
    std::vector<float> matrix;
    float ratio = 0;
};

class FakeBackend final : public AudioBackend {
public:
    bool running = false;
    bool failed = false;
    bool startSucceeds = true;
    bool submitSucceeds = true;
    u32 channels = 2;
    std::array<bool, kVoiceCount> exists{};
    std::array<bool, kVoiceCount> busy{};
    int starts = 0;
    int stops = 0;
    std::vector<u32> cuts;
    std::vector<Submission> submitted;

    FakeBackend() { exists.fill(true); }

    bool Running() const override { return running; }
    bool Failed() const override { return failed; }
    bool Start() override {
        ++starts;
        if (!startSucceeds) return false;
        running = true;
        failed = false;
        return true;
    }
    void Stop() override {
        ++stops;
        running = false;
        busy.fill(false);
    }
    u32 OutputChannels() const override { return channels; }
    bool HasVoice(u32 v) const override { return v < kVoiceCount && exists[v]; }
    bool VoiceBusy(u32 v) override { return busy[v]; }
    void CutVoice(u32 v) override {
        cuts.push_back(v);
        busy[v] = false;
    }
    bool Submit(u32 v, std::span<const float> samples, std::span<const float> matrix,
                float ratio) override {
        // A refused submission leaves the record and the busy flag untouched.
        if (!submitSucceeds) return false;
        submitted.push_back({v, samples.data(), samples.size(),
                             std::vector<float>(matrix.begin(), matrix.end()), ratio});
        busy[v] = true;
        return true;
    }
};

}  // namespace bw::sound::testing
