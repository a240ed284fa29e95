// The one drawing surface of the generators: a W x H target with a Canvas, and the ways
// its picture leaves the process (PNG file, PNG in memory, JPEG file).
//
// The surface is a Direct2D offscreen bitmap (BGRA, premultiplied, 96 DPI, target option)
// drawn through the Direct2D canvas. A Direct2D that does not antialias (Wine's) would
// leave every edge of the artwork staircased, so StartOffscreenDrawing looks once and then
// draws on the CPU canvas instead; the choice is reported once.
//
// Use: StartOffscreenDrawing once per process (after COM), then per picture
//   OffscreenSurface s; s.Begin(w, h); draw on s.GetCanvas(); s.End(); s.SavePng(path);
// Files are written under a temporary name and renamed when complete, so a failed write
// leaves nothing that looks finished.
#pragma once

#include <windows.h>
#include <d2d1_1.h>
#include <wrl/client.h>

#include <memory>
#include <string>
#include <vector>

#include "base/platform.h"
#include "render/canvas.h"

namespace bw {

struct SceneTarget;
struct Tank;
class CpuCanvas;
class D2dCanvas;
class DWriteTextRasterizer;

enum class OffscreenBackend : u8 { None, Direct2D, Cpu };

// Chooses the back end for the rest of the process: the CPU canvas when forceCpu (no
// graphics device is made at all) or when Direct2D draws without antialiasing, otherwise
// Direct2D on the graphics device with the scene resources. Later calls keep the first
// choice, except that forceCpu always gets the CPU canvas. False when the graphics device
// cannot be started.
[[nodiscard]] bool StartOffscreenDrawing(bool forceCpu);
OffscreenBackend CurrentOffscreenBackend();
// Puts one back end in force whatever the probe says (tests comparing the two); Direct2D
// starts the graphics device when needed. False when that fails.
[[nodiscard]] bool SetOffscreenBackend(OffscreenBackend backend);

// Whether Direct2D on the started device leaves partial coverage on the edge of a small
// circle (false also when the probe cannot draw or read back).
bool Direct2DAntialiases();

class OffscreenSurface {
public:
    OffscreenSurface();
    ~OffscreenSurface();
    OffscreenSurface(const OffscreenSurface&) = delete;
    OffscreenSurface& operator=(const OffscreenSurface&) = delete;

    // Makes the W x H target, cleared to transparent, and starts drawing. With a scene,
    // its canvas and device context are pointed at this surface and, with a tank too, the
    // scene caches are prepared before drawing begins. False (nothing to draw on) on a
    // size outside 1..16384, with no back end started, or when the target cannot be made.
    [[nodiscard]] bool Begin(int width, int height, SceneTarget* scene = nullptr,
                             const Tank* tank = nullptr);
    // Valid between Begin and End.
    Canvas& GetCanvas();
    // Finishes drawing and keeps the picture as premultiplied BGRA pixels.
    [[nodiscard]] HRESULT End();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // After End: rows of 4 x Width() bytes, premultiplied B, G, R, A.
    const std::vector<u8>& Pixels() const { return pixels_; }

    [[nodiscard]] HRESULT SavePng(const std::u16string& path) const;
    [[nodiscard]] HRESULT EncodePng(std::vector<u8>& out) const;
    // Over the deep-water blue (tools/jpeg_composite.h), 24-bit, default encoder options.
    [[nodiscard]] HRESULT SaveJpeg(const std::u16string& path) const;

private:
    int width_ = 0, height_ = 0;
    bool drawing_ = false;
    std::vector<u8> pixels_;
    std::unique_ptr<DWriteTextRasterizer> text_;
    std::unique_ptr<CpuCanvas> cpu_;
    std::unique_ptr<D2dCanvas> d2d_;
    Microsoft::WRL::ComPtr<ID2D1Bitmap1> target_;
};

// Writes the bytes to path through a temporary file beside it, renamed over the path once
// complete; on any failure the temporary file is removed.
[[nodiscard]] HRESULT SaveFileBytes(const std::u16string& path, const std::vector<u8>& bytes);

}  // namespace bw
