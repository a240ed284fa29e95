/*
 * Encodes raw video frames and PCM audio into one media file through a Media Foundation sink
 * writer. Open loads the libraries, describes both streams from the plan and begins writing;
 * WriteFrame and WriteAudio then wrap each piece of data in a timed sample, and Finalize completes
 * the file. The calls must come in that order. The entry points are looked up at run time and
 * shared by the whole process, while each writer object holds its own sink writer and its own
 * startup of the platform.
 */
#include "tools/mf_writer_win.h"

#include <codecapi.h>
#include <mfapi.h>
#include <mferror.h>
#include <strmif.h>

#include <cstring>

namespace bw {

using Microsoft::WRL::ComPtr;

namespace {

// Media Foundation is loaded only by the video modes: Windows editions without it (the N
// editions without the Media Feature Pack) still run everything else.
struct MediaFoundation {
    // True only when all seven pointers below are set, so code that got the struct from
    // LoadMediaFoundation need not test them one by one.
    bool loaded = false;
    HRESULT(WINAPI* startup)(ULONG, DWORD) = nullptr;
    HRESULT(WINAPI* shutdown)() = nullptr;
    HRESULT(WINAPI* createMediaType)(IMFMediaType**) = nullptr;
    HRESULT(WINAPI* createMemoryBuffer)(DWORD, IMFMediaBuffer**) = nullptr;
    HRESULT(WINAPI* createSample)(IMFSample**) = nullptr;
    HRESULT(WINAPI* createAttributes)(IMFAttributes**, UINT32) = nullptr;
    HRESULT(WINAPI* createSinkWriterFromUrl)
    (LPCWSTR, IMFByteStream*, IMFAttributes*, IMFSinkWriter**) = nullptr;
};

template <typename Fn>
bool Resolve(HMODULE module, const char* name, Fn& fn) {
    // The cast accepts any signature, so the pointer's declared type must match the real export; a
    // mismatch would show only when the function is called.
    fn = reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    return fn != nullptr;
}

// Loaded once per process, as the libraries are; null when a library or one of its entry
// points is missing.
const MediaFoundation* LoadMediaFoundation() {
    // The modules are not freed, which keeps the stored pointers valid until the process ends.
    static MediaFoundation mf;
    static bool tried = false;
    if (tried) return mf.loaded ? &mf : nullptr;
    // Set before loading, so a failure is remembered too and later calls return null without
    // trying again.
    tried = true;
    // Only the system folder is searched, so a DLL of the same name beside the program or in the
    // current folder is not picked up.
    HMODULE plat = LoadLibraryExW(L"mfplat.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    HMODULE rw = LoadLibraryExW(L"mfreadwrite.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!plat || !rw) return nullptr;
    mf.loaded = Resolve(plat, "MFStartup", mf.startup) &&
                Resolve(plat, "MFShutdown", mf.shutdown) &&
                Resolve(plat, "MFCreateMediaType", mf.createMediaType) &&
                Resolve(plat, "MFCreateMemoryBuffer", mf.createMemoryBuffer) &&
                Resolve(plat, "MFCreateSample", mf.createSample) &&
                Resolve(plat, "MFCreateAttributes", mf.createAttributes) &&
                Resolve(rw, "MFCreateSinkWriterFromURL", mf.createSinkWriterFromUrl);
    return mf.loaded ? &mf : nullptr;
}

// Dereferences without a check, so it may be used only after LoadMediaFoundation has returned
// non-null. Open makes that test first, and the destructor comes here only when started_ is set.
const MediaFoundation& Mf() {
    return *LoadMediaFoundation();
}

// ICodecAPI's interface id; mingw declares the interface without tying the id to it.
constexpr GUID kIidCodecApi = {
    0x901db4c7, 0x31ce, 0x41a2, {0x85, 0xdc, 0x8f, 0xa0, 0xbf, 0x41, 0xb8, 0xda}};

const GUID& SubtypeGuid(MediaSubtype s) {
    switch (s) {
        case MediaSubtype::H264:
            return MFVideoFormat_H264;
        case MediaSubtype::Rgb32:
            return MFVideoFormat_RGB32;
        case MediaSubtype::Aac:
            return MFAudioFormat_AAC;
        case MediaSubtype::Pcm:
            return MFAudioFormat_PCM;
    }
    return GUID_NULL;
}

// Builds either side of the encoder: the output type carries bitrate and profile, the input type
// the stride of the raw rows. Each step runs only if the ones before it succeeded, and *out is
// written only on full success, when the caller takes over the reference.
HRESULT VideoType(const VideoStreamType& v, bool output, IMFMediaType** out) {
    ComPtr<IMFMediaType> t;
    HRESULT hr = Mf().createMediaType(&t);
    if (SUCCEEDED(hr)) hr = t->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video);
    if (SUCCEEDED(hr)) hr = t->SetGUID(MF_MT_SUBTYPE, SubtypeGuid(v.subtype));
    if (SUCCEEDED(hr) && output) hr = t->SetUINT32(MF_MT_AVG_BITRATE, v.averageBitrate);
    if (SUCCEEDED(hr))
        hr = t->SetUINT32(MF_MT_INTERLACE_MODE,
                          v.progressive ? MFVideoInterlace_Progressive : MFVideoInterlace_Unknown);
    if (SUCCEEDED(hr) && output) hr = t->SetUINT32(MF_MT_MPEG2_PROFILE, v.profile);
    // The attribute is unsigned but holds a signed stride; the cast keeps the bits, so a negative
    // value, meaning rows stored bottom-up, survives.
    if (SUCCEEDED(hr) && !output)
        hr = t->SetUINT32(MF_MT_DEFAULT_STRIDE, static_cast<UINT32>(v.defaultStride));
    // This helper and the ratio one are inline in mfapi.h and pack two 32-bit values into one
    // 64-bit attribute, so they need no entry point from the DLL.
    if (SUCCEEDED(hr)) hr = MFSetAttributeSize(t.Get(), MF_MT_FRAME_SIZE, v.width, v.height);
    if (SUCCEEDED(hr))
        hr = MFSetAttributeRatio(t.Get(), MF_MT_FRAME_RATE, v.fpsNumerator, v.fpsDenominator);
    if (SUCCEEDED(hr))
        hr = MFSetAttributeRatio(t.Get(), MF_MT_PIXEL_ASPECT_RATIO, v.aspectNumerator,
                                 v.aspectDenominator);
    if (SUCCEEDED(hr)) *out = t.Detach();
    return hr;
}

// Follows the same pattern as VideoType. Only the PCM input states its block alignment; the byte
// rate goes on both sides.
HRESULT AudioType(const AudioStreamType& a, bool output, IMFMediaType** out) {
    ComPtr<IMFMediaType> t;
    HRESULT hr = Mf().createMediaType(&t);
    if (SUCCEEDED(hr)) hr = t->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio);
    if (SUCCEEDED(hr)) hr = t->SetGUID(MF_MT_SUBTYPE, SubtypeGuid(a.subtype));
    if (SUCCEEDED(hr)) hr = t->SetUINT32(MF_MT_AUDIO_BITS_PER_SAMPLE, a.bitsPerSample);
    if (SUCCEEDED(hr)) hr = t->SetUINT32(MF_MT_AUDIO_SAMPLES_PER_SECOND, a.samplesPerSecond);
    if (SUCCEEDED(hr)) hr = t->SetUINT32(MF_MT_AUDIO_NUM_CHANNELS, a.channels);
    if (SUCCEEDED(hr) && !output) hr = t->SetUINT32(MF_MT_AUDIO_BLOCK_ALIGNMENT, a.blockAlignment);
    if (SUCCEEDED(hr)) hr = t->SetUINT32(MF_MT_AUDIO_AVG_BYTES_PER_SECOND, a.averageBytesPerSecond);
    if (SUCCEEDED(hr)) *out = t.Detach();
    return hr;
}

