// Fish behaviour: each frame a fish builds the velocity it wants from layers (wandering,
// schooling, favourite spots, the whale, hiding, startles, the cursor, a call, food,
// fleeing) and steers towards it; eating makes it grow and earns coins.
#pragma once

#include <cstddef>
#include "tank/tank.h"

namespace bw {

// Updates the fish at index with frame time dt.
void UpdateFish(Tank& t, size_t index, float dt);
// Every fish in list order; raises activity while one flees or gulps.
void UpdateAllFish(Tank& t, float dt);
// Asks the fish at index to come into view of the first view. Past the end: nothing.
void CallFish(Tank& t, size_t index);

// --- Shared with the other modules that handle fish ---------------------------------

// The fish's record in the user's list while progress is recorded, else null.
FishRecord* RecordOfFish(Tank& t, size_t index);
// An unknown or missing species swims as the first row.
const SpeciesInfo& SpeciesOf(const Fish& f);

}  // namespace bw
