// The CPU canvas's shapes covered from their distance fields: ellipses, rings and lines
// large enough and under a transform that keeps them round (the rest take the polygons).
#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "render/canvas_cpu.h"
#include "render/canvas_cpu_internal.h"

namespace bw {

using namespace cpu_canvas;

namespace {

// A uniform scale with a turn, mirrored or not: circles stay circles.
bool KeepsAngles(const Mat32& m) {
    const float tol = 1e-5f * (std::fabs(m.m11) + std::fabs(m.m12));
    return (std::fabs(m.m11 - m.m22) <= tol && std::fabs(m.m12 + m.m21) <= tol) ||
           (std::fabs(m.m11 + m.m22) <= tol && std::fabs(m.m12 - m.m21) <= tol);
}

#if defined(__SSE2__)
// Four coverages as bytes: clamped to 0..1 (NaN gives 0) and rounded as Byte rounds.
void StoreCoverage4(__m128 v, u8* out) {
    v = _mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(1));
    v = _mm_add_ps(_mm_mul_ps(v, _mm_set1_ps(255)), _mm_set1_ps(0.5f));
    const __m128i i = _mm_cvttps_epi32(v);
    const __m128i w = _mm_packs_epi32(i, i);
    const int bytes = _mm_cvtsi128_si32(_mm_packus_epi16(w, w));
    std::memcpy(out, &bytes, 4);
}
#endif

// Coverage of pixels near an ellipse's rim from d, the distance of the pixel's centre from
// the rim, estimated from u = J (p - centre), the point mapped to the unit circle:
// d = (|u| - 1) |u| / |J^T u| (exact for a circle). A fill covers 0.5 - d - shift (the
// shift takes back the area a curved rim gains that way: 1/24 of its total curvature); a
// ring `ring` pixels either side of the rim covers min(ring + 0.5 - |d|, 2 ring).
struct RimCoverage {
    float a1, b1, a2, b2, cx;
    float shift, ring;

    float Of(float u1, float u2, float g1, float g2) const {
        const float k0 = std::sqrt(u1 * u1 + u2 * u2);
        const float gl = std::sqrt(g1 * g1 + g2 * g2);
        const float d = gl > 0 ? (k0 - 1) * k0 / gl : -1e30f;
        return ring > 0 ? std::min(ring + 0.5f - std::fabs(d), 2 * ring) : 0.5f - shift - d;
    }
    // Pixels [x0, x1) of the row whose centres lie py below the centre, into out[0..).
    void Row(int x0, int x1, float py, u8* out) const {
        int x = x0;
#if defined(__SSE2__)
        const __m128 va1 = _mm_set1_ps(a1), vb1py = _mm_set1_ps(b1 * py);
        const __m128 va2 = _mm_set1_ps(a2), vb2py = _mm_set1_ps(b2 * py);
        const __m128 vb1 = _mm_set1_ps(b1), vb2 = _mm_set1_ps(b2);
        const __m128 one = _mm_set1_ps(1), tiny = _mm_set1_ps(1e-30f);
        const __m128 step = _mm_set_ps(3, 2, 1, 0), sign = _mm_set1_ps(-0.0f);
        const __m128 fillTop = _mm_set1_ps(0.5f - shift);
        const __m128 ringTop = _mm_set1_ps(ring + 0.5f), ringMax = _mm_set1_ps(2 * ring);
        for (; x + 4 <= x1; x += 4) {
            const __m128 px = _mm_add_ps(_mm_set1_ps(static_cast<float>(x) + 0.5f - cx), step);
            const __m128 u1 = _mm_add_ps(_mm_mul_ps(va1, px), vb1py);
            const __m128 u2 = _mm_add_ps(_mm_mul_ps(va2, px), vb2py);
            const __m128 k0 = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(u1, u1), _mm_mul_ps(u2, u2)));
            const __m128 g1 = _mm_add_ps(_mm_mul_ps(va1, u1), _mm_mul_ps(va2, u2));
            const __m128 g2 = _mm_add_ps(_mm_mul_ps(vb1, u1), _mm_mul_ps(vb2, u2));
            // At the very centre the gradient vanishes; it is deep inside anyway.
            const __m128 gl =
                _mm_max_ps(_mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(g1, g1), _mm_mul_ps(g2, g2))), tiny);
            const __m128 d = _mm_div_ps(_mm_mul_ps(_mm_sub_ps(k0, one), k0), gl);
            __m128 v = ring > 0 ? _mm_min_ps(_mm_sub_ps(ringTop, _mm_andnot_ps(sign, d)), ringMax)
                                : _mm_sub_ps(fillTop, d);
            StoreCoverage4(v, out + (x - x0));
        }
