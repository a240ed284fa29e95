// The XAudio2 voice pool. xaudio2_9.dll is loaded from the system folder at run time, so a
// machine without it simply stays silent.
#pragma once

#include <windows.h>
#include <xaudio2.h>
#include <wrl/client.h>

#include <array>
#include <atomic>

#include "sound/backend.h"
#include "sound/playback.h"

namespace bw::sound {

// Called on the engine's own thread; all it may touch is the failure flag.
class EngineCallback final : public IXAudio2EngineCallback {
public:
    void STDMETHODCALLTYPE OnProcessingPassStart() override {}
    void STDMETHODCALLTYPE OnProcessingPassEnd() override {}
    void STDMETHODCALLTYPE OnCriticalError(HRESULT error) override;

    bool Failed() const { return failed_.load(std::memory_order_acquire); }
    void Clear() { failed_.store(false, std::memory_order_release); }
    HRESULT LastError() const { return lastError_.load(std::memory_order_relaxed); }

private:
    std::atomic<bool> failed_{false};
    std::atomic<HRESULT> lastError_{S_OK};
};

class XAudio2Backend final : public AudioBackend {
public:
    XAudio2Backend() = default;
    XAudio2Backend(const XAudio2Backend&) = delete;
    XAudio2Backend& operator=(const XAudio2Backend&) = delete;
    ~XAudio2Backend() override { Stop(); }

    bool Running() const override { return engine_ != nullptr; }
    bool Failed() const override { return callback_.Failed(); }
    [[nodiscard]] bool Start() override;
    void Stop() override;

    u32 OutputChannels() const override { return channels_; }
    bool HasVoice(u32 voice) const override {
        return voice < kVoiceCount && voices_[voice] != nullptr;
    }
    bool VoiceBusy(u32 voice) override;
    void CutVoice(u32 voice) override;
    [[nodiscard]] bool Submit(u32 voice, std::span<const float> samples,
                              std::span<const float> matrix, float ratio) override;

    // For diagnostics: the step that last failed ("" when none) and its result code. Each
    // failure is also reported (area sound), once while it repeats unchanged.
    const char16_t* FailedStep() const { return failedStep_; }
    HRESULT FailedResult() const { return failedResult_; }
    bool LibraryLoaded() const { return library_ != nullptr; }
    u32 VoiceCount() const;
    EngineCallback& Callback() { return callback_; }

private:
    using CreateWithVersionFn = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR, DWORD);
    using CreateFn = HRESULT(WINAPI*)(IXAudio2**, UINT32, XAUDIO2_PROCESSOR);

    bool LoadLibraryOnce();
    bool Fail(const char16_t* step, HRESULT hr);

    HMODULE library_ = nullptr;
    bool loadTried_ = false;
    CreateWithVersionFn createWithVersion_ = nullptr;
    CreateFn create_ = nullptr;

    Microsoft::WRL::ComPtr<IXAudio2> engine_;
    IXAudio2MasteringVoice* master_ = nullptr;  // voices are not reference counted
    std::array<IXAudio2SourceVoice*, kVoiceCount> voices_{};
    u32 channels_ = 0;
    EngineCallback callback_;
    const char16_t* failedStep_ = u"";
    HRESULT failedResult_ = S_OK;
    // The failure last reported: a machine without sound fails the same way on every
    // request, and one report says it.
    const char16_t* reportedStep_ = nullptr;
    HRESULT reportedResult_ = S_OK;
};

}  // namespace bw::sound
