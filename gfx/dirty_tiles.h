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

// Sets every pixel of the marked tiles to 0.
void ClearMarkedTiles(u32* frame, int width, int height, const u8* marks);

}  // namespace bw