#endif
        for (; x < x1; ++x) {
            const float px = static_cast<float>(x) + 0.5f - cx;
            const float u1 = a1 * px + b1 * py, u2 = a2 * px + b2 * py;
            out[x - x0] =
                static_cast<u8>(Byte(Unit(Of(u1, u2, a1 * u1 + a2 * u2, b1 * u1 + b2 * u2))));
        }
    }
};

// Coverage of pixels by a stroked segment from its start `a` along the unit direction `u`
// for `len` pixels, `r` pixels either side: with round caps from the distance to the
// segment, with flat caps as the product of the coverage along and across it. Across a
// straight edge min(r + 0.5 - dist, 2r) is the pixel's exact share, thin lines included.
struct SegmentCoverage {
    Vec2 a, u;
    float len, r;
    bool round;

    float Of(float px, float py) const {
        const float qx = px - a.x, qy = py - a.y;
        const float along = qx * u.x + qy * u.y;
        const float across = qx * u.y - qy * u.x;
        if (round) {
            const float t = Clamp(along, 0, len);
            const float dx = along - t;
            const float dist = std::sqrt(dx * dx + across * across);
            return std::min(r + 0.5f - dist, 2 * r);
        }
        const float h = 0.5f * len;
        const float cx = Unit(std::min(h + 0.5f - std::fabs(along - h), len));
        const float cy = Unit(std::min(r + 0.5f - std::fabs(across), 2 * r));
        return cx * cy;
    }
    void Row(int x0, int x1, float py, u8* out) const {
        int x = x0;
#if defined(__SSE2__)
        const __m128 ux = _mm_set1_ps(u.x), uy = _mm_set1_ps(u.y);
        const __m128 qy = _mm_set1_ps(py - a.y), vlen = _mm_set1_ps(len);
        const __m128 rr = _mm_set1_ps(r + 0.5f), twoR = _mm_set1_ps(2 * r);
        const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1);
        const __m128 step = _mm_set_ps(3, 2, 1, 0), sign = _mm_set1_ps(-0.0f);
        const __m128 h = _mm_set1_ps(0.5f * len), hh = _mm_set1_ps(0.5f * len + 0.5f);
        for (; x + 4 <= x1; x += 4) {
            const __m128 qx = _mm_add_ps(_mm_set1_ps(static_cast<float>(x) + 0.5f - a.x), step);
            const __m128 along = _mm_add_ps(_mm_mul_ps(qx, ux), _mm_mul_ps(qy, uy));
            const __m128 across = _mm_sub_ps(_mm_mul_ps(qx, uy), _mm_mul_ps(qy, ux));
            __m128 v;
            if (round) {
                const __m128 t = _mm_min_ps(_mm_max_ps(along, zero), vlen);
                const __m128 dx = _mm_sub_ps(along, t);
                const __m128 dist =
                    _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(across, across)));
                v = _mm_min_ps(_mm_sub_ps(rr, dist), twoR);
            } else {
                const __m128 da = _mm_andnot_ps(sign, _mm_sub_ps(along, h));
                const __m128 dc = _mm_andnot_ps(sign, across);
                const __m128 cx =
                    _mm_min_ps(_mm_max_ps(_mm_min_ps(_mm_sub_ps(hh, da), vlen), zero), one);
                const __m128 cy =
                    _mm_min_ps(_mm_max_ps(_mm_min_ps(_mm_sub_ps(rr, dc), twoR), zero), one);
                v = _mm_mul_ps(cx, cy);
            }
            StoreCoverage4(v, out + (x - x0));
        }
