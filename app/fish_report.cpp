/*
 * Decides when a line about the fish is due and writes it into a fixed buffer without overrunning
 * it.
 */
#include "app/fish_report.h"

#include <cmath>
#include <cstdio>

namespace bw {

bool FishReportDue(double runTime, double& lastAt) {
    // A negative lastAt is due at once, and so is a run time that has gone backwards.
    if (lastAt >= 0 && runTime >= lastAt && runTime - lastAt < kFishReportPeriod) return false;
    lastAt = runTime;
    return true;
}

size_t FishPositionsLine(const Tank& t, char* buf, size_t capacity) {
    if (!buf || capacity == 0) return 0;
    int n = std::snprintf(buf, capacity, "fish %zu:", t.fish.size());
    if (n < 0) n = 0;
    // snprintf returns the length it wanted, not what fitted: with a capacity of 4, len becomes 3.
    size_t len = static_cast<size_t>(n) < capacity ? static_cast<size_t>(n) : capacity - 1;
    for (const Fish& f : t.fish) {
        char one[48];
        const double x = std::isfinite(f.position.x) ? f.position.x : 0.0;
        const double y = std::isfinite(f.position.y) ? f.position.y : 0.0;
        const int m = std::snprintf(one, sizeof one, " %.0f,%.0f", x, y);
        // Stops before a fish that would not fit whole with the closing zero.
        if (m <= 0 || len + static_cast<size_t>(m) >= capacity) break;
        for (int i = 0; i < m; ++i) buf[len++] = one[i];
        buf[len] = 0;
    }
    return len;
}

}  // namespace bw