// One sample holding a copy of the bytes.
HRESULT MakeSample(std::span<const BYTE> bytes, int64_t time, int64_t duration, IMFSample** out) {
    // Time and duration are in Media Foundation's units of 100 ns. Because the bytes are copied,
    // the caller may reuse its own buffer as soon as this returns.
    ComPtr<IMFMediaBuffer> buffer;
    HRESULT hr = Mf().createMemoryBuffer(static_cast<DWORD>(bytes.size()), &buffer);
    if (FAILED(hr)) return hr;
    BYTE* dst = nullptr;
    hr = buffer->Lock(&dst, nullptr, nullptr);
    if (FAILED(hr)) return hr;
    std::memcpy(dst, bytes.data(), bytes.size());
    buffer->Unlock();
    // A new buffer reports a length of zero whatever its capacity, so without this the sample
    // would count as empty.
    hr = buffer->SetCurrentLength(static_cast<DWORD>(bytes.size()));
    ComPtr<IMFSample> sample;
    if (SUCCEEDED(hr)) hr = Mf().createSample(&sample);
    if (SUCCEEDED(hr)) hr = sample->AddBuffer(buffer.Get());
    if (SUCCEEDED(hr)) hr = sample->SetSampleTime(time);
    if (SUCCEEDED(hr)) hr = sample->SetSampleDuration(duration);
    if (SUCCEEDED(hr)) *out = sample.Detach();
    return hr;
}

}  // namespace

