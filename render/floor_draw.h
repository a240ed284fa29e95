// The bottom of every view: the strip's water with its light shafts and surface line, the
// background seaweed, the sand floor with dunes and pebbles (kept as one image per view)
// and the caustic spots on the sand, all drawn through a canvas.
#pragma once

#include <span>
#include <vector>

#include "render/canvas.h"
#include "tank/tank.h"

namespace bw {

// What these layers read for one view.
struct BottomEnv {
    Mat32 T;           // tank coordinates to the target
    RectI window;      // the view's window rectangle
    RectI strip;       // empty without a strip
    float c = 1;       // the view's own scale
    float s = 1;       // the global scale
    float night = 0;
    float twilight = 0;
    float clock = 0;
};

// Layer 1: gradient water (day and night cross-faded), dawn and dusk glow, four shafts and
// the travelling surface line, drawn as one stroked polyline unless the caller draws it
// from a prebuilt curve (surfaceLine false). Nothing without a strip.
void DrawStripWater(Canvas& c, const BottomEnv& e, bool surfaceLine = true);

// The surface line's colour, and the curve a prebuilt line is made of: points every 14 s
// along sin(0.018 x) * 2.2 s from x = 0 while x <= 14 s + width + one period, so sliding
// it left by any phase still covers the widest strip.
inline constexpr float kWavePeriod = 349.0659f;  // 2 pi / 0.018
Color SurfaceLineColour(float night, float twilight);
void WaveCurve(float widestView, float s, Path& out);
// How far the prebuilt curve is slid left at the tank clock t.
float WavePhase(float t);

// Layer 5: the strands near the view, each rooted on the floor line of the view that holds
// it (views may be empty: the window rectangle and scale then stand in).
void DrawSeaweed(Canvas& c, const BottomEnv& e, std::span<const SeaweedStrand> strands,
                 const std::vector<ViewGeom>& views, bool allStrands = false);

// The sand band, its dunes and pebbles for a window rectangle under the canvas's current
// transform composed with `transform`.
void DrawFloorBand(Canvas& c, const Mat32& transform, const RectI& window, float scale,
                   float night, std::span<const Pebble> pebbles);

// Layer 7: light spots playing on the sand.
void DrawCaustics(Canvas& c, const BottomEnv& e);

// The floor of one view kept as an image: redrawn only when its rectangle changes, the
// pebbles were rebuilt, or the night amount moved by more than kStep since it was drawn.
class FloorCache {
public:
    static constexpr float kStep = 0.02f;

    // The band the cache covers: from 4 c above the floor line to the bottom.
    static RectI BandRect(const RectI& window, float scale);

    // Brings the image up to date on the canvas; `owner` names where the canvas keeps its
    // images (a new owner starts afresh). False when no image could be made: the caller
    // draws the floor directly.
    bool Refresh(Canvas& c, uint64_t owner, const RectI& window, float scale, float night,
                 std::span<const Pebble> pebbles);
    // Draws the image at its rectangle, pixel for pixel. False when there is none.
    bool Draw(Canvas& c, const Mat32& T) const;
    // Forgets the drawing, so the next Refresh draws again (the scenery was rebuilt).
    void Invalidate() { night_ = -1; }
    // Frees the image (when it lives in `owner`, the canvas's store) and forgets it.
    void Release(Canvas& c, uint64_t owner);

    int Redraws() const { return redraws_; }
    float Night() const { return night_; }
    const RectI& Rect() const { return rect_; }

private:
    uint64_t owner_ = 0;
    ImageId image_ = 0;
    int width_ = 0, height_ = 0;
    RectI rect_;
    float night_ = -1;
    size_t pebbleKey_ = 0;
    int redraws_ = 0;
};

}  // namespace bw
