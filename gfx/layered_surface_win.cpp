/*
 * Keeps a DIB section that is drawn into frame after frame and hands it to a layered window,
 * working out which part changed. Create comes first; each frame then runs BeginFrame, the
 * drawing, EndFrame and, if something changed, Show. Two tile-mark arrays swap roles at each
 * EndFrame, and whole_ decides whether tiles are compared or the full frame is sent.
 */
#include "gfx/layered_surface_win.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "gfx/dirty_tiles.h"

namespace bw {

// Frees what this object holds, then takes over the handles and leaves o with nulls, so its
// destructor frees nothing. The move constructor runs through here too, starting from the default
// member values.
LayeredSurface& LayeredSurface::operator=(LayeredSurface&& o) noexcept {
    if (this != &o) {
        Release();
        memDc_ = std::exchange(o.memDc_, nullptr);
        dib_ = std::exchange(o.dib_, nullptr);
        oldBitmap_ = std::exchange(o.oldBitmap_, nullptr);
        bits_ = std::exchange(o.bits_, nullptr);
        width_ = std::exchange(o.width_, 0u);
        height_ = std::exchange(o.height_, 0u);
        sums_ = std::move(o.sums_);
        marks_ = std::move(o.marks_);
        lastMarks_ = std::move(o.lastMarks_);
        whole_ = std::exchange(o.whole_, true);
    }
    return *this;
}

void LayeredSurface::Release() {
    if (memDc_) {
        // A bitmap cannot be deleted while it is selected into a DC, so the original one goes back
        // in before the DC and the DIB are destroyed.
        if (oldBitmap_) SelectObject(memDc_, oldBitmap_);
        DeleteDC(memDc_);
    }
    if (dib_) DeleteObject(dib_);
    memDc_ = nullptr;
    dib_ = nullptr;
    oldBitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
    sums_.clear();
    sums_.shrink_to_fit();
    marks_.clear();
    lastMarks_.clear();
    whole_ = true;
}

HRESULT LayeredSurface::Create(u32 width, u32 height) {
    Release();
    // Release has already run, so a rejected size leaves the surface empty. The largest accepted
    // frame, 16384 x 16384 at 4 bytes a pixel, takes 1 GiB.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) return E_INVALIDARG;
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = static_cast<LONG>(width);
    bi.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    memDc_ = CreateCompatibleDC(nullptr);
    if (!memDc_) {
        // Read before Release, whose GDI calls could replace the error code. A code of 0 would
        // convert to S_OK, hence the E_FAIL fallback.
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        Release();
        return FAILED(hr) ? hr : E_FAIL;
    }
    dib_ = CreateDIBSection(memDc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!dib_ || !bits_) {
        Release();
        return E_OUTOFMEMORY;
    }
    oldBitmap_ = SelectObject(memDc_, dib_);
    width_ = width;
    height_ = height;
    std::memset(bits_, 0, static_cast<size_t>(width) * height * 4);
    const size_t tiles = static_cast<size_t>(TileColumns(static_cast<int>(width))) *
                         static_cast<size_t>(TileRows(static_cast<int>(height)));
    sums_.assign(tiles, 0);
    marks_.assign(tiles, 0);
    lastMarks_.assign(tiles, 0);
    whole_ = true;
    return S_OK;
}

void LayeredSurface::BeginFrame() {
    if (!Ready()) return;
    // Outside the tiles the last frame drew in the DIB is already transparent.
    GdiFlush();
    ClearMarkedTiles(static_cast<u32*>(bits_), Width(), Height(), lastMarks_.data());
    std::fill(marks_.begin(), marks_.end(), u8{0});
}

RectI LayeredSurface::EndFrame() {
    if (!Ready()) return {};
    const RectI full{0, 0, static_cast<i32>(width_), static_cast<i32>(height_)};
    const auto* frame = static_cast<const u32*>(bits_);
    RectI changed = full;
    // A whole frame still computes every tile's sum, so that the next frame has something to
    // compare with.
    if (whole_)
        TileSums(frame, sums_.data(), Width(), Height());
    else
        changed = ChangedMarkedTileSums(frame, sums_.data(), Width(), Height(), marks_.data(),
                                        lastMarks_.data());
    // This frame's marks become the last frame's: the next BeginFrame clears the DIB by them and
    // then empties the other array for new marks.
    marks_.swap(lastMarks_);
    return changed;
}

HRESULT LayeredSurface::Show(HWND hwnd, POINT windowPos, const RectI& dirty) {
    if (!Ready() || !hwnd) return E_POINTER;
    GdiFlush();
    SIZE size{static_cast<LONG>(width_), static_cast<LONG>(height_)};
    POINT src{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    RECT rc{dirty.left, dirty.top, dirty.right, dirty.bottom};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.pptDst = &windowPos;
    info.psize = &size;
    info.hdcSrc = memDc_;
    info.pptSrc = &src;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    // A null rectangle makes the system take the whole window; dirty is then ignored.
    info.prcDirty = whole_ ? nullptr : &rc;
    if (!UpdateLayeredWindowIndirect(hwnd, &info)) {
        whole_ = true;  // the window may hold anything now: the next frame goes whole
        const HRESULT hr = HRESULT_FROM_WIN32(GetLastError());
        return FAILED(hr) ? hr : E_FAIL;
    }
    whole_ = false;
    return S_OK;
}

}  // namespace bw