#endif
        for (; x < x1; ++x)
            out[x - x0] = static_cast<u8>(Byte(Unit(Of(static_cast<float>(x) + 0.5f, py))));
    }
};

}  // namespace

bool CpuCanvas::EllipseField(Vec2 centre, float rx, float ry, float width, const Paint& paint) {
    // Most of a frame's shapes are small discs and rings (bubbles, eyes, spots). Rather
    // than flattening each into a polygon and summing its edges, a pixel's coverage comes
    // from its centre's distance to the rim (exact along a straight edge, within a few
    // levels on a curved one). Tiny or pointed ellipses, and rings too wide for the
    // distance estimate, keep the exact-area path.
    if (!Drawable()) return true;
    rx = std::fabs(rx);
    ry = std::fabs(ry);
    if (!(rx > 0) || !(ry > 0) || !std::isfinite(rx) || !std::isfinite(ry) ||
        !raster::Finite(centre))
        return false;
    const Mat32& m = transform_;
    // The device ellipse is the unit circle through E (rows: the images of the radii).
    const float e11 = rx * m.m11, e12 = rx * m.m12, e21 = ry * m.m21, e22 = ry * m.m22;
    const float det = e11 * e22 - e12 * e21;
    const float s1 = e11 * e11 + e12 * e12 + e21 * e21 + e22 * e22;
    const float major = std::sqrt(0.5f * (s1 + std::sqrt(std::max(s1 * s1 - 4 * det * det, 0.0f))));
    const float minor = major > 0 ? std::fabs(det) / major : 0;
    // Round enough: the rim nowhere bends tighter than a pixel's radius of curvature.
    if (!(minor * minor >= major) || !(major < 1e6f)) return false;
    const bool ring = width > 0;
    // A pen stays round only under a transform that keeps angles.
    if (ring && !KeepsAngles(m)) return false;
    const float hw = ring ? 0.5f * width * std::sqrt(m.m11 * m.m11 + m.m12 * m.m12) : 0;
    if (ring ? !(minor >= 2) || !(hw <= 0.25f * minor) || !(hw > 0) : !(minor >= 1)) return false;
    const Vec2 c = m.Apply(centre);
    // u = J (p - c) maps the device ellipse to the unit circle; |J| is at most 1 / minor.
    const float a1 = e22 / det, b1 = -e21 / det, a2 = -e12 / det, b2 = e11 / det;
    const float hx = std::sqrt(e11 * e11 + e21 * e21) + hw,
                hy = std::sqrt(e12 * e12 + e22 * e22) + hw;
    PaintSetup setup;
    RectI box;
    if (!PrepareBox({c.x - hx, c.y - hy, c.x + hx, c.y + hy}, paint, setup, box)) return true;
    // A point whose |u| is within g of 1 lies within hw + 0.6 pixels of the rim: beyond the
    // outer bound nothing is covered, and inside the inner one everything (a fill) or
    // nothing (a ring's hole). The last tenth of a pixel is slack for the estimate.
    const float g = (hw + 0.6f) / minor;
    const float A = a1 * a1 + a2 * a2, B = a1 * b1 + a2 * b2, detJ2 = 1 / (det * det);
    const float outer2 = (1 + g) * (1 + g), inner2 = (1 - g) * (1 - g);  // g <= 0.6
    const auto span = [&](float py, float k2, int& lo, int& hi) {
        // Centres x + 0.5 with A dx^2 + 2 B dx py + C py^2 <= k2, dx = x + 0.5 - c.x.
        const float disc = k2 * A - py * py * detJ2;
        if (!(disc > 0)) {
            lo = hi = 0;
            return false;
        }
        const float r = std::sqrt(disc), mid = -B * py;
        lo = CeilToInt(c.x + (mid - r) / A - 0.5f);
        hi = FloorToInt(c.x + (mid + r) / A - 0.5f) + 1;
        return lo < hi;
    };
    const RimCoverage rim{a1, b1, a2, b2, c.x, 1 / (12 * (major + minor)), hw};
    const u8 inside = ring ? 0 : 255;
    FieldRows(setup, box, [&](int y, int& xa, int& xb, u8* cov) {
        const float py = static_cast<float>(y) + 0.5f - c.y;
        if (!span(py, outer2, xa, xb)) return false;
        xa = std::max(xa, box.left);
        xb = std::min(xb, box.right);
        if (xa >= xb) return false;
        int ia, ib;
        if (span(py, inner2, ia, ib)) {
            ia = std::clamp(ia, xa, xb);
            ib = std::clamp(ib, ia, xb);
        } else {
            ia = ib = xb;
        }
        rim.Row(xa, ia, py, cov);
        if (ib > ia) std::memset(cov + (ia - xa), inside, static_cast<size_t>(ib - ia));
        rim.Row(ib, xb, py, cov + (ib - xa));
        return true;
    });
    return true;
}

