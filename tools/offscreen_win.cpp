#include "tools/offscreen_win.h"

#include <objidl.h>
#include <wincodec.h>

#include <cstring>
#include "base/report.h"
#include "base/win_util.h"
#include "gfx/graphics_win.h"
#include "render/canvas_cpu.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_resources_win.h"
#include "render/scene_win.h"
#include "render/text_raster_win.h"
#include "tools/jpeg_composite.h"
#include "tools/png_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

namespace {

// The generators' back end and graphics device: chosen once, for the rest of the process, so
// every surface of a run draws on the device the choice was made on.
OffscreenBackend gBackend = OffscreenBackend::None;
bool gDeviceStarted = false;
Graphics gDevice;
// Made with that device, for as long as it.
SceneResources gSceneResources;

constexpr int kProbeSize = 16;

HRESULT Wic(ComPtr<IWICImagingFactory>& wic) {
    return CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                            IID_PPV_ARGS(&wic));
}

// The temporary name a file is written under until it is complete.
std::u16string PartialName(const std::u16string& path) {
    return path + u".partial";
}

// Renames the finished temporary file over the path, or removes it after a failure.
HRESULT Finish(const std::u16string& tmp, const std::u16string& path, HRESULT written) {
    // Windows refuses to replace a read-only file; say so the same way everywhere.
    const DWORD existing = GetFileAttributesW(WStr(path));
    if (SUCCEEDED(written) && existing != INVALID_FILE_ATTRIBUTES &&
        (existing & FILE_ATTRIBUTE_READONLY))
        written = HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED);
    if (SUCCEEDED(written) &&
        !MoveFileExW(WStr(tmp), WStr(path), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        written = HRESULT_FROM_WIN32(GetLastError());
    if (FAILED(written)) DeleteFileW(WStr(tmp));
    return written;
}

HRESULT EncodeJpeg(const std::vector<u8>& premultiplied, UINT w, UINT h, IStream* stream) {
    std::vector<u8> bgr(static_cast<size_t>(w) * h * 3);
    CompositeForJpeg(premultiplied.data(), static_cast<size_t>(w) * h, bgr.data());
    return EncodeWicFrame(GUID_ContainerFormatJpeg, GUID_WICPixelFormat24bppBGR, w, h, 3,
                          bgr.data(), stream, WINCODEC_ERR_UNSUPPORTEDPIXELFORMAT);
}

// A WIC stream writing the file, for the encoders.
HRESULT FileStream(const std::u16string& path, ComPtr<IWICStream>& stream) {
    ComPtr<IWICImagingFactory> wic;
    HRESULT hr = Wic(wic);
    if (FAILED(hr)) return hr;
    hr = wic->CreateStream(&stream);
    if (FAILED(hr)) return hr;
    return stream->InitializeFromFilename(WStr(path), GENERIC_WRITE);
}

}  // namespace

bool Direct2DAntialiases() {
    const Graphics& g = gDevice;
    if (!g.dc) return false;
    ComPtr<ID2D1Bitmap1> target;
    if (FAILED(CreateOffscreenTarget(g, kProbeSize, kProbeSize, &target))) return false;
    ComPtr<ID2D1SolidColorBrush> brush;
    if (FAILED(g.dc->CreateSolidColorBrush(D2D1::ColorF(1, 1, 1, 1), &brush))) return false;
    ComPtr<ID2D1Image> old;
    g.dc->GetTarget(&old);
    g.dc->SetTarget(target.Get());
    g.dc->BeginDraw();
    g.dc->SetTransform(D2D1::Matrix3x2F::Identity());
    g.dc->SetAntialiasMode(D2D1_ANTIALIAS_MODE_PER_PRIMITIVE);
    g.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
    g.dc->FillEllipse(D2D1::Ellipse(D2D1::Point2F(8.3f, 7.7f), 5.6f, 5.6f), brush.Get());
    HRESULT hr = g.dc->EndDraw();
    g.dc->SetTarget(old.Get());
    std::vector<BYTE> px;
    if (SUCCEEDED(hr)) hr = ReadBackPixels(g.dc.Get(), target.Get(), kProbeSize, kProbeSize, px);
    if (FAILED(hr)) return false;
    // A circle this size has some forty edge pixels; a handful of partial ones could be
    // rounding, a real antialiaser gives most of them.
    int partial = 0, full = 0;
    for (size_t i = 3; i < px.size(); i += 4) {
        if (px[i] == 255)
            ++full;
        else if (px[i] > 0)
            ++partial;
    }
    return full > 40 && partial >= 12;
}

