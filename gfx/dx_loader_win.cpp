// Direct3D 11, DXGI, Direct2D and DirectComposition are loaded when first asked for, not
// imported: the layered presenter draws on the CPU and never needs them, and each one
// brought in at start-up (under Wine with its 3D driver and OpenGL) costs the launch time and
// resident memory for nothing. These are the system entry points the program calls, each
// passed on to the system DLL, which stays loaded from then on. Each keeps its entry in a
// function-local static: like the import it stands for, it is a fact of the process.
#include <windows.h>
#include <d2d1_1.h>
#include <d3d11.h>
#include <dcomp.h>
#include <dxgi1_3.h>

namespace {

// The entry point `name` of system DLL `dll`, or null with `error` set to why not.
template <class Fn>
Fn SystemEntry(const wchar_t* dll, const char* name, HRESULT& error) {
    HMODULE m = LoadLibraryExW(dll, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    FARPROC p = m ? GetProcAddress(m, name) : nullptr;
    error = p ? S_OK : HRESULT_FROM_WIN32(GetLastError());
    if (SUCCEEDED(error) && !p) error = E_FAIL;
    return reinterpret_cast<Fn>(reinterpret_cast<void*>(p));
}

template <class Fn>
struct Entry {
    Entry(const wchar_t* dll, const char* name) : fn(SystemEntry<Fn>(dll, name, error)) {}
    // Declared first: it is written while fn is made, and a member made after fn would
    // overwrite the reason with its own start value.
    HRESULT error = E_FAIL;
    Fn fn;
};

}  // namespace

extern "C" {

HRESULT WINAPI D3D11CreateDevice(IDXGIAdapter* adapter, D3D_DRIVER_TYPE type, HMODULE software,
                                 UINT flags, const D3D_FEATURE_LEVEL* levels, UINT levelCount,
                                 UINT sdk, ID3D11Device** device, D3D_FEATURE_LEVEL* level,
                                 ID3D11DeviceContext** context) {
    using Fn =
        HRESULT(WINAPI*)(IDXGIAdapter*, D3D_DRIVER_TYPE, HMODULE, UINT, const D3D_FEATURE_LEVEL*,
                         UINT, UINT, ID3D11Device**, D3D_FEATURE_LEVEL*, ID3D11DeviceContext**);
    static const Entry<Fn> e(L"d3d11.dll", "D3D11CreateDevice");
    if (!e.fn) return e.error;
    return e.fn(adapter, type, software, flags, levels, levelCount, sdk, device, level, context);
}

HRESULT WINAPI D2D1CreateFactory(D2D1_FACTORY_TYPE type, REFIID riid,
                                 const D2D1_FACTORY_OPTIONS* options, void** factory) {
    using Fn = HRESULT(WINAPI*)(D2D1_FACTORY_TYPE, REFIID, const D2D1_FACTORY_OPTIONS*, void**);
    static const Entry<Fn> e(L"d2d1.dll", "D2D1CreateFactory");
    if (!e.fn) return e.error;
    return e.fn(type, riid, options, factory);
}

HRESULT __stdcall CreateDXGIFactory1(REFIID riid, void** factory) {
    using Fn = HRESULT(__stdcall*)(REFIID, void**);
    static const Entry<Fn> e(L"dxgi.dll", "CreateDXGIFactory1");
    if (!e.fn) return e.error;
    return e.fn(riid, factory);
}

HRESULT __stdcall CreateDXGIFactory2(UINT flags, REFIID riid, void** factory) {
    using Fn = HRESULT(__stdcall*)(UINT, REFIID, void**);
    static const Entry<Fn> e(L"dxgi.dll", "CreateDXGIFactory2");
    if (!e.fn) return e.error;
    return e.fn(flags, riid, factory);
}

HRESULT STDAPICALLTYPE DCompositionCreateDevice(IDXGIDevice* dxgiDevice, REFIID riid,
                                                void** device) {
    using Fn = HRESULT(STDAPICALLTYPE*)(IDXGIDevice*, REFIID, void**);
    static const Entry<Fn> e(L"dcomp.dll", "DCompositionCreateDevice");
    if (!e.fn) return e.error;
    return e.fn(dxgiDevice, riid, device);
}

}  // extern "C"
