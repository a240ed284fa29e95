/*
 * Finds the tiles of a frame that differ from what was remembered of the last one, and returns one
 * rectangle around them. The memory is either a full pixel copy or one sum a tile, and the caller
 * owns both. Finding a change also updates that memory, so asking again about the same frame gives
 * an empty rectangle. The marked variants share one walk over the tile grid and differ only in the
 * test they pass to it, while ChangedTiles walks the tiles under a rectangle.
 */
#include "gfx/dirty_tiles.h"

#include <algorithm>
#include <cstring>

namespace bw {

namespace {

// Compares one tile, and copies it when it differs.
bool SyncTile(const u32* frame, u32* shown, size_t w, int tx, int ty, int txEnd, int tyEnd) {
    const size_t bytes = static_cast<size_t>(txEnd - tx) * 4;
    bool differs = false;
    // The first differing row ends the comparison, so only an unchanged tile is read to its end.
    for (int y = ty; y < tyEnd && !differs; ++y) {
        const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
        differs = std::memcmp(frame + at, shown + at, bytes) != 0;
    }
    if (!differs) return false;
    // Starts again from the top row, because the comparison stopped early and the rows below it
    // are unchecked.
    for (int y = ty; y < tyEnd; ++y) {
        const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
        std::memcpy(shown + at, frame + at, bytes);
    }
    return true;
}

// Every tile marked in a or b, as its index and rectangle; the union of the rectangles
// `changed(i, rect)` answers true for.
template <class Changed>
RectI UnionOfChangedMarkedTiles(int width, int height, const u8* a, const u8* b, Changed changed) {
    const int cols = TileColumns(width), rows = TileRows(height);
    RectI out{};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t i =
                static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
            if (!((a && a[i]) || (b && b[i]))) continue;
            const int tx = c * kDirtyTileWidth, ty = r * kDirtyTileHeight;
            // Edge tiles are cut to the frame: at width 100 there are two columns, and the second
            // spans 64 to 100.
            const RectI tile{tx, ty, std::min(tx + kDirtyTileWidth, width),
                             std::min(ty + kDirtyTileHeight, height)};
            // The callback also updates the caller's memory, so it runs exactly once for each
            // marked tile.
            if (changed(i, tile)) out = UnionRect(out, tile);
        }
    }
    return out;
}

}  // namespace

RectI ChangedMarkedTiles(const u32* frame, u32* shown, int width, int height, const u8* a,
                         const u8* b) {
    if (!frame || !shown || width <= 0 || height <= 0) return {};
    return UnionOfChangedMarkedTiles(width, height, a, b, [&](size_t, const RectI& t) {
        return SyncTile(frame, shown, static_cast<size_t>(width), t.left, t.top, t.right, t.bottom);
    });
}

namespace {

// The rounds of a 64-bit hash in the manner of xxHash64: four lanes, a multiply and a
// rotation a word, folded and mixed at the end.
constexpr u64 kPrime1 = 0x9E3779B185EBCA87ull;
constexpr u64 kPrime2 = 0xC2B2AE3D27D4EB4Full;
constexpr u64 kPrime3 = 0x165667B19E3779F9ull;

constexpr u64 Rotl(u64 v, int r) {
    // r must be 1 to 63; with 0 the right shift would be by 64, which is undefined.
    return (v << r) | (v >> (64 - r));
}

inline u64 Round(u64 acc, u64 word) {
    return Rotl(acc + word * kPrime2, 31) * kPrime1;
}

inline u64 Word(const u32* p) {
    // Pixels are only sure to be 4-byte aligned, so the pair is copied out rather than read
    // through a u64 pointer.
    u64 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

}  // namespace

u64 TileSum(const u32* frame, int width, int x0, int y0, int x1, int y1) {
    u64 l0 = kPrime1 + kPrime2, l1 = kPrime2, l2 = 0, l3 = 0 - kPrime1;
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const u32* p = frame + static_cast<size_t>(y) * static_cast<size_t>(width) + x0;
        int i = 0;
        // Each pass feeds two pixels to each lane, so a full 64-pixel row takes eight passes and
        // leaves no rest.
        for (; i + 8 <= n; i += 8) {
            l0 = Round(l0, Word(p + i));
            l1 = Round(l1, Word(p + i + 2));
            l2 = Round(l2, Word(p + i + 4));
            l3 = Round(l3, Word(p + i + 6));
        }
        // The rest of a narrow row goes through the first lane one pixel at a time, with its
        // column plus one in the upper half. A 36-pixel row leaves columns 32 to 35, tagged 33 to
        // 36.
        for (; i < n; ++i) l0 = Round(l0, p[i] ^ (static_cast<u64>(i + 1) << 32));
    }
    // Different rotations keep the lanes from being interchangeable in the sum.
    u64 h = Rotl(l0, 1) + Rotl(l1, 7) + Rotl(l2, 12) + Rotl(l3, 18);
    h += static_cast<u64>(n) * kPrime3 + static_cast<u64>(y1 - y0);
    h ^= h >> 33;
    h *= kPrime2;
    h ^= h >> 29;
    h *= kPrime3;
    h ^= h >> 32;
    return h;
}

