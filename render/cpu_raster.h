// The CPU canvas's geometry: paths flattened to line segments in target pixels, strokes
// turned into polygons, and the exact-area coverage accumulator those segments are summed
// into, one band of rows at a time so its memory stays fixed whatever the target's size.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "base/geom.h"
#include "render/canvas.h"

namespace bw::raster {

// Receives line segments in target pixels.
class LineSink {
public:
    virtual void Line(Vec2 a, Vec2 b) = 0;

protected:
    ~LineSink() = default;
};

// Curves are flattened until they stray at most this far (target pixels) from the curve.
inline constexpr float kFlatness = 0.2f;
// Miter joins longer than this many half stroke widths are bevelled (Direct2D's default).
inline constexpr float kMiterLimit = 10.0f;

// Largest scale factor the transform gives any direction; 0 for a degenerate or broken one.
float MaxScale(const Mat32& m);
bool Finite(const Mat32& m);
bool Finite(Vec2 p);

// Bounds of the path's points (control points included) under the transform; false when
// the path has no points or a point is not finite.
bool PathBounds(const Path& path, const Mat32& m, RectF& out);

// Every figure of the path as closed line loops (a fill closes open figures).
void FlattenFill(const Path& path, const Mat32& m, LineSink& sink);

// The outline of the path stroked with the width in the path's own units, as polygons
// that all wind the same way (fill them non-zero): round caps and joins, or flat caps and
// miter joins.
void FlattenStroke(const Path& path, const Mat32& m, float width, bool round, LineSink& sink);

// The summed signed area of the segments over one band of rows, read back as coverage.
class Accumulator {
public:
    // Room for bands of `maxWidth` pixels; the rows per band follow from a fixed budget.
    void Reserve(int maxWidth);
    int MaxWidth() const { return maxWidth_; }
    // Rows a band of this width holds.
    int BandRows(int width) const;

    // Starts a band: target columns [x0, x0 + width), rows [y0, y0 + rows).
    void Begin(int x0, int y0, int width, int rows);
    void Add(Vec2 a, Vec2 b);  // target pixels; clipped to the band
    // Coverage 0..255 of band row `row` into `out` (room for width entries; written only
    // from the first to one past the last column with coverage, which it returns as band
    // columns, or an empty range); resets that row.
    void TakeRow(int row, FillMode mode, u8* out, int& first, int& last);

private:
    void AddClipped(float x0, float y0, float x1, float y1);
    void AddInBand(float x0, float y0, float x1, float y1);

    // Bands are at most this tall, so the per-row record of touched cells stays small.
    static constexpr int kMaxBandRows = 2048;
    struct Touched {
        int first, last;  // cells [first, last) may hold something
    };
    std::vector<float> cells_;
    std::array<Touched, kMaxBandRows> touched_{};
    int maxWidth_ = 0;
    int stride_ = 0;
    int x0_ = 0, y0_ = 0, width_ = 0, rows_ = 0;
};

}  // namespace bw::raster
