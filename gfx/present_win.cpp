#include <windows.h>
#include <dcomp.h>
#include <dxgi1_3.h>

#include <memory>
#include <string>
#include <string_view>

#include "base/report.h"
#include "gfx/device_recovery.h"
#include "gfx/graphics_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"

namespace bw {

namespace {

double SteadySeconds() {
    return static_cast<double>(GetTickCount64()) / 1000.0;
}

// After a lost device: re-creates when it is due; true when the views can be drawn again.
bool Recover(Overlay& o) {
    const double now = SteadySeconds();
    if (!o.recovery.RecreateDue(now)) return false;
    Graphics& g = o.graphics;
    // One report of what failed per run, not one a second.
    const bool quiet = o.recovery.RetryingAfterFailure();
    g.quietReports = quiet;
    const bool ok = RecreateGraphics(o);
    g.quietReports = false;
    o.recovery.Recreated(ok, now);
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

PresenterKind PresenterChoice::Kind() {
    return Get().Kind();
}

Presenter& PresenterChoice::Get() {
    if (!presenter_) {
        const HRESULT refusal = CompositionRefusal();
        const bool composition = SUCCEEDED(refusal);
        if (composition)
            presenter_ = std::make_unique<CompositionPresenter>(g_);
        else
            presenter_ = std::make_unique<LayeredPresenter>(g_);
        Report(ReportLevel::Info, ReportArea::Graphics,
               composition ? u"presenter: composition swap chains"
                           : u"presenter: layered window (composition swap chains unavailable)",
               composition ? kNoResultCode : refusal);
    }
    return *presenter_;
}

const char16_t* PresenterName(PresenterKind kind) {
    return kind == PresenterKind::Composition ? u"composition" : u"layered";
}

bool StartComposition(Overlay& o) {
    Presenter& p = o.presenters.Get();
    if (!p.Start()) return false;
    for (size_t i = 0; i < o.views.size(); ++i)
        if (!p.CreateViewGraphics(o.views[i], i == 0)) return false;
    p.Commit(o.views);
    return true;
}

void ReadDeviceLostKnob(DeviceRecovery& recovery) {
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
    recovery = DeviceRecovery(*from);
    Report(ReportLevel::Info, ReportArea::Graphics,
           u"test fault: presents fail as a lost device from present " +
               std::u16string(reinterpret_cast<const char16_t*>(text), n) + u" on",
           kNoResultCode);
}

void NotePresentResult(DeviceRecovery& recovery, HRESULT hr) {
    const bool lost = hr == DXGI_ERROR_DEVICE_REMOVED || hr == DXGI_ERROR_DEVICE_RESET;
    if (!lost && FAILED(hr)) return;  // another failure neither starts nor ends a run
    if (recovery.PresentDone(lost))
        Report(ReportLevel::Error, ReportArea::Graphics, u"Device lost on Present", hr);
}

bool RecreateGraphics(Overlay& o) {
    Presenter& p = o.presenters.Get();
    for (View& v : o.views) ReleaseViewGraphics(o, v);
    p.ReleaseDevice();
    return p.RestartDevice() && StartComposition(o);
}

void PresentView(Overlay& o, View& view, bool active) {
    Presenter& p = o.presenters.Get();
    if (o.recovery.Lost() && !Recover(o)) return;
    if (!p.CanPresent(view)) return;
    ViewFrame frame;
    frame.firstView = !o.views.empty() && &view == &o.views[0];
    frame.active = active;
    frame.scene = o.env.scene;
    frame.fault = &o.recovery;
    const PresentResult r = p.DrawAndPresent(view, frame);
    switch (r.status) {
        case PresentStatus::Presented:
        case PresentStatus::DeviceLost:
        case PresentStatus::Failed:
            NotePresentResult(o.recovery, r.hr);
            break;
        case PresentStatus::Unchanged:
        case PresentStatus::NotDrawn:
            break;
    }
}

}  // namespace bw
