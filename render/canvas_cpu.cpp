/*
 * Draws shapes, images and text into premultiplied 32-bit pixels on the CPU. A draw call turns its
 * paint into a PaintSetup, limits itself to a pixel box inside the current clip and produces one
 * coverage byte per pixel; BlendSpan then joins coverage and paint row by row. General outlines
 * pass through the accumulator in bands, while upright rectangles and text supply their coverage
 * directly. The scratch path, coverage row and span buffer are shared by all calls, so a canvas
 * can serve one draw at a time. SetTarget must succeed before anything shows, and BeginImage swaps
 * target, transform and clips until EndImage puts them back.
 */
#include "render/canvas_cpu.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/canvas_cpu_internal.h"
#include "render/shared_shapes.h"

namespace bw {

using namespace cpu_canvas;

namespace {

constexpr float kKappa = 0.5522847498f;  // a quarter ellipse as one cubic

// Rounded v / 255 without a division, for products of two bytes (up to 65025). For 100 * 200 =
// 20000: 20128 + 78 = 20206, shifted down gives 78, and 20000 / 255 is 78.4.
u32 Div255(u32 v) {
    v += 128;
    return (v + (v >> 8)) >> 8;
}

// Each byte of a premultiplied pixel times k / 255, rounded.
u32 ScalePixel(u32 p, u32 k) {
    // Two channels are scaled in one multiplication, each in its own 16-bit half. The largest
    // intermediate is 65025 + 128 + 254 = 65407, so nothing carries into the neighbouring channel.
    u32 rb = (p & 0x00FF00FFu) * k + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00FF00FFu)) >> 8) & 0x00FF00FFu;
    u32 ag = ((p >> 8) & 0x00FF00FFu) * k + 0x00800080u;
    // Alpha and green belong in the high byte of each half, so their result is masked in place
    // rather than shifted down.
    ag = (ag + ((ag >> 8) & 0x00FF00FFu)) & 0xFF00FF00u;
    return rb | ag;
}


// One past the last position from `from` on (below `end`) whose byte is c, eight bytes a
// step while they all match.
int RunEnd(const u8* bytes, int from, int end, u8 c) {
    // The byte c repeated eight times, so one comparison tests eight positions. When a word
    // differs, the byte loop that follows finds the exact end inside it.
    const u64 pattern = 0x0101010101010101ull * c;
    int i = from;
    while (i + 8 <= end) {
        u64 w;
        // Copied rather than read through a cast pointer, because the position need not be aligned
        // to eight bytes.
        std::memcpy(&w, bytes + i, sizeof w);
        if (w != pattern) break;
        i += 8;
    }
    while (i < end && bytes[i] == c) ++i;
    return i;
}

// Source over of one colour (already scaled; keep = 255 - its alpha) on a run: the same
// rounding as ScalePixel, byte by byte, so the compiler can use 16-bit lanes.
void OverSolid(u32* dst, u32 src, u32 keep, int n) {
    // All the arithmetic fits 16 bits: 255 * 255 + 128 is 65153, and the correction adds at most
    // 254 more.
    const u16 k = static_cast<u16>(keep);
    const u16 s0 = src & 0xFF, s1 = (src >> 8) & 0xFF, s2 = (src >> 16) & 0xFF, s3 = src >> 24;
    u8* d = reinterpret_cast<u8*>(dst);
    for (int p = 0; p < n; ++p, d += 4) {
        const u16 v0 = static_cast<u16>(d[0] * k + 128), v1 = static_cast<u16>(d[1] * k + 128);
        const u16 v2 = static_cast<u16>(d[2] * k + 128), v3 = static_cast<u16>(d[3] * k + 128);
        // The sum cannot pass 255 as long as the colour is premultiplied: a channel is at most
        // alpha, and the scaled destination is at most 255 - alpha.
        d[0] = static_cast<u8>(s0 + ((v0 + (v0 >> 8)) >> 8));
        d[1] = static_cast<u8>(s1 + ((v1 + (v1 >> 8)) >> 8));
        d[2] = static_cast<u8>(s2 + ((v2 + (v2 >> 8)) >> 8));
        d[3] = static_cast<u8>(s3 + ((v3 + (v3 >> 8)) >> 8));
    }
}

// Source over for a run of colours already scaled by their coverage (0 leaves the pixel).
void OverSpan(u32* dst, const u32* src, int n) {
    int i = 0;
#if defined(__SSE2__)
    // Four pixels a step in 16-bit lanes: each byte times (255 - its pixel's alpha), with
    // ScalePixel's rounding ((v + 128) + ((v + 128) >> 8)) >> 8, plus the source.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        // Bytes are widened to 16 bits, two pixels to a register, leaving room for the products.
        __m128i sl = _mm_unpacklo_epi8(s, zero), sh = _mm_unpackhi_epi8(s, zero);
        // Each pixel's alpha in all four of its lanes.
        __m128i al = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF);
        __m128i ah = _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF);
        al = _mm_sub_epi16(full, al);
        ah = _mm_sub_epi16(full, ah);
        __m128i vl = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), al), half);
        __m128i vh = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ah), half);
        vl = _mm_srli_epi16(_mm_add_epi16(vl, _mm_srli_epi16(vl, 8)), 8);
        vh = _mm_srli_epi16(_mm_add_epi16(vh, _mm_srli_epi16(vh, 8)), 8);
        // A wrapping byte add is enough because source channels do not exceed their alpha; a
        // source that is not premultiplied would wrap to wrong colours here.
        const __m128i out = _mm_add_epi8(_mm_packus_epi16(vl, vh), s);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), out);
    }
#endif
    // Takes the last one to three pixels, or the whole run where SSE2 is not available. A source
    // of 0 gives a factor of 255, which returns the destination unchanged.
    for (; i < n; ++i) {
        const u32 s = src[i];
        dst[i] = s + ScalePixel(dst[i], 255 - (s >> 24));
    }
}

#if defined(__SSE2__)
// Source over of one colour on four pixels, each scaled by its own coverage first (the
// same rounding as ScalePixel).
void OverMasked4(u32* dst, u32 src, const u8* cov) {
    // First the colour is scaled by each pixel's coverage, then the destination by 255 minus the
    // resulting alpha. Opaque white at coverage 128 over black becomes 128 with alpha 128, leaving
    // a factor of 127 for the destination.
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128);
    const __m128i full = _mm_set1_epi16(255);
    const __m128i s16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(src)), zero);
    int c4;
    // Reads exactly four coverage bytes, so it does not run past the end of a row whose last four
    // pixels are being blended.
    std::memcpy(&c4, cov, 4);
    __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(c4), zero);  // c0 c1 c2 c3 (16-bit)
    c = _mm_unpacklo_epi16(c, c);                                // c0 c0 c1 c1 ...
    // Each coverage value now fills the four lanes of its pixel: pixels 0 and 1 in the low
    // register, 2 and 3 in the high one.
    const __m128i cl = _mm_unpacklo_epi32(c, c), ch = _mm_unpackhi_epi32(c, c);
    __m128i sl = _mm_add_epi16(_mm_mullo_epi16(s16, cl), half);
    __m128i sh = _mm_add_epi16(_mm_mullo_epi16(s16, ch), half);
    sl = _mm_srli_epi16(_mm_add_epi16(sl, _mm_srli_epi16(sl, 8)), 8);
    sh = _mm_srli_epi16(_mm_add_epi16(sh, _mm_srli_epi16(sh, 8)), 8);
    const __m128i al =
        _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sl, 0xFF), 0xFF));
    const __m128i ah =
        _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(sh, 0xFF), 0xFF));
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst));
    __m128i vl = _mm_add_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), al), half);
    __m128i vh = _mm_add_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ah), half);
    vl = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(vl, _mm_srli_epi16(vl, 8)), 8), sl);
    vh = _mm_add_epi16(_mm_srli_epi16(_mm_add_epi16(vh, _mm_srli_epi16(vh, 8)), 8), sh);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(dst), _mm_packus_epi16(vl, vh));
}
#endif

