// The Media Foundation sink writer of the video generators: an MP4 file with one H.264
// video stream fed 32-bit RGB frames and one AAC audio stream fed 16-bit stereo PCM, set up
// from the portable stream plan (tools/video_format.h).
#pragma once

#include <windows.h>
#include <mfidl.h>
#include <mfreadwrite.h>
#include <wrl/client.h>

#include <span>

#include "tools/video_format.h"

namespace bw {

class VideoFileWriter {
public:
    VideoFileWriter() = default;
    ~VideoFileWriter();
    VideoFileWriter(const VideoFileWriter&) = delete;
    VideoFileWriter& operator=(const VideoFileWriter&) = delete;

    // Starts Media Foundation and the writer on path with both streams. On failure,
    // FailedStep() names the call that failed.
    [[nodiscard]] HRESULT Open(const wchar_t* path, const SinkWriterPlan& plan);
    // One frame of width x height BGRX pixels, rows top first, at frame index x 1/60 s.
    [[nodiscard]] HRESULT WriteFrame(int64_t frame, std::span<const BYTE> pixels);
    // Stereo PCM, 4 bytes a frame, starting at audio frame `first`.
    [[nodiscard]] HRESULT WriteAudio(int64_t first, std::span<const BYTE> pcm);
    [[nodiscard]] HRESULT Finalize();

    const char* FailedStep() const { return step_; }
    // False when the encoder refused the key-frame distance (the file is still written).
    bool GopApplied() const { return gopApplied_; }

private:
    HRESULT Fail(const char* step, HRESULT hr) {
        step_ = step;
        return hr;
    }

    bool started_ = false;
    bool gopApplied_ = false;
    const char* step_ = "";
    Microsoft::WRL::ComPtr<IMFSinkWriter> writer_;
    DWORD video_ = 0, audio_ = 0;
    UINT32 width_ = 0, height_ = 0;
};

}  // namespace bw
