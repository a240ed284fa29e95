#include "render/cpu_raster.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

namespace bw::raster {

namespace {

// The accumulator's fixed budget: one band of float cells (1 MiB).
constexpr size_t kCellBudget = size_t{1} << 18;
// Beyond this every coordinate is nonsense; keeping points inside it keeps the
// arithmetic finite.
constexpr float kFar = 1.0e7f;
constexpr int kMaxCurveSteps = 256;
constexpr int kMaxCircleSteps = 128;

// ceil for 0 <= v < 2^31 without the slow rounding sequence baseline x86-64 has for
// std::ceil (the truncation is floor there).
int CeilNonNegative(float v) {
    const int i = static_cast<int>(v);
    return i + (static_cast<float>(i) < v ? 1 : 0);
}

Vec2 Clamped(Vec2 p) {
    return {Clamp(p.x, -kFar, kFar), Clamp(p.y, -kFar, kFar)};
}

int CurveSteps(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float tolerance) {
    // Wang's bound: steps for a flattening within `tolerance` of the cubic.
    const Vec2 a = p0 - p1 * 2 + p2, b = p1 - p2 * 2 + p3;
    const float dd = std::sqrt(std::max(a.LengthSq(), b.LengthSq()));
    const float n = std::ceil(std::sqrt(0.75f * dd / tolerance));
    if (!(n >= 1)) return 1;
    return n > kMaxCurveSteps ? kMaxCurveSteps : static_cast<int>(n);
}

Vec2 CubicAt(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    const float u = 1 - t;
    const float a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y};
}

// Walks the path's figures as polylines: Begin(p), To(p)..., End(closed). Curves are
// flattened after mapping through `m` would leave them within `tolerance` (the caller
// gives the tolerance in the units the polyline is in).
template <class Walker>
void WalkPath(const Path& path, const Mat32& m, bool mapPoints, float tolerance, Walker& w) {
    bool open = false;
    Vec2 last{};
    auto map = [&](Vec2 p) { return mapPoints ? Clamped(m.Apply(p)) : p; };
    for (const Path::Command& c : path.Commands()) {
        switch (c.op) {
            case Path::Op::Begin:
                if (open) w.End(false);
                if (!Finite(c.p[0])) {
                    open = false;
                    break;
                }
                last = map(c.p[0]);
                w.Begin(last);
                open = true;
                break;
            case Path::Op::Line:
                if (!open || !Finite(c.p[0])) break;
                last = map(c.p[0]);
                w.To(last);
                break;
            case Path::Op::Cubic: {
                if (!open || !Finite(c.p[0]) || !Finite(c.p[1]) || !Finite(c.p[2])) break;
                const Vec2 p0 = last, p1 = map(c.p[0]), p2 = map(c.p[1]), p3 = map(c.p[2]);
                // Steps are judged where the curve is drawn, so a scaled-up curve gets more.
                const float k = mapPoints ? 1.0f : MaxScale(m);
                const int n = CurveSteps(p0 * k, p1 * k, p2 * k, p3 * k, tolerance);
                for (int i = 1; i < n; ++i)
                    w.To(CubicAt(p0, p1, p2, p3, static_cast<float>(i) / static_cast<float>(n)));
                w.To(p3);
                last = p3;
                break;
            }
            case Path::Op::End:
                if (open) w.End(c.closed);
                open = false;
                break;
        }
    }
    if (open) w.End(false);
}

struct FillWalker {
    LineSink& sink;
    Vec2 start{}, last{};
    void Begin(Vec2 p) { start = last = p; }
    void To(Vec2 p) {
        sink.Line(last, p);
        last = p;
    }
    void End(bool) {
        if (!(last == start)) sink.Line(last, start);
    }
};

// Turns each polyline in the path's own units into the one outline of its stroke (the left
// side forward, the end cap, the right side back, the start cap; a closed figure gives two
// rings wound opposite ways), mapped through the transform as it is emitted. One outline, and
// not a piece per segment and per joint, so that at partial coverage nothing is counted twice
// where pieces would overlap: joints are no brighter than the rest of the line.
struct StrokeScratch {
    std::vector<Vec2> pts, side, back;
};

class Stroker {
public:
    Stroker(const Mat32& m, float width, bool round, LineSink& sink, StrokeScratch& scratch)
        : m_(m),
          hw_(width * 0.5f),
          round_(round),
          sink_(sink),
          pts_(scratch.pts),
          side_(scratch.side),
          back_(scratch.back) {
        const float devRadius = hw_ * MaxScale(m);
        int n = 8;
        if (devRadius > kFlatness) {
            const float step = 2 * std::acos(std::max(1 - kFlatness / devRadius, -1.0f));
            n = step > 0 ? static_cast<int>(std::ceil(kTwoPi / step)) : kMaxCircleSteps;
        }
        circleSteps_ = std::clamp(n, 8, kMaxCircleSteps);
        arcStep_ = kTwoPi / static_cast<float>(circleSteps_);
    }

