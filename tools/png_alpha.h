// Premultiplied to straight alpha for image files, on rows of 32-bit BGRA pixels.
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

// Each colour channel c of a pixel with alpha a > 0 becomes min(255, (c*255 + a/2) / a);
// a pixel with alpha 0 becomes all zero. `pixels` holds `count` BGRA pixels.
void PremultipliedToStraight(u8* pixels, size_t count);

}  // namespace bw
