// Small helpers every creature module shares (fish, pokes, food, and the crabs to come), so
// none of them needs another creature's header.
#pragma once

#include <string_view>
#include "tank/tank.h"

namespace bw {

// The effects attached to the tank, or a sink that shows nothing.
EffectsSink& EffectsOf(Tank& t);
// The progress hooks while progress is recorded, else null.
ProgressHooks* RecordedProgress(Tank& t);
// View 0's scale, never zero or negative (a broken layout must not divide by zero).
float SimScale(const Tank& t);
// v scaled to length 1, or the fallback when v is (almost) zero.
Vec2 UnitOr(Vec2 v, Vec2 fallback);
// "prefix" + decimal value + "suffix" into a small fixed buffer; returns the text.
std::u16string_view FormatNumberText(char16_t (&buf)[32], std::u16string_view prefix,
                                     long long value, std::u16string_view suffix);

}  // namespace bw
