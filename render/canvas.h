// What every layer of the scene draws with. Two back ends stand behind it: Direct2D (the
// composition presenter's path, the calls and caches of the scene resources) and a CPU
// rasterizer over premultiplied BGRA (the layered presenter's path, portable).
//
// Coordinates are device-independent pixels of the target (96 DPI: one unit is one
// pixel) under the current transform. Colours are straight alpha (base/color.h); the back
// ends premultiply. Nothing here allocates in a steady frame: paths are reused by their
// owners, prebuilt shapes, gradients and images are made once.
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "base/color.h"
#include "base/geom.h"
#include "render/draw_math.h"

namespace bw {

enum class FillMode : u8 { NonZero, EvenOdd };  // D2D1_FILL_MODE_WINDING / _ALTERNATE
enum class Sampling : u8 { Nearest, Linear };

// The shapes the scene resources prebuild (geometries, and realizations where the device
// context has them). Their points, in their own units, are given by PrebuiltShapePath
// (render/shared_shapes.h) so both back ends build the same outline.
enum class ShapeId : u8 {
    FishTail,
    FishDorsal,
    FishVentral,
    JellyBell,
    Heart,
    WhaleCrescent,
    WhaleFlipper,
    Drop,
    Count
};

// The gradients the scene resources prebuild, and room for ones a layer makes once with
// Canvas::MakeGradient. Stops are clamped at both ends (D2D1_EXTEND_MODE_CLAMP).
using GradientId = u16;
namespace gradients {
inline constexpr GradientId kDayWater = 0;
inline constexpr GradientId kNightWater = 1;
inline constexpr GradientId kGlow = 2;  // radial, unit circle: 0xBFF4FF 0.9 -> alpha 0
inline constexpr GradientId kWhaleDay = 3;
inline constexpr GradientId kWhaleNight = 4;
inline constexpr GradientId kWhaleGlow = 5;
inline constexpr GradientId kBuiltInCount = 6;
}  // namespace gradients

struct GradientStop {
    float position = 0;  // 0..1; out of order or out of range stops are sorted and clamped
    Color color;
};

// How a shape is filled: one colour, or a gradient laid out in the shape's own coordinates
// (the current transform applies to it as to the shape).
struct Paint {
    enum class Kind : u8 { Solid, Linear, Radial } kind = Kind::Solid;
    Color color;            // Solid
    GradientId gradient = 0;
    Vec2 start, end;        // Linear: the stops run from start (0) to end (1)
    Vec2 centre;            // Radial
    Vec2 originOffset;      // Radial: gradient origin offset from the centre
    float rx = 1, ry = 1;   // Radial radii
    float opacity = 1;      // multiplies the colour's or the stops' alpha

    static constexpr Paint Solid(Color c) {
        Paint p;
        p.color = c;
        return p;
    }
    static constexpr Paint Linear(GradientId g, Vec2 a, Vec2 b, float opacity = 1) {
        Paint p;
        p.kind = Kind::Linear;
        p.gradient = g;
        p.start = a;
        p.end = b;
        p.opacity = opacity;
        return p;
    }
    static constexpr Paint Radial(GradientId g, Vec2 centre, float rx, float ry,
                                  float opacity = 1, Vec2 originOffset = {}) {
        Paint p;
        p.kind = Kind::Radial;
        p.gradient = g;
        p.centre = centre;
        p.rx = rx;
        p.ry = ry;
        p.opacity = opacity;
        p.originOffset = originOffset;
        return p;
    }
};

// A path of figures made of lines and cubic Béziers. Owners keep one and Clear() it per
// use, so its storage is reused.
class Path {
public:
    enum class Op : u8 { Begin, Line, Cubic, End };
    struct Command {
        Op op;
        bool closed = false;  // End: the figure closes back to its start
        Vec2 p[3];            // Begin/Line: p[0]; Cubic: control 1, control 2, end
    };

    void Clear() { commands_.clear(); }
    void Reserve(size_t n) { commands_.reserve(n); }
    void BeginFigure(Vec2 at) { commands_.push_back({Op::Begin, false, {at, {}, {}}}); }
    void LineTo(Vec2 p) { commands_.push_back({Op::Line, false, {p, {}, {}}}); }
    void CubicTo(Vec2 c1, Vec2 c2, Vec2 end) { commands_.push_back({Op::Cubic, false, {c1, c2, end}}); }
    void EndFigure(bool closed) { commands_.push_back({Op::End, closed, {}}); }
    // A closed polygon through the points (two or more), as the polygon builder makes it.
    void Polygon(std::span<const Vec2> points) {
        if (points.size() < 2) return;
        BeginFigure(points[0]);
        for (size_t i = 1; i < points.size(); ++i) LineTo(points[i]);
        EndFigure(true);
    }
    std::span<const Command> Commands() const { return commands_; }
    bool Empty() const { return commands_.empty(); }

private:
    std::vector<Command> commands_;
};

enum class TextAlign : u8 { Leading, Centre, Trailing };

// Which font a text is set in: the scene's label font (system fonts), or one of the two
// title fonts of the generators' private collection (nothing is drawn until it is loaded).
enum class TextFont : u8 { Label, TitleLatin, TitleJapanese };

struct TextStyle {
    float size = 12;  // DIPs
    bool bold = false;
    TextAlign align = TextAlign::Centre;
    TextFont font = TextFont::Label;
};

// An image made once on the canvas (a sprite, a cached floor); 0 is no image.
using ImageId = u32;

class Canvas {
public:
    Canvas() : serial_(NextSerial()) {}
    Canvas(const Canvas&) = delete;
    Canvas& operator=(const Canvas&) = delete;
    virtual ~Canvas() = default;

