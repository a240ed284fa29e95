/*
 * Words the difference between two sightings of a crab as at most one line, and words a cheer
 * separately. The caller's buffer is filled only when there is something to say.
 */
#include "app/crab_report.h"

#include <cstdio>

namespace bw {

bool CrabChangeLine(char (&buf)[128], size_t i, const CrabSeen& was, const CrabSeen& now,
                    Vec2 at) {
    const unsigned long long w = was.window;
    const unsigned long long n = now.window;
    const double x = at.x, y = at.y;
    // Tested first: a crab thrown off and airborne in the same step would also match the last test
    // and be reported as merely leaving.
    if (now.shakenOff && !was.shakenOff) {
        std::snprintf(buf, sizeof buf, "crab %zu: thrown off window %llx at %.0f,%.0f", i, w, x,
                      y);
        return true;
    }
    if (was.airborne && !now.airborne) {
        if (n)
            std::snprintf(buf, sizeof buf, "crab %zu: lands on window %llx at %.0f,%.0f", i, n, x,
                          y);
        else
            std::snprintf(buf, sizeof buf, "crab %zu: lands on the sand at %.0f,%.0f", i, x, y);
        return true;
    }
    // Window 0 stands for the sand, so a crab that takes off from there gives no line.
    if (!was.airborne && now.airborne && w) {
        std::snprintf(buf, sizeof buf, "crab %zu: leaves window %llx", i, w);
        return true;
    }
    return false;
}

void CheerLine(char (&buf)[128], size_t i) {
    std::snprintf(buf, sizeof buf, "crab %zu: cheers", i);
}

}  // namespace bw
