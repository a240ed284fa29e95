// Direct2D 1.2 interfaces that the mingw-w64 headers lack: the geometry realizations of
// ID2D1DeviceContext1. Declared from the documented interface (IIDs and method order);
// the methods follow those of ID2D1DeviceContext in its vtable.
#pragma once

#include <d2d1_1.h>

#if defined(_MSC_VER)
#include <d2d1_2.h>
#else
// clang-format off
#if !defined(__ID2D1GeometryRealization_INTERFACE_DEFINED__)
#define __ID2D1GeometryRealization_INTERFACE_DEFINED__
struct ID2D1GeometryRealization
    : public ID2D1Resource {};
__CRT_UUID_DECL(ID2D1GeometryRealization, 0xa16907d7, 0xbc02, 0x4801, 0x99, 0xe8, 0x8c, 0xf7, 0xf4,
                0x85, 0xf7, 0x74)
#endif

#if !defined(__ID2D1DeviceContext1_INTERFACE_DEFINED__)
#define __ID2D1DeviceContext1_INTERFACE_DEFINED__
struct ID2D1DeviceContext1
    : public ID2D1DeviceContext {
    virtual HRESULT STDMETHODCALLTYPE CreateFilledGeometryRealization(
        ID2D1Geometry* geometry, FLOAT flatteningTolerance,
        ID2D1GeometryRealization** geometryRealization) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateStrokedGeometryRealization(
        ID2D1Geometry* geometry, FLOAT flatteningTolerance, FLOAT strokeWidth,
        ID2D1StrokeStyle* strokeStyle, ID2D1GeometryRealization** geometryRealization) = 0;
    virtual void STDMETHODCALLTYPE DrawGeometryRealization(
        ID2D1GeometryRealization* geometryRealization, ID2D1Brush* brush) = 0;
};
__CRT_UUID_DECL(ID2D1DeviceContext1, 0xd37f57e4, 0x6908, 0x459f, 0xa1, 0x99, 0xe7, 0x2f, 0x24, 0xf7,
                0x99, 0x87)
#endif
// clang-format on
#endif  // _MSC_VER
