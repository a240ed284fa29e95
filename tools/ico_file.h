// The ICO container with PNG images: a 6-byte header, a 16-byte entry per image, then
// the PNG data of every image in the same order.
#pragma once

#include <span>
#include <vector>

#include "base/platform.h"

namespace bw {

struct IcoImage {
    int size = 0;          // width and height in pixels, 1..256
    std::vector<u8> png;   // the encoded image
};

inline constexpr size_t kIcoHeaderBytes = 6;
inline constexpr size_t kIcoEntryBytes = 16;

// The file's bytes; empty when there is no image, more than 65535, a size outside 1..256,
// an empty PNG or a file that would pass 4 GB.
std::vector<u8> BuildIco(std::span<const IcoImage> images);

}  // namespace bw