    void Begin(Vec2 p) {
        pts_.clear();
        pts_.push_back(p);
    }
    void To(Vec2 p) {
        if (!((p - pts_.back()).Length() > 1e-7f)) return;
        pts_.push_back(p);
    }
    void End(bool closed) {
        if (closed && pts_.size() > 2 && !((pts_.front() - pts_.back()).Length() > 1e-7f))
            pts_.pop_back();
        const size_t n = pts_.size();
        if (n < 2) {
            if (round_ && n == 1) Dot(pts_[0]);  // a zero-length stroke with round caps
            return;
        }
        if (closed && n > 2) {
            Ring(+1);
            Ring(-1);
            return;
        }
        Open();
    }

private:
    static Vec2 Perp(Vec2 d) { return {-d.y, d.x}; }
    static Vec2 Dir(Vec2 a, Vec2 b) { return (b - a) * (1 / (b - a).Length()); }
    static float Angle(Vec2 v) { return std::atan2(v.y, v.x); }

    void Emit(const std::vector<Vec2>& loop) {
        if (loop.size() < 3) return;
        Vec2 prev = Clamped(m_.Apply(loop.back()));
        for (Vec2 p : loop) {
            const Vec2 q = Clamped(m_.Apply(p));
            sink_.Line(prev, q);
            prev = q;
        }
    }

    // Points of the arc of radius hw round c from angle a0 through `sweep`, the end
    // included, the start not.
    void Arc(std::vector<Vec2>& out, Vec2 c, float a0, float sweep) {
        // Points far enough apart to overflow give no angle: that figure is nonsense anyway.
        if (!std::isfinite(a0) || !std::isfinite(sweep)) return;
        const int steps = std::max(1, static_cast<int>(std::ceil(std::fabs(sweep) / arcStep_)));
        for (int i = 1; i <= steps; ++i) {
            const float a = a0 + sweep * static_cast<float>(i) / static_cast<float>(steps);
            out.push_back({c.x + hw_ * std::cos(a), c.y + hw_ * std::sin(a)});
        }
    }

    void Dot(Vec2 c) {
        side_.clear();
        Arc(side_, c, 0, kTwoPi);
        Emit(side_);
    }

    // The corner on side s (+1 left, -1 right, going forward) at p, between the segment of
    // direction d0 (length len0) and the next, of direction d1 (length len1).
    void Join(std::vector<Vec2>& out, Vec2 p, Vec2 d0, Vec2 d1, float len0, float len1, float s) {
        const Vec2 n0 = Perp(d0) * (hw_ * s), n1 = Perp(d1) * (hw_ * s);
        const Vec2 a = p + n0, b = p + n1;
        const float cross = d0.x * d1.y - d0.y * d1.x;
        const float dot = d0.x * d1.x + d0.y * d1.y;
        if (std::fabs(cross) < 1e-6f && dot > 0) {  // straight on
            out.push_back(a);
            return;
        }
        // The outer side is away from the turn.
        const bool outer = (cross > 0 ? -1.0f : 1.0f) == s;
        const float denom = hw_ * hw_ + (n0.x * n1.x + n0.y * n1.y);
        const Vec2 meet = denom > 1e-12f ? (n0 + n1) * (hw_ * hw_ / denom) : Vec2{};
        if (!outer) {
            // Inside the turn the two edges cross: the outline goes through the crossing
            // when it lies on both segments, else round by the centre (the loop this makes
            // lies inside the stroke).
            const float along = std::fabs(meet.x * d0.x + meet.y * d0.y);
            if (denom > 1e-12f && along <= std::min(len0, len1)) {
                out.push_back(p + meet);
            } else {
                out.push_back(a);
                out.push_back(p);
                out.push_back(b);
            }
            return;
        }
        out.push_back(a);
        if (round_) {
            float sweep = Angle(n1) - Angle(n0);
            if (sweep > kPi) sweep -= kTwoPi;
            if (sweep < -kPi) sweep += kTwoPi;
            // Turning right round: the arc goes through the side ahead.
            if (std::fabs(cross) < 1e-6f) sweep = s > 0 ? -kPi : kPi;
            Arc(out, p, Angle(n0), sweep);
            return;
        }
        if (denom > 1e-12f && meet.LengthSq() <= kMiterLimit * kMiterLimit * hw_ * hw_)
            out.push_back(p + meet);
        out.push_back(b);
    }

