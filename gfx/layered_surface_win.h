// Per-view storage of the layered presenter: the 32-bit top-down DIB section the CPU canvas
// draws into (premultiplied BGRA, what per-pixel alpha wants), a fingerprint of each tile of
// the last frame the window was given, and the tiles that frame drew in. Owns its GDI
// objects.
#pragma once

#include <windows.h>

#include <vector>

#include "base/geom.h"
#include "base/platform.h"

namespace bw {

class LayeredSurface {
public:
    LayeredSurface() = default;
    ~LayeredSurface() { Release(); }
    LayeredSurface(const LayeredSurface&) = delete;
    LayeredSurface& operator=(const LayeredSurface&) = delete;
    LayeredSurface(LayeredSurface&& o) noexcept { *this = static_cast<LayeredSurface&&>(o); }
    LayeredSurface& operator=(LayeredSurface&& o) noexcept;

    // The DIB and the tile fingerprints for frames of this size, all transparent.
    [[nodiscard]] HRESULT Create(u32 width, u32 height);
    void Release();
    bool Ready() const { return dib_ != nullptr; }

    void* Bits() const { return bits_; }
    int Width() const { return static_cast<int>(width_); }
    int Height() const { return static_cast<int>(height_); }
    int Stride() const { return static_cast<int>(width_) * 4; }

    // Starts a frame: the tiles the last frame drew in are cleared, so the whole DIB is
    // transparent; the drawing marks the tiles it touches in TileMarks() (a grid of
    // TileColumns(Width()) x TileRows(Height()) bytes, dirty_tiles.h).
    void BeginFrame();
    u8* TileMarks() { return marks_.data(); }
    // Ends it: gives the rectangle whose pixels differ from the frame the window was last
    // given (whole tiles, looked for in the tiles this or the last frame drew in), and takes
    // this frame as that frame. Empty when nothing changed. The first frame after Create is
    // whole.
    RectI EndFrame();

    // The window holds the last frame given (of this size, and its showing did not fail).
    bool HoldsFrame() const { return Ready() && !whole_; }
    // The frame ended last was not given to the window: the next one goes whole.
    void ForgetShown() { whole_ = true; }

    // Hands the DIB to the window with per-pixel alpha, only `dirty` being new.
    [[nodiscard]] HRESULT Show(HWND hwnd, POINT windowPos, const RectI& dirty);

private:
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    void* bits_ = nullptr;
    u32 width_ = 0;
    u32 height_ = 0;
    std::vector<u64> sums_;              // fingerprints of the frame the window holds, a tile each
    std::vector<u8> marks_, lastMarks_;  // tiles drawn in by this frame and the last
    bool whole_ = true;                  // the window has not been given a frame of this size yet
};

}  // namespace bw
