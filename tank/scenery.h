// The scenery of every view: seaweed strands and pebbles, drawn at random from the shared
// generator when the views change.
#pragma once

#include "tank/tank.h"

namespace bw {

inline constexpr Color kSeaweedColours[4] = {Rgb(0x3FAF5A, 0.95f), Rgb(0x2E9C6A, 0.95f),
                                             Rgb(0x5BC46B, 0.95f), Rgb(0x2A8F4F, 0.95f)};
inline constexpr Color kPebbleColours[5] = {Rgb(0xC9B184), Rgb(0xB89D70), Rgb(0xE2CFA6),
                                            Rgb(0xA88F66), Rgb(0xF0E2C0)};

// Appends the strands and pebbles of one view (its window rectangle, scale and whether it
// has a strip).
void BuildViewScenery(Tank& t, const RectI& window, float scale, bool strip);

// Empties both lists and builds them for every view in order; with no views, once for the
// union rectangle at view 0's scale.
void BuildScenery(Tank& t);

}  // namespace bw
