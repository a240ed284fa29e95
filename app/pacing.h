// Frame pacing arithmetic of the frame loop, kept free of the platform so it can be
// tested on its own. The visibility rule it applies is desktop/power.h's.
#pragma once

#include "base/geom.h"

namespace bw {

// Frames per second: 60 busy, 30 idle; on low power 30 busy, 20 idle.
int TargetFrameRate(bool busy, bool lowPower);

// Counter ticks per frame (integer division).
i64 FramePeriod(i64 frequency, int rate);

// The next frame deadline after this one. A deadline of 0 or a stall of more than three
// periods restarts from now, so a long stop never turns into a burst of catch-up frames.
i64 AdvanceDeadline(i64 deadline, i64 now, i64 period);

// The relative due time for the waitable timer in 100 ns units (positive; the caller
// negates it). Returns 0 when the deadline is not in the future.
i64 TimerDueTime100ns(i64 deadline, i64 now, i64 frequency);

// Simulation step for a frame time: never more than 50 ms, never negative or NaN.
float CappedFrameTime(float frameTime);

}  // namespace bw
