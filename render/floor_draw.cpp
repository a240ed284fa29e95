/*
 * Paints the water, seaweed, sand and light spots of a view from its rectangle, scale and clock.
 * The moving layers are recomputed from sines of the clock on each call, while the sand, which
 * changes slowly, can be kept as an image. For that, Refresh must succeed before Draw, and
 * DrawFloorBand serves both the image and direct drawing. Many guards are written as a negated
 * comparison so that a NaN fails them as well.
 */
#include "render/floor_draw.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace bw {

namespace {

constexpr float kShaftFractions[4] = {0.17f, 0.41f, 0.66f, 0.86f};
constexpr float kShaftWidths[4] = {48, 62, 44, 54};
constexpr float kSkewDegrees = -18.0f;

// A horizontal shear leaves the whole row y = cy in place, which is why cx has no effect. At -18
// degrees k is about -0.325, so a point 100 below cy moves 32.5 to the left.
Mat32 SkewXAbout(float degrees, float cx, float cy) {
    (void)cx;
    const float k = std::tan(degrees * (kPi / 180.0f));
    // x' = x + k (y - cy)
    return {1, 0, k, 1, -k * cy, 0};
}

// Must stay equal to the line d in DrawFloorBand, or caustics and fallback seaweed roots would
// part from the sand.
float ViewFloor(const RectI& window, float scale) {
    return static_cast<float>(window.bottom) - 12.0f * scale;
}

// A cheap fingerprint of the pebble list: a rebuild changes it (new random positions).
size_t PebbleKey(std::span<const Pebble> pebbles) {
    size_t k = pebbles.size() * 0x9E3779B97F4A7C15ull;
    // Count, order, x and depth enter the key; size and colour do not, so changing those alone
    // needs an Invalidate to show.
    for (const Pebble& p : pebbles) {
        k ^= std::bit_cast<u32>(p.x) + 0x9E3779B9u + (k << 6) + (k >> 2);
        k ^= std::bit_cast<u32>(p.depth) + (k << 6) + (k >> 2);
    }
    return k;
}

}  // namespace

Color SurfaceLineColour(float n, float w) {
    // By day red is already 1 and the cap swallows the twilight part; at full night twilight lifts
    // it from 0.85 to 0.97.
    return {std::min(0.15f * (1 - n) + 0.85f + 0.12f * w, 1.0f), 0.92f - 0.05f * w, 1 - 0.18f * w,
            0.28f};
}

void WaveCurve(float widestView, float s, Path& out) {
    out.Clear();
    const float h = 14 * s;
    // Bad input leaves an empty path, since it was cleared first. A step of zero would otherwise
    // keep the loop below from ending.
    if (!(h > 0) || !(widestView >= 0) || !std::isfinite(widestView)) return;
    // The extra h makes up for the last point falling short of the end. With s = 1 and a width of
    // 1000 the end is 1363.07 and the last point 1358, still beyond the 1349.07 needed.
    const float end = h + std::min(widestView, 65536.0f) + kWavePeriod;
    out.BeginFigure({0, 0});
    for (int i = 1;; ++i) {
        const float x = h * static_cast<float>(i);
        if (x > end) break;
        out.LineTo({x, std::sin(0.018f * x) * 2.2f * s});
    }
    out.EndFigure(false);
}

float WavePhase(float t) {
    // sin(1.3 t + 0.018 x) is the same wave moved left by 1.3 t / 0.018, so this matches the line
    // DrawStripWater draws itself. At t = 5 the shift is 361.11, which wraps to about 12.05.
    return std::fmod(1.3f * t / 0.018f, kWavePeriod);
}