bool StartOffscreenDrawing(bool forceCpu) {
    if (forceCpu) {
        if (gBackend != OffscreenBackend::Cpu)
            Report(ReportLevel::Info, ReportArea::Graphics,
                   u"offscreen drawing: CPU canvas (asked for)", kNoResultCode);
        gBackend = OffscreenBackend::Cpu;
        return true;
    }
    if (gBackend != OffscreenBackend::None) return true;
    if (!gDeviceStarted) {
        if (!StartGraphicsDevice(gDevice, {&gSceneResources, CreateSceneResources})) return false;
        gDeviceStarted = true;
    }
    if (Direct2DAntialiases()) {
        gBackend = OffscreenBackend::Direct2D;
        Report(ReportLevel::Info, ReportArea::Graphics, u"offscreen drawing: Direct2D",
               kNoResultCode);
    } else {
        gBackend = OffscreenBackend::Cpu;
        Report(ReportLevel::Info, ReportArea::Graphics,
               u"offscreen drawing: CPU canvas (Direct2D draws without antialiasing)",
               kNoResultCode);
    }
    return true;
}

bool SetOffscreenBackend(OffscreenBackend backend) {
    if (backend == OffscreenBackend::Direct2D && !gDeviceStarted) {
        if (!StartGraphicsDevice(gDevice, {&gSceneResources, CreateSceneResources})) return false;
        gDeviceStarted = true;
    }
    gBackend = backend;
    return true;
}

OffscreenBackend CurrentOffscreenBackend() {
    return gBackend;
}

OffscreenSurface::OffscreenSurface() = default;

OffscreenSurface::~OffscreenSurface() {
    if (drawing_) (void)End();
}

bool OffscreenSurface::Begin(int width, int height, SceneTarget* scene, const Tank* tank) {
    if (drawing_) (void)End();
    d2d_.reset();
    target_.Reset();
    pixels_.clear();
    width_ = height_ = 0;
    if (width < 1 || height < 1 || width > CpuCanvas::kMaxTargetExtent ||
        height > CpuCanvas::kMaxTargetExtent)
        return false;

    if (gBackend == OffscreenBackend::Cpu) {
        const int stride = width * 4;
        pixels_.assign(static_cast<size_t>(stride) * static_cast<size_t>(height), 0);
        if (!text_) text_ = std::make_unique<DWriteTextRasterizer>();
        // A fresh canvas per picture: gradients and images made for the last one go.
        cpu_ = std::make_unique<CpuCanvas>(text_.get());
        if (!cpu_->SetTarget(pixels_.data(), width, height, stride)) return false;
        if (scene) {
            scene->canvas = cpu_.get();
            scene->dc = nullptr;
            scene->dc1 = nullptr;
            scene->resources = nullptr;
        }
    } else if (gBackend == OffscreenBackend::Direct2D) {
        const Graphics& g = gDevice;
        const HRESULT hr =
            CreateOffscreenTarget(g, static_cast<UINT>(width), static_cast<UINT>(height), &target_);
        if (FAILED(hr)) {
            Report(ReportLevel::Error, ReportArea::Graphics, u"offscreen target failed", hr);
            return false;
        }
        g.dc->SetTarget(target_.Get());
        d2d_ = std::make_unique<D2dCanvas>(gSceneResources, g.dc.Get(), g.dc1.Get(), width, height);
        if (scene) {
            scene->canvas = d2d_.get();
            scene->dc = g.dc.Get();
            scene->dc1 = g.dc1.Get();
            scene->resources = &gSceneResources;
            if (tank) PrepareSceneCaches(*scene, *tank);
        }
        g.dc->BeginDraw();
        g.dc->SetTransform(D2D1::Matrix3x2F::Identity());
    } else {
        return false;
    }
    width_ = width;
    height_ = height;
    drawing_ = true;
    GetCanvas().SetTransform(Mat32::Identity());
    GetCanvas().Clear({0, 0, 0, 0});
    return true;
}

Canvas& OffscreenSurface::GetCanvas() {
    if (d2d_) return *d2d_;
    return *cpu_;
}

