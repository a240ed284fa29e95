#include "tools/png_alpha.h"

#include <gtest/gtest.h>

#include <array>

namespace bw {
namespace {

struct AlphaCase {
    std::array<u8, 4> in;   // B, G, R, A premultiplied
    std::array<u8, 4> out;  // B, G, R, A straight
};

TEST(PngAlpha, ConvertsPremultipliedToStraight) {
    const AlphaCase cases[] = {
        {{0, 0, 0, 0}, {0, 0, 0, 0}},                 // transparent stays zero
        {{9, 200, 40, 0}, {0, 0, 0, 0}},              // junk colour under alpha 0 is dropped
        {{0, 0, 128, 128}, {0, 0, 255, 128}},         // half-transparent pure red
        {{64, 32, 16, 255}, {64, 32, 16, 255}},       // opaque pixels are unchanged
        {{1, 2, 0, 3}, {85, 170, 0, 3}},              // (c*255 + a/2) / a rounds to nearest
        {{10, 10, 10, 20}, {128, 128, 128, 20}},      // (2550 + 10) / 20 = 128
        {{200, 90, 255, 100}, {255, 230, 255, 100}},  // colour above alpha is capped at 255
    };
    for (const AlphaCase& c : cases) {
        std::array<u8, 4> px = c.in;
        PremultipliedToStraight(px.data(), 1);
        EXPECT_EQ(px, c.out) << int(c.in[0]) << "," << int(c.in[1]) << "," << int(c.in[2]) << ","
                             << int(c.in[3]);
    }
}

TEST(PngAlpha, ConvertsEveryPixelOfARow) {
    std::array<u8, 12> row = {0, 0, 128, 128, 5, 5, 5, 0, 40, 40, 40, 255};
    PremultipliedToStraight(row.data(), 3);
    const std::array<u8, 12> want = {0, 0, 255, 128, 0, 0, 0, 0, 40, 40, 40, 255};
    EXPECT_EQ(row, want);
}

}  // namespace
}  // namespace bw
