// What the night brings: jellyfish that drift in after dusk and fade out at dawn, and the
// shooting stars that cross the sky.
#pragma once

#include "tank/tank.h"

namespace bw {

// Jellyfish enter while night is above 0.6 (at most three at a time), fade in, bob and
// drift, and fade out and go once night falls to 0.6 or below.
void UpdateJellyfish(Tank& t, float dt);

// Advances the star while one flies; otherwise, at night, may start one over a random view.
void UpdateShootingStar(Tank& t, float dt);

inline constexpr Color kJellyColours[3] = {Rgb(0xFF8AD8), Rgb(0x7DE8FF), Rgb(0xB9A4FF)};

}  // namespace bw