// The writer has to be released before the platform is shut down. This does not finalize, so a
// caller that wants a complete file must call Finalize first.
VideoFileWriter::~VideoFileWriter() {
    writer_.Reset();
    if (started_) Mf().shutdown();
}

// Any failing step returns at once through Fail with the step's name; what was set up by then is
// left to the destructor.
HRESULT VideoFileWriter::Open(const wchar_t* path, const SinkWriterPlan& plan) {
    if (!LoadMediaFoundation())
        return Fail("loading Media Foundation (mfplat.dll, mfreadwrite.dll)",
                    HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND));
    HRESULT hr = Mf().startup(MF_VERSION, MFSTARTUP_FULL);
    if (FAILED(hr)) return Fail("MFStartup", hr);
    // Set right after the startup succeeds, so the destructor balances it even when a later step
    // fails.
    started_ = true;
    width_ = plan.videoIn.width;
    height_ = plan.videoIn.height;

    ComPtr<IMFAttributes> attrs;
    hr = Mf().createAttributes(&attrs, 1);
    if (SUCCEEDED(hr))
        hr = attrs->SetUINT32(MF_READWRITE_ENABLE_HARDWARE_TRANSFORMS,
                              plan.hardwareTransforms ? 1 : 0);
    if (FAILED(hr)) return Fail("MFCreateAttributes", hr);
    hr = Mf().createSinkWriterFromUrl(path, nullptr, attrs.Get(), &writer_);
    if (FAILED(hr)) return Fail("MFCreateSinkWriterFromURL", hr);

    ComPtr<IMFMediaType> type;
    hr = VideoType(plan.videoOut, true, &type);
    if (FAILED(hr)) return Fail("the H.264 media type", hr);
    // Fills in the stream index that later calls use to address the video; audio_ gets its own the
    // same way.
    hr = writer_->AddStream(type.Get(), &video_);
    if (FAILED(hr)) return Fail("AddStream (H.264 video)", hr);
    type.Reset();
    hr = VideoType(plan.videoIn, false, &type);
    if (FAILED(hr)) return Fail("the RGB32 media type", hr);
    hr = writer_->SetInputMediaType(video_, type.Get(), nullptr);
    if (FAILED(hr)) return Fail("SetInputMediaType (RGB32 into the H.264 encoder)", hr);

    // One key frame a second; an encoder without this setting still writes a valid file.
    ComPtr<ICodecAPI> codec;
    // Asked only after the input type is set, since the encoder is chosen then, and before
    // BeginWriting. Failure here is not an error; gopApplied_ just records whether the setting
    // took.
    if (SUCCEEDED(writer_->GetServiceForStream(video_, GUID_NULL, kIidCodecApi,
                                               reinterpret_cast<void**>(codec.GetAddressOf())))) {
        VARIANT v;
        VariantInit(&v);
        v.vt = VT_UI4;
        v.ulVal = plan.gopSize;
        gopApplied_ = SUCCEEDED(codec->SetValue(&CODECAPI_AVEncMPVGOPSize, &v));
    }

    type.Reset();
    hr = AudioType(plan.audioOut, true, &type);
    if (FAILED(hr)) return Fail("the AAC media type", hr);
    hr = writer_->AddStream(type.Get(), &audio_);
    if (FAILED(hr)) return Fail("AddStream (AAC audio)", hr);
    type.Reset();
    hr = AudioType(plan.audioIn, false, &type);
    if (FAILED(hr)) return Fail("the PCM media type", hr);
    hr = writer_->SetInputMediaType(audio_, type.Get(), nullptr);
    if (FAILED(hr)) return Fail("SetInputMediaType (PCM into the AAC encoder)", hr);

    // Both streams must be configured by now: none can be added after this call, and samples are
    // accepted only after it.
    hr = writer_->BeginWriting();
    if (FAILED(hr)) return Fail("BeginWriting", hr);
    return S_OK;
}

