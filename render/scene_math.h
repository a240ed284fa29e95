// Small rules of the scene that need no graphics device: the probe marker and its sample
// point. (The view at x is the simulation's rule, ViewIndexAtX in tank/terrain.h.)
#pragma once

#include "base/geom.h"

namespace bw {

// The probe marker: an 8 x 8 square in the bottom-left corner of the overlay bounds.
RectF ProbeMarkerRect(const RectI& overlayBounds);
// The marker's green alternates 0.08, 0.0, ... with the draw counter (value before the
// increment), so the probe can tell a fresh overlay frame from a stale desktop.
float ProbeMarkerGreen(u64 counter);

// The point the probe samples: 3 px right of the left edge, 4 px above the bottom edge.
struct PointI {
    i32 x = 0;
    i32 y = 0;
};
PointI ProbeSamplePoint(const RectI& overlayBounds);
// Whether a pixel read back from the screen is the marker's magenta.
bool IsProbeMagenta(u8 r, u8 g, u8 b);

}  // namespace bw