void DrawStripWater(Canvas& c, const BottomEnv& e, bool surfaceLine) {
    const RectI& st = e.strip;
    if (!(st.top < st.bottom) || !(st.left < st.right)) return;
    const float x0 = static_cast<float>(st.left), y0 = static_cast<float>(st.top);
    const float x1 = static_cast<float>(st.right), y1 = static_cast<float>(st.bottom);
    const float n = e.night, w = e.twilight, cs = e.c, t = e.clock;
    const RectF strip{x0, y0, x1, y1};
    c.SetTransform(e.T);
    if (n < 0.99f)
        c.FillRect(strip, Paint::Linear(gradients::kDayWater, {0, y0}, {0, y1}, 1 - n));
    if (n > 0.01f)
        c.FillRect(strip, Paint::Linear(gradients::kNightWater, {0, y0}, {0, y1}, n));
    if (w > 0.01f) {
        c.FillRect({x0, y0 + 8 * cs, x1, y1}, Paint::Solid(Rgb(0xFF8C42, 0.22f * w)));
        c.FillRect({x0, y0 + 4 * cs, x1, y0 + 0.55f * (y1 - y0)},
                   Paint::Solid(Rgb(0xFFB86B, 0.12f * w)));
    }

    // Light shafts, leaning left, clipped to the strip.
    c.PushClip(strip);
    // Day and twilight tints are mixed by w first, then that result is mixed with the night tint
    // by n.
    const float R = ((1 - w) * 0.85f + w) * (1 - n) + 0.72f * n;
    const float G = (0.8f * w + 0.96f * (1 - w)) * (1 - n) + 0.85f * n;
    const float B = (0.52f * w + (1 - w)) * (1 - n) + n;
    const float A = (0.11f * (1 - n) + 0.055f * n) * (1 + 0.25f * w);
    for (int j = 0; j < 4; ++j) {
        const float fj = static_cast<float>(j);
        // The pulse stays between 0.4 and 1, and each shaft has its own rate and phase, so they do
        // not brighten together.
        const float k = 0.7f + 0.3f * std::sin((0.9f + 0.23f * fj) * t + 2.3f * fj);
        const float x = x0 + (x1 - x0) * kShaftFractions[j] +
                        28 * cs * std::sin((0.45f + 0.11f * fj) * t + 1.7f * fj);
        const float E = cs * kShaftWidths[j];
        // The shear pivots on the strip's top edge, so a shaft keeps its x there and leans further
        // left with depth. The clip was set under the plain transform and still cuts at the
        // upright strip.
        c.SetTransform(SkewXAbout(kSkewDegrees, x, y0) * e.T);
        c.FillRect({x - E / 2, y0 + 6 * cs, x + E / 2, y1}, Paint::Solid({R, G, B, k * A}));
        // A second, narrower bar over the first makes the core brighter than the edges.
        c.FillRect({x - 0.2f * E, y0 + 6 * cs, x + 0.2f * E, y1},
                   Paint::Solid({R, G, B, k * A * 0.65f}));
    }
    c.SetTransform(e.T);
    c.PopClip();

    // The surface line, travelling left.
    if (!surfaceLine) return;
    const Paint line = Paint::Solid(SurfaceLineColour(n, w));
    const float step = 14 * cs;
    if (!(step > 0)) return;
    const float yLine = y0 + 14 * cs;
    // Bounded however wide a broken layout makes the strip.
    const int points = static_cast<int>(std::min((x1 + step - x0) / step, 4096.0f)) + 1;
    // One stroked path: segments drawn one by one at this alpha would overlap at every
    // joint and show a brighter dot there.
    static thread_local Path wave;  // scratch, kept to allocate nothing
    wave.Clear();
    // The phase uses tank x, not the distance from x0, so strips of different views show parts of
    // one wave.
    wave.BeginFigure({x0, yLine + 2.2f * cs * std::sin(1.3f * t + 0.018f * x0)});
    // The line runs past the right edge: a strip 140 wide at scale 1 has 12 points, the last at x0
    // + 154.
    for (int i = 1; i < points; ++i) {
        const float x = x0 + step * static_cast<float>(i);
        wave.LineTo({x, yLine + 2.2f * cs * std::sin(1.3f * t + 0.018f * x)});
    }
    wave.EndFigure(false);
    c.StrokePath(wave, 1.4f * cs, line, true);
}

