// The generators' drawing surface on both back ends: what is drawn comes back as pixels,
// PNG (file and memory) and JPEG, read back by WIC's own decoders; failed writes leave
// nothing behind.
#include <gtest/gtest.h>

#include <windows.h>
#include <objbase.h>
#include <shlwapi.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <string>
#include <vector>
#include "base/win_util.h"
#include "tools/offscreen_win.h"

namespace bw {
namespace {

using Microsoft::WRL::ComPtr;

// Pixels are rows of B, G, R, A bytes without padding, which is the layout PixelAt expects.
struct Decoded {
    UINT width = 0, height = 0;
    GUID container{};
    std::vector<BYTE> bgra;  // straight alpha
};

// The shared last step of DecodeFile and DecodeMemory. It notes the container format, then
// converts frame 0 to 32-bit BGRA whatever the file stored, so PNG and JPEG results can be checked
// the same way. On false, `out` may be partly filled.
bool Decode(IWICImagingFactory* wic, ComPtr<IWICBitmapDecoder> dec, Decoded& out) {
    if (FAILED(dec->GetContainerFormat(&out.container))) return false;
    ComPtr<IWICBitmapFrameDecode> frame;
    if (FAILED(dec->GetFrame(0, &frame)) || FAILED(frame->GetSize(&out.width, &out.height)))
        return false;
    ComPtr<IWICFormatConverter> conv;
    if (FAILED(wic->CreateFormatConverter(&conv)) ||
        FAILED(conv->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                WICBitmapDitherTypeNone, nullptr, 0,
                                WICBitmapPaletteTypeCustom)))
        return false;
    // The buffer must have its full size before CopyPixels writes into it: 48 x 16 pixels take
    // 3072 bytes, with a stride of 192.
    out.bgra.resize(static_cast<size_t>(out.width) * out.height * 4);
    return SUCCEEDED(conv->CopyPixels(nullptr, out.width * 4, static_cast<UINT>(out.bgra.size()),
                                      out.bgra.data()));
}

// Gives each test COM, a WIC factory and a temporary folder. The tests of one process share the
// folder's name, so TearDown has to empty and remove it for the next test to start clean.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override {
        // COM must be running on this thread before the factory can be created, and a successful
        // call here is paired with CoUninitialize in TearDown.
        ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)));
        ASSERT_TRUE(SUCCEEDED(CoCreateInstance(CLSID_WICImagingFactory, nullptr,
                                               CLSCTX_INPROC_SERVER, IID_PPV_ARGS(&wic))));
        wchar_t dir[MAX_PATH];
        ASSERT_GT(GetTempPathW(MAX_PATH, dir), 0u);
        // GetTempPathW ends its path with a backslash, so no separator is added. The process id
        // keeps test runs going on at the same time out of each other's folder.
        folder = FromW(dir) + u"bw-offscreen-" + FromW(std::to_wstring(GetCurrentProcessId()).c_str());
        CreateDirectoryW(WStr(folder), nullptr);
    }
    void TearDown() override {
        // RemoveDirectoryW removes only an empty folder, so the files go first. A name the test
        // never wrote just fails to delete, which is ignored.
        for (const char16_t* name : {u"\\a.png", u"\\a.jpg", u"\\a.bin"})
            DeleteFileW(WStr(folder + name));
        RemoveDirectoryW(WStr(folder));
        // The factory has to be released while COM is still up; left to the member's destructor,
        // its release would come after CoUninitialize.
        wic.Reset();
        CoUninitialize();
    }
    bool DecodeFile(const std::u16string& path, Decoded& out) {
        ComPtr<IWICBitmapDecoder> dec;
        if (FAILED(wic->CreateDecoderFromFilename(WStr(path), nullptr, GENERIC_READ,
                                                  WICDecodeMetadataCacheOnDemand, &dec)))
            return false;
        return Decode(wic.Get(), dec, out);
    }
    // The WIC stream reads straight from `bytes` without copying them, so the vector must stay
    // unchanged until Decode has copied the pixels out. The const_cast only satisfies the
    // parameter type, as decoding does not write.
    bool DecodeMemory(const std::vector<u8>& bytes, Decoded& out) {
        ComPtr<IWICStream> stream;
        if (FAILED(wic->CreateStream(&stream)) ||
            FAILED(stream->InitializeFromMemory(const_cast<BYTE*>(bytes.data()),
                                                static_cast<DWORD>(bytes.size()))))
            return false;
        ComPtr<IWICBitmapDecoder> dec;
        if (FAILED(wic->CreateDecoderFromStream(stream.Get(), nullptr,
                                                WICDecodeMetadataCacheOnDemand, &dec)))
            return false;
        return Decode(wic.Get(), dec, out);
    }

    ComPtr<IWICImagingFactory> wic;
    std::u16string folder;
};

