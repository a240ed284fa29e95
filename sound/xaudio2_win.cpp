#include "sound/xaudio2_win.h"

#include <mmdeviceapi.h>

#include <string_view>

#include "base/report.h"
#include "sound/sound.h"

namespace bw::sound {
namespace {

constexpr UINT32 kDefaultProcessor = 1;
constexpr DWORD kSdkVersion = 0x0A000012;  // the version value the 2.9 runtime expects
constexpr AUDIO_STREAM_CATEGORY kGameEffects = static_cast<AUDIO_STREAM_CATEGORY>(6);
constexpr WORD kFormatIeeeFloat = 3;

template <class Fn>
Fn LookUp(HMODULE module, const char* name) {
    // Through a plain function pointer type: GetProcAddress's own type does not match.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

// Wine's XAudio2 crashes in CreateMasteringVoice when the machine has no output device at
// all (Windows merely refuses), so the device list is asked first. A list that cannot even
// be read (no audio driver at all) holds no device XAudio2 could use either. S_OK when
// there is a default output device; otherwise the failing call's code, and its name in step.
HRESULT FindOutputDevice(const char16_t*& step) {
    using Microsoft::WRL::ComPtr;
    ComPtr<IMMDeviceEnumerator> devices;
    HRESULT hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&devices));
    bool ownCom = false;
    if (hr == CO_E_NOTINITIALIZED && SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {
        ownCom = true;
        hr = CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&devices));
    }
    if (FAILED(hr) || !devices) {
        step = u"CoCreateInstance (MMDeviceEnumerator)";
        if (SUCCEEDED(hr)) hr = E_POINTER;
    } else {
        ComPtr<IMMDevice> device;
        hr = devices->GetDefaultAudioEndpoint(eRender, eConsole, &device);
        if (SUCCEEDED(hr) && !device) hr = E_POINTER;
        step = u"GetDefaultAudioEndpoint";
    }
    devices.Reset();
    if (ownCom) CoUninitialize();
    return hr;
}

}  // namespace

void EngineCallback::OnCriticalError(HRESULT error) {
    lastError_.store(error, std::memory_order_relaxed);
    failed_.store(true, std::memory_order_release);
}

bool XAudio2Backend::Fail(const char16_t* step, HRESULT hr) {
    failedStep_ = step;
    failedResult_ = hr;
    if (reportedStep_ && std::u16string_view(step) == reportedStep_ && hr == reportedResult_)
        return false;
    reportedStep_ = step;
    reportedResult_ = hr;
    // "<step> failed", built on the stack: steps are short names of calls.
    constexpr std::u16string_view kFailed = u" failed";
    char16_t message[64];
    size_t n = 0;
    for (const char16_t* c = step; *c && n + kFailed.size() < sizeof(message) / sizeof(message[0]);
         ++c)
        message[n++] = *c;
    for (char16_t c : kFailed) message[n++] = c;
    Report(ReportLevel::Warn, ReportArea::Sound, std::u16string_view(message, n), hr);
    return false;
}