    void Open() {
        const size_t n = pts_.size();
        side_.clear();
        back_.clear();
        const Vec2 d0 = Dir(pts_[0], pts_[1]);
        const Vec2 dl = Dir(pts_[n - 2], pts_[n - 1]);
        side_.push_back(pts_[0] + Perp(d0) * hw_);
        back_.push_back(pts_[0] - Perp(d0) * hw_);
        for (size_t k = 1; k + 1 < n; ++k) {
            const Vec2 a = Dir(pts_[k - 1], pts_[k]), b = Dir(pts_[k], pts_[k + 1]);
            const float la = (pts_[k] - pts_[k - 1]).Length();
            const float lb = (pts_[k + 1] - pts_[k]).Length();
            Join(side_, pts_[k], a, b, la, lb, +1);
            Join(back_, pts_[k], a, b, la, lb, -1);
        }
        const Vec2 e = pts_[n - 1];
        side_.push_back(e + Perp(dl) * hw_);
        // The end cap, from the left side round the front to the right.
        if (round_)
            Arc(side_, e, Angle(Perp(dl)), -kPi);
        else
            side_.push_back(e - Perp(dl) * hw_);
        back_.push_back(e - Perp(dl) * hw_);
        // The right side back to the start (the cap's end point is already there).
        for (size_t i = back_.size() - 1; i-- > 0;) side_.push_back(back_[i]);
        if (round_) {
            side_.pop_back();
            side_.push_back(pts_[0] - Perp(d0) * hw_);
            Arc(side_, pts_[0], Angle(Perp(d0) * -1.0f), -kPi);
            side_.pop_back();  // the start point the loop closes on
        }
        Emit(side_);
    }

    // One side of a closed figure as a ring; the right one is wound the other way, so the
    // two bound the band between them under non-zero.
    void Ring(float s) {
        const size_t n = pts_.size();
        side_.clear();
        for (size_t k = 0; k < n; ++k) {
            const Vec2 prev = pts_[(k + n - 1) % n], p = pts_[k], next = pts_[(k + 1) % n];
            Join(side_, p, Dir(prev, p), Dir(p, next), (p - prev).Length(), (next - p).Length(), s);
        }
        if (s < 0) std::reverse(side_.begin(), side_.end());
        Emit(side_);
    }

    Mat32 m_;
    float hw_;
    bool round_;
    LineSink& sink_;
    int circleSteps_ = 8;
    float arcStep_ = kTwoPi / 8;
    std::vector<Vec2>& pts_;
    std::vector<Vec2>& side_;
    std::vector<Vec2>& back_;
};

}  // namespace

