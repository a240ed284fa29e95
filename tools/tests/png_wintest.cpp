// The PNG encoder writes straight alpha that WIC's own decoder reads back.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <wincodec.h>

#include "gfx/graphics_win.h"
#include "tools/png_win.h"

namespace bw {
namespace {

// Premultiplied pixels go into a Direct2D bitmap, through SavePng to a temporary file, and back
// through WIC as straight BGRA, so a mistake in the alpha conversion, channel order or row layout
// shows up as a differing byte.
TEST(PngEncoder, RoundTripsThroughTheDecoder) {
    // COM has to be up on this thread before the CoCreateInstance call below; S_FALSE, meaning it
    // already was, passes too.
    ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
    Graphics g;
    ASSERT_TRUE(StartGraphicsDevice(g));
    ID2D1DeviceContext* dc = g.dc.Get();
    ComPtr<ID2D1Bitmap1> target;
    ASSERT_TRUE(SUCCEEDED(CreateOffscreenTarget(g, 4, 2, &target)));
    // Premultiplied source: transparent, half-transparent red, opaque blue-grey.
    const BYTE src[2][16] = {{0, 0, 0, 0, 0, 0, 128, 128, 90, 60, 30, 255, 7, 7, 7, 0},
                             {0, 0, 64, 64, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0}};
    const D2D1_RECT_U all{0, 0, 4, 2};
    // The pitch is 16 bytes: 4 pixels of 4 bytes, with no padding between rows.
    ASSERT_TRUE(SUCCEEDED(target->CopyFromMemory(&all, src, 16)));

    wchar_t dir[MAX_PATH], path[MAX_PATH];
    ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
    // Passing 0 as the unique number makes the call create an empty file, so SavePng writes over
    // an existing one.
    ASSERT_NE(GetTempFileNameW(dir, L"bwp", 0, path), 0u);
    ASSERT_TRUE(SUCCEEDED(SavePng(dc, target.Get(), 4, 2, path)));

    ComPtr<IWICImagingFactory> wic;
    ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                           IID_PPV_ARGS(&wic))));
    ComPtr<IWICBitmapDecoder> dec;
    ASSERT_TRUE(SUCCEEDED(wic->CreateDecoderFromFilename(path, nullptr, GENERIC_READ,
                                                         WICDecodeMetadataCacheOnDemand, &dec)));
    GUID container{};
    ASSERT_TRUE(SUCCEEDED(dec->GetContainerFormat(&container)));
    // The temporary name ends in .tmp, so the format is judged by the file's content.
    EXPECT_TRUE(container == GUID_ContainerFormatPng);
    ComPtr<IWICBitmapFrameDecode> frame;
    ASSERT_TRUE(SUCCEEDED(dec->GetFrame(0, &frame)));
    UINT w = 0, h = 0;
    ASSERT_TRUE(SUCCEEDED(frame->GetSize(&w, &h)));
    EXPECT_EQ(w, 4u);
    EXPECT_EQ(h, 2u);
    ComPtr<IWICFormatConverter> conv;
    ASSERT_TRUE(SUCCEEDED(wic->CreateFormatConverter(&conv)));
    // Converting to straight 32-bit BGRA keeps the comparison independent of the pixel format the
    // frame reports.
    ASSERT_TRUE(SUCCEEDED(conv->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                           WICBitmapDitherTypeNone, nullptr, 0,
                                           WICBitmapPaletteTypeCustom)));
    BYTE out[2][16] = {};
    ASSERT_TRUE(SUCCEEDED(conv->CopyPixels(nullptr, 16, sizeof(out), &out[0][0])));
    // Red 64 under alpha 64 becomes 64 * 255 / 64 = 255, and the 7, 7, 7 under alpha 0 comes back
    // as zeros.
    const BYTE want[2][16] = {{0, 0, 0, 0, 0, 0, 255, 128, 90, 60, 30, 255, 0, 0, 0, 0},
                              {0, 0, 255, 64, 0, 0, 0, 0, 255, 255, 255, 255, 0, 0, 0, 0}};
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 16; ++i)
            EXPECT_EQ(out[y][i], want[y][i]) << "row " << y << " byte " << i;
    // The decoder, and the frame and converter built on it, can keep the file open, which would
    // make the delete fail.
    dec.Reset();
    frame.Reset();
    conv.Reset();
    DeleteFileW(path);
}

}  // namespace
}  // namespace bw