bool XAudio2Backend::LoadLibraryOnce() {
    if (library_) return true;
    if (loadTried_) return false;
    loadTried_ = true;
    // Only the system folder: a stray copy beside the program or in the current folder
    // must never be picked up.
    library_ = LoadLibraryExW(L"xaudio2_9.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library_) return Fail(u"LoadLibraryExW", HRESULT_FROM_WIN32(GetLastError()));
    createWithVersion_ = LookUp<CreateWithVersionFn>(library_, "XAudio2CreateWithVersionInfo");
    create_ = LookUp<CreateFn>(library_, "XAudio2Create");
    return true;
}

bool XAudio2Backend::Start() {
    if (engine_) return true;
    if (!LoadLibraryOnce()) return false;
    // Checked before the engine exists, so a machine without a device does not build and
    // tear down an engine for every request.
    const char16_t* deviceStep = nullptr;
    const HRESULT deviceResult = FindOutputDevice(deviceStep);
    if (FAILED(deviceResult)) return Fail(deviceStep, deviceResult);

    IXAudio2* raw = nullptr;
    HRESULT hr = E_NOINTERFACE;
    const auto processor = static_cast<XAUDIO2_PROCESSOR>(kDefaultProcessor);
    if (createWithVersion_) {
        hr = createWithVersion_(&raw, 0, processor, kSdkVersion);
    } else if (create_) {
        hr = create_(&raw, 0, processor);
    }
    if (FAILED(hr) || !raw) {
        if (raw) raw->Release();
        return Fail(u"XAudio2Create", FAILED(hr) ? hr : E_POINTER);
    }
    engine_.Attach(raw);

    hr = engine_->RegisterForCallbacks(&callback_);
    if (FAILED(hr)) Fail(u"RegisterForCallbacks", hr);  // plays on, only blind to device loss

    hr = engine_->CreateMasteringVoice(&master_, XAUDIO2_DEFAULT_CHANNELS,
                                       XAUDIO2_DEFAULT_SAMPLERATE, 0, nullptr, nullptr,
                                       kGameEffects);
    if (FAILED(hr) || !master_) {
        master_ = nullptr;
        Stop();
        return Fail(u"CreateMasteringVoice", FAILED(hr) ? hr : E_POINTER);
    }
    XAUDIO2_VOICE_DETAILS details{};
    master_->GetVoiceDetails(&details);
    channels_ = details.InputChannels;

    WAVEFORMATEX format{};
    format.wFormatTag = kFormatIeeeFloat;
    format.nChannels = 1;
    format.nSamplesPerSec = kSampleRate;
    format.nAvgBytesPerSec = kSampleRate * 4;
    format.nBlockAlign = 4;
    format.wBitsPerSample = 32;
    format.cbSize = 0;
    for (IXAudio2SourceVoice*& voice : voices_) {
        voice = nullptr;
        hr = engine_->CreateSourceVoice(&voice, &format, 0, 2.0f, nullptr, nullptr, nullptr);
        if (FAILED(hr)) {
            voice = nullptr;  // skipped when choosing a voice
            Fail(u"CreateSourceVoice", hr);
        }
    }
    callback_.Clear();
    reportedStep_ = nullptr;  // a later failure is news again
    return true;
}

void XAudio2Backend::Stop() {
    // The engine's thread only raises the flag; its code is reported here, once per engine.
    const bool criticalError = engine_ && callback_.Failed();
    for (IXAudio2SourceVoice*& voice : voices_) {
        if (voice) voice->DestroyVoice();
        voice = nullptr;
    }
    if (master_) master_->DestroyVoice();
    master_ = nullptr;
    if (engine_) engine_->UnregisterForCallbacks(&callback_);
    engine_.Reset();
    channels_ = 0;
    if (criticalError) Fail(u"XAudio2 engine", callback_.LastError());
    callback_.Clear();  // the flag belonged to the engine just torn down
}

u32 XAudio2Backend::VoiceCount() const {
    u32 n = 0;
    for (IXAudio2SourceVoice* v : voices_) n += v ? 1u : 0u;
    return n;
}

bool XAudio2Backend::VoiceBusy(u32 voice) {
    if (!HasVoice(voice)) return false;
    XAUDIO2_VOICE_STATE state{};
    voices_[voice]->GetState(&state, XAUDIO2_VOICE_NOSAMPLESPLAYED);
    return state.BuffersQueued > 0;
}

void XAudio2Backend::CutVoice(u32 voice) {
    if (!HasVoice(voice)) return;
    voices_[voice]->Stop(0);
    voices_[voice]->FlushSourceBuffers();
}

bool XAudio2Backend::Submit(u32 voice, std::span<const float> samples,
                            std::span<const float> matrix, float ratio) {
    if (!HasVoice(voice) || samples.empty() || matrix.empty()) return false;
    IXAudio2SourceVoice* v = voices_[voice];
    HRESULT hr = v->SetOutputMatrix(nullptr, 1, static_cast<UINT32>(matrix.size()), matrix.data());
    if (FAILED(hr)) Fail(u"SetOutputMatrix", hr);
    hr = v->SetFrequencyRatio(ratio);
    if (FAILED(hr)) Fail(u"SetFrequencyRatio", hr);

    XAUDIO2_BUFFER buffer{};
    buffer.Flags = XAUDIO2_END_OF_STREAM;
    buffer.AudioBytes = static_cast<UINT32>(samples.size_bytes());
    buffer.pAudioData = reinterpret_cast<const BYTE*>(samples.data());
    hr = v->SubmitSourceBuffer(&buffer);
    if (FAILED(hr)) return Fail(u"SubmitSourceBuffer", hr);
    hr = v->Start(0);
    if (FAILED(hr)) return Fail(u"Start", hr);
    return true;
}

}  // namespace bw::sound
