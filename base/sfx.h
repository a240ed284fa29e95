// The names of the synthesised sound effects: the tank requests them by name and the
// sound engine plays them, so the names live below both.
#pragma once

#include "base/platform.h"

namespace bw::sound {

enum class Sfx : u32 {
    Bloop = 0,
    Plop = 1,
    Eat = 2,
    Fall = 3,
    Thud = 4,
    Whoosh = 5,
    Coin = 6,
    Fanfare = 7,
    Sparkle = 8,
    Chirp = 9,
    FriendUp = 10,
    WhaleSong = 11,
};

constexpr u32 kSfxCount = 12;
constexpr bool IsValidSfx(Sfx s) {
    return static_cast<u32>(s) < kSfxCount;
}
constexpr u32 SfxIndex(Sfx s) {
    return static_cast<u32>(s);
}
// An effect from a plain number (a benchmark's argument, a test of bad input); a negative
// or unknown number stays out of range and plays nothing.
constexpr Sfx SfxFromNumber(int n) {
    return static_cast<Sfx>(static_cast<u32>(n));
}

// Short names for logs and benchmark labels; "?" for a value out of range.
const char* SfxName(Sfx s);

}  // namespace bw::sound