HRESULT VideoFileWriter::WriteFrame(int64_t frame, std::span<const BYTE> pixels) {
    // Needs exactly one tightly packed frame of 4 bytes a pixel: 1080 x 1920 takes 8,294,400
    // bytes. Widening to size_t first keeps the product from being computed in a narrower type.
    if (!writer_ || pixels.size() != size_t(width_) * height_ * 4)
        return Fail("WriteSample (video)", E_INVALIDARG);
    ComPtr<IMFSample> sample;
    HRESULT hr = MakeSample(pixels, VideoFrameTime(frame), VideoFrameDuration(frame), &sample);
    if (SUCCEEDED(hr)) hr = writer_->WriteSample(video_, sample.Get());
    return FAILED(hr) ? Fail("WriteSample (video)", hr) : S_OK;
}

HRESULT VideoFileWriter::WriteAudio(int64_t first, std::span<const BYTE> pcm) {
    // An audio frame is taken as 4 bytes, as in 16-bit stereo, so a piece that ends inside a frame
    // is refused.
    if (!writer_ || pcm.size() % 4 != 0) return Fail("WriteSample (audio)", E_INVALIDARG);
    if (pcm.empty()) return S_OK;
    const int64_t frames = int64_t(pcm.size() / 4);
    ComPtr<IMFSample> sample;
    // The duration is the difference of two start times, so a piece ends exactly where the next
    // begins and rounding cannot build up into gaps. For example, 4096 bytes at first = 1024 cover
    // frames 1024 to 2047.
    HRESULT hr = MakeSample(pcm, AudioFrameTime(first),
                            AudioFrameTime(first + frames) - AudioFrameTime(first), &sample);
    if (SUCCEEDED(hr)) hr = writer_->WriteSample(audio_, sample.Get());
    return FAILED(hr) ? Fail("WriteSample (audio)", hr) : S_OK;
}

HRESULT VideoFileWriter::Finalize() {
    if (!writer_) return Fail("Finalize", E_UNEXPECTED);
    const HRESULT hr = writer_->Finalize();
    // Released even when finalizing failed, so a later write or second Finalize gets an error. The
    // platform itself stays started until the destructor.
    writer_.Reset();
    return FAILED(hr) ? Fail("Finalize", hr) : S_OK;
}

}  // namespace bw
