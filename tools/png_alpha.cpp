#include "tools/png_alpha.h"

namespace bw {

void PremultipliedToStraight(u8* px, size_t count) {
    for (size_t i = 0; i < count; ++i, px += 4) {
        const u32 a = px[3];
        if (a == 0) {
            px[0] = px[1] = px[2] = 0;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const u32 v = (static_cast<u32>(px[c]) * 255u + a / 2u) / a;
            px[c] = static_cast<u8>(v > 255u ? 255u : v);
        }
    }
}

}  // namespace bw
