#include "tools/png_win.h"

#include <wincodec.h>
#include <wrl/client.h>

#include <cstring>
#include <vector>
#include "tools/png_alpha.h"

namespace bw {

using Microsoft::WRL::ComPtr;

HRESULT ReadBackPixels(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT w, UINT h,
                       std::vector<BYTE>& out) {
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_CPU_READ | D2D1_BITMAP_OPTIONS_CANNOT_DRAW;
    ComPtr<ID2D1Bitmap1> cpu;
    HRESULT hr = dc->CreateBitmap(D2D1::SizeU(w, h), nullptr, 0, &props, &cpu);
    if (FAILED(hr)) return hr;
    hr = cpu->CopyFromBitmap(nullptr, bitmap, nullptr);
    if (FAILED(hr)) return hr;
    D2D1_MAPPED_RECT mapped{};
    hr = cpu->Map(D2D1_MAP_OPTIONS_READ, &mapped);
    if (FAILED(hr)) return hr;
    const size_t row = static_cast<size_t>(w) * 4;
    out.resize(row * h);
    for (UINT y = 0; y < h; ++y)
        std::memcpy(out.data() + row * y, mapped.bits + static_cast<size_t>(mapped.pitch) * y, row);
    cpu->Unmap();
    return S_OK;
}

HRESULT EncodePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT w, UINT h, IStream* stream) {
    if (!dc || !bitmap || !stream || w == 0 || h == 0) return E_INVALIDARG;
    std::vector<BYTE> pixels;
    const HRESULT hr = ReadBackPixels(dc, bitmap, w, h, pixels);
    if (FAILED(hr)) return hr;
    return EncodePixelsPng(pixels, w, h, stream);
}

HRESULT EncodePixelsPng(std::vector<BYTE>& pixels, UINT w, UINT h, IStream* stream) {
    if (!stream || w == 0 || h == 0 || pixels.size() != static_cast<size_t>(w) * h * 4)
        return E_INVALIDARG;
    PremultipliedToStraight(pixels.data(), static_cast<size_t>(w) * h);

    return EncodeWicFrame(GUID_ContainerFormatPng, GUID_WICPixelFormat32bppBGRA, w, h, 4,
                          pixels.data(), stream, E_FAIL);
}

HRESULT EncodeWicFrame(const GUID& container, const WICPixelFormatGUID& pixelFormat, UINT w,
                       UINT h, UINT bytesPerPixel, const BYTE* pixels, IStream* stream,
                       HRESULT formatRefused) {
    ComPtr<IWICImagingFactory> wic;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&wic));
    if (FAILED(hr)) return hr;
    ComPtr<IWICBitmapEncoder> encoder;
    hr = wic->CreateEncoder(container, nullptr, &encoder);
    if (FAILED(hr)) return hr;
    hr = encoder->Initialize(stream, WICBitmapEncoderNoCache);
    if (FAILED(hr)) return hr;
    ComPtr<IWICBitmapFrameEncode> frame;
    ComPtr<IPropertyBag2> frameProps;
    hr = encoder->CreateNewFrame(&frame, &frameProps);
    if (FAILED(hr)) return hr;
    hr = frame->Initialize(frameProps.Get());
    if (FAILED(hr)) return hr;
    hr = frame->SetSize(w, h);
    if (FAILED(hr)) return hr;
    WICPixelFormatGUID format = pixelFormat;
    hr = frame->SetPixelFormat(&format);
    if (FAILED(hr)) return hr;
    if (format != pixelFormat) return formatRefused;
    const UINT stride = w * bytesPerPixel;
    hr = frame->WritePixels(h, stride, stride * h, const_cast<BYTE*>(pixels));
    if (FAILED(hr)) return hr;
    hr = frame->Commit();
    if (FAILED(hr)) return hr;
    return encoder->Commit();
}

namespace {

HRESULT OpenFileStream(const wchar_t* path, ComPtr<IWICStream>& stream) {
    ComPtr<IWICImagingFactory> wic;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&wic));
    if (FAILED(hr)) return hr;
    hr = wic->CreateStream(&stream);
    if (FAILED(hr)) return hr;
    return stream->InitializeFromFilename(path, GENERIC_WRITE);
}

}  // namespace

HRESULT SavePixelsPng(const BYTE* pixels, UINT w, UINT h, UINT stride, const wchar_t* path) {
    if (!pixels || w == 0 || h == 0 || stride < w * 4) return E_INVALIDARG;
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<BYTE> copy(row * h);
    for (UINT y = 0; y < h; ++y)
        std::memcpy(copy.data() + row * y, pixels + static_cast<size_t>(stride) * y, row);
    ComPtr<IWICStream> stream;
    const HRESULT hr = OpenFileStream(path, stream);
    if (FAILED(hr)) return hr;
    return EncodePixelsPng(copy, w, h, stream.Get());
}

HRESULT SavePng(ID2D1DeviceContext* dc, ID2D1Bitmap1* bitmap, UINT w, UINT h, const wchar_t* path) {
    ComPtr<IWICImagingFactory> wic;
    HRESULT hr = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(&wic));
    if (FAILED(hr)) return hr;
    ComPtr<IWICStream> stream;
    hr = wic->CreateStream(&stream);
    if (FAILED(hr)) return hr;
    hr = stream->InitializeFromFilename(path, GENERIC_WRITE);
    if (FAILED(hr)) return hr;
    return EncodePng(dc, bitmap, w, h, stream.Get());
}

}  // namespace bw
