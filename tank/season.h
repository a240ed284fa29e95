// Seasonal events (snow and cherry blossom) that fill every view with falling flakes or
// petals, and the small life of the bought decorations.
#pragma once

#include <string_view>
#include "tank/tank.h"

namespace bw {

// "snow" and "sakura" have an effect; any other identifier is no event here.
SeasonEvent SeasonEventFromId(std::u16string_view id);

// How many season particles the views hold: max(20, total window width / (36 s)), or 0
// without an event.
size_t SeasonTarget(const Tank& t);

// The seasonal events' step: the achievement, new particles, their fall and removal.
void UpdateSeason(Tank& t, float dt);

// The shown decorations' effects: castle bubbles, the coral's glow, the chest.
void UpdateDecorations(Tank& t, float dt);

}  // namespace bw
