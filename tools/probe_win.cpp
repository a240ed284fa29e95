#include "tools/probe_win.h"

#include <windows.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include "base/report.h"
#include "diag/diagfile_win.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/scene_math.h"

namespace bw {

using Microsoft::WRL::ComPtr;

struct ScreenProbe::Reader {
    bool looked = false;    // find output ran
    bool onOutput = false;  // an output holds the sample point
    bool useGdi = false;    // duplication failed: read through GDI
    RECT outputRect{};
    ComPtr<ID3D11Device> device;
    ComPtr<ID3D11DeviceContext> context;
    ComPtr<IDXGIOutputDuplication> duplication;
    int framesAcquired = 0;
};

ScreenProbe::ScreenProbe() : r_(std::make_unique<Reader>()) {}
ScreenProbe::~ScreenProbe() = default;

namespace {

u32 LuidLow(const LUID& l) {
    return static_cast<u32>(l.LowPart);
}

}  // namespace

void ListAdapters(const Graphics& g, Overlay& o) {
    // The layered presenter draws on the CPU and starts no device: the probe makes the one
    // the program would draw with, to name its adapter.
    ComPtr<IDXGIDevice> dxgi = g.dxgi;
    if (!dxgi) {
        ComPtr<ID3D11Device> d3d;
        if (SUCCEEDED(CreateD3DDevice(&d3d))) (void)d3d.As(&dxgi);
    }
    ComPtr<IDXGIAdapter> own;
    DXGI_ADAPTER_DESC ownDesc{};
    if (dxgi && SUCCEEDED(dxgi->GetAdapter(&own)) && SUCCEEDED(own->GetDesc(&ownDesc)))
        DiagLine(L"render adapter: %ls (luid %08X)", ownDesc.Description,
                 LuidLow(ownDesc.AdapterLuid));

    ComPtr<IDXGIFactory1> factory;
    if (SUCCEEDED(CreateDXGIFactory1(__uuidof(IDXGIFactory1),
                                     reinterpret_cast<void**>(factory.GetAddressOf())))) {
        ComPtr<IDXGIAdapter1> adapter;
        for (UINT i = 0;
             factory->EnumAdapters1(i, adapter.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND;
             ++i) {
            DXGI_ADAPTER_DESC1 d{};
            if (FAILED(adapter->GetDesc1(&d))) continue;
            DiagLine(L"adapter %u: %ls (luid %08X)", i, d.Description, LuidLow(d.AdapterLuid));
            ComPtr<IDXGIOutput> output;
            for (UINT j = 0;
                 adapter->EnumOutputs(j, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND;
                 ++j) {
                DXGI_OUTPUT_DESC od{};
                if (FAILED(output->GetDesc(&od))) continue;
                const RECT& r = od.DesktopCoordinates;
                DiagLine(L"   output %u: %ls (%ld,%ld)-(%ld,%ld)", j, od.DeviceName, r.left, r.top,
                         r.right, r.bottom);
            }
        }
    }

    DiagLine(L"presenter: %ls",
             reinterpret_cast<const wchar_t*>(PresenterName(o.presenters.Kind())));

    const RectI& b = o.overlayBounds;
    const HWND main = o.env.mainWindow;
    const DWORD ex = main ? static_cast<DWORD>(GetWindowLongW(main, GWL_EXSTYLE)) : 0;
    DiagLine(L"work area (%ld,%ld)-(%ld,%ld) scale %.2f exstyle %08X", static_cast<long>(b.left),
             static_cast<long>(b.top), static_cast<long>(b.right), static_cast<long>(b.bottom),
             static_cast<double>(o.displayScale), static_cast<unsigned>(ex));
}

bool ScreenProbe::FindOutput(i32 x, i32 y) {
    Reader& p = *r_;
    p = Reader{};
    p.looked = true;
    ComPtr<IDXGIFactory1> factory;
    if (FAILED(CreateDXGIFactory1(__uuidof(IDXGIFactory1),
                                  reinterpret_cast<void**>(factory.GetAddressOf()))))
        return false;
    const POINT pt{x, y};
    ComPtr<IDXGIAdapter1> adapter;
    for (UINT i = 0;
         factory->EnumAdapters1(i, adapter.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND; ++i) {
        ComPtr<IDXGIOutput> output;
        for (UINT j = 0;
             adapter->EnumOutputs(j, output.ReleaseAndGetAddressOf()) != DXGI_ERROR_NOT_FOUND;
             ++j) {
            DXGI_OUTPUT_DESC od{};
            if (FAILED(output->GetDesc(&od)) || !PtInRect(&od.DesktopCoordinates, pt)) continue;
            HRESULT hr =
                D3D11CreateDevice(adapter.Get(), D3D_DRIVER_TYPE_UNKNOWN, nullptr, 0, nullptr, 0,
                                  D3D11_SDK_VERSION, &p.device, nullptr, &p.context);
            ComPtr<IDXGIOutput1> output1;
            if (SUCCEEDED(hr)) hr = output.As(&output1);
            if (SUCCEEDED(hr)) hr = output1->DuplicateOutput(p.device.Get(), &p.duplication);
            DiagLine(L"probe: adapter %u output %u, DuplicateOutput hr=%08X", i, j,
                     static_cast<unsigned>(hr));
            p.outputRect = od.DesktopCoordinates;
            p.onOutput = true;
            if (FAILED(hr)) {
                // Without duplication the screen is still there to read through GDI.
                p.useGdi = true;
                p.duplication.Reset();
                DiagLine(L"probe: reading the screen through GDI");
                Report(ReportLevel::Warn, ReportArea::Graphics,
                       u"probe: DuplicateOutput failed, reading the screen through GDI", hr);
            }
            return true;
        }
    }
    DiagLine(L"probe: no output contains (%d,%d)", x, y);
    return false;
}

namespace {

bool ReadPixelGdi(int& framesAcquired, i32 x, i32 y, u8& b, u8& g, u8& r, u8& a) {
    // Each call stands for one frame; the first two are not trusted either.
    if (++framesAcquired <= 2) return false;
    HDC screen = GetDC(nullptr);
    if (!screen) return false;
    const COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    const bool ok = c != CLR_INVALID;
    if (ok) {
        r = GetRValue(c);
        g = GetGValue(c);
        b = GetBValue(c);
        a = 255;
    }
    DiagLine(L"probe: pixel B=%u G=%u R=%u A=%u (read %d)", ok ? b : 0u, ok ? g : 0u, ok ? r : 0u,
             ok ? a : 0u, ok ? 1 : 0);
    return ok;
}

}  // namespace

bool ScreenProbe::ReadPixel(i32 x, i32 y, u8& b, u8& g, u8& r, u8& a) {
    Reader& p = *r_;
    if (p.useGdi) return ReadPixelGdi(p.framesAcquired, x, y, b, g, r, a);
    if (!p.duplication) return false;
    DXGI_OUTDUPL_FRAME_INFO info{};
    ComPtr<IDXGIResource> resource;
    if (FAILED(p.duplication->AcquireNextFrame(0, &info, &resource))) return false;
    if (++p.framesAcquired <= 2) {
        p.duplication->ReleaseFrame();
        return false;
    }
    bool mapped = false;
    ComPtr<ID3D11Texture2D> frame;
    if (SUCCEEDED(resource.As(&frame))) {
        D3D11_TEXTURE2D_DESC fd{};
        frame->GetDesc(&fd);
        D3D11_TEXTURE2D_DESC sd{};
        sd.Width = sd.Height = 1;
        sd.MipLevels = sd.ArraySize = 1;
        sd.Format = fd.Format;
        sd.SampleDesc = {1, 0};
        sd.Usage = D3D11_USAGE_STAGING;
        sd.CPUAccessFlags = D3D11_CPU_ACCESS_READ;
        ComPtr<ID3D11Texture2D> staging;
        if (SUCCEEDED(p.device->CreateTexture2D(&sd, nullptr, &staging))) {
            const UINT px = static_cast<UINT>(x - p.outputRect.left);
            const UINT py = static_cast<UINT>(y - p.outputRect.top);
            const D3D11_BOX box{px, py, 0, px + 1, py + 1, 1};
            p.context->CopySubresourceRegion(staging.Get(), 0, 0, 0, 0, frame.Get(), 0, &box);
            D3D11_MAPPED_SUBRESOURCE m{};
            if (SUCCEEDED(p.context->Map(staging.Get(), 0, D3D11_MAP_READ, 0, &m))) {
                const u8* bytes = static_cast<const u8*>(m.pData);
                b = bytes[0];
                g = bytes[1];
                r = bytes[2];
                a = bytes[3];
                p.context->Unmap(staging.Get(), 0);
                mapped = true;
            }
        }
    }
    p.duplication->ReleaseFrame();
    DiagLine(L"probe: pixel B=%u G=%u R=%u A=%u (read %d)", mapped ? b : 0u, mapped ? g : 0u,
             mapped ? r : 0u, mapped ? a : 0u, mapped ? 1 : 0);
    return mapped;
}

int ScreenProbe::CheckAfterFrame(double runTime, const RectI& overlayBounds) {
    if (!(runTime > 1.0)) return -1;
    const PointI pt = ProbeSamplePoint(overlayBounds);
    if (!r_->looked) FindOutput(pt.x, pt.y);
    if (!r_->onOutput) return 3;
    u8 b = 0, g = 0, r = 0, a = 0;
    if (ReadPixel(pt.x, pt.y, b, g, r, a)) return IsProbeMagenta(r, g, b) ? 0 : 2;
    return runTime > 6.0 ? 3 : -1;
}

}  // namespace bw
