#include "gfx/dirty_tiles.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace bw {
namespace {

struct Frames {
    int w, h;
    std::vector<u32> frame, shown;
    Frames(int width, int height)
        : w(width),
          h(height),
          frame(static_cast<size_t>(width) * height),
          shown(static_cast<size_t>(width) * height) {}
    u32& At(int x, int y) { return frame[static_cast<size_t>(y) * w + x]; }
};

struct Case {
    std::vector<std::pair<int, int>> changed;  // pixels set in the frame
    RectI within;
    RectI want;
};

TEST(DirtyTiles, ChangedTilesCoverEveryChangedPixelAndNoOtherTile) {
    const Case cases[] = {
        {{}, {0, 0, 200, 100}, {}},                                // nothing changed
        {{{5, 5}}, {0, 0, 200, 100}, {0, 0, 64, 16}},              // one pixel: its tile
        {{{64, 16}}, {0, 0, 200, 100}, {64, 16, 128, 32}},         // the next tile exactly
        {{{5, 5}, {130, 40}}, {0, 0, 200, 100}, {0, 0, 192, 48}},  // two tiles: their union
        {{{199, 99}}, {0, 0, 200, 100}, {192, 96, 200, 100}},      // last tile cut at the edge
        {{{5, 5}}, {100, 50, 200, 100}, {}},                       // outside where to look
        {{{70, 20}}, {66, 18, 71, 21}, {64, 16, 128, 32}},         // looked at partly
        {{{5, 5}}, {-50, -50, 10000, 10000}, {0, 0, 64, 16}},      // a box beyond the frame
    };
    for (const Case& c : cases) {
        Frames f(200, 100);
        for (auto [x, y] : c.changed) f.At(x, y) = 0xFF112233u;
        const RectI got = ChangedTiles(f.frame.data(), f.shown.data(), f.w, f.h, c.within);
        EXPECT_EQ(got, c.want);
        // The copy now matches the frame wherever a tile was reported.
        for (auto [x, y] : c.changed) {
            const bool reported = x >= got.left && x < got.right && y >= got.top && y < got.bottom;
            EXPECT_EQ(f.shown[static_cast<size_t>(y) * f.w + x] == 0xFF112233u, reported);
        }
        // Asked again, nothing differs any more.
        EXPECT_TRUE(ChangedTiles(f.frame.data(), f.shown.data(), f.w, f.h, c.within).Empty());
    }
}

TEST(DirtyTiles, BadSizesGiveNothing) {
    u32 a = 1, b = 0;
    EXPECT_TRUE(ChangedTiles(&a, &b, 0, 1, {0, 0, 1, 1}).Empty());
    EXPECT_TRUE(ChangedTiles(nullptr, &b, 1, 1, {0, 0, 1, 1}).Empty());
    EXPECT_EQ(ChangedTiles(&a, &b, 1, 1, {0, 0, 1, 1}), (RectI{0, 0, 1, 1}));
    EXPECT_EQ(b, 1u);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(DirtyTiles, OnlyMarkedTilesAreLookedAtAndCleared) {
    const int w = 200, h = 40;  // 4 x 3 tiles, the last column 8 wide, the last row 8 high
    ASSERT_EQ(TileColumns(w), 4);
    ASSERT_EQ(TileRows(h), 3);
    std::vector<u32> frame(static_cast<size_t>(w) * h, 0), shown(frame.size(), 0);
    auto at = [&](int x, int y) -> u32& { return frame[static_cast<size_t>(y) * w + x]; };
    at(10, 5) = 1;    // tile (0, 0)
    at(130, 20) = 2;  // tile (2, 1)
    at(199, 39) = 3;  // tile (3, 2)
    std::vector<u8> a(12, 0), b(12, 0);
    a[0] = 1;          // this frame drew in (0, 0)
    b[3 * 4 - 1] = 1;  // the last frame in (3, 2)
    // (2, 1) is marked by neither: its change is not looked for.
    EXPECT_EQ(ChangedMarkedTiles(frame.data(), shown.data(), w, h, a.data(), b.data()),
              (RectI{0, 0, 200, 40}));
    EXPECT_EQ(shown[static_cast<size_t>(20) * w + 130], 0u);
    EXPECT_EQ(shown[static_cast<size_t>(39) * w + 199], 3u);
    a[0] = 0;
    a[1 * 4 + 2] = 1;
    EXPECT_EQ(ChangedMarkedTiles(frame.data(), shown.data(), w, h, a.data(), nullptr),
              (RectI{128, 16, 192, 32}));

    ClearMarkedTiles(frame.data(), w, h, b.data());
    EXPECT_EQ(at(199, 39), 0u);
    EXPECT_EQ(at(10, 5), 1u);
    EXPECT_EQ(at(130, 20), 2u);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The fingerprints find the tiles the copy finds, frame after frame of random edits, some
// marked and some not, including the narrow last column and short last row.
TEST(DirtyTiles, FingerprintsFindWhatTheCopyFinds) {
    const int w = 200, h = 40;
    const size_t tiles = static_cast<size_t>(TileColumns(w)) * TileRows(h);
    std::vector<u32> frame(static_cast<size_t>(w) * h, 0), shown(frame.size(), 0);
    std::vector<u64> sums(tiles, 0);
    TileSums(frame.data(), sums.data(), w, h);
    u32 seed = 12345;
    auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
    int changedFrames = 0;
    for (int step = 0; step < 300; ++step) {
        std::vector<u8> a(tiles, 0), b(tiles, 0);
        for (int k = 0; k < 3; ++k) {
            const int x = static_cast<int>(next() % w), y = static_cast<int>(next() % h);
            // Sometimes a pixel is set to what it already is: no change.
            frame[static_cast<size_t>(y) * w + x] =
                (next() % 4 == 0) ? frame[static_cast<size_t>(y) * w + x] : next() % 3;
            const size_t t = static_cast<size_t>(y / kDirtyTileHeight) * TileColumns(w) +
                             static_cast<size_t>(x / kDirtyTileWidth);
            if (next() % 5 != 0) (next() % 2 ? a : b)[t] = 1;
        }
        const RectI copy = ChangedMarkedTiles(frame.data(), shown.data(), w, h, a.data(), b.data());
        const RectI fingerprints =
            ChangedMarkedTileSums(frame.data(), sums.data(), w, h, a.data(), b.data());
        ASSERT_EQ(fingerprints, copy) << "step " << step;
        if (!copy.Empty()) ++changedFrames;
        // Tiles left unmarked are caught up by both, as the next frames mark them.
        std::vector<u8> all(tiles, 1);
        ASSERT_EQ(ChangedMarkedTileSums(frame.data(), sums.data(), w, h, all.data(), nullptr),
                  ChangedMarkedTiles(frame.data(), shown.data(), w, h, all.data(), nullptr));
    }
    EXPECT_GT(changedFrames, 100);
}

// Every tile gets its fingerprint and nothing past the grid is written.
TEST(DirtyTiles, TileSumsFillTheGridAndNoMore) {
    const int w = 200, h = 40;
    const size_t tiles = static_cast<size_t>(TileColumns(w)) * TileRows(h);
    std::vector<u32> frame(static_cast<size_t>(w) * h, 0);
    frame[static_cast<size_t>(39) * w + 199] = 5;  // the last, short tile
    const u64 guard = 0x5A5A5A5A5A5A5A5Aull;
    std::vector<u64> sums(tiles + 1, guard);
    TileSums(frame.data(), sums.data(), w, h);
    EXPECT_EQ(sums[tiles], guard);
    for (size_t i = 0; i < tiles; ++i) EXPECT_NE(sums[i], guard) << i;
    EXPECT_EQ(sums[tiles - 1], TileSum(frame.data(), w, 192, 32, 200, 40));
    EXPECT_EQ(sums[0], TileSum(frame.data(), w, 0, 0, 64, 16));
    EXPECT_NE(sums[tiles - 1], sums[tiles - 2]);

    // Marks past the grid (here set) are not looked at, nor fingerprints past it written.
    const size_t cols = static_cast<size_t>(TileColumns(w));
    std::vector<u8> marks(tiles + cols, 1);
    std::vector<u64> more(tiles + cols, guard);
    frame[0] = 1;
    EXPECT_EQ(ChangedMarkedTileSums(frame.data(), more.data(), w, h, marks.data(), nullptr),
              (RectI{0, 0, w, h}));
    for (size_t i = tiles; i < more.size(); ++i) EXPECT_EQ(more[i], guard) << i;
}

TEST(DirtyTiles, AFingerprintSeesOnePixelAndWhereItIs) {
    const int w = 64, h = 16;
    std::vector<u32> frame(static_cast<size_t>(w) * h, 0);
    const u64 empty = TileSum(frame.data(), w, 0, 0, w, h);
    std::vector<u64> seen{empty};
    for (const auto& [x, y, v] : std::vector<std::tuple<int, int, u32>>{
             {0, 0, 1}, {1, 0, 1}, {0, 1, 1}, {63, 15, 1}, {63, 15, 0x80000000u}, {7, 3, 1}}) {
        frame[static_cast<size_t>(y) * w + x] = v;
        const u64 s = TileSum(frame.data(), w, 0, 0, w, h);
        for (const u64 other : seen) EXPECT_NE(s, other) << x << "," << y;
        seen.push_back(s);
        frame[static_cast<size_t>(y) * w + x] = 0;
    }
    EXPECT_EQ(TileSum(frame.data(), w, 0, 0, w, h), empty);
    // A narrow tile: the pixels past the last whole group of eight count too.
    frame[5] = 9;
    EXPECT_NE(TileSum(frame.data(), w, 0, 0, 6, 1), TileSum(frame.data(), w, 0, 0, 5, 1));
    const u64 narrow = TileSum(frame.data(), w, 0, 0, 6, 1);
    frame[5] = 0;
    frame[4] = 9;
    EXPECT_NE(TileSum(frame.data(), w, 0, 0, 6, 1), narrow);
    // Nothing to look at.
    std::vector<u64> sums(1, 0);
    EXPECT_TRUE(ChangedMarkedTileSums(nullptr, sums.data(), w, h, nullptr, nullptr).Empty());
    EXPECT_TRUE(ChangedMarkedTileSums(frame.data(), nullptr, w, h, nullptr, nullptr).Empty());
    EXPECT_TRUE(ChangedMarkedTileSums(frame.data(), sums.data(), 0, h, nullptr, nullptr).Empty());
}

}  // namespace
}  // namespace bw
