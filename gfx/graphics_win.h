// A graphics device: Direct3D 11 with its DXGI device, the Direct2D factory, device and one
// device context at 96 DPI (one drawing unit is one physical pixel). Whoever draws owns one
// (the program, each offscreen tool, the tests) and hands it to what draws with it; UI
// thread only.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <d3d11.h>
#include <dxgi1_2.h>
#include <wrl/client.h>

#include <string>
#include "base/d2d_ext_win.h"

namespace bw {

using Microsoft::WRL::ComPtr;

// Builds the drawing resources that live on the device (the scene's, Res()); gfx knows
// nothing of them and only calls what it is given, once the device context exists.
using DeviceResourcesFn = void (*)(ID2D1Factory1* factory, ID2D1DeviceContext* dc);

struct Graphics {
    ComPtr<ID3D11Device> d3d;
    ComPtr<IDXGIDevice> dxgi;
    std::u16string adapterName;  // empty when it could not be read
    ComPtr<ID2D1Factory1> factory;
    ComPtr<ID2D1Device> device;
    ComPtr<ID2D1DeviceContext> dc;
    ComPtr<ID2D1DeviceContext1> dc1;  // null: no geometry realizations

    // What the last start built the shared resources with; a re-created device gets them
    // again from it.
    DeviceResourcesFn makeResources = nullptr;
    // Set while a re-creation that failed before is tried again: its failures were reported.
    bool quietReports = false;
};

// An error of the graphics area, unless g.quietReports is set.
void ReportGraphicsError(const Graphics& g, std::u16string_view message, long code);

// Creates the device objects, then the shared resources through makeResources (null: none;
// each start replaces them). Also used on its own by the offscreen tools. Failures are
// reported and give false.
[[nodiscard]] bool StartGraphicsDevice(Graphics& g, DeviceResourcesFn makeResources = nullptr);

// A Direct3D 11 device with BGRA support: on the hardware, else on WARP. The one way the
// program makes a device for drawing.
[[nodiscard]] HRESULT CreateD3DDevice(ID3D11Device** out);
// Fills `adapterName` from the primary display adapter without a device (the layered
// presenter's start); it stays empty when it cannot be read.
void ReadAdapterName(Graphics& g);

// A target bitmap for offscreen drawing: BGRA, premultiplied, 96 DPI, target option.
[[nodiscard]] HRESULT CreateOffscreenTarget(const Graphics& g, UINT width, UINT height,
                                            ID2D1Bitmap1** out);

}  // namespace bw