    // A number no other canvas of this run has had. A canvas's images are its own, so
    // whoever keeps image ids across frames keys them by this: a canvas made later may
    // well sit at the address of one that is gone.
    uint64_t Serial() const { return serial_; }

    // The target's size in pixels.
    virtual int Width() const = 0;
    virtual int Height() const = 0;

    virtual void SetTransform(const Mat32& m) = 0;
    virtual Mat32 Transform() const = 0;

    // Sets every pixel inside the current clip to the colour (no blending).
    virtual void Clear(Color c) = 0;

    virtual void FillRect(const RectF& r, const Paint& p) = 0;
    virtual void FillRoundedRect(const RectF& r, float rx, float ry, const Paint& p) = 0;
    virtual void FillEllipse(Vec2 centre, float rx, float ry, const Paint& p) = 0;
    virtual void FillPath(const Path& path, FillMode mode, const Paint& p) = 0;
    virtual void FillShape(ShapeId shape, const Paint& p) = 0;

    // Strokes of the given width; round is the scene's round stroke style (round caps and
    // joins), otherwise flat caps and miter joins (a null stroke style in Direct2D).
    virtual void StrokeRect(const RectF& r, float width, const Paint& p, bool round = false) = 0;
    virtual void StrokeRoundedRect(const RectF& r, float rx, float ry, float width, const Paint& p,
                                   bool round = false) = 0;
    virtual void StrokeEllipse(Vec2 centre, float rx, float ry, float width, const Paint& p,
                               bool round = false) = 0;
    virtual void DrawLine(Vec2 a, Vec2 b, float width, const Paint& p, bool round = true) = 0;
    virtual void StrokePath(const Path& path, float width, const Paint& p, bool round = true) = 0;

    // Axis-aligned clip in target pixels of the rectangle under the current transform's
    // translation and scale (as PushAxisAlignedClip); clips nest.
    virtual void PushClip(const RectF& r) = 0;
    virtual void PopClip() = 0;

    // Gradients beyond the built-in ones; made once, kept with the canvas.
    virtual GradientId MakeGradient(std::span<const GradientStop> stops) = 0;

    // Images: made once with their size; drawn into between BeginImage and EndImage (the
    // transform and clips of the canvas are saved and restored around it), drawn with
    // DrawImage. A failed creation gives 0, and drawing image 0 draws nothing.
    virtual ImageId MakeImage(int width, int height) = 0;
    virtual void BeginImage(ImageId image) = 0;
    // False when the drawing into the image failed (its pixels are then unknown: the owner
    // releases it and draws it again later). A failure inside a frame's drawing shows only
    // when the frame ends.
    virtual bool EndImage() = 0;
    virtual void DrawImage(ImageId image, const RectF& dest, float opacity, Sampling sampling,
                           const RectF* source = nullptr) = 0;
    // Frees an image whose owner replaces it; its id may be given out again. Releasing 0,
    // an id never made or the image being drawn into does nothing.
    virtual void ReleaseImage(ImageId image) = 0;

    // Text in the scene's label font, laid out in the box (one line, cut at the box), in a
    // solid colour. MeasureText gives the laid-out width and height.
    virtual void DrawText(std::u16string_view text, const RectF& box, const TextStyle& style,
                          Color c) = 0;
    virtual Vec2 MeasureText(std::u16string_view text, const TextStyle& style) = 0;
    // The glyph outlines of the text, laid out in the box as DrawText lays it out, as one
    // path in the same coordinates (non-zero fill), so a title can be filled and stroked
    // as a shape. False, with the path empty, where the back end cannot give outlines.
    virtual bool TextOutline(std::u16string_view text, const RectF& box, const TextStyle& style,
                             Path& out) {
        (void)text;
        (void)box;
        (void)style;
        out.Clear();
        return false;
    }

private:
    static uint64_t NextSerial() {
        static std::atomic<uint64_t> next{0};  // serials unique across the process
        return ++next;
    }
    uint64_t serial_;
};

}  // namespace bw
