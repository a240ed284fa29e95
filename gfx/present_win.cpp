#include <windows.h>
#include <dcomp.h>
#include <dxgi1_3.h>

#include <string>
#include <string_view>

#include "base/report.h"
#include "gfx/device_recovery.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "render/canvas_d2d_win.h"

namespace bw {

Presenter& CompositionPresenterInstance();
Presenter& LayeredPresenterInstance();

namespace {

bool gChosen = false;
PresenterKind gKind = PresenterKind::Composition;
DeviceRecovery gRecovery;

double SteadySeconds() {
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

// After a lost device: re-creates when it is due; true when the views can be drawn again.
bool Recover() {
    const double now = SteadySeconds();
    if (!gRecovery.RecreateDue(now)) return false;
    Graphics& g = Gfx();
    // One report of what failed per run, not one a second.
    const bool quiet = gRecovery.RetryingAfterFailure();
    g.quietReports = quiet;
    const bool ok = RecreateGraphics();
    g.quietReports = false;
    gRecovery.Recreated(ok, now);
    if (ok)
        Report(ReportLevel::Info, ReportArea::Graphics, u"graphics re-created after a lost device",
               kNoResultCode);
    else if (!quiet)
        Report(ReportLevel::Error, ReportArea::Graphics,
               u"graphics re-creation failed; retrying every second", kNoResultCode);
    return ok;
}

// Composition needs both a composition device and a swap chain for composition; some
// systems (Wine) answer E_NOTIMPL. S_OK when composition works, else the refusing call's
// code, which goes with the note of the choice.
HRESULT CompositionRefusal() {
    // Asked without a device first: where composition is not implemented at all this
    // answers at once, and no device (hundreds of megabytes under a software GPU) is made.
    {
        ComPtr<IDCompositionDevice> probe;
        const HRESULT hr = DCompositionCreateDevice(nullptr, __uuidof(IDCompositionDevice),
                                                    reinterpret_cast<void**>(probe.GetAddressOf()));
        if (hr == E_NOTIMPL) return hr;
    }
    ComPtr<ID3D11Device> d3d;
    // No device at all: the graphics start reports it.
    HRESULT hr = CreateD3DDevice(&d3d);
    if (FAILED(hr)) return S_OK;
    ComPtr<IDXGIDevice> dxgi;
    if (FAILED(d3d.As(&dxgi))) return S_OK;
    ComPtr<IDCompositionDevice> dcomp;
    hr = DCompositionCreateDevice(dxgi.Get(), __uuidof(IDCompositionDevice),
                                  reinterpret_cast<void**>(dcomp.GetAddressOf()));
    if (FAILED(hr)) return hr;
    ComPtr<IDXGIFactory2> factory;
    hr = CreateDXGIFactory2(0, __uuidof(IDXGIFactory2),
                            reinterpret_cast<void**>(factory.GetAddressOf()));
    if (FAILED(hr)) return hr;
    DXGI_SWAP_CHAIN_DESC1 desc = CompositionChainDesc(8, 8, 0);
    ComPtr<IDXGISwapChain1> sc;
    hr = factory->CreateSwapChainForComposition(dxgi.Get(), &desc, nullptr, &sc);
    return FAILED(hr) ? hr : S_OK;
}

}  // namespace

DXGI_SWAP_CHAIN_DESC1 CompositionChainDesc(UINT width, UINT height, UINT flags) {
    DXGI_SWAP_CHAIN_DESC1 desc{};
    desc.Width = width;
    desc.Height = height;
    desc.Format = DXGI_FORMAT_B8G8R8A8_UNORM;
    desc.Stereo = FALSE;
    desc.SampleDesc = {1, 0};
    desc.BufferUsage = DXGI_USAGE_RENDER_TARGET_OUTPUT;
    desc.BufferCount = 2;
    desc.Scaling = DXGI_SCALING_STRETCH;
    desc.SwapEffect = DXGI_SWAP_EFFECT_FLIP_SEQUENTIAL;
    desc.AlphaMode = DXGI_ALPHA_MODE_PREMULTIPLIED;
    desc.Flags = flags;
    return desc;
}

PresenterKind ChoosePresenter() {
    if (!gChosen) {
        const HRESULT refusal = CompositionRefusal();
        gKind = SUCCEEDED(refusal) ? PresenterKind::Composition : PresenterKind::Layered;
        gChosen = true;
        Report(ReportLevel::Info, ReportArea::Graphics,
               gKind == PresenterKind::Composition
                   ? u"presenter: composition swap chains"
                   : u"presenter: layered window (composition swap chains unavailable)",
               SUCCEEDED(refusal) ? kNoResultCode : refusal);
    }
    return gKind;
}

const char16_t* PresenterName(PresenterKind kind) {
    return kind == PresenterKind::Composition ? u"composition" : u"layered";
}

Presenter& ThePresenter() {
    return ChoosePresenter() == PresenterKind::Composition ? CompositionPresenterInstance()
                                                           : LayeredPresenterInstance();
}

bool StartComposition() {
    Graphics& g = Gfx();
    Presenter& p = ThePresenter();
    if (!p.Start()) return false;
    Overlay& o = TheOverlay();
    for (size_t i = 0; i < o.views.size(); ++i)
        if (!p.CreateViewGraphics(o.views[i], i == 0)) return false;
    if (!o.views.empty()) {
        g.primarySwapChain = o.views[0].swapChain;
        g.primaryTarget = o.views[0].targetBitmap;
    }
    if (g.dc) g.dc->SetTarget(g.primaryTarget.Get());
    p.Commit();
    return true;
}

void ReadDeviceLostKnob() {
    static bool read = false;
    if (read) return;
    read = true;
    wchar_t text[32];
    SetLastError(ERROR_SUCCESS);
    const DWORD n = GetEnvironmentVariableW(L"BRINEWICK_TEST_DEVICE_LOST", text, 32);
    if (n == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return;
    // A value too long for the buffer is no number of ours either.
    const std::optional<u64> from =
        n < 32 ? ParseDeviceLostAfter(std::u16string_view(reinterpret_cast<const char16_t*>(text), n))
               : std::nullopt;
    if (!from) {
        Report(ReportLevel::Warn, ReportArea::Graphics,
               u"BRINEWICK_TEST_DEVICE_LOST ignored: digits only, from 1", kNoResultCode);
        return;
    }
    gRecovery = DeviceRecovery(*from);
    Report(ReportLevel::Info, ReportArea::Graphics,
           u"test fault: presents fail as a lost device from present " +
               std::u16string(reinterpret_cast<const char16_t*>(text), n) + u" on",
           kNoResultCode);
}

bool PresentTakenAsLost() {
    return gRecovery.CountPresent();
}

void NotePresentResult(HRESULT hr) {
    const bool lost = hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET;
    if (!lost && FAILED(hr)) return;  // another failure neither starts nor ends a run
    if (gRecovery.PresentDone(lost))
        Report(ReportLevel::Error, ReportArea::Graphics, u"Device lost on Present", hr);
}

bool RecreateGraphics() {
    Graphics& g = Gfx();
    Presenter& p = ThePresenter();
    Overlay& o = TheOverlay();
    if (g.dc) g.dc->SetTarget(nullptr);
    g.primaryTarget.Reset();
    g.primarySwapChain.Reset();
    for (View& v : o.views) v.ReleaseGraphics();
    p.ReleaseDevice();
    // The layered presenter draws on the CPU: it has no device to make again.
    if (p.Kind() == PresenterKind::Composition && !StartGraphicsDevice(g.deviceResources))
        return false;
    return StartComposition();
}

void PresentView(View& view, bool active) {
    Presenter& p = ThePresenter();
    if (gRecovery.Lost() && !Recover()) return;
    if (!p.CanPresent(view)) return;
    Graphics& g = Gfx();
    Overlay& o = TheOverlay();
    if (p.Kind() == PresenterKind::Layered) {
        PresentLayeredView(view, active, o.env.drawView, o.env.viewChanged);
        return;
    }
    g.dc->SetTarget(view.targetBitmap.Get());
    g.dc->BeginDraw();
    g.dc->SetTransform(D2D1::Matrix3x2F::Identity());
    g.dc->Clear(D2D1::ColorF(0, 0, 0, 0));
    D2dCanvas canvas(*g.deviceResources.resources, g.dc.Get(), g.dc1.Get(),
                     static_cast<int>(view.bufferWidth), static_cast<int>(view.bufferHeight));
    if (o.env.drawView) o.env.drawView({&view, active}, canvas);
    const HRESULT endDraw = g.dc->EndDraw();
    (void)p.Present(view, !o.views.empty() && &view == &o.views[0], endDraw);
}

}  // namespace bw
