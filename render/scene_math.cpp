/*
 * Places the probe marker, picks its alternating green, and gives the point and colour test that
 * recognise it.
 */
#include "render/scene_math.h"

#include <cmath>

namespace bw {

RectF ProbeMarkerRect(const RectI& b) {
    const float l = static_cast<float>(b.left), bottom = static_cast<float>(b.bottom);
    return {l, bottom - 8.0f, l + 8.0f, bottom};
}

float ProbeMarkerGreen(u64 counter) {
    return counter % 2 == 0 ? 0.08f : 0.0f;
}

PointI ProbeSamplePoint(const RectI& b) {
    return {b.left + 3, b.bottom - 4};
}

bool IsProbeMagenta(u8 r, u8 g, u8 b) {
    // The brighter green, 0.08, reads back as about 20, under the limit.
    return r > 200 && g < 60 && b > 200;
}

}  // namespace bw