// Maps target pixels back to drawing units. The defaults form the identity, so callers must look
// at ok before using the numbers.
struct Inverse {
    bool ok = false;
    float i11 = 1, i12 = 0, i21 = 0, i22 = 1, idx = 0, idy = 0;
    Vec2 Apply(float x, float y) const {
        return {x * i11 + y * i21 + idx, x * i12 + y * i22 + idy};
    }
};

// A transform that scales by 2 and moves by 10 has determinant 4 and gives i11 = 0.5 and idx = -5,
// so target x 30 goes back to 10.
Inverse Invert(const Mat32& m) {
    Inverse r;
    // Worked out in double, since the difference of two nearly equal float products would lose
    // most of its digits.
    const double det = static_cast<double>(m.m11) * m.m22 - static_cast<double>(m.m12) * m.m21;
    // The negated comparison also turns away a NaN determinant, which a plain "less than" test
    // would let through.
    if (!(std::fabs(det) > 1e-20) || !std::isfinite(det)) return r;
    r.i11 = static_cast<float>(m.m22 / det);
    r.i12 = static_cast<float>(-m.m12 / det);
    r.i21 = static_cast<float>(-m.m21 / det);
    r.i22 = static_cast<float>(m.m11 / det);
    r.idx = -(m.dx * r.i11 + m.dy * r.i21);
    r.idy = -(m.dx * r.i12 + m.dy * r.i22);
    r.ok = std::isfinite(r.i11) && std::isfinite(r.i12) && std::isfinite(r.i21) &&
           std::isfinite(r.i22) && std::isfinite(r.idx) && std::isfinite(r.idy);
    return r;
}

RectI Intersect(const RectI& a, const RectI& b) {
    RectI r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
            std::min(a.bottom, b.bottom)};
    // Rectangles that do not meet give the all-zero rectangle instead of one with crossed edges.
    if (r.Empty()) return {};
    return r;
}

void BuildRamp(std::span<const GradientStop> stops, std::array<u32, 256>& ramp) {
    // Stops sorted by position (ties keep their order) and clamped to 0..1; colours are
    // interpolated premultiplied. No stops: transparent; one: that colour throughout.
    constexpr size_t kMaxStops = 16;
    std::array<GradientStop, kMaxStops> s{};
    // Stops after the sixteenth in the order given are dropped, before the sorting.
    const size_t n = std::min(stops.size(), kMaxStops);
    for (size_t i = 0; i < n; ++i) {
        s[i] = stops[i];
        s[i].position = Unit(s[i].position);
    }
    std::stable_sort(
        s.begin(), s.begin() + static_cast<std::ptrdiff_t>(n),
        [](const GradientStop& a, const GradientStop& b) { return a.position < b.position; });
    struct P {
        float r, g, b, a;
    };
    std::array<P, kMaxStops> pm{};
    for (size_t i = 0; i < n; ++i) {
        const float a = Unit(s[i].color.a);
        // Multiplying before interpolating keeps the hidden colour of a transparent stop from
        // tinting the fade towards it.
        pm[i] = {Unit(s[i].color.r) * a, Unit(s[i].color.g) * a, Unit(s[i].color.b) * a, a};
    }
    for (int i = 0; i < 256; ++i) {
        if (n == 0) {
            ramp[static_cast<size_t>(i)] = 0;
            continue;
        }
        const float t = static_cast<float>(i) / 255.0f;
        P c = pm[0];
        // Testing the last stop first also covers a single stop: from its position on this branch
        // gives its colour, and below it the initial pm[0] is the same one.
        if (t >= s[n - 1].position) {
            c = pm[n - 1];
        } else if (t > s[0].position) {
            size_t k = 1;
            while (k < n && s[k].position < t) ++k;
            // The search ended at the first stop at or past t, so t lies between p0 and p1. With
            // stops at 0.2 and 0.6, t = 0.3 gives f = 0.25. Two stops at one position make a hard
            // edge, since no t falls between them.
            const float p0 = s[k - 1].position, p1 = s[k].position;
            const float f = p1 > p0 ? (t - p0) / (p1 - p0) : 1.0f;
            const P a = pm[k - 1], b = pm[k];
            c = {a.r + (b.r - a.r) * f, a.g + (b.g - a.g) * f, a.b + (b.b - a.b) * f,
                 a.a + (b.a - a.a) * f};
        }
        ramp[static_cast<size_t>(i)] =
            (Byte(c.a) << 24) | (Byte(c.r) << 16) | (Byte(c.g) << 8) | Byte(c.b);
    }
}

// Collects the segments of one band.
class BandSink final : public raster::LineSink {
public:
    explicit BandSink(raster::Accumulator& acc) : acc_(acc) {}
    void Line(Vec2 a, Vec2 b) override { acc_.Add(a, b); }

private:
    raster::Accumulator& acc_;
};

u32 SampleNearest(const CpuCanvas::Image& img, const RectI& src, float u, float v) {
    // Clamping repeats the edge pixels of the source rectangle. The rectangle must not be empty,
    // or the bounds passed to clamp would cross; DrawImage returns early in that case.
    const int x = std::clamp(FloorToInt(u), src.left, src.right - 1);
    const int y = std::clamp(FloorToInt(v), src.top, src.bottom - 1);
    return img
        .pixels[static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)];
}

u32 SampleLinear(const CpuCanvas::Image& img, const RectI& src, float u, float v) {
    // Pixel centres lie at half units, so the shift makes whole numbers fall on centres. For u =
    // 2.0 this gives 1.5: pixel 1 with weight 127 and pixel 2 with weight 128.
    u -= 0.5f;
    v -= 0.5f;
    const int fx = FloorToInt(u), fy = FloorToInt(v);
    const u32 wx = static_cast<u32>(Unit(u - static_cast<float>(fx)) * 255.0f + 0.5f);
    const u32 wy = static_cast<u32>(Unit(v - static_cast<float>(fy)) * 255.0f + 0.5f);
    const int x0 = std::clamp(fx, src.left, src.right - 1);
    const int x1 = std::clamp(fx + 1, src.left, src.right - 1);
    const int y0 = std::clamp(fy, src.top, src.bottom - 1);
    const int y1 = std::clamp(fy + 1, src.top, src.bottom - 1);
    const size_t w = static_cast<size_t>(img.width);
    const u32* r0 = img.pixels.data() + static_cast<size_t>(y0) * w;
    const u32* r1 = img.pixels.data() + static_cast<size_t>(y1) * w;
    // The two weights add up to 255, so the sum of the scaled pixels stays within a byte per
    // channel.
    const u32 top = ScalePixel(r0[x0], 255 - wx) + ScalePixel(r0[x1], wx);
    const u32 bottom = ScalePixel(r1[x0], 255 - wx) + ScalePixel(r1[x1], wx);
    return ScalePixel(top, 255 - wy) + ScalePixel(bottom, wy);
}

}  // namespace

// Packs alpha in the top byte, then red, green and blue. Clamping each channel before the
// multiplication keeps it no larger than alpha, which the blend loops need to avoid overflowing a
// byte.
u32 PremultipliedPixel(Color c) {
    const float a = Unit(c.a);
    return (Byte(a) << 24) | (Byte(Unit(c.r) * a) << 16) | (Byte(Unit(c.g) * a) << 8) |
           Byte(Unit(c.b) * a);
}

// The text rasterizer may be null: text calls then draw nothing and measure as zero. Outlines,
// built-in ramps and row buffers are prepared here so that later draws can reuse them.
CpuCanvas::CpuCanvas(TextRasterizer* text)
    : text_(text), gradients_(std::make_unique<std::array<Gradient, kMaxGradients>>()) {
    scratch_.Reserve(64);
    for (size_t i = 0; i < shapes_.size(); ++i)
        PrebuiltShapePath(static_cast<ShapeId>(i), shapes_[i]);
    for (GradientId g = 0; g < gradients::kBuiltInCount; ++g) {
        Gradient& gr = (*gradients_)[g];
        BuildRamp(BuiltInGradientStops(g), gr.ramp);
        gr.used = true;
        // Worked out once per gradient: a ramp with no visible entry lets Prepare turn the draw
        // away before any rasterizing.
        gr.visible = std::any_of(gr.ramp.begin(), gr.ramp.end(), [](u32 c) { return c >> 24; });
    }
    Reserve(1024);
}

