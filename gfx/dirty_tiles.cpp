#include "gfx/dirty_tiles.h"

#include <algorithm>
#include <cstring>

namespace bw {

namespace {

// Compares one tile, and copies it when it differs.
bool SyncTile(const u32* frame, u32* shown, size_t w, int tx, int ty, int txEnd, int tyEnd) {
    const size_t bytes = static_cast<size_t>(txEnd - tx) * 4;
    bool differs = false;
    for (int y = ty; y < tyEnd && !differs; ++y) {
        const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
        differs = std::memcmp(frame + at, shown + at, bytes) != 0;
    }
    if (!differs) return false;
    for (int y = ty; y < tyEnd; ++y) {
        const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
        std::memcpy(shown + at, frame + at, bytes);
    }
    return true;
}

}  // namespace

RectI ChangedMarkedTiles(const u32* frame, u32* shown, int width, int height, const u8* a,
                         const u8* b) {
    if (!frame || !shown || width <= 0 || height <= 0) return {};
    const int cols = TileColumns(width), rows = TileRows(height);
    RectI changed{};
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const size_t i =
                static_cast<size_t>(r) * static_cast<size_t>(cols) + static_cast<size_t>(c);
            if (!((a && a[i]) || (b && b[i]))) continue;
            const int tx = c * kDirtyTileWidth, ty = r * kDirtyTileHeight;
            const int txEnd = std::min(tx + kDirtyTileWidth, width);
            const int tyEnd = std::min(ty + kDirtyTileHeight, height);
            if (SyncTile(frame, shown, static_cast<size_t>(width), tx, ty, txEnd, tyEnd))
                changed = UnionRect(changed, {tx, ty, txEnd, tyEnd});
        }
    }
    return changed;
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
            const int tx = c * kDirtyTileWidth, txEnd = std::min(c1 * kDirtyTileWidth, width);
            for (int y = ty; y < tyEnd; ++y)
                std::memset(frame + static_cast<size_t>(y) * static_cast<size_t>(width) + tx, 0,
                            static_cast<size_t>(txEnd - tx) * 4);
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