HRESULT OffscreenSurface::End() {
    if (!drawing_) return E_UNEXPECTED;
    drawing_ = false;
    if (!d2d_) return S_OK;  // the CPU canvas drew into pixels_ already
    const Graphics& g = gDevice;
    HRESULT hr = g.dc->EndDraw();
    g.dc->SetTarget(nullptr);
    d2d_.reset();
    if (SUCCEEDED(hr))
        hr = ReadBackPixels(g.dc.Get(), target_.Get(), static_cast<UINT>(width_),
                            static_cast<UINT>(height_), pixels_);
    target_.Reset();
    if (FAILED(hr)) {
        pixels_.clear();
        Report(ReportLevel::Error, ReportArea::Graphics, u"offscreen drawing failed", hr);
    }
    return hr;
}

HRESULT OffscreenSurface::EncodePng(std::vector<u8>& out) const {
    out.clear();
    if (drawing_ || pixels_.empty()) return E_UNEXPECTED;
    ComPtr<IStream> stream;
    HRESULT hr = CreateStreamOnHGlobal(nullptr, TRUE, &stream);
    if (FAILED(hr)) return hr;
    std::vector<BYTE> copy(pixels_.begin(), pixels_.end());
    hr = EncodePixelsPng(copy, static_cast<UINT>(width_), static_cast<UINT>(height_), stream.Get());
    if (FAILED(hr)) return hr;
    STATSTG stat{};
    hr = stream->Stat(&stat, STATFLAG_NONAME);
    if (FAILED(hr)) return hr;
    if (stat.cbSize.QuadPart == 0 || stat.cbSize.QuadPart > 0x7FFFFFFF) return E_FAIL;
    HGLOBAL mem = nullptr;
    hr = GetHGlobalFromStream(stream.Get(), &mem);
    if (FAILED(hr)) return hr;
    const void* bytes = GlobalLock(mem);
    if (!bytes) return HRESULT_FROM_WIN32(GetLastError());
    out.resize(static_cast<size_t>(stat.cbSize.QuadPart));
    std::memcpy(out.data(), bytes, out.size());
    GlobalUnlock(mem);
    return S_OK;
}

HRESULT OffscreenSurface::SavePng(const std::u16string& path) const {
    if (drawing_ || pixels_.empty()) return E_UNEXPECTED;
    const std::u16string tmp = PartialName(path);
    HRESULT hr;
    {
        ComPtr<IWICStream> stream;
        hr = FileStream(tmp, stream);
        if (SUCCEEDED(hr)) {
            std::vector<BYTE> copy(pixels_.begin(), pixels_.end());
            hr = EncodePixelsPng(copy, static_cast<UINT>(width_), static_cast<UINT>(height_),
                                 stream.Get());
        }
    }  // the stream closes the file before it is renamed
    return Finish(tmp, path, hr);
}

HRESULT OffscreenSurface::SaveJpeg(const std::u16string& path) const {
    if (drawing_ || pixels_.empty()) return E_UNEXPECTED;
    const std::u16string tmp = PartialName(path);
    HRESULT hr;
    {
        ComPtr<IWICStream> stream;
        hr = FileStream(tmp, stream);
        if (SUCCEEDED(hr))
            hr = EncodeJpeg(pixels_, static_cast<UINT>(width_), static_cast<UINT>(height_),
                            stream.Get());
    }
    return Finish(tmp, path, hr);
}

HRESULT SaveFileBytes(const std::u16string& path, const std::vector<u8>& bytes) {
    const std::u16string tmp = PartialName(path);
    HANDLE f = CreateFileW(WStr(tmp), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(GetLastError());
    HRESULT hr = S_OK;
    size_t done = 0;
    while (done < bytes.size()) {
        const DWORD chunk =
            static_cast<DWORD>(bytes.size() - done > (1u << 30) ? (1u << 30) : bytes.size() - done);
        DWORD written = 0;
        if (!WriteFile(f, bytes.data() + done, chunk, &written, nullptr) || written != chunk) {
            const DWORD e = GetLastError();
            hr = e ? HRESULT_FROM_WIN32(e) : HRESULT_FROM_WIN32(ERROR_DISK_FULL);
            break;
        }
        done += written;
    }
    if (SUCCEEDED(hr) && !FlushFileBuffers(f)) hr = HRESULT_FROM_WIN32(GetLastError());
    if (!CloseHandle(f) && SUCCEEDED(hr)) hr = HRESULT_FROM_WIN32(GetLastError());
    return Finish(tmp, path, hr);
}

}  // namespace bw
