#include "gfx/dirty_tiles.h"

#include <algorithm>
#include <cstring>

namespace bw {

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
            const size_t bytes = static_cast<size_t>(txEnd - tx) * 4;
            bool differs = false;
            for (int y = ty; y < tyEnd && !differs; ++y) {
                const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
                differs = std::memcmp(frame + at, shown + at, bytes) != 0;
            }
            if (!differs) continue;
            for (int y = ty; y < tyEnd; ++y) {
                const size_t at = static_cast<size_t>(y) * w + static_cast<size_t>(tx);
                std::memcpy(shown + at, frame + at, bytes);
            }
            changed = UnionRect(changed, {tx, ty, txEnd, tyEnd});
        }
    }
    return changed;
}

}  // namespace bw
