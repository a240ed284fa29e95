// The profile mode's account of the crabs: one line each time a crab lands, leaves its
// ledge or is thrown off, so a run on a real desktop can be checked from the outside.
#pragma once

#include <cstddef>
#include <vector>
#include "tank/tank.h"

namespace bw {

struct CrabSeen {
    bool airborne = true;
    bool shakenOff = false;
    WindowHandle window = 0;
    bool cheering = false;
};

// What was last reported of each crab.
struct CrabWatch {
    std::vector<CrabSeen> seen;
};

// Calls emit(line) for every crab whose state changed since the last call, in list order.
// Lines: "crab <i>: lands on window <hex> at <x>,<y>", "... lands on the sand at <x>,<y>",
// "crab <i>: thrown off window <hex> at <x>,<y>", "crab <i>: leaves window <hex>", and
// "crab <i>: cheers" when a cheer starts (typing reached the tank).
template <class Emit>
void ReportCrabChanges(const Tank& t, CrabWatch& watch, Emit emit);

// One line for crab i going from `was` to `now` into buf; false when nothing is worth saying.
bool CrabChangeLine(char (&buf)[128], size_t i, const CrabSeen& was, const CrabSeen& now,
                    Vec2 at);

void CheerLine(char (&buf)[128], size_t i);

template <class Emit>
void ReportCrabChanges(const Tank& t, CrabWatch& watch, Emit emit) {
    if (watch.seen.size() != t.crabs.size()) watch.seen.resize(t.crabs.size());
    for (size_t i = 0; i < t.crabs.size(); ++i) {
        const Crab& c = t.crabs[i];
        CrabSeen now;
        now.airborne = c.airborne;
        now.shakenOff = c.shakenOff;
        // In the air it is still reported against the window it left.
        now.window = c.airborne ? watch.seen[i].window : c.ledgeWindow;
        now.cheering = c.cheerTime > 0;
        char line[128];
        if (CrabChangeLine(line, i, watch.seen[i], now, c.position)) emit(line);
        if (now.cheering && !watch.seen[i].cheering) {
            CheerLine(line, i);
            emit(line);
        }
        watch.seen[i] = now;
    }
}

}  // namespace bw