CpuCanvas::~CpuCanvas() = default;

// Grows the row buffers and does not shrink them. Coverage and span pixels are indexed from the
// left edge of a draw's box, so they must hold the widest row of any target or image; hence the
// calls from SetTarget and MakeImage.
void CpuCanvas::Reserve(int width) {
    acc_.Reserve(width);
    if (coverage_.size() < static_cast<size_t>(acc_.MaxWidth())) {
        coverage_.assign(static_cast<size_t>(acc_.MaxWidth()), 0);
        spanPixels_.assign(static_cast<size_t>(acc_.MaxWidth()), 0);
    }
}

// Resets the state before checking the arguments, so a refused target leaves a canvas without
// pixels rather than one still writing to the old ones. The stride is in bytes: a width of 100
// needs at least 400. The pixel memory stays the caller's and must last while it is drawn to.
bool CpuCanvas::SetTarget(void* pixels, int width, int height, int strideBytes) {
    target_ = {};
    width_ = height_ = 0;
    transform_ = Mat32::Identity();
    transformOk_ = true;
    depth_ = 0;
    clipOverflow_ = 0;
    clips_[0] = {};
    drawingImage_ = 0;
    if (!pixels || width < 1 || height < 1 || width > kMaxTargetExtent ||
        height > kMaxTargetExtent || strideBytes < width * 4)
        return false;
    target_ = {static_cast<u8*>(pixels), width, height, strideBytes};
    width_ = width;
    height_ = height;
    clips_[0] = {0, 0, width, height};
    Reserve(width);
    return true;
}

// A transform with non-finite entries is stored but flagged; a clip pushed while it is set comes
// out empty.
void CpuCanvas::SetTransform(const Mat32& m) {
    transform_ = m;
    transformOk_ = raster::Finite(m);
}

// The caller supplies columns * rows bytes and clears them itself, since marking just writes 1. An
// unusable grid turns tracking off, and tile sizes of at least 1 keep the divisions in MarkSpan
// defined.
void CpuCanvas::TrackTiles(u8* tiles, int tileWidth, int tileHeight, int columns, int rows) {
    tiles_ = tiles && tileWidth > 0 && tileHeight > 0 && columns > 0 && rows > 0 ? tiles : nullptr;
    tileW_ = std::max(tileWidth, 1);
    tileH_ = std::max(tileHeight, 1);
    tileCols_ = columns;
    tileRows_ = rows;
}

void CpuCanvas::MarkSpan(int y, int x0, int x1) {
    // Drawing into an image changes no target pixel, so it marks nothing.
    if (!tiles_ || drawingImage_ || x0 >= x1) return;
    const int ty = y / tileH_;
    if (ty < 0 || ty >= tileRows_) return;
    // x1 is one past the span, hence x1 - 1: with tiles 64 wide, the span 60 to 128 marks columns
    // 0 and 1 but not 2.
    const int a = std::max(x0 / tileW_, 0), b = std::min((x1 - 1) / tileW_, tileCols_ - 1);
    u8* row = tiles_ + static_cast<size_t>(ty) * static_cast<size_t>(tileCols_);
    for (int tx = a; tx <= b; ++tx) row[tx] = 1;
}

// Widens the bounds of what has been drawn. Callers that marked their tiles span by span pass
// false, because marking the whole bounding box of, say, a thin diagonal would flag many untouched
// tiles.
void CpuCanvas::AddDrawn(const RectI& r, bool markTiles) {
    if (drawingImage_ || r.Empty()) return;
    drawn_ = UnionRect(drawn_, r);
    if (!tiles_ || !markTiles) return;
    const int ty0 = std::max(r.top / tileH_, 0),
              ty1 = std::min((r.bottom - 1) / tileH_, tileRows_ - 1);
    const int tx0 = std::max(r.left / tileW_, 0),
              tx1 = std::min((r.right - 1) / tileW_, tileCols_ - 1);
    for (int ty = ty0; ty <= ty1; ++ty)
        for (int tx = tx0; tx <= tx1; ++tx) tiles_[static_cast<size_t>(ty) * tileCols_ + tx] = 1;
}

void CpuCanvas::Clear(Color c) {
    if (!target_.bits) return;
    const RectI r = Clip();
    if (r.Empty()) return;
    const u32 px = PremultipliedPixel(c);
    for (int y = r.top; y < r.bottom; ++y) {
        u32* row = reinterpret_cast<u32*>(target_.bits + static_cast<size_t>(y) *
                                                             static_cast<size_t>(target_.stride));
        std::fill(row + r.left, row + r.right, px);
    }
    // Clearing to full transparency leaves nothing to show, so it does not count as drawn.
    if (px >> 24) AddDrawn(r);
}

// Turns a paint into per-pixel terms in target coordinates, under the transform of this moment.
// False means that nothing would show, and the caller skips the draw.
bool CpuCanvas::Prepare(const Paint& p, PaintSetup& s) const {
    s.kind = p.kind;
    const float opacity = Unit(p.opacity);
    if (p.kind == Paint::Kind::Solid) {
        Color c = p.color;
        c.a = Unit(c.a) * opacity;
        s.solid = PremultipliedPixel(c);
        return (s.solid >> 24) != 0;
    }
    s.opacity = Byte(opacity);
    // The range check also catches the id that MakeGradient returns when its table is full.
    if (s.opacity == 0 || p.gradient >= kMaxGradients || !(*gradients_)[p.gradient].visible)
        return false;
    s.ramp = &(*gradients_)[p.gradient].ramp;
    for (size_t i = 0; i < s.scaled.size(); ++i)
        s.scaled[i] = s.opacity == 255 ? (*s.ramp)[i] : ScalePixel((*s.ramp)[i], s.opacity);
    const Inverse inv = Invert(transform_);
    if (!inv.ok) return false;
    if (p.kind == Paint::Kind::Linear) {
        const Vec2 v = p.end - p.start;
        const float len2 = v.LengthSq();
        if (!(len2 > 1e-12f) || !std::isfinite(len2) || !raster::Finite(p.start)) {
            // A line without length has no direction; BlendSpan then uses the last ramp entry
            // everywhere.
            s.degenerate = true;
            return true;
        }
        const Vec2 w = v * (1 / len2);
        // Position along the line is linear in the target pixel, so it folds into two slopes and
        // an offset. From (0,0) to (0,200) under the identity, gy is 0.005 and the row at 99.5
        // gets t = 0.4975.
        s.gx = w.x * inv.i11 + w.y * inv.i12;
        s.gy = w.x * inv.i21 + w.y * inv.i22;
        s.g0 = w.x * inv.idx + w.y * inv.idy - (w.x * p.start.x + w.y * p.start.y);
        return true;
    }
    if (!(std::fabs(p.rx) > 1e-12f) || !(std::fabs(p.ry) > 1e-12f) || !raster::Finite(p.centre) ||
        !std::isfinite(p.rx) || !std::isfinite(p.ry)) {
        s.degenerate = true;
        return true;
    }
    const float kx = 1 / p.rx, ky = 1 / p.ry;
    // These terms carry a target pixel into a space where the end ellipse is the unit circle. With
    // centre x 100 and rx 20 under the identity, ux is 0.05 and u0 is -5, so x = 110 lands at 0.5.
    s.ux = inv.i11 * kx;
    s.uy = inv.i21 * kx;
    s.u0 = (inv.idx - p.centre.x) * kx;
    s.vx = inv.i12 * ky;
    s.vy = inv.i22 * ky;
    s.v0 = (inv.idy - p.centre.y) * ky;
    Vec2 f{p.originOffset.x * kx, p.originOffset.y * ky};
    if (!raster::Finite(f)) f = {};
    const float fl = f.Length();
    // Keeps 1 - |focus|² above zero; BlendSpan divides by it.
    if (fl > 0.999f) f = f * (0.999f / fl);  // the focus stays inside the end circle
    s.focus = f;
    return true;
}