// Ignores marks and overwrites the whole grid, which gives ChangedMarkedTileSums a baseline to
// compare with.
void TileSums(const u32* frame, u64* sums, int width, int height) {
    if (!frame || !sums || width <= 0 || height <= 0) return;
    const int cols = TileColumns(width), rows = TileRows(height);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            const int tx = c * kDirtyTileWidth, ty = r * kDirtyTileHeight;
            sums[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)] =
                TileSum(frame, width, tx, ty, std::min(tx + kDirtyTileWidth, width),
                        std::min(ty + kDirtyTileHeight, height));
        }
}

RectI ChangedMarkedTileSums(const u32* frame, u64* sums, int width, int height, const u8* a,
                            const u8* b) {
    if (!frame || !sums || width <= 0 || height <= 0) return {};
    return UnionOfChangedMarkedTiles(width, height, a, b, [&](size_t i, const RectI& t) {
        const u64 sum = TileSum(frame, width, t.left, t.top, t.right, t.bottom);
        if (sum == sums[i]) return false;
        sums[i] = sum;
        return true;
    });
}

void ClearMarkedTiles(u32* frame, int width, int height, const u8* marks) {
    if (!frame || !marks || width <= 0 || height <= 0) return;
    const int cols = TileColumns(width), rows = TileRows(height);
    for (int r = 0; r < rows; ++r) {
        const int ty = r * kDirtyTileHeight, tyEnd = std::min(ty + kDirtyTileHeight, height);
        for (int c = 0; c < cols; ++c) {
            if (!marks[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c)])
                continue;
            // Neighbouring marked tiles of a row are cleared as one run.
            int c1 = c + 1;
            while (
                c1 < cols &&
                marks[static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c1)])
                ++c1;
            // c1 is one past the run. With both tiles marked at width 100, c1 is 2 and the run
            // ends at 100, not 128.
            const int tx = c * kDirtyTileWidth, txEnd = std::min(c1 * kDirtyTileWidth, width);
            for (int y = ty; y < tyEnd; ++y)
                std::memset(frame + static_cast<size_t>(y) * static_cast<size_t>(width) + tx, 0,
                            static_cast<size_t>(txEnd - tx) * 4);
            // The loop's own step then lands on c1, which is unmarked or past the last column.
            c = c1 - 1;
        }
    }
}

RectI ChangedTiles(const u32* frame, u32* shown, int width, int height, const RectI& within) {
    if (!frame || !shown || width <= 0 || height <= 0) return {};
    const int x0 = std::max(within.left, 0), y0 = std::max(within.top, 0);
    const int x1 = std::min(within.right, width), y1 = std::min(within.bottom, height);
    if (x0 >= x1 || y0 >= y1) return {};
    RectI changed{};
    const size_t w = static_cast<size_t>(width);
    // Starts are rounded down to the grid, so whole tiles are compared and the result can reach
    // outside `within`: a left edge of 70 starts at 64.
    for (int ty = (y0 / kDirtyTileHeight) * kDirtyTileHeight; ty < y1; ty += kDirtyTileHeight) {
        const int tyEnd = std::min(ty + kDirtyTileHeight, height);
        for (int tx = (x0 / kDirtyTileWidth) * kDirtyTileWidth; tx < x1; tx += kDirtyTileWidth) {
            const int txEnd = std::min(tx + kDirtyTileWidth, width);
            if (SyncTile(frame, shown, w, tx, ty, txEnd, tyEnd))
                changed = UnionRect(changed, {tx, ty, txEnd, tyEnd});
        }
    }
    return changed;
}

}  // namespace bw