bool Finite(Vec2 p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

bool Finite(const Mat32& m) {
    return std::isfinite(m.m11) && std::isfinite(m.m12) && std::isfinite(m.m21) &&
           std::isfinite(m.m22) && std::isfinite(m.dx) && std::isfinite(m.dy);
}

float MaxScale(const Mat32& m) {
    if (!Finite(m)) return 0;
    // The larger singular value of the linear part.
    const float a = m.m11, b = m.m12, c = m.m21, d = m.m22;
    const float s1 = a * a + b * b + c * c + d * d;
    const float det = a * d - b * c;
    const float disc = std::sqrt(std::max(s1 * s1 - 4 * det * det, 0.0f));
    const float r = std::sqrt(std::max((s1 + disc) * 0.5f, 0.0f));
    return std::isfinite(r) ? r : 0;
}

bool PathBounds(const Path& path, const Mat32& m, RectF& out) {
    bool any = false;
    RectF r{kFar, kFar, -kFar, -kFar};
    for (const Path::Command& c : path.Commands()) {
        const int n = c.op == Path::Op::Cubic ? 3 : (c.op == Path::Op::End ? 0 : 1);
        for (int i = 0; i < n; ++i) {
            if (!Finite(c.p[i])) continue;
            const Vec2 q = Clamped(m.Apply(c.p[i]));
            r.left = std::min(r.left, q.x);
            r.top = std::min(r.top, q.y);
            r.right = std::max(r.right, q.x);
            r.bottom = std::max(r.bottom, q.y);
            any = true;
        }
    }
    out = r;
    return any;
}

void FlattenFill(const Path& path, const Mat32& m, LineSink& sink) {
    if (!Finite(m)) return;
    FillWalker w{sink};
    WalkPath(path, m, true, kFlatness, w);
}

void FlattenStroke(const Path& path, const Mat32& m, float width, bool round, LineSink& sink) {
    const float scale = MaxScale(m);
    if (!(width > 0) || !std::isfinite(width) || !(scale > 0)) return;
    // Kept between strokes, so a steady frame's strokes allocate nothing.
    thread_local StrokeScratch scratch;
    Stroker s(m, width, round, sink, scratch);
    WalkPath(path, m, false, kFlatness, s);
}

void Accumulator::Reserve(int maxWidth) {
    if (maxWidth <= maxWidth_) return;
    maxWidth_ = maxWidth;
    const size_t need = std::max(kCellBudget, static_cast<size_t>(maxWidth + 2));
    cells_.assign(need, 0.0f);
}

int Accumulator::BandRows(int width) const {
    const size_t stride = static_cast<size_t>(width) + 2;
    return static_cast<int>(std::clamp<size_t>(cells_.size() / stride, 1, kMaxBandRows));
}

void Accumulator::Begin(int x0, int y0, int width, int rows) {
    x0_ = x0;
    y0_ = y0;
    width_ = std::clamp(width, 0, maxWidth_);
    stride_ = width_ + 2;
    rows_ = std::clamp(rows, 0, BandRows(width_));
    for (int r = 0; r < rows_; ++r) touched_[static_cast<size_t>(r)] = {width_ + 2, 0};
}

void Accumulator::Add(Vec2 a, Vec2 b) {
    if (!Finite(a) || !Finite(b) || width_ <= 0 || rows_ <= 0) return;
    float ax = a.x - static_cast<float>(x0_), ay = a.y - static_cast<float>(y0_);
    float bx = b.x - static_cast<float>(x0_), by = b.y - static_cast<float>(y0_);
    if (ay == by) return;
    const float rows = static_cast<float>(rows_);
    if ((ay <= 0 && by <= 0) || (ay >= rows && by >= rows)) return;
    // Clip to the band's rows.
    const auto xAt = [&](float y) { return ax + (bx - ax) * ((y - ay) / (by - ay)); };
    float cx0 = ax, cy0 = ay, cx1 = bx, cy1 = by;
    if (cy0 < 0) {
        cx0 = xAt(0);
        cy0 = 0;
    }
    if (cy1 < 0) {
        cx1 = xAt(0);
        cy1 = 0;
    }
    if (cy0 > rows) {
        cx0 = xAt(rows);
        cy0 = rows;
    }
    if (cy1 > rows) {
        cx1 = xAt(rows);
        cy1 = rows;
    }
    AddClipped(cx0, cy0, cx1, cy1);
}

void Accumulator::AddClipped(float x0, float y0, float x1, float y1) {
    // Left of the band a segment still counts in full, as if on the left edge; right of
    // it, it changes nothing the band shows. Split where the segment crosses either edge.
    const float w = static_cast<float>(width_);
    const auto yAt = [&](float x) { return y0 + (y1 - y0) * ((x - x0) / (x1 - x0)); };
    if ((x0 < 0) != (x1 < 0)) {
        const float ym = yAt(0);
        if (x0 < 0) {
            AddClipped(0, y0, 0, ym);
            AddClipped(0, ym, x1, y1);
        } else {
            AddClipped(x0, y0, 0, ym);
            AddClipped(0, ym, 0, y1);
        }
        return;
    }
    if (x0 < 0) {
        AddInBand(0, y0, 0, y1);
        return;
    }
    if ((x0 > w) != (x1 > w)) {
        const float ym = yAt(w);
        if (x0 > w)
            AddInBand(w, ym, x1 < w ? x1 : w, y1);
        else
            AddInBand(x0, y0, w, ym);
        return;
    }
    if (x0 > w) return;
    AddInBand(x0, y0, x1, y1);
}

void Accumulator::AddInBand(float x0, float y0, float x1, float y1) {
    if (y0 == y1) return;
    float dir = 1;
    if (y0 > y1) {
        std::swap(x0, x1);
        std::swap(y0, y1);
        dir = -1;
    }
    const float w = static_cast<float>(width_);
    x0 = Clamp(x0, 0, w);
    x1 = Clamp(x1, 0, w);
    const float dxdy = (x1 - x0) / (y1 - y0);
    const int yStart = std::max(0, static_cast<int>(y0));
    const int yEnd = std::min(rows_, CeilNonNegative(y1));
    float x = x0;
    for (int y = yStart; y < yEnd; ++y) {
        const float top = std::max(static_cast<float>(y), y0);
        const float bottom = std::min(static_cast<float>(y + 1), y1);
        const float dy = bottom - top;
        if (dy <= 0) continue;
        const float xn = Clamp(x + dxdy * dy, 0, w);
        const float d = dy * dir;
        const float xa = std::min(x, xn), xb = std::max(x, xn);
        float* row = cells_.data() + static_cast<size_t>(y) * static_cast<size_t>(stride_);
        const int ia = static_cast<int>(xa);  // xa >= 0: truncation is floor
        const int ib = CeilNonNegative(xb);
        Touched& t = touched_[static_cast<size_t>(y)];
        t.first = std::min(t.first, ia);
        t.last = std::max(t.last, std::max(ib, ia + 1) + 1);
        if (ib <= ia + 1) {
            // Within one column: split by where the segment's middle lies.
            const float xm = 0.5f * (x + xn) - static_cast<float>(ia);
            row[ia] += d * (1 - xm);
            row[ia + 1] += d * xm;
        } else {
            // Across columns: the area left of the segment grows linearly in between.
            const float s = 1 / (xb - xa);
            const float fa = xa - static_cast<float>(ia);
            const float a0 = 0.5f * s * (1 - fa) * (1 - fa);
            const float fb = xb - static_cast<float>(ib) + 1;
            const float am = 0.5f * s * fb * fb;
            row[ia] += d * a0;
            if (ib == ia + 2) {
                row[ia + 1] += d * (1 - a0 - am);
            } else {
                const float a1 = s * (1.5f - fa);
                row[ia + 1] += d * (a1 - a0);
                for (int i = ia + 2; i < ib - 1; ++i) row[i] += d * s;
                const float a2 = a1 + static_cast<float>(ib - ia - 3) * s;
                row[ib - 1] += d * (1 - a2 - am);
            }
            row[ib] += d * am;
        }
        x = xn;
    }
}

namespace {

u8 Coverage(float acc, FillMode mode) {
    float v = std::fabs(acc);
    if (mode == FillMode::EvenOdd) {
        v = std::fmod(v, 2.0f);
        if (v > 1) v = 2 - v;
    } else if (v > 1) {
        v = 1;
    }
    return static_cast<u8>(static_cast<int>(v * 255.0f + 0.5f));
}

}  // namespace

namespace {

// The first cell at or after i that holds something, scanning four cells a word at a
// time (a cell left at -0 is put back to 0 so the words stay clean).
int NextFilled(float* cells, int i, int end) {
    for (;;) {
        while (i + 4 <= end) {
            u64 w[2];
            std::memcpy(w, cells + i, sizeof w);
            if ((w[0] | w[1]) != 0) break;
            i += 4;
        }
        const int stop = std::min(i + 4, end);
        for (; i < stop; ++i) {
            if (cells[i] != 0) return i;
            cells[i] = 0;
        }
        if (i >= end) return end;
    }
}

}  // namespace

void Accumulator::TakeRow(int row, FillMode mode, u8* out, int& first, int& last) {
    first = width_;
    last = 0;
    if (row < 0 || row >= rows_) return;
    float* cells = cells_.data() + static_cast<size_t>(row) * static_cast<size_t>(stride_);
    Touched& t = touched_[static_cast<size_t>(row)];
    // Left of the first cell any segment reached nothing is covered; right of the last
    // one the coverage stays what it is there (nothing, unless the shape was cut at the
    // band's right edge).
    const int end = std::min(t.last, width_);
    float acc = 0;
    u8 c = 0;           // the coverage of acc
    int a = -1, b = 0;  // the first and one past the last column with coverage
    int i = std::min(t.first, end);
    t = {width_ + 2, 0};
    while (i < end) {
        if (cells[i] != 0) {
            acc += cells[i];
            cells[i] = 0;
            c = Coverage(acc, mode);
            out[i] = c;
            if (c) {
                if (a < 0) a = i;
                b = i + 1;
            }
            ++i;
            continue;
        }
        // Between edges nothing is added: the coverage holds until the next edge. Gaps
        // inside a stroke are short, so they are written in place.
        const int j = NextFilled(cells, i + 1, end);
        if (j - i <= 16)
            for (int k = i; k < j; ++k) out[k] = c;
        else
            std::memset(out + i, c, static_cast<size_t>(j - i));
        if (c) {
            if (a < 0) a = i;
            b = j;
        }
        i = j;
    }
    if (end < width_) {
        if (c) {
            std::memset(out + end, c, static_cast<size_t>(width_ - end));
            if (a < 0) a = end;
            b = width_;
        }
    }
    cells[width_] = 0;
    cells[width_ + 1] = 0;
    if (a >= 0) {
        first = a;
        last = b;
    }
}

}  // namespace bw::raster
