// The user's windows as the rocks of the tank: the scanned window list, how each window
// moves, and the walkable top edges (ledges).
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>
#include "base/geom.h"

namespace bw {

struct WindowInfo {
    WindowHandle window = 0;
    RectI rect;     // visible frame
    Vec2 movement;  // top-left displacement since the previous scan
    Vec2 velocity;  // smoothed, px/s
};

struct Ledge {
    float left = 0;
    float right = 0;
    float height = 0;
    WindowHandle window = 0;  // 0: the sand
};

// 64-bit FNV-1a over the handle's 8 bytes, little-endian.
u64 HandleHash(WindowHandle h);

struct WindowMemory {
    RectI rect;
    Vec2 velocity;
};

// Window handle -> rectangle and velocity at the previous scan. Open addressing over
// reusable storage, so a scan of a steady desktop allocates nothing.
class MovementMemory {
public:
    const WindowMemory* Find(WindowHandle h) const;
    // Replaces the contents with the given windows' rectangles and velocities.
    void Assign(const std::vector<WindowInfo>& windows);
    size_t Size() const { return size_; }

private:
    struct Slot {
        WindowHandle key = 0;
        bool used = false;
        WindowMemory value;
    };
    std::vector<Slot> slots_;
    size_t size_ = 0;
};

// The floor line of a view: the sand on which crabs walk, food settles and decorations
// stand, 12 of the view's pixels above the bottom of its window rectangle.
constexpr float FloorLine(const RectI& window, float scale) {
    return static_cast<float>(window.bottom) - 12.0f * scale;
}

// The view at x, for the simulation's views and the drawing's alike: the first whose window
// rectangle (windowOf(view)) spans x (left <= x <= right); else the one horizontally
// nearest (distance to its left or right edge), the first on equal distances; -1 for none.
template <class Views, class WindowOf>
int ViewIndexAtX(const Views& views, float x, WindowOf windowOf) {
    int best = -1;
    float bestDist = 0;
    int i = 0;
    for (const auto& view : views) {
        const RectI& w = windowOf(view);
        const float l = static_cast<float>(w.left), r = static_cast<float>(w.right);
        if (l <= x && x <= r) return i;
        const float d = std::min(std::fabs(x - l), std::fabs(x - r));
        if (best < 0 || d < bestDist) {  // strict: ties keep the first
            best = i;
            bestDist = d;
        }
        ++i;
    }
    return best;
}

// Geometry of one overlay view as the simulation sees it.
struct ViewGeom {
    RectI window;   // work area, extended over the strip when the strip is shown
    RectI strip;    // empty when there is no strip
    RectI monitor;  // the monitor rectangle
    float scale = 1.0f;

    bool HasStrip() const { return strip.top < strip.bottom; }
    float Floor() const { return FloorLine(window, scale); }
};

// Applies the movement memory to a freshly enumerated list (front first) and replaces the
// memory with what this scan saw. dt is the time since the previous scan.
void MeasureMovement(std::vector<WindowInfo>& windows, MovementMemory& memory, float dt);

// Rebuilds `out` from the window list, view by view (the sand of each view last).
void BuildLedges(const std::vector<WindowInfo>& windows, const std::vector<ViewGeom>& views,
                 std::vector<Ledge>& out);

// Inside any window's rectangle (left <= x < right, top <= y < bottom).
bool Covered(const std::vector<WindowInfo>& windows, Vec2 p);

}  // namespace bw
