// The profile mode's account of where the fish are, every few seconds, so a run on a real
// desktop (a display that changes size under it) can be checked from the outside.
#pragma once

#include <cstddef>
#include "tank/tank.h"

namespace bw {

// Seconds of run time between two lines.
constexpr double kFishReportPeriod = 1.0;

// True when a line is due at runTime, and notes it as given; lastAt starts negative.
bool FishReportDue(double runTime, double& lastAt);

// "fish <n>: <x>,<y> <x>,<y> ..." with whole-pixel positions in list order, cut after the
// fish that fit (the count stays whole). Returns the characters written before the zero.
size_t FishPositionsLine(const Tank& t, char* buf, size_t capacity);

}  // namespace bw
