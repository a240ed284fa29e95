// What the video encoder is asked for, kept apart from Media Foundation so it can be
// checked anywhere: the sink writer's streams and their input types, bit rates and key
// frame distance, and the time stamps of the samples written to it.
#pragma once

#include <cstdint>

namespace bw {

enum class MediaSubtype : uint8_t { H264, Rgb32, Aac, Pcm };

struct VideoStreamType {
    MediaSubtype subtype = MediaSubtype::H264;
    uint32_t width = 0, height = 0;
    uint32_t fpsNumerator = 60, fpsDenominator = 1;
    uint32_t aspectNumerator = 1, aspectDenominator = 1;
    bool progressive = true;
    uint32_t averageBitrate = 0;  // output only
    uint32_t profile = 0;         // output only: 100 is High
    int32_t defaultStride = 0;    // input only, bytes a row
};

struct AudioStreamType {
    MediaSubtype subtype = MediaSubtype::Aac;
    uint32_t bitsPerSample = 16;
    uint32_t samplesPerSecond = 48000;
    uint32_t channels = 2;
    uint32_t averageBytesPerSecond = 0;
    uint32_t blockAlignment = 0;  // input only
};

struct SinkWriterPlan {
    bool hardwareTransforms = true;
    VideoStreamType videoOut, videoIn;
    uint32_t gopSize = 0;  // frames between key frames
    AudioStreamType audioOut, audioIn;
};

SinkWriterPlan PlanSinkWriter(uint32_t width, uint32_t height);

// Sample times and durations in 100-ns units.
constexpr int64_t kHundredNs = 10'000'000;
constexpr int64_t VideoFrameTime(int64_t frame) {
    return frame * kHundredNs / 60;
}
constexpr int64_t VideoFrameDuration(int64_t frame) {
    return VideoFrameTime(frame + 1) - VideoFrameTime(frame);
}
constexpr int64_t AudioFrameTime(int64_t audioFrame) {
    return audioFrame * kHundredNs / 48000;
}

}  // namespace bw
