// PNG files of drawn bitmaps: read the premultiplied target back, convert to straight
// alpha and encode with WIC as 32-bit BGRA.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <objidl.h>
#include <wincodec.h>

#include <vector>

namespace bw {

// The bitmap's premultiplied BGRA pixels, rows of 4 x width bytes, through a CPU-readable copy.
[[nodiscard]] HRESULT ReadBackPixels(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT width,
                                     UINT height, std::vector<BYTE>& out);
[[nodiscard]] HRESULT EncodePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT width,
                                UINT height, IStream* stream);
// The same from premultiplied BGRA pixels in memory (converted in place / copied first).
[[nodiscard]] HRESULT EncodePixelsPng(std::vector<BYTE>& pixels, UINT width, UINT height,
                                      IStream* stream);
[[nodiscard]] HRESULT SavePixelsPng(const BYTE* pixels, UINT width, UINT height, UINT stride,
                                    const wchar_t* path);
[[nodiscard]] HRESULT SavePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT width, UINT height,
                              const wchar_t* path);

// One frame of tightly packed pixels in the given container and pixel format, written to
// the stream; `formatRefused` is returned when the encoder will not take that format.
[[nodiscard]] HRESULT EncodeWicFrame(const GUID& container, const WICPixelFormatGUID& pixelFormat,
                                     UINT width, UINT height, UINT bytesPerPixel,
                                     const BYTE* pixels, IStream* stream, HRESULT formatRefused);

}  // namespace bw
