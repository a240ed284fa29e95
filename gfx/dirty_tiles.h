// Which part of a frame changed: the frame is compared with the copy of the one the window
// holds, tile by tile, inside the rectangle where anything could differ (the bounds of what
// this frame and the last one drew), and the copy is brought up to date.
#pragma once

#include "base/geom.h"
#include "base/platform.h"

namespace bw {

inline constexpr int kDirtyTileWidth = 64;
inline constexpr int kDirtyTileHeight = 16;

// Both buffers are width x height pixels, rows of `width`. Tiles are aligned to the frame's
// origin and clipped to it. Returns the smallest rectangle holding every tile that differs
// (empty when none does) and copies those tiles from `frame` into `shown`.
RectI ChangedTiles(const u32* frame, u32* shown, int width, int height, const RectI& within);

// The tile grid over a frame of this size.
inline int TileColumns(int width) {
    return (width + kDirtyTileWidth - 1) / kDirtyTileWidth;
}
inline int TileRows(int height) {
    return (height + kDirtyTileHeight - 1) / kDirtyTileHeight;
}

// The same, looking only at the tiles marked in either mask (one byte a tile, rows of
// TileColumns(width); null masks mark nothing).
RectI ChangedMarkedTiles(const u32* frame, u32* shown, int width, int height, const u8* marksA,
                         const u8* marksB);

// The same without a copy of the shown frame: `sums` holds a 64-bit fingerprint of each
// tile of the frame the window holds (TileColumns(width) x TileRows(height), rows of
// TileColumns(width)). A marked tile whose fingerprint differs is changed, and its
// fingerprint is brought up to date. Two different tiles share a fingerprint with odds of
// about one in 2^64, so this finds what ChangedMarkedTiles finds, keeping 8 bytes a tile
// instead of the tile's 4 KB.
RectI ChangedMarkedTileSums(const u32* frame, u64* sums, int width, int height, const u8* marksA,
                            const u8* marksB);
// Fingerprints every tile of the frame into `sums`.
void TileSums(const u32* frame, u64* sums, int width, int height);
// The fingerprint of one tile's pixels (x0 to x1, y0 to y1 of a frame whose rows are
// `width` pixels).
u64 TileSum(const u32* frame, int width, int x0, int y0, int x1, int y1);

// Sets every pixel of the marked tiles to 0.
void ClearMarkedTiles(u32* frame, int width, int height, const u8* marks);

}  // namespace bw