// Blends pixels x0 up to x1 of row y, where cov[0] belongs to x0. It does no clipping of its own:
// callers pass spans already cut to the clip, no longer than the span buffer.
void CpuCanvas::BlendSpan(const PaintSetup& s, int y, int x0, int x1, const u8* cov) {
    u32* row = reinterpret_cast<u32*>(target_.bits +
                                      static_cast<size_t>(y) * static_cast<size_t>(target_.stride));
    // Paints are sampled at pixel centres, half a unit in from the pixel's corner.
    const float py = static_cast<float>(y) + 0.5f;
    if (s.kind == Paint::Kind::Solid && !s.image) {
        // Runs of equal coverage (a shape's inside is one long run) take one scaled colour;
        // where the coverage changes from pixel to pixel (a rim) four pixels go at once.
        const u32 src = s.solid;
        int x = x0;
        while (x < x1) {
            const u8 c = cov[x - x0];
            // RunEnd counts from the start of the coverage array, so positions are made relative
            // to x0 and the result is moved back.
            const int end = x0 + RunEnd(cov, x + 1 - x0, x1 - x0, c);
#if defined(__SSE2__)
            // Short runs go four pixels at a time whatever their coverage values. The second test
            // keeps both the pixels and the coverage reads inside the span, leaving up to three
            // pixels to the code below.
            if (end - x < 8 && x + 4 <= x1) {
                OverMasked4(row + x, src, cov + (x - x0));
                x += 4;
                continue;
            }
#endif
            if (c) {
                const u32 scaled = c == 255 ? src : ScalePixel(src, c);
                const u32 keep = 255 - (scaled >> 24);
                // Nothing of the destination survives an opaque colour at full coverage, so the
                // run is simply filled.
                if (keep == 0)
                    std::fill(row + x, row + end, scaled);
                else if (end - x < 8)  // an edge: too short for the lanes
                    for (int i = x; i < end; ++i) row[i] = scaled + ScalePixel(row[i], keep);
                else
                    OverSolid(row + x, scaled, keep, end - x);
            }
            x = end;
        }
        return;
    }
    if (s.image) {
        const Image& img = *s.image;
        // With both cross terms zero, u does not depend on the row nor v on the column, so a
        // single source row serves the whole span.
        if (!s.linear && s.sv == 0 && s.tu == 0) {
            // Upright and nearest (the cached floor): one source row, u stepping along it.
            const float v = s.tv * py + s.t0;
            if (!std::isfinite(v)) return;
            const int sy = std::clamp(FloorToInt(v), s.source.top, s.source.bottom - 1);
            const u32* src =
                img.pixels.data() + static_cast<size_t>(sy) * static_cast<size_t>(img.width);
            // The colours first, then one blend over the run (an opaque colour replaces).
            u32* out = spanPixels_.data();
            float u = s.su * (static_cast<float>(x0) + 0.5f) + s.s0;
            for (int x = x0; x < x1; ++x, u += s.su) {
                const u32 c = cov[x - x0];
                const int sx = std::clamp(FloorToInt(u), s.source.left, s.source.right - 1);
                const u32 p = src[sx];
                // Coverage and opacity merge into one factor: 128 and 128 give 64.
                const u32 k = c == 255 ? s.opacity : Div255(c * s.opacity);
                // Uncovered pixels get 0, which OverSpan leaves as they are, so gaps inside the
                // span need no separate blends.
                out[x - x0] = !c ? 0 : k == 255 ? p : ScalePixel(p, k);
            }
            OverSpan(row + x0, out, x1 - x0);
            return;
        }
        u32* out = spanPixels_.data();
        for (int x = x0; x < x1; ++x) {
            const u32 c = cov[x - x0];
            // Written before the early exits below, because the buffer still holds colours from
            // earlier spans.
            out[x - x0] = 0;
            if (!c) continue;
            const float px = static_cast<float>(x) + 0.5f;
            const float u = s.su * px + s.sv * py + s.s0;
            const float v = s.tu * px + s.tv * py + s.t0;
            if (!std::isfinite(u) || !std::isfinite(v)) continue;
            const u32 src =
                s.linear ? SampleLinear(img, s.source, u, v) : SampleNearest(img, s.source, u, v);
            if (src) out[x - x0] = ScalePixel(src, Div255(c * s.opacity));
        }
        OverSpan(row + x0, out, x1 - x0);
        return;
    }
    const std::array<u32, 256>& ramp = *s.ramp;
    // Without a horizontal slope t is constant along the row, so one ramp lookup serves it and the
    // solid path does the blending.
    if (s.degenerate || (s.kind == Paint::Kind::Linear && s.gx == 0)) {
        // One colour along the row (vertical water gradients): blend it as a solid.
        const float t = s.degenerate ? 1.0f : s.gy * py + s.g0;
        // A fresh setup has no image and counts as solid, so the call below goes no deeper than
        // one level.
        PaintSetup solid;
        solid.solid = ScalePixel(ramp[Byte(Unit(t))], s.opacity);
        if (solid.solid) BlendSpan(solid, y, x0, x1, cov);
        return;
    }
    // Gradients: each pixel's colour (coverage and opacity applied) first, then one
    // blend over the run, which the compiler can vectorise.
    u32* src = spanPixels_.data();
    // Partly covered pixels start from the unscaled ramp, with coverage and opacity joined in one
    // factor; using the scaled ramp would round twice.
    const auto colour = [&](u32 c, u32 index) {
        return c == 255 ? s.scaled[index] : ScalePixel(ramp[index], Div255(c * s.opacity));
    };
    if (s.kind == Paint::Kind::Linear) {
        const float fx0 = static_cast<float>(x0) + 0.5f;
        // t is computed once at the first pixel's centre and then advanced by its horizontal
        // slope.
        float t = s.gx * fx0 + s.gy * py + s.g0;
        for (int x = x0; x < x1; ++x, t += s.gx) {
            const u32 c = cov[x - x0];
            src[x - x0] = c ? colour(c, Byte(Unit(t))) : 0;
        }
        OverSpan(row + x0, src, x1 - x0);
        return;
    }
    // Leading coefficient of the quadratic solved per pixel further down; positive because Prepare
    // holds the focus inside the circle.
    const float a = 1 - s.focus.LengthSq();
    const float fx0 = static_cast<float>(x0) + 0.5f;
    Vec2 q{s.ux * fx0 + s.uy * py + s.u0, s.vx * fx0 + s.vy * py + s.v0};
    const bool centred = s.focus.x == 0 && s.focus.y == 0;
    // If the last ramp entry is 0, pixels at distance 1 or more cannot show, and the centred loop
    // skips their square root.
    const u32 beyond = ramp[255];  // the colour past the end circle
    if (centred) {
        // No focus offset: t is the distance from the centre.
        for (int x = x0; x < x1; ++x, q.x += s.ux, q.y += s.vx) {
            const u32 c = cov[x - x0];
            // Compared squared, so the root is taken just for pixels that need a colour.
            const float d2 = q.LengthSq();
            // Beyond the end circle of a glow: its dark outside.
            src[x - x0] = c && (beyond || !(d2 >= 1)) ? colour(c, Byte(Unit(std::sqrt(d2)))) : 0;
        }
        OverSpan(row + x0, src, x1 - x0);
        return;
    }
    for (int x = x0; x < x1; ++x, q.x += s.ux, q.y += s.vx) {
        const u32 c = cov[x - x0];
        if (!c) {
            src[x - x0] = 0;
            continue;
        }
        const Vec2 d = q - s.focus;
        const float fd = s.focus.x * d.x + s.focus.y * d.y;
        // Finds how far q lies along the ray from the focus to the unit circle, 0 at the focus and
        // 1 on the circle. For focus (0.5, 0) and q (1, 0): fd = 0.25, a = 0.75, the root is 0.5,
        // and t = 0.75 / 0.75 = 1.
        const float t = (fd + std::sqrt(std::max(fd * fd + a * d.LengthSq(), 0.0f))) / a;
        src[x - x0] = colour(c, Byte(Unit(t)));
    }
    OverSpan(row + x0, src, x1 - x0);
}

