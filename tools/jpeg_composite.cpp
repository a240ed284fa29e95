/*
 * Lays premultiplied pixels over a fixed colour, so only that colour is scaled by the alpha left
 * over.
 */
#include "tools/jpeg_composite.h"

namespace bw {

void CompositeForJpeg(const u8* px, size_t count, u8* out) {
    static constexpr u32 kBack[3] = {kJpegBackB, kJpegBackG, kJpegBackR};
    for (size_t i = 0; i < count; ++i, px += 4, out += 3) {
        const u32 rest = 255u - px[3];
        for (int c = 0; c < 3; ++c) {
            // With alpha 128, blue gains 64 * 127 / 255 = 31.
            const u32 v = px[c] + kBack[c] * rest / 255u;
            out[c] = static_cast<u8>(v > 255u ? 255u : v);
        }
    }
}

}  // namespace bw
