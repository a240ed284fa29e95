/*
 * Builds the chain of device objects that Direct2D drawing needs, each made from the one before:
 * the Direct3D device, its DXGI interface, the Direct2D factory and device, then the device
 * context. A failure stops the chain and is reported unless quietReports is set. The adapter name
 * and dc1 are optional and do not fail the start.
 */
#include "gfx/graphics_win.h"

#include "base/report.h"

namespace bw {

namespace {

HRESULT CreateD3DDeviceOfType(D3D_DRIVER_TYPE type, ID3D11Device** out) {
    return D3D11CreateDevice(nullptr, type, nullptr, D3D11_CREATE_DEVICE_BGRA_SUPPORT, nullptr, 0,
                             D3D11_SDK_VERSION, out, nullptr, nullptr);
}

}  // namespace

HRESULT CreateD3DDevice(ID3D11Device** out) {
    const HRESULT hr = CreateD3DDeviceOfType(D3D_DRIVER_TYPE_HARDWARE, out);
    // Whatever the hardware failure was, WARP is tried next, and the caller then sees only WARP's
    // result.
    return SUCCEEDED(hr) ? hr : CreateD3DDeviceOfType(D3D_DRIVER_TYPE_WARP, out);
}

void ReadAdapterName(Graphics& g) {
    // The display adapter's name as GDI lists it: asking DXGI would start the 3D driver
    // (under a software GPU, 80 MB and its threads) just for a string.
    g.adapterName.clear();
    DISPLAY_DEVICEW dd{};
    dd.cb = sizeof(dd);
    for (DWORD i = 0; EnumDisplayDevicesW(nullptr, i, &dd, 0); ++i) {
        if (dd.StateFlags & DISPLAY_DEVICE_PRIMARY_DEVICE) {
            g.adapterName = reinterpret_cast<const char16_t*>(dd.DeviceString);
            return;
        }
        // The call fills the structure, so it is zeroed and its size set again before the next
        // adapter is asked for.
        dd = {};
        dd.cb = sizeof(dd);
    }
}

void ReportGraphicsError(const Graphics& g, std::u16string_view message, long code) {
    if (!g.quietReports)
        Report(ReportLevel::Error, ReportArea::Graphics, message, static_cast<ResultCode>(code));
}

bool StartGraphicsDevice(Graphics& g, DeviceResourcesFn makeResources) {
    // Stored before anything can fail, so a later restart that passes g.makeResources still has it
    // after a failed start.
    g.makeResources = makeResources;
    g.d3d.Reset();
    HRESULT hr = CreateD3DDevice(g.d3d.ReleaseAndGetAddressOf());
    if (FAILED(hr)) {
        ReportGraphicsError(g, u"InitDevice failed", hr);
        return false;
    }
    // The same device seen through DXGI: Direct2D is built on it below, so both draw on one
    // device.
    g.dxgi.Reset();
    hr = g.d3d.As(&g.dxgi);
    if (FAILED(hr)) {
        ReportGraphicsError(g, u"InitDevice failed", hr);
        return false;
    }

    g.adapterName.clear();
    ComPtr<IDXGIAdapter> adapter;
    DXGI_ADAPTER_DESC desc{};
    if (SUCCEEDED(g.dxgi->GetAdapter(&adapter)) && SUCCEEDED(adapter->GetDesc(&desc)))
        g.adapterName = reinterpret_cast<const char16_t*>(desc.Description);

    D2D1_FACTORY_OPTIONS options{D2D1_DEBUG_LEVEL_NONE};
    hr = D2D1CreateFactory(D2D1_FACTORY_TYPE_SINGLE_THREADED, __uuidof(ID2D1Factory1), &options,
                           reinterpret_cast<void**>(g.factory.ReleaseAndGetAddressOf()));
    if (FAILED(hr)) {
        ReportGraphicsError(g, u"D2D1CreateFactory failed", hr);
        return false;
    }
    hr = g.factory->CreateDevice(g.dxgi.Get(), g.device.ReleaseAndGetAddressOf());
    if (FAILED(hr)) {
        ReportGraphicsError(g, u"D2D1 CreateDevice failed", hr);
        return false;
    }
    hr = g.device->CreateDeviceContext(D2D1_DEVICE_CONTEXT_OPTIONS_NONE,
                                       g.dc.ReleaseAndGetAddressOf());
    if (FAILED(hr)) {
        ReportGraphicsError(g, u"CreateDeviceContext failed", hr);
        return false;
    }
    g.dc->SetDpi(96.0f, 96.0f);
    g.dc1.Reset();
    (void)g.dc.As(&g.dc1);

    // Comes last because the callback is handed the finished factory and context.
    if (makeResources) makeResources(g.factory.Get(), g.dc.Get());
    return true;
}

HRESULT CreateOffscreenTarget(const Graphics& g, UINT width, UINT height, ID2D1Bitmap1** out) {
    // Without a context from an earlier StartGraphicsDevice there is nothing to make the bitmap
    // on.
    if (!g.dc) return E_POINTER;
    D2D1_BITMAP_PROPERTIES1 props{};
    props.pixelFormat = {DXGI_FORMAT_B8G8R8A8_UNORM, D2D1_ALPHA_MODE_PREMULTIPLIED};
    props.dpiX = props.dpiY = 96.0f;
    props.bitmapOptions = D2D1_BITMAP_OPTIONS_TARGET;
    return g.dc->CreateBitmap(D2D1::SizeU(width, height), nullptr, 0, &props, out);
}

}  // namespace bw
