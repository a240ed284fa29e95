#include "tools/jpeg_composite.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace bw {
namespace {

struct JpegCase {
    std::array<u8, 4> in;   // B, G, R, A premultiplied
    std::array<u8, 3> out;  // B, G, R
};

TEST(JpegComposite, LaysPixelsOverTheDeepWaterBlue) {
    const JpegCase cases[] = {
        {{0, 0, 0, 0}, {64, 33, 11}},             // transparent: the background itself
        {{0, 0, 128, 128}, {31, 16, 133}},        // half red: 128 + 11*127/255 = 133
        {{64, 32, 16, 255}, {64, 32, 16}},        // opaque: unchanged
        {{255, 255, 255, 255}, {255, 255, 255}},  // white stays white
        {{1, 1, 1, 1}, {64, 33, 11}},             // 1 + 64*254/255 = 64 (truncated)
        {{20, 20, 20, 20}, {78, 50, 30}},         // 20 + 64*235/255 = 20 + 58 (58.98 truncated)
        {{250, 250, 250, 10}, {255, 255, 255}},   // channel above alpha saturates
        {{0, 0, 0, 255}, {0, 0, 0}},              // opaque black hides the background
    };
    for (const JpegCase& c : cases) {
        std::array<u8, 3> out{};
        CompositeForJpeg(c.in.data(), 1, out.data());
        EXPECT_EQ(out, c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2])
                              << "," << int(c.in[3]);
    }
}

TEST(JpegComposite, WalksEveryPixelOfARowAndNoFurther) {
    // Three pixels in, nine bytes out; a fourth input pixel and the byte after the output
    // are left alone.
    const std::vector<u8> in = {0, 0, 0, 0, 0, 0, 128, 128, 9, 8, 7, 255, 1, 2, 3, 4};
    std::vector<u8> out(10, 0xEE);
    CompositeForJpeg(in.data(), 3, out.data());
    const std::vector<u8> want = {64, 33, 11, 31, 16, 133, 9, 8, 7, 0xEE};
    EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace bw
