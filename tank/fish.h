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

// --- Shared by the creature modules ------------------------------------------------

// The effects attached to the tank, or a sink that shows nothing.
EffectsSink& EffectsOf(Tank& t);
// The progress hooks while progress is recorded, else null.
ProgressHooks* RecordedProgress(Tank& t);
// The fish's record in the user's list while progress is recorded, else null.
FishRecord* RecordOfFish(Tank& t, size_t index);
// View 0's scale, never zero or negative (a broken layout must not divide by zero).
float SimScale(const Tank& t);
// An unknown or missing species swims as the first row.
const SpeciesInfo& SpeciesOf(const Fish& f);
// v scaled to length 1, or the fallback when v is (almost) zero.
Vec2 UnitOr(Vec2 v, Vec2 fallback);
// "prefix" + decimal value + "suffix" into a small fixed buffer; returns the text.
std::u16string_view FormatNumberText(char16_t (&buf)[32], std::u16string_view prefix,
                                     long long value, std::u16string_view suffix);

}  // namespace bw
