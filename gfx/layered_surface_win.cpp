#include "gfx/layered_surface_win.h"

#include <cstring>
#include <utility>

namespace bw {

LayeredSurface& LayeredSurface::operator=(LayeredSurface&& o) noexcept {
    if (this != &o) {
        Release();
        readback_ = std::move(o.readback_);
        memDc_ = o.memDc_;
        dib_ = o.dib_;
        oldBitmap_ = o.oldBitmap_;
        bits_ = o.bits_;
        width_ = o.width_;
        height_ = o.height_;
        o.memDc_ = nullptr;
        o.dib_ = nullptr;
        o.oldBitmap_ = nullptr;
        o.bits_ = nullptr;
        o.width_ = o.height_ = 0;
    }
    return *this;
}

void LayeredSurface::Release() {
    readback_.Reset();
    if (memDc_) {
        if (oldBitmap_) SelectObject(memDc_, oldBitmap_);
        DeleteDC(memDc_);
    }
    if (dib_) DeleteObject(dib_);
    memDc_ = nullptr;
    dib_ = nullptr;
    oldBitmap_ = nullptr;
    bits_ = nullptr;
    width_ = height_ = 0;
}

HRESULT LayeredSurface::Create(ID2D1DeviceContext* dc, u32 width, u32 height) {
    Release();
    if (!dc || width == 0 || height == 0) return E_INVALIDARG;
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    HRESULT hr =
        dc->CreateBitmap(D2D1::SizeU(width, height), nullptr, 0, &props, readback_.GetAddressOf());
    if (FAILED(hr)) return hr;

    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = static_cast<LONG>(width);
    bi.bmiHeader.biHeight = -static_cast<LONG>(height);  // top-down rows
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    memDc_ = CreateCompatibleDC(nullptr);
    if (!memDc_) {
        Release();
        return HRESULT_FROM_WIN32(GetLastError());
    }
    dib_ = CreateDIBSection(memDc_, &bi, DIB_RGB_COLORS, &bits_, nullptr, 0);
    if (!dib_ || !bits_) {
        Release();
        return E_OUTOFMEMORY;
    }
    oldBitmap_ = SelectObject(memDc_, dib_);
    width_ = width;
    height_ = height;
    return S_OK;
}

HRESULT LayeredSurface::Show(HWND hwnd, ID2D1Bitmap1* target, POINT windowPos) {
    if (!Ready() || !target || !hwnd) return E_POINTER;
    HRESULT hr = readback_->CopyFromBitmap(nullptr, target, nullptr);
    if (FAILED(hr)) return hr;
    D2D1_MAPPED_RECT mapped{};
    hr = readback_->Map(D2D1_MAP_OPTIONS_READ, &mapped);
    if (FAILED(hr)) return hr;
    // The Direct2D frame is premultiplied BGRA, exactly what per-pixel alpha expects.
    const size_t rowBytes = static_cast<size_t>(width_) * 4;
    auto* dst = static_cast<u8*>(bits_);
    for (u32 y = 0; y < height_; ++y)
        std::memcpy(dst + rowBytes * y, mapped.bits + static_cast<size_t>(mapped.pitch) * y,
                    rowBytes);
    readback_->Unmap();
    GdiFlush();

    SIZE size{static_cast<LONG>(width_), static_cast<LONG>(height_)};
    POINT src{0, 0};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    if (!UpdateLayeredWindow(hwnd, nullptr, &windowPos, &size, memDc_, &src, 0, &blend, ULW_ALPHA))
        return HRESULT_FROM_WIN32(GetLastError());
    return S_OK;
}

}  // namespace bw
