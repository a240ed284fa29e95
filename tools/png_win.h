// PNG files of drawn bitmaps: read the premultiplied target back, convert to straight
// alpha and encode with WIC as 32-bit BGRA.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <objidl.h>

namespace bw {

[[nodiscard]] HRESULT EncodePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT width,
                                UINT height, IStream* stream);
[[nodiscard]] HRESULT SavePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT width, UINT height,
                              const wchar_t* path);

}  // namespace bw