void DrawSeaweed(Canvas& c, const BottomEnv& e, std::span<const SeaweedStrand> strands,
                 const std::vector<ViewGeom>& views, bool allStrands) {
    if (strands.empty()) return;
    c.SetTransform(e.T);
    const float s = e.s, n = e.night, t = e.clock;
    // The margin lets a strand rooted just outside the view still sway into it.
    const float left = static_cast<float>(e.window.left) - 30;
    const float right = static_cast<float>(e.window.right) + 30;
    for (const SeaweedStrand& st : strands) {
        if (!allStrands && (st.x < left || st.x > right)) continue;
        const int vi =
            ViewIndexAtX(views, st.x, [](const ViewGeom& v) -> const RectI& { return v.window; });
        const float F = vi < 0 ? ViewFloor(e.window, e.c)
                               : views[static_cast<size_t>(vi)].Floor();
        const Paint paint = Paint::Solid(Scaled(st.colour, 1 - 0.55f * n));
        Vec2 prev{st.x, F + 4 * s};
        // Sway grows from nothing at the root to 13.5 s at the tip, while the width tapers from 6
        // s to 2 s. The phase step of 0.5 per segment bends the strand instead of tilting it
        // stiffly.
        for (int i = 1; i <= 9; ++i) {
            const float fi = static_cast<float>(i);
            const float u = fi / 9.0f;
            const Vec2 p{st.x + std::sin(1.1f * t + st.swayPhase + 0.5f * fi) * fi * 1.5f * s,
                         F + 4 * s - u * st.height * s};
            c.DrawLine(prev, p, (6.5f - 4.5f * u) * s, paint, true);
            prev = p;
        }
    }
}

void DrawFloorBand(Canvas& c, const Mat32& transform, const RectI& window, float scale,
                   float night, std::span<const Pebble> pebbles) {
    const float x0 = static_cast<float>(window.left), x1 = static_cast<float>(window.right);
    const float y1 = static_cast<float>(window.bottom);
    // A zero scale would stop the dune loop from advancing. BandRect falls back to 1 in the same
    // way, so image and drawing agree.
    const float cs = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    if (!(x0 < x1)) return;
    const float d = y1 - 12 * cs;
    const float dim = 1 - 0.55f * night;
    const Paint sand = Paint::Solid(Scaled(Rgb(0xE6CF9C, 0.95f), dim));
    c.SetTransform(transform);
    c.FillRect({x0, d + 3 * cs, x1, y1}, sand);
    // Dunes along the top of the sand.
    const float step = 46 * cs;
    // Dunes are 60 wide every 46 at scale 1, so they overlap; their crests touch the floor line d.
    // Drawing before the test gives even a narrow window one dune.
    for (float x = x0;; x += step) {
        c.FillEllipse({x + 8 * std::sin(0.013f * x), d + 5 * cs}, 30 * cs, 5 * cs, sand);
        if (x + step >= x1) break;
    }
    for (const Pebble& p : pebbles) {
        if (p.x < x0 - 20 || p.x > x1 + 20) continue;
        c.FillEllipse({p.x, d + p.depth * cs}, p.size * cs, 0.75f * p.size * cs,
                      Paint::Solid(Scaled(p.colour, dim)));
    }
}

