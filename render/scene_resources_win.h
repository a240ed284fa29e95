// The drawing resources every layer of the scene shares, created with the graphics device
// into the object the scene's caller owns (the program's, or a tool's or test's own) and
// kept as long as it. A resource whose creation failed stays null; users
// skip it or fall back (no realization: the plain geometry).
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <dwrite.h>
#include <wrl/client.h>

#include <string>
#include <vector>
#include "base/color.h"
#include "base/lang.h"
#include "base/d2d_ext_win.h"
#include "render/canvas.h"
#include "render/draw_math.h"

namespace bw {

using Microsoft::WRL::ComPtr;

struct SizeI {
    int width = 0;
    int height = 0;
};

struct SceneResources {
    ComPtr<ID2D1SolidColorBrush> whiteBrush;
    ComPtr<ID2D1StrokeStyle> roundStroke;
    ComPtr<ID2D1PathGeometry> fishTailGeometry;
    ComPtr<ID2D1PathGeometry> fishDorsalGeometry;
    ComPtr<ID2D1PathGeometry> fishVentralGeometry;
    ComPtr<ID2D1LinearGradientBrush> dayWaterBrush;
    ComPtr<ID2D1LinearGradientBrush> nightWaterBrush;
    ComPtr<ID2D1RadialGradientBrush> glowBrush;
    ComPtr<ID2D1PathGeometry> jellyBellGeometry;
    ComPtr<ID2D1PathGeometry> heartGeometry;
    ComPtr<ID2D1LinearGradientBrush> whaleDayBrush;
    ComPtr<ID2D1LinearGradientBrush> whaleNightBrush;
    ComPtr<ID2D1LinearGradientBrush> whaleGlowBrush;
    ComPtr<ID2D1PathGeometry> whaleCrescentGeometry;
    ComPtr<ID2D1PathGeometry> whaleFlipperGeometry;
    ComPtr<ID2D1PathGeometry> dropGeometry;

    // Built lazily by PrepareSceneCaches.
    ComPtr<ID2D1GeometryRealization> fishTailRealization;
    ComPtr<ID2D1GeometryRealization> fishDorsalRealization;
    ComPtr<ID2D1GeometryRealization> fishVentralRealization;
    ComPtr<ID2D1GeometryRealization> jellyBellRealization;
    float realizationScale = 0;  // 0: not built for any scale
    ComPtr<ID2D1GeometryRealization> waveRealization;
    ComPtr<ID2D1Bitmap1> bubbleSprite;
    ComPtr<ID2D1Bitmap1> floorBitmap;  // the floor cache when there are no views
    RectI floorRect;
    float floorNight = -1;

    // Some renderers ignore the alpha of gradient stops; the glow is then drawn as rings.
    bool gradientAlphaWorks = true;
    // Some (Wine's) take stop colours as premultiplied; the canvas's gradients are made so.
    bool gradientStopsPremultiplied = false;

    // Gradients and images a layer makes once through the canvas (D2dCanvas), by index:
    // gradient id - kBuiltInCount, image id - 1. The ids outlive a new device: the stops
    // and sizes are kept, the device objects are made again on first use (an image then
    // starts out transparent).
    std::vector<std::vector<GradientStop>> madeStops;
    std::vector<ComPtr<ID2D1GradientStopCollection>> madeGradients;
    std::vector<ComPtr<ID2D1LinearGradientBrush>> madeLinearBrushes;
    std::vector<ComPtr<ID2D1RadialGradientBrush>> madeRadialBrushes;
    std::vector<SizeI> imageSizes;
    std::vector<ComPtr<ID2D1Bitmap1>> images;

    // The plain-bubble sprite among the images (0: none yet) and the bitmap it was painted
    // into: a new device gives a new, blank bitmap.
    ImageId bubbleSpriteId = 0;
    const void* bubbleSpriteBitmap = nullptr;
    // A Direct2D canvas has drawn the floor: its caches are kept up to date from then on.
    bool floorDrawn = false;
    float waveKey = -1;  // what waveRealization was built for; -1: nothing
};

// (Re)creates the shared resources in their fixed order, each released just before its
// replacement. Results are not reported: a failed one stays null.
void CreateSceneResources(SceneResources& r, ID2D1Factory1* factory, ID2D1DeviceContext* dc);

// Closed filled polygon of straight segments through the points (two or more).
HRESULT BuildPolygon(ID2D1Factory1* factory, const Vec2* points, size_t count,
                     ID2D1PathGeometry** out);

// Rebuilds the fish and jellyfish realizations for scale s (tolerances 0.25/(26 s) and
// 0.25/(20 s)). Needs the device context's realization interface.
void RefreshFilledRealizations(SceneResources& r, ID2D1DeviceContext1* dc1, float s);

// Draws a filled shape through its realization when there is one, else the plain geometry.
void FillShape(ID2D1DeviceContext* dc, ID2D1DeviceContext1* dc1, ID2D1GeometryRealization* r,
               ID2D1Geometry* geometry, ID2D1Brush* brush);

// The DirectWrite factory, made on first use; null when it cannot be created.
IDWriteFactory* WriteFactory();
// The first family of the list that the system's font collection holds; empty when none.
// Text drawn in a family the system lacks fails inside DrawText and shows nothing.
std::wstring PickInstalledFamily(IDWriteFactory* factory, const wchar_t* const* families,
                                 size_t count);
// A text format in the first installed family of the list (the first entry when the
// collection cannot be read).
HRESULT CreateTextFormatFromList(const wchar_t* const* families, size_t count, float size,
                                 DWRITE_FONT_WEIGHT weight, IDWriteTextFormat** out);

// The name-tag and popup text format for scale s and the UI language, made again when
// either changes; null without DirectWrite. The preferred UI family comes first, then
// families that systems without it (Wine) do have.
IDWriteTextFormat* LabelFormat(float s, Lang lang);

inline D2D1_COLOR_F ToD2D(Color c) {
    return {c.r, c.g, c.b, c.a};
}
inline D2D1_MATRIX_3X2_F ToD2D(const Mat32& m) {
    D2D1_MATRIX_3X2_F r;
    r.m11 = m.m11;
    r.m12 = m.m12;
    r.m21 = m.m21;
    r.m22 = m.m22;
    r.dx = m.dx;
    r.dy = m.dy;
    return r;
}

}  // namespace bw
