/*
 * Computes the frame rate, the deadlines and waits that keep it, and the capped simulation step.
 */
#include "app/pacing.h"

namespace bw {

int TargetFrameRate(bool busy, bool lowPower) {
    if (lowPower) return busy ? 30 : 20;
    return busy ? 60 : 30;
}

i64 FramePeriod(i64 frequency, int rate) { return rate > 0 ? frequency / rate : frequency; }

i64 AdvanceDeadline(i64 deadline, i64 now, i64 period) {
    // With period 100 and now 1000, a deadline of 600 restarts and gives 1100, while 700 is just
    // within the limit and gives 800.
    if (deadline == 0 || now - deadline > 3 * period) deadline = now;
    return deadline + period;
}

i64 TimerDueTime100ns(i64 deadline, i64 now, i64 frequency) {
    if (deadline <= now || frequency <= 0) return 0;
    // Split the multiplication so a large counter difference cannot overflow 64 bits.
    const i64 d = deadline - now;
    // For 2500 ticks at 1000 per second: 2 whole seconds give 20000000, the remaining 500 ticks
    // 5000000.
    return (d / frequency) * 10000000 + (d % frequency) * 10000000 / frequency;
}

float CappedFrameTime(float frameTime) {
    // Written as a negation so that NaN, which fails every comparison, also gives 0.
    if (!(frameTime > 0)) return 0;
    return frameTime < 0.05f ? frameTime : 0.05f;
}

}  // namespace bw