void DrawCaustics(Canvas& c, const BottomEnv& e) {
    const float x0 = static_cast<float>(e.window.left), x1 = static_cast<float>(e.window.right);
    const float cs = e.c, n = e.night, w = e.twilight, t = e.clock;
    const float F = ViewFloor(e.window, cs);
    const float R = ((1 - w) * 0.88f + w) * (1 - n) + 0.72f * n;
    const float G = (0.84f * w + 0.97f * (1 - w)) * (1 - n) + 0.86f * n;
    const float B = (0.58f * w + (1 - w)) * (1 - n) + n;
    const float A = 0.22f * (1 - n) + 0.09f * n;
    if (!(68 * cs > 0)) return;
    c.SetTransform(e.T);
    for (int m = 0;; ++m) {
        const float fm = static_cast<float>(m);
        const float x = x0 + 24 * cs + 68 * cs * fm;
        // The count cap ends the loop for an absurdly wide window. At scale 1 a window 1000 wide
        // gets 15 spots.
        if (!(x < x1) || m > 4096) break;
        c.FillEllipse({x + 14 * cs * std::sin(1.4f * fm + 1.15f * t), F + 5 * cs},
                      (18 + 7 * std::sin(1.3f * t + fm)) * cs, (2.6f + std::cos(1.5f * t + fm)) * cs,
                      Paint::Solid({R, G, B, A * (0.55f + 0.45f * std::sin(2.1f * fm + 1.7f * t))}));
    }
}

RectI FloorCache::BandRect(const RectI& window, float scale) {
    const float cs = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    // Whole pixels let the image be copied without resampling: bottom 1080 at scale 1.1 gives
    // 1062.4, so the top is 1062.
    const i32 top = static_cast<i32>(std::trunc(static_cast<float>(window.bottom) - 16 * cs));
    return {window.left, top, window.right, window.bottom};
}

bool FloorCache::Refresh(Canvas& c, uint64_t owner, const RectI& window, float scale,
                         float night, std::span<const Pebble> pebbles) {
    const RectI band = BandRect(window, scale);
    const size_t key = PebbleKey(pebbles);
    // The old id belongs to another store, so it is dropped without being released on this canvas.
    if (owner != owner_) {
        owner_ = owner;
        image_ = 0;
    }
    // The night amount is compared with the one last drawn, not last asked for, so a slow dusk
    // adds up to a redraw: drawn at 0.50, kept at 0.51, redrawn at 0.53.
    if (image_ != 0 && band == rect_ && key == pebbleKey_ && night_ >= 0 &&
        std::fabs(night - night_) <= kStep)
        return true;
    const int w = std::max(band.Width(), 1), h = std::max(band.Height(), 1);
    if (image_ == 0 || w != width_ || h != height_) {
        c.ReleaseImage(image_);  // this store's, of the old size
        image_ = c.MakeImage(w, h);
        width_ = w;
        height_ = h;
    }
    rect_ = band;
    if (image_ == 0) {
        night_ = -1;
        return false;
    }
    c.BeginImage(image_);
    c.SetTransform(Mat32::Identity());
    c.Clear({0, 0, 0, 0});
    // Moves the band's top left corner to the image's origin, so the same tank coordinates work
    // here.
    DrawFloorBand(c, Mat32::Translate(static_cast<float>(-band.left), static_cast<float>(-band.top)),
                  window, scale, night, pebbles);
    if (!c.EndImage()) {
        // Drawn wrong: gone, and the next frame draws it anew.
        c.ReleaseImage(image_);
        image_ = 0;
        night_ = -1;
        return false;
    }
    // Recorded only after a successful EndImage, so a failed drawing can't pass as current.
    night_ = night;
    pebbleKey_ = key;
    ++redraws_;
    return true;
}

void FloorCache::Release(Canvas& c, uint64_t owner) {
    // With another owner the id is only forgotten, because here it could name a different image.
    if (owner == owner_) c.ReleaseImage(image_);
    image_ = 0;
    night_ = -1;
}

bool FloorCache::Draw(Canvas& c, const Mat32& T) const {
    // An invalidated image counts as none until Refresh has redrawn it, even though its storage is
    // kept for reuse.
    if (image_ == 0 || night_ < 0) return false;
    c.SetTransform(T);
    c.DrawImage(image_, rect_.ToF(), 1.0f, Sampling::Nearest);
    return true;
}

}  // namespace bw
