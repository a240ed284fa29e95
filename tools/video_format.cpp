/*
 * Plans an encoding as plain values: one video and one audio stream, each with a compressed output
 * type and the raw input type fed to it.
 */
#include "tools/video_format.h"

namespace bw {

SinkWriterPlan PlanSinkWriter(uint32_t width, uint32_t height) {
    SinkWriterPlan p;
    p.videoOut.subtype = MediaSubtype::H264;
    p.videoOut.width = width;
    p.videoOut.height = height;
    p.videoOut.averageBitrate = 16'000'000;
    p.videoOut.profile = 100;
    p.videoIn = p.videoOut;
    p.videoIn.subtype = MediaSubtype::Rgb32;
    p.videoIn.averageBitrate = 0;
    p.videoIn.profile = 0;
    p.videoIn.defaultStride = static_cast<int32_t>(4 * width);
    p.gopSize = p.videoOut.fpsNumerator / p.videoOut.fpsDenominator;  // one key frame a second

    p.audioOut.subtype = MediaSubtype::Aac;
    p.audioOut.averageBytesPerSecond = 24'000;
    p.audioIn.subtype = MediaSubtype::Pcm;
    // Two 16-bit channels make 4 bytes a sample frame; times 48000, that is the 192000 below.
    p.audioIn.blockAlignment = 4;
    p.audioIn.averageBytesPerSecond = 192'000;
    return p;
}

}  // namespace bw