template <class RowFn>
void CpuCanvas::FieldRows(const PaintSetup& setup, const RectI& box, RowFn&& row) {
    // Each row's coverage comes from `row` (columns [xa, xb), within the box); the empty
    // ends are trimmed before the blend.
    u8* cov = coverage_.data();
    RectI drawn{};
    for (int y = box.top; y < box.bottom; ++y) {
        int xa = 0, xb = 0;
        if (!row(y, xa, xb, cov)) continue;
        int first = xa, last = xb;
        while (first < last && !cov[first - xa]) ++first;
        while (last > first && !cov[last - 1 - xa]) --last;
        if (first >= last) continue;
        BlendSpan(setup, y, first, last, cov + (first - xa));
        drawn = UnionRect(drawn, {first, y, last, y + 1});
        MarkSpan(y, first, last);
    }
    AddDrawn(drawn, false);  // its tiles were marked row by row
}

bool CpuCanvas::DrawLineField(Vec2 a, Vec2 b, float width, const Paint& paint, bool round) {
    // Short lines (fins, whiskers, legs, sparkles) are most of a frame's strokes: under a
    // transform that keeps angles the stroke stays a capsule (or a box, with flat caps),
    // and each pixel's coverage follows from its distance to the segment.
    if (!Drawable()) return true;
    const Mat32& m = transform_;
    if (!KeepsAngles(m) || !(width > 0) || !std::isfinite(width) || !raster::Finite(a) ||
        !raster::Finite(b))
        return false;
    const float scale = std::sqrt(m.m11 * m.m11 + m.m12 * m.m12);
    const float r = 0.5f * width * scale;
    const Vec2 A = m.Apply(a), B = m.Apply(b);
    const Vec2 D = B - A;
    const float len2 = D.LengthSq();
    if (!(r > 0) || !(r < 1e5f) || !(len2 < 1e12f) || !raster::Finite(A) || !raster::Finite(B))
        return false;
    if (!round && !(len2 > 0)) return true;  // flat caps on no length: nothing
    const float reach = r + 1;               // beyond this from the segment nothing is covered
    PaintSetup setup;
    RectI box;
    if (!PrepareBox({std::min(A.x, B.x) - reach, std::min(A.y, B.y) - reach,
                     std::max(A.x, B.x) + reach, std::max(A.y, B.y) + reach},
                    paint, setup, box))
        return true;
    const float len = std::sqrt(len2);
    const SegmentCoverage seg{A, len2 > 0 ? D * (1 / len) : Vec2{1, 0}, len, r, round};
    FieldRows(setup, box, [&](int y, int& xa, int& xb, u8* cov) {
        const float py = static_cast<float>(y) + 0.5f;
        // The part of the segment within reach of this row, widened by the reach.
        float x0 = A.x, x1 = B.x;
        if (std::fabs(D.y) > 1e-6f) {
            const float t0 = Clamp((py - reach - A.y) / D.y, 0, 1);
            const float t1 = Clamp((py + reach - A.y) / D.y, 0, 1);
            x0 = A.x + D.x * t0;
            x1 = A.x + D.x * t1;
        } else if (std::fabs(py - A.y) > reach) {
            return false;
        }
        xa = std::max(FloorToInt(std::min(x0, x1) - reach), box.left);
        xb = std::min(CeilToInt(std::max(x0, x1) + reach) + 1, box.right);
        if (xa >= xb) return false;
        seg.Row(xa, xb, py, cov);
        return true;
    });
    return true;
}

}  // namespace bw
