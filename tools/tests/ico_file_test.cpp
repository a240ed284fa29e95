/*
 * Checks the bytes BuildIco returns for a list of images: the header, the directory entries and
 * the image data, read back with two little-endian helpers. One test walks a whole eight-image
 * file, one pins the byte order with a single large image, and one covers refused input, for which
 * the result is an empty vector. EightImages feeds the first test and, with one image spoiled, the
 * last.
 */
#include "tools/ico_file.h"

#include <gtest/gtest.h>

#include <vector>
#include "tools/icon_art.h"

namespace bw {
namespace {

// Low byte first: 0x35, 0x12 gives 0x1235. Nothing checks `at`, so callers must know the buffer's
// size first.
u32 Le16(const std::vector<u8>& b, size_t at) {
    return static_cast<u32>(b[at]) | static_cast<u32>(b[at + 1]) << 8;
}
u32 Le32(const std::vector<u8>& b, size_t at) {
    return Le16(b, at) | Le16(b, at + 2) << 16;
}

// Eight stand-in images of distinct lengths and contents, in the icon's sizes.
std::vector<IcoImage> EightImages() {
    std::vector<IcoImage> images;
    u8 fill = 1;
    // Lengths run 70, 83 and so on up to 161, so a swapped size or offset shows.
    size_t length = 70;
    for (int size : kIconSizes) {
        images.push_back({size, std::vector<u8>(length, fill)});
        ++fill;
        length += 13;
    }
    return images;
}

TEST(IcoFile, LaysOutTheDirectoryAndImagesInOrder) {
    const std::vector<IcoImage> images = EightImages();
    const std::vector<u8> ico = BuildIco(images);
    ASSERT_GE(ico.size(), 134u);
    EXPECT_EQ(Le16(ico, 0), 0u);
    EXPECT_EQ(Le16(ico, 2), 1u);
    EXPECT_EQ(Le16(ico, 4), 8u);
    const u32 wantSide[] = {16, 20, 24, 32, 40, 48, 64, 0};
    u32 offset = 134;  // 6 + 16 * 8
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const size_t e = 6 + 16 * i;
        EXPECT_EQ(ico[e], wantSide[i]);
        EXPECT_EQ(ico[e + 1], wantSide[i]);
        EXPECT_EQ(ico[e + 2], 0u);
        EXPECT_EQ(ico[e + 3], 0u);
        EXPECT_EQ(Le16(ico, e + 4), 1u);
        EXPECT_EQ(Le16(ico, e + 6), 32u);
        EXPECT_EQ(Le32(ico, e + 8), images[i].png.size());
        // Images are packed without gaps: the second starts at 134 + 70 = 204.
        EXPECT_EQ(Le32(ico, e + 12), offset);
        // Stops before the iterators below could run past the end.
        ASSERT_LE(offset + images[i].png.size(), ico.size());
        EXPECT_EQ(std::vector<u8>(ico.begin() + offset, ico.begin() + offset + images[i].png.size()),
                  images[i].png);
        offset += static_cast<u32>(images[i].png.size());
    }
    EXPECT_EQ(offset, ico.size());  // nothing after the last image
}

TEST(IcoFile, WritesMultiByteFieldsLittleEndian) {
    std::vector<IcoImage> one = {{256, std::vector<u8>(0x1234 + 1, 7)}};
    const std::vector<u8> ico = BuildIco(one);
    ASSERT_EQ(ico.size(), 22u + 0x1235u);
    EXPECT_EQ(ico[4], 1u);
    EXPECT_EQ(ico[5], 0u);
    EXPECT_EQ(ico[6], 0u);  // 256 written as 0
    EXPECT_EQ(ico[14], 0x35u);
    EXPECT_EQ(ico[15], 0x12u);
    EXPECT_EQ(ico[16], 0u);
    EXPECT_EQ(ico[18], 22u);  // the only image follows the one entry
}

TEST(IcoFile, RefusesWhatItCannotDescribe) {
    const std::vector<IcoImage> none;
    EXPECT_TRUE(BuildIco(none).empty());
    for (int bad : {0, -1, 257, 1000}) {
        // A fresh set each round, so one bad side among seven good ones must refuse the whole
        // file.
        std::vector<IcoImage> images = EightImages();
        images[3].size = bad;
        EXPECT_TRUE(BuildIco(images).empty()) << bad;
    }
    std::vector<IcoImage> empty = EightImages();
    empty[7].png.clear();
    EXPECT_TRUE(BuildIco(empty).empty());
    // 1 and 255 are the smallest and largest sides stored as themselves.
    std::vector<IcoImage> edge = {{1, {1}}, {255, {2}}};
    const std::vector<u8> ok = BuildIco(edge);
    ASSERT_EQ(ok.size(), 6u + 32u + 2u);
    EXPECT_EQ(ok[6], 1u);
    EXPECT_EQ(ok[22], 255u);
}

}  // namespace
}  // namespace bw