// Readies the paint and finds the pixel box for bounds given in target coordinates. False means
// that the paint cannot show or that the box misses the clip.
bool CpuCanvas::PrepareBox(RectF b, const Paint& paint, PaintSetup& setup, RectI& box) const {
    if (!Drawable() || !Prepare(paint, setup)) return false;
    if (paint.kind == Paint::Kind::Radial && !setup.degenerate && !setup.ramp->back()) {
        // Past its end circle the gradient is transparent: only the circle's bounds draw.
        const Vec2 c = paint.centre;
        const float rx = std::fabs(paint.rx), ry = std::fabs(paint.ry);
        RectF g{1e30f, 1e30f, -1e30f, -1e30f};
        // All four corners are carried over because a rotation can make any of them the extreme
        // one.
        for (Vec2 p : {Vec2{c.x - rx, c.y - ry}, Vec2{c.x + rx, c.y - ry}, Vec2{c.x + rx, c.y + ry},
                       Vec2{c.x - rx, c.y + ry}}) {
            const Vec2 q = transform_.Apply(p);
            g = {std::min(g.left, q.x), std::min(g.top, q.y), std::max(g.right, q.x),
                 std::max(g.bottom, q.y)};
        }
        b = {std::max(b.left, g.left), std::max(b.top, g.top), std::min(b.right, g.right),
             std::min(b.bottom, g.bottom)};
        if (!(b.left < b.right) || !(b.top < b.bottom)) return false;
    }
    const RectI clip = Clip();
    // Rounded outwards with one spare column and row at the right and bottom, then cut to the
    // clip, so later loops need no bounds checks against the target.
    box = Intersect(
        {FloorToInt(b.left), FloorToInt(b.top), CeilToInt(b.right) + 1, CeilToInt(b.bottom) + 1},
        clip);
    return !box.Empty();
}

// Draws an outline in horizontal bands of as many rows as the accumulator offers for this width.
// The outline is sent again for each band, so emit must give the same segments on every call: a
// box of 250 rows with bands of 100 takes three passes, the last with 50 rows.
template <class Emit>
void CpuCanvas::Rasterize(RectF b, FillMode mode, const Paint& paint, Emit&& emit) {
    PaintSetup setup;
    RectI box;
    if (!PrepareBox(b, paint, setup, box)) return;
    const int width = box.Width();
    const int bandRows = acc_.BandRows(width);
    BandSink sink(acc_);
    RectI drawn{};
    for (int y0 = box.top; y0 < box.bottom; y0 += bandRows) {
        const int rows = std::min(bandRows, box.bottom - y0);
        acc_.Begin(box.left, y0, width, rows);
        emit(sink);
        for (int r = 0; r < rows; ++r) {
            int first = 0, last = 0;
            acc_.TakeRow(r, mode, coverage_.data(), first, last);
            // Rows that the outline does not touch are neither blended nor marked.
            if (first >= last) continue;
            BlendSpan(setup, y0 + r, box.left + first, box.left + last, coverage_.data() + first);
            drawn = UnionRect(drawn, {box.left + first, y0 + r, box.left + last, y0 + r + 1});
            MarkSpan(y0 + r, box.left + first, box.left + last);
        }
    }
    AddDrawn(drawn, false);  // its tiles were marked row by row
}

// The bounds come from the path under the current transform, and a path without usable bounds
// draws nothing.
void CpuCanvas::Fill(const Path& path, FillMode mode, const Paint& p) {
    RectF b;
    if (!Drawable() || !raster::PathBounds(path, transform_, b)) return;
    Rasterize(b, mode, p,
              [&](raster::LineSink& sink) { raster::FlattenFill(path, transform_, sink); });
}

void CpuCanvas::Stroke(const Path& path, float width, const Paint& p, bool round) {
    if (!Drawable() || !(width > 0) || !std::isfinite(width)) return;
    RectF local;
    if (!raster::PathBounds(path, Mat32::Identity(), local)) return;
    // Room for the pen, and for miters up to their limit.
    const float grow = width * 0.5f * (round ? 1.0f : raster::kMiterLimit);
    // The box is grown before the transform is applied, so the room for the pen scales and turns
    // with the shape. A round pen of width 4 adds 2 units on each side.
    const Vec2 corners[4] = {{local.left - grow, local.top - grow},
                             {local.right + grow, local.top - grow},
                             {local.right + grow, local.bottom + grow},
                             {local.left - grow, local.bottom + grow}};
    RectF b{1e30f, 1e30f, -1e30f, -1e30f};
    for (Vec2 c : corners) {
        const Vec2 q = transform_.Apply(c);
        if (!raster::Finite(q)) return;
        b = {std::min(b.left, q.x), std::min(b.top, q.y), std::max(b.right, q.x),
             std::max(b.bottom, q.y)};
    }
    // Non-zero filling keeps places where parts of the stroke overlap solid; even-odd would cut
    // holes there.
    Rasterize(b, FillMode::NonZero, p, [&](raster::LineSink& sink) {
        raster::FlattenStroke(path, transform_, width, round, sink);
    });
}

