// Per-view storage of the layered presenter: a CPU-readable copy of the drawn frame and
// the 32-bit DIB that UpdateLayeredWindow shows. Owns its GDI objects.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <wrl/client.h>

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

    // Makes the read-back bitmap and the DIB for a frame of this size.
    [[nodiscard]] HRESULT Create(ID2D1DeviceContext* dc, u32 width, u32 height);
    void Release();
    bool Ready() const { return dib_ != nullptr; }

    // Copies the drawn target into the window: read back, then UpdateLayeredWindow with
    // per-pixel alpha at the window's position.
    [[nodiscard]] HRESULT Show(HWND hwnd, ID2D1Bitmap1* target, POINT windowPos);

private:
    Microsoft::WRL::ComPtr<ID2D1Bitmap1> readback_;
    HDC memDc_ = nullptr;
    HBITMAP dib_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    void* bits_ = nullptr;
    u32 width_ = 0;
    u32 height_ = 0;
};

}  // namespace bw
