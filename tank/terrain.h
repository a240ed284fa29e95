// The user's windows as the rocks of the tank: the scanned window list, how each window
// moves, and the walkable top edges (ledges).
#pragma once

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

// Geometry of one overlay view as the simulation sees it.
struct ViewGeom {
    RectI window;   // work area, extended over the strip when the strip is shown
    RectI strip;    // empty when there is no strip
    RectI monitor;  // the monitor rectangle
    float scale = 1.0f;

    bool HasStrip() const { return strip.top < strip.bottom; }
    float Floor() const { return static_cast<float>(window.bottom) - 12.0f * scale; }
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