// This and the other two Build methods overwrite the one scratch path, so its content is good
// until the next of them or a line draw.
void CpuCanvas::BuildRect(const RectF& r) {
    const Vec2 pts[4] = {
        {r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
    scratch_.Clear();
    scratch_.Polygon(pts);
}

void CpuCanvas::BuildEllipse(Vec2 c, float rx, float ry) {
    // The sign is dropped because one negative radius would reverse the direction of the outline,
    // and StrokeEllipse depends on that direction for its hole.
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    const float kx = rx * kKappa, ky = ry * kKappa;
    scratch_.Clear();
    // Starts at the right and runs towards larger y, one cubic for each quarter.
    scratch_.BeginFigure({c.x + rx, c.y});
    scratch_.CubicTo({c.x + rx, c.y + ky}, {c.x + kx, c.y + ry}, {c.x, c.y + ry});
    scratch_.CubicTo({c.x - kx, c.y + ry}, {c.x - rx, c.y + ky}, {c.x - rx, c.y});
    scratch_.CubicTo({c.x - rx, c.y - ky}, {c.x - kx, c.y - ry}, {c.x, c.y - ry});
    scratch_.CubicTo({c.x + kx, c.y - ry}, {c.x + rx, c.y - ky}, {c.x + rx, c.y});
    scratch_.EndFigure(true);
}

void CpuCanvas::BuildRoundedRect(const RectF& r0, float rx, float ry) {
    RectF r{std::min(r0.left, r0.right), std::min(r0.top, r0.bottom), std::max(r0.left, r0.right),
            std::max(r0.top, r0.bottom)};
    // Radii stop at half the side, where opposite corners meet: a 100 by 20 rectangle with radii
    // of 15 gets 15 across and 10 down.
    rx = std::min(std::fabs(rx), r.Width() * 0.5f);
    ry = std::min(std::fabs(ry), r.Height() * 0.5f);
    if (!(rx > 0) || !(ry > 0)) {
        BuildRect(r);
        return;
    }
    // Here the distance is measured from the corner, not from the arc's centre, hence 1 - kKappa:
    // a radius of 10 puts the control points about 4.48 from the corner.
    const float kx = rx * (1 - kKappa), ky = ry * (1 - kKappa);
    scratch_.Clear();
    scratch_.BeginFigure({r.left + rx, r.top});
    scratch_.LineTo({r.right - rx, r.top});
    scratch_.CubicTo({r.right - kx, r.top}, {r.right, r.top + ky}, {r.right, r.top + ry});
    scratch_.LineTo({r.right, r.bottom - ry});
    scratch_.CubicTo({r.right, r.bottom - ky}, {r.right - kx, r.bottom}, {r.right - rx, r.bottom});
    scratch_.LineTo({r.left + rx, r.bottom});
    scratch_.CubicTo({r.left + kx, r.bottom}, {r.left, r.bottom - ky}, {r.left, r.bottom - ry});
    scratch_.LineTo({r.left, r.top + ry});
    scratch_.CubicTo({r.left, r.top + ky}, {r.left + kx, r.top}, {r.left + rx, r.top});
    scratch_.EndFigure(true);
}

namespace {

// Overlap of pixel column (or row) i with [a, b).
float Overlap(int i, float a, float b) {
    // Pixel 3 against a span from 3.25 to 8 gives 4 - 3.25 = 0.75; a pixel wholly outside gives 0.
    const float lo = std::max(static_cast<float>(i), a);
    const float hi = std::min(static_cast<float>(i + 1), b);
    return hi > lo ? hi - lo : 0.0f;
}

u8 AreaByte(float v) {
    // NaN fails the first comparison and becomes 0, so the conversion to an integer below is
    // always in range.
    v = v > 0 ? (v < 1 ? v : 1.0f) : 0.0f;
    return static_cast<u8>(static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

// Maps the rectangle to target pixels if the transform only scales and moves it. Edges are put in
// order again, since a mirroring scale swaps them. Any turn or shear, even a quarter turn, is left
// to the path route.
bool CpuCanvas::AxisRect(const RectF& r, RectF& out) const {
    const Mat32& m = transform_;
    if (m.m12 != 0 || m.m21 != 0) return false;
    const Vec2 a = m.Apply({r.left, r.top}), b = m.Apply({r.right, r.bottom});
    if (!raster::Finite(a) || !raster::Finite(b)) return false;
    out = {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
    return true;
}

// An axis-aligned rectangle (or the ring between two) needs no accumulator: a pixel's
// coverage is the product of its overlaps with the rectangle's columns and rows, and it
// is the same across each stretch between the edges' columns.
void CpuCanvas::FillAxisRects(const RectF& outer, const RectF* inner, const Paint& paint) {
    if (!Drawable() || !(outer.left < outer.right) || !(outer.top < outer.bottom)) return;
    PaintSetup setup;
    if (!Prepare(paint, setup)) return;
    const RectI box = Intersect({FloorToInt(outer.left), FloorToInt(outer.top),
                                 CeilToInt(outer.right), CeilToInt(outer.bottom)},
                                Clip());
    if (box.Empty()) return;
    // If the inner rectangle is empty or crossed, as when a stroke is wider than its rectangle,
    // the outer one is filled whole.
    const bool ring = inner && inner->left < inner->right && inner->top < inner->bottom;
    // The columns where either rectangle's coverage can change.
    std::array<int, 10> cuts{};
    size_t n = 0;
    auto cut = [&](int x) { cuts[n++] = std::clamp(x, box.left, box.right); };
    cut(box.left);
    cut(box.right);
    for (const RectF* q : {&outer, ring ? inner : nullptr}) {
        if (!q) continue;
        cut(FloorToInt(q->left));
        cut(CeilToInt(q->left));
        cut(FloorToInt(q->right));
        cut(CeilToInt(q->right));
    }
    std::sort(cuts.begin(), cuts.begin() + static_cast<long>(n));
    // After sorting and dropping repeats, neighbouring cuts bound stretches of equal coverage.
    // Edges at 2.5 and 8 give the cuts 2, 3 and 8: column 2 is half covered, columns 3 to 7 fully.
    n = static_cast<size_t>(std::unique(cuts.begin(), cuts.begin() + static_cast<long>(n)) -
                            cuts.begin());
    u8* cov = coverage_.data();
    RectI drawn{};
    for (int y = box.top; y < box.bottom; ++y) {
        const float oy = Overlap(y, outer.top, outer.bottom);
        const float iy = ring ? Overlap(y, inner->top, inner->bottom) : 0.0f;
        int runStart = -1;
        // Blends the stretches gathered so far as a single span, so a row without a gap costs one
        // call.
        auto flush = [&](int end) {
            if (runStart < 0) return;
            BlendSpan(setup, y, runStart, end, cov + (runStart - box.left));
            drawn = UnionRect(drawn, {runStart, y, end, y + 1});
            MarkSpan(y, runStart, end);
            runStart = -1;
        };
        for (size_t k = 0; k + 1 < n; ++k) {
            const int x0 = cuts[k], x1 = cuts[k + 1];
            // The first column speaks for the whole stretch, as coverage does not change between
            // two cuts.
            float v = Overlap(x0, outer.left, outer.right) * oy;
            if (ring) v -= Overlap(x0, inner->left, inner->right) * iy;
            const u8 c = AreaByte(v);
            if (c == 0) {
                // A stretch without coverage, such as the hole of a ring, ends the run, so its
                // pixels are neither blended nor marked.
                flush(x0);
                continue;
            }
            std::memset(cov + (x0 - box.left), c, static_cast<size_t>(x1 - x0));
            if (runStart < 0) runStart = x0;
        }
        flush(cuts[n - 1]);
    }
    AddDrawn(drawn, false);
}

// Upright rectangles take the direct route; turned or sheared ones become a path.
void CpuCanvas::FillRect(const RectF& r, const Paint& p) {
    RectF d;
    if (Drawable() && AxisRect(r, d)) {
        FillAxisRects(d, nullptr, p);
        return;
    }
    BuildRect(r);
    Fill(scratch_, FillMode::NonZero, p);
}

void CpuCanvas::FillRoundedRect(const RectF& r, float rx, float ry, const Paint& p) {
    BuildRoundedRect(r, rx, ry);
    Fill(scratch_, FillMode::NonZero, p);
}

void CpuCanvas::FillEllipse(Vec2 centre, float rx, float ry, const Paint& p) {
    // The field routine is tried first and reports whether it has dealt with the ellipse; a width
    // of 0 asks for a fill.
    if (EllipseField(centre, rx, ry, 0, p)) return;
    BuildEllipse(centre, rx, ry);
    Fill(scratch_, FillMode::NonZero, p);
}

void CpuCanvas::FillPath(const Path& path, FillMode mode, const Paint& p) {
    Fill(path, mode, p);
}

void CpuCanvas::FillShape(ShapeId shape, const Paint& p) {
    const size_t i = static_cast<size_t>(shape);
    // The bound keeps ShapeId::Count and larger values from indexing past the prepared outlines.
    if (i < shapes_.size()) Fill(shapes_[i], FillMode::NonZero, p);
}

void CpuCanvas::StrokeRect(const RectF& r, float width, const Paint& p, bool round) {
    // Square corners under a uniform upright scale: the ring between the rectangle grown
    // and shrunk by half the width.
    RectF d;
    const Mat32& m = transform_;
    // Both axes must scale by the same amount, because the ring has one width on all sides. Round
    // joins need curved corners and go through the path.
    if (!round && width > 0 && std::isfinite(width) && Drawable() &&
        std::fabs(m.m11) == std::fabs(m.m22) && AxisRect(r, d)) {
        // At scale 2 a stroke of 3 reaches 3 pixels to each side: an edge from 10 to 20 maps to 20
        // to 40, with the outer rectangle at 17 to 43 and the inner at 23 to 37.
        const float hw = 0.5f * width * std::fabs(m.m11);
        const RectF outer{d.left - hw, d.top - hw, d.right + hw, d.bottom + hw};
        const RectF inner{d.left + hw, d.top + hw, d.right - hw, d.bottom - hw};
        FillAxisRects(outer, &inner, p);
        return;
    }
    BuildRect(r);
    Path& path = scratch_;
    Stroke(path, width, p, round);
}

void CpuCanvas::StrokeRoundedRect(const RectF& r, float rx, float ry, float width, const Paint& p,
                                  bool round) {
    BuildRoundedRect(r, rx, ry);
    Stroke(scratch_, width, p, round);
}

void CpuCanvas::StrokeEllipse(Vec2 centre, float rx, float ry, float width, const Paint& p, bool) {
    // A closed smooth outline has no caps or corners: the ring between the ellipse grown
    // and shrunk by half the width is its stroke (exact for circles), at a tenth of the
    // edges of a stroked polyline.
    if (!(width > 0) || !std::isfinite(width)) return;
    if (EllipseField(centre, rx, ry, width, p)) return;
    const float hw = width * 0.5f;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    BuildEllipse(centre, rx + hw, ry + hw);
    // When the pen reaches the centre on either axis there is no hole, and the outer ellipse alone
    // is the stroke.
    if (rx > hw && ry > hw) {
        const float ix = rx - hw, iy = ry - hw, kx = ix * kKappa, ky = iy * kKappa;
        const Vec2 c = centre;
        // The inner ellipse the other way round, so it cuts a hole under non-zero.
        scratch_.BeginFigure({c.x + ix, c.y});
        scratch_.CubicTo({c.x + ix, c.y - ky}, {c.x + kx, c.y - iy}, {c.x, c.y - iy});
        scratch_.CubicTo({c.x - kx, c.y - iy}, {c.x - ix, c.y - ky}, {c.x - ix, c.y});
        scratch_.CubicTo({c.x - ix, c.y + ky}, {c.x - kx, c.y + iy}, {c.x, c.y + iy});
        scratch_.CubicTo({c.x + kx, c.y + iy}, {c.x + ix, c.y + ky}, {c.x + ix, c.y});
        scratch_.EndFigure(true);
    }
    Fill(scratch_, FillMode::NonZero, p);
}

void CpuCanvas::DrawLine(Vec2 a, Vec2 b, float width, const Paint& p, bool round) {
    if (DrawLineField(a, b, width, p, round)) return;
    scratch_.Clear();
    scratch_.BeginFigure(a);
    scratch_.LineTo(b);
    // Left open, so the stroke gets caps at both ends instead of joining back to its start.
    scratch_.EndFigure(false);
    Stroke(scratch_, width, p, round);
}

void CpuCanvas::StrokePath(const Path& path, float width, const Paint& p, bool round) {
    Stroke(path, width, p, round);
}

void CpuCanvas::PushClip(const RectF& r) {
    // Pushes beyond the depth limit are just counted and leave the current clip in force. The
    // count lets the matching pops pass without removing a clip that was really stored.
    if (depth_ >= kMaxClipDepth || clipOverflow_ > 0) {
        ++clipOverflow_;
        return;
    }
    // Stays empty when the rectangle or transform is not finite, so nothing draws until the
    // matching pop.
    RectI next{};
    if (target_.bits && transformOk_ && raster::Finite(Vec2{r.left, r.top}) &&
        raster::Finite(Vec2{r.right, r.bottom})) {
        // Direct2D takes the clip through the transform's scale and translation only.
        const float x0 = r.left * transform_.m11 + transform_.dx;
        const float x1 = r.right * transform_.m11 + transform_.dx;
        const float y0 = r.top * transform_.m22 + transform_.dy;
        const float y1 = r.bottom * transform_.m22 + transform_.dy;
        // Pixels whose centres lie inside.
        const RectI snapped{
            FloorToInt(std::min(x0, x1) + 0.5f), FloorToInt(std::min(y0, y1) + 0.5f),
            FloorToInt(std::max(x0, x1) + 0.5f), FloorToInt(std::max(y0, y1) + 0.5f)};
        // Cut by the clip already in force, so a nested clip can only narrow it. Edges at 2.4 and
        // 5.6 snap to 2 and 6, the pixels with centres 2.5 to 5.5.
        next = Intersect(snapped, Clip());
    }
    clips_[static_cast<size_t>(++depth_)] = next;
}

void CpuCanvas::PopClip() {
    if (clipOverflow_ > 0) {
        --clipOverflow_;
        return;
    }
    // The clip at depth 0, the whole target, is not popped, so a surplus pop does no more than
    // nothing.
    if (depth_ > 0) --depth_;
}

// Takes the first unused slot after the built-in gradients and builds its ramp at once, so the
// stops need not outlive the call.
GradientId CpuCanvas::MakeGradient(std::span<const GradientStop> stops) {
    for (size_t i = gradients::kBuiltInCount; i < kMaxGradients; ++i) {
        Gradient& g = (*gradients_)[i];
        if (g.used) continue;
        BuildRamp(stops, g.ramp);
        g.used = true;
        g.visible = std::any_of(g.ramp.begin(), g.ramp.end(), [](u32 c) { return c >> 24; });
        return static_cast<GradientId>(i);
    }
    return static_cast<GradientId>(kMaxGradients);  // full: draws nothing
}

ImageId CpuCanvas::MakeImage(int width, int height) {
    if (width < 1 || height < 1 || width > kMaxTargetExtent || height > kMaxTargetExtent) return 0;
    const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    // Written as a subtraction so that adding a large size cannot overflow. It relies on
    // imageBytes_ staying within the budget, which this test and the matching release maintain.
    if (bytes > kImageBudgetBytes - imageBytes_) return 0;
    for (size_t i = 0; i < kMaxImages; ++i) {
        Image& img = images_[i];
        // A width of 0 marks a free slot; ReleaseImage sets it.
        if (img.width) continue;
        img.pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        img.width = width;
        img.height = height;
        imageBytes_ += bytes;
        // An image may be wider than the target, and drawing into it needs row buffers of its own
        // width.
        Reserve(width);
        // Ids are the slot number plus one, so 0 is left to mean no image.
        return static_cast<ImageId>(i + 1);
    }
    return 0;
}

// Gives a pointer to the canvas's own pixels, which ends with the release of the image. Either
// size pointer may be null.
const u32* CpuCanvas::ImagePixels(ImageId image, int* width, int* height) const {
    if (image == 0 || image > kMaxImages || !images_[image - 1].width) return nullptr;
    const Image& img = images_[image - 1];
    if (width) *width = img.width;
    if (height) *height = img.height;
    return img.pixels.data();
}

void CpuCanvas::BeginImage(ImageId image) {
    if (drawingImage_ || image == 0 || image > kMaxImages || !images_[image - 1].width) {
        // Not an image, or already inside one: draw nowhere until EndImage.
        if (!drawingImage_) {
            saved_ = {target_, transform_, transformOk_, clips_, depth_, clipOverflow_, drawn_};
            // A non-zero mark that matches no image slot, so the matching EndImage restores the
            // saved state as usual.
            drawingImage_ = ImageId(-1);
            target_ = {};
        }
        return;
    }
    saved_ = {target_, transform_, transformOk_, clips_, depth_, clipOverflow_, drawn_};
    Image& img = images_[image - 1];
    // Drawing goes straight into the image's storage, which keeps what it held before. That
    // storage must stay put until EndImage, so ReleaseImage refuses the image being drawn.
    target_ = {reinterpret_cast<u8*>(img.pixels.data()), img.width, img.height, img.width * 4};
    drawingImage_ = image;
    // The image starts with its own identity transform and a clip of its full size, independent of
    // what the canvas was using.
    transform_ = Mat32::Identity();
    transformOk_ = true;
    depth_ = 0;
    clipOverflow_ = 0;
    clips_[0] = {0, 0, img.width, img.height};
}

// Puts back everything that BeginImage saved, including the drawn bounds, so work inside an image
// leaves no trace in the frame's own record. False means that no image was open.
bool CpuCanvas::EndImage() {
    if (!drawingImage_) return false;
    target_ = saved_.target;
    transform_ = saved_.transform;
    transformOk_ = saved_.transformOk;
    clips_ = saved_.clips;
    depth_ = saved_.depth;
    clipOverflow_ = saved_.overflow;
    drawn_ = saved_.drawn;
    drawingImage_ = 0;
    return true;
}

void CpuCanvas::ReleaseImage(ImageId image) {
    if (image == 0 || image > kMaxImages || image == drawingImage_) return;
    Image& img = images_[image - 1];
    if (!img.width) return;
    // Must run before the size is cleared, as the bytes given back are computed from it.
    imageBytes_ -= static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<u32>().swap(img.pixels);
    img.width = img.height = 0;
}

void CpuCanvas::DrawImage(ImageId image, const RectF& dest, float opacity, Sampling sampling,
                          const RectF* source) {
    if (!Drawable() || image == 0 || image > kMaxImages || !images_[image - 1].width) return;
    if (image == drawingImage_) return;  // an image is not drawn into itself
    const Image& img = images_[image - 1];
    RectF src = source ? *source : RectF{0, 0, float(img.width), float(img.height)};
    if (!raster::Finite(Vec2{src.left, src.top}) || !raster::Finite(Vec2{src.right, src.bottom}) ||
        !raster::Finite(Vec2{dest.left, dest.top}) ||
        !raster::Finite(Vec2{dest.right, dest.bottom}))
        return;
    const float dw = dest.Width(), dh = dest.Height();
    // The size is a divisor below. Negative extents pass, and mirror the image.
    if (!(std::fabs(dw) > 1e-6f) || !(std::fabs(dh) > 1e-6f)) return;
    // The sampling limits, rounded out to whole pixels and kept inside the image; part of a source
    // rectangle beyond the image repeats its edge pixels.
    const RectI srcPixels = Intersect(
        {FloorToInt(std::min(src.left, src.right)), FloorToInt(std::min(src.top, src.bottom)),
         CeilToInt(std::max(src.left, src.right)), CeilToInt(std::max(src.top, src.bottom))},
        {0, 0, img.width, img.height});
    if (srcPixels.Empty()) return;
    const Inverse inv = Invert(transform_);
    if (!inv.ok) return;
    // Target pixel -> the image's own units: through the inverse transform, then from the
    // destination rectangle onto the source rectangle.
    const float kx = src.Width() / dw, ky = src.Height() / dh;
    // The destination outline stays in the scratch path for all the bands below, so nothing in the
    // loop may rebuild it.
    BuildRect(dest);
    RectF b;
    if (!raster::PathBounds(scratch_, transform_, b)) return;
    if (!(Unit(opacity) > 0)) return;
    PaintSetup s;
    s.kind = Paint::Kind::Solid;
    s.image = &img;
    s.source = srcPixels;
    s.linear = sampling == Sampling::Linear;
    s.opacity = Byte(Unit(opacity));
    // Joins the inverse transform and the rectangle mapping into one step. With a source 0 to 50
    // wide drawn at 100 to 200 under the identity, su is 0.5 and s0 is -50, so the pixel centre
    // 120.5 reads u = 10.25.
    s.su = inv.i11 * kx;
    s.sv = inv.i21 * kx;
    s.s0 = (inv.idx - dest.left) * kx + src.left;
    s.tu = inv.i12 * ky;
    s.tv = inv.i22 * ky;
    s.t0 = (inv.idy - dest.top) * ky + src.top;
    const RectI clip = Clip();
    const RectI box = Intersect(
        {FloorToInt(b.left), FloorToInt(b.top), CeilToInt(b.right) + 1, CeilToInt(b.bottom) + 1},
        clip);
    if (box.Empty()) return;
    const int width = box.Width();
    const int bandRows = acc_.BandRows(width);
    BandSink sink(acc_);
    RectI drawn{};
    // The same band loop as in Rasterize, repeated here because the setup is made from an image
    // and not from a paint.
    for (int y0 = box.top; y0 < box.bottom; y0 += bandRows) {
        const int rows = std::min(bandRows, box.bottom - y0);
        acc_.Begin(box.left, y0, width, rows);
        raster::FlattenFill(scratch_, transform_, sink);
        for (int r = 0; r < rows; ++r) {
            int first = 0, last = 0;
            acc_.TakeRow(r, FillMode::NonZero, coverage_.data(), first, last);
            if (first >= last) continue;
            BlendSpan(s, y0 + r, box.left + first, box.left + last, coverage_.data() + first);
            drawn = UnionRect(drawn, {box.left + first, y0 + r, box.left + last, y0 + r + 1});
            MarkSpan(y0 + r, box.left + first, box.left + last);
        }
    }
    AddDrawn(drawn, false);  // its tiles were marked row by row
}

// Rasterizes the line at its final pixel size and blends the mask like any other coverage. The
// mask is placed upright, so the transform affects its position and size but does not turn it.
void CpuCanvas::DrawTextLine(std::u16string_view text, const RectF& box, const TextStyle& style,
                             Color c) {
    if (!Drawable() || !text_ || text.empty()) return;
    // The length of the transformed vertical unit vector, so text height follows the vertical
    // scale: size 12 under a scale of 2 is rasterized at 24.
    const float scale =
        std::sqrt(transform_.m21 * transform_.m21 + transform_.m22 * transform_.m22);
    const float size = style.size * scale;
    // The negated form also rejects NaN sizes.
    if (!(size >= 1) || !(size < 2048)) return;
    TextMask mask;
    if (!text_->Rasterize(text, size, style.bold, style.font, mask) || !mask.coverage || mask.width <= 0 ||
        mask.height <= 0 || mask.stride < mask.width)
        return;
    const Vec2 a = transform_.Apply({box.left, box.top});
    const Vec2 b = transform_.Apply({box.right, box.bottom});
    if (!raster::Finite(a) || !raster::Finite(b)) return;
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float top = std::min(a.y, b.y), bottom = std::max(a.y, b.y);
    float x = left;
    if (style.align == TextAlign::Centre)
        x = left + (right - left - float(mask.width)) * 0.5f;
    else if (style.align == TextAlign::Trailing)
        x = right - float(mask.width);
    // The mask holds one byte per pixel, so its origin is rounded to a whole pixel.
    const int ox = FloorToInt(x + 0.5f), oy = FloorToInt(top + 0.5f);
    // Cut at the box as well as the clip.
    const RectI area = Intersect(Intersect({FloorToInt(left + 0.5f), FloorToInt(top + 0.5f),
                                            FloorToInt(right + 0.5f), FloorToInt(bottom + 0.5f)},
                                           {ox, oy, ox + mask.width, oy + mask.height}),
                                 Clip());
    if (area.Empty()) return;
    PaintSetup s;
    s.solid = PremultipliedPixel(c);
    if (!(s.solid >> 24)) return;
    for (int y = area.top; y < area.bottom; ++y) {
        // Moves into the mask by as much as the box or clip has cut off at the top and left.
        const u8* cov = mask.coverage +
                        static_cast<size_t>(y - oy) * static_cast<size_t>(mask.stride) +
                        (area.left - ox);
        BlendSpan(s, y, area.left, area.right, cov);
    }
    // Marks the tiles of the whole visible area, including pixels between the glyphs.
    AddDrawn(area);
}

bool CpuCanvas::TextOutline(std::u16string_view text, const RectF& box, const TextStyle& style,
                            Path& out) {
    out.Clear();
    if (!text_ || text.empty() || !(style.size >= 1) || !(style.size < 2048)) return false;
    // Placed in the box as DrawTextLine places the line's mask.
    const float width = text_->Measure(text, style.size, style.bold, style.font).x;
    float x = box.left;
    if (style.align == TextAlign::Centre)
        x = box.left + (box.Width() - width) * 0.5f;
    else if (style.align == TextAlign::Trailing)
        x = box.right - width;
    if (!text_->Outline(text, style.size, style.bold, style.font, {x, box.top}, out)) {
        // A failed call may leave part of an outline behind, and the path must be empty whenever
        // the result is false.
        out.Clear();
        return false;
    }
    return !out.Empty();
}

Vec2 CpuCanvas::MeasureText(std::u16string_view text, const TextStyle& style) {
    // The result is in units before the transform, the same as the text's box; text that cannot be
    // measured has size zero.
    if (!text_ || text.empty() || !(style.size > 0) || !(style.size < 2048)) return {};
    return text_->Measure(text, style.size, style.bold, style.font);
}

}  // namespace bw
