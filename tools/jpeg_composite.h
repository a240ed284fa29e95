// JPEG has no alpha: drawn pixels are laid over the program's deep-water blue first.
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

// The colour a fully transparent pixel takes in a JPEG file.
inline constexpr u8 kJpegBackR = 11;
inline constexpr u8 kJpegBackG = 33;
inline constexpr u8 kJpegBackB = 64;

// `count` premultiplied BGRA pixels to `count` B, G, R byte triples: each channel becomes
// c + back * (255 - a) / 255 in integers. A channel above its alpha (not a valid
// premultiplied pixel) saturates at 255 rather than wrapping.
void CompositeForJpeg(const u8* premultipliedBgra, size_t count, u8* bgr);

}  // namespace bw