// Three 16 x 16 squares (whole JPEG blocks, so its subsampling mixes no colours):
// transparent, opaque blue-green, half-transparent red.
constexpr int kW = 48, kH = 16;
// The left square is never painted, so it relies on the surface starting out transparent. On a
// surface narrower than 17 pixels, such as the 4 x 4 one below, both rectangles fall outside and
// the picture stays blank.
void DrawTestPicture(Canvas& c) {
    c.FillRect({16, 0, 32, 16}, Paint::Solid({0.0f, 0.5f, 1.0f, 1.0f}));
    c.FillRect({32, 0, 48, 16}, Paint::Solid({1.0f, 0.0f, 0.0f, 128.0f / 255.0f}));
}

// The byte offset is (y * width + x) * 4: for (24, 8) in a 48-pixel row, (384 + 24) * 4 = 1632.
// There is no bounds check, and the pointer lasts only until the vector is resized.
const u8* PixelAt(const std::vector<u8>& px, int width, int x, int y) {
    return px.data() + (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
}

TEST_F(Offscreen, ProbeDecidesTheBackEndOnce) {
    ASSERT_TRUE(StartOffscreenDrawing(false));
    const OffscreenBackend first = CurrentOffscreenBackend();
    ASSERT_NE(first, OffscreenBackend::None);
    // Holds on machines of both kinds: Direct2D must be chosen exactly when it antialiases,
    // otherwise some other working back end.
    EXPECT_EQ(first == OffscreenBackend::Direct2D, Direct2DAntialiases());
    ASSERT_TRUE(StartOffscreenDrawing(false));
    EXPECT_EQ(CurrentOffscreenBackend(), first);
    ASSERT_TRUE(StartOffscreenDrawing(true));
    EXPECT_EQ(CurrentOffscreenBackend(), OffscreenBackend::Cpu);
}

// Both back ends face the same expected values, so a difference between them beyond the tolerances
// fails here.
TEST_F(Offscreen, BothBackEndsGiveThePictureAsPixelsPngAndJpeg) {
    for (const OffscreenBackend backend : {OffscreenBackend::Cpu, OffscreenBackend::Direct2D}) {
        SCOPED_TRACE(backend == OffscreenBackend::Cpu ? "cpu" : "direct2d");
        ASSERT_TRUE(SetOffscreenBackend(backend));
        OffscreenSurface s;
        // The order matters: the back end is set first, then Begin, drawing and End, and only then
        // are pixels read or encoded.
        ASSERT_TRUE(s.Begin(kW, kH));
        DrawTestPicture(s.GetCanvas());
        ASSERT_TRUE(SUCCEEDED(s.End()));
        ASSERT_EQ(s.Pixels().size(), size_t{kW} * kH * 4);
        // Samples lie in the middle of each square, at x = 8, 24 and 40, away from edges where
        // colours could blend.
        const u8* clear = PixelAt(s.Pixels(), kW, 8, 8);
        const u8* solid = PixelAt(s.Pixels(), kW, 24, 8);
        const u8* half = PixelAt(s.Pixels(), kW, 40, 8);
        EXPECT_EQ(std::vector<u8>(clear, clear + 4), (std::vector<u8>{0, 0, 0, 0}));
        EXPECT_EQ(std::vector<u8>(solid, solid + 4), (std::vector<u8>{255, 128, 0, 255}));
        // These pixels are premultiplied: full red at alpha 128 is held as 128, while the PNG
        // below gives it back as about 255.
        EXPECT_NEAR(half[2], 128, 1);
        EXPECT_NEAR(half[3], 128, 1);

        // PNG file: straight alpha, transparent pixels all zero.
        const std::u16string png = folder + u"\\a.png";
        ASSERT_TRUE(SUCCEEDED(s.SavePng(png)));
        EXPECT_FALSE(PathFileExistsW(WStr(png + u".partial")));
        Decoded d;
        ASSERT_TRUE(DecodeFile(png, d));
        EXPECT_TRUE(d.container == GUID_ContainerFormatPng);
        EXPECT_EQ(d.width, UINT{kW});
        EXPECT_EQ(d.height, UINT{kH});
        EXPECT_EQ(std::vector<u8>(PixelAt(d.bgra, kW, 8, 8), PixelAt(d.bgra, kW, 8, 8) + 4),
                  (std::vector<u8>{0, 0, 0, 0}));
        const u8* red = PixelAt(d.bgra, kW, 40, 8);
        EXPECT_EQ(red[0], 0);
        EXPECT_EQ(red[1], 0);
        // Undoing the premultiplication may lose one step to rounding, so 254 passes too.
        EXPECT_GE(red[2], 254);
        EXPECT_NEAR(red[3], 128, 1);

        // PNG in memory: the same image.
        std::vector<u8> bytes;
        ASSERT_TRUE(SUCCEEDED(s.EncodePng(bytes)));
        ASSERT_GT(bytes.size(), 8u);
        EXPECT_EQ(std::vector<u8>(bytes.begin(), bytes.begin() + 8),
                  (std::vector<u8>{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A}));
        Decoded m;
        ASSERT_TRUE(DecodeMemory(bytes, m));
        // Compares decoded pixels, so the two encodings need not match byte for byte.
        EXPECT_EQ(m.bgra, d.bgra);

        // JPEG: transparent over the deep-water blue, opaque colours kept (lossy: near).
        const std::u16string jpg = folder + u"\\a.jpg";
        ASSERT_TRUE(SUCCEEDED(s.SaveJpeg(jpg)));
        Decoded j;
        ASSERT_TRUE(DecodeFile(jpg, j));
        EXPECT_TRUE(j.container == GUID_ContainerFormatJpeg);
        // PixelAt is given kW as the row width, so a different width must stop the test here.
        ASSERT_EQ(j.width, UINT{kW});
        const u8* back = PixelAt(j.bgra, kW, 8, 8);
        EXPECT_NEAR(back[0], 64, 2);
        EXPECT_NEAR(back[1], 33, 2);
        EXPECT_NEAR(back[2], 11, 2);
        // JPEG has no alpha, so the conversion to BGRA fills in 255.
        EXPECT_EQ(back[3], 255);
        const u8* teal = PixelAt(j.bgra, kW, 24, 8);
        EXPECT_NEAR(teal[0], 255, 3);
        EXPECT_NEAR(teal[1], 128, 3);
        EXPECT_NEAR(teal[2], 0, 3);
        // Half red over the blue: 128 + 11 * 127 / 255 = 133 red, 16 green, 31 blue.
        const u8* over = PixelAt(j.bgra, kW, 40, 8);
        EXPECT_NEAR(over[0], 31, 3);
        EXPECT_NEAR(over[1], 16, 3);
        EXPECT_NEAR(over[2], 133, 3);
    }
    // The back end is not tied to one surface and the loop ends on Direct2D, so it is put back to
    // the CPU.
    ASSERT_TRUE(SetOffscreenBackend(OffscreenBackend::Cpu));
}

TEST_F(Offscreen, RefusesSizesItCannotDraw) {
    ASSERT_TRUE(SetOffscreenBackend(OffscreenBackend::Cpu));
    OffscreenSurface s;
    // The last pair has few pixels in all, so it is the length of one side that is refused, not
    // the area.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {5, 0}, {-3, 4}, {16385, 2}})
        EXPECT_FALSE(s.Begin(w, h)) << w << "x" << h;
    std::vector<u8> bytes;
    EXPECT_FALSE(SUCCEEDED(s.EncodePng(bytes)));  // nothing drawn yet
    EXPECT_TRUE(bytes.empty());
}

TEST_F(Offscreen, FailedWritesLeaveNoFile) {
    ASSERT_TRUE(SetOffscreenBackend(OffscreenBackend::Cpu));
    OffscreenSurface s;
    ASSERT_TRUE(s.Begin(4, 4));
    DrawTestPicture(s.GetCanvas());
    // The picture must be finished first, so that the failures below can come only from the paths.
    ASSERT_TRUE(SUCCEEDED(s.End()));
    const std::u16string missing = folder + u"\\no-such-folder\\a.png";
    // Windows file systems commonly limit one name to 255 characters, so 300 fails although the
    // folder exists.
    const std::u16string longName = folder + u"\\" + std::u16string(300, u'x') + u".png";
    for (const std::u16string& path : {missing, longName}) {
        EXPECT_FALSE(SUCCEEDED(s.SavePng(path)));
        EXPECT_FALSE(SUCCEEDED(s.SaveJpeg(path)));
        EXPECT_FALSE(SUCCEEDED(SaveFileBytes(path, {1, 2, 3})));
        EXPECT_FALSE(PathFileExistsW(WStr(path)));
        EXPECT_FALSE(PathFileExistsW(WStr(path + u".partial")));
    }
    // A complete write replaces an older file.
    const std::u16string bin = folder + u"\\a.bin";
    ASSERT_TRUE(SUCCEEDED(SaveFileBytes(bin, {9, 9, 9, 9, 9})));
    // Three bytes over five: a size of 3 shows that nothing of the older, longer file is left at
    // the end.
    ASSERT_TRUE(SUCCEEDED(SaveFileBytes(bin, {1, 2, 3})));
    WIN32_FILE_ATTRIBUTE_DATA info{};
    ASSERT_TRUE(GetFileAttributesExW(WStr(bin), GetFileExInfoStandard, &info));
    EXPECT_EQ(info.nFileSizeLow, 3u);
    EXPECT_FALSE(PathFileExistsW(WStr(bin + u".partial")));
}

}  // namespace
}  // namespace bw
