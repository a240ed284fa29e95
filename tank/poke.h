// Clicks on the bare desktop reach the tank here: coin bubbles, the shooting star, the
// whale, fish and crabs answer them. Greeting a fish again and again raises its
// friendship; too many clicks in a row startle it.
#pragma once

#include <cstddef>
#include "tank/tank.h"

namespace bw {

// True when something in the tank took the click at p.
bool DesktopClick(Tank& t, Vec2 p);
// The fish at index was clicked at p.
void PokeFish(Tank& t, size_t index, Vec2 p);
// The crab at index was clicked: it jumps.
void ClickCrab(Tank& t, size_t index);

// Hit tests, with s the scale of view 0.
bool FishHitValue(const Fish& f, Vec2 p, float s, float& d);  // d <= 1: hit
bool CrabHit(const Crab& c, Vec2 p, float s);
bool WhaleHit(const Whale& w, Vec2 p, float s);

}  // namespace bw
