/*
 * Turns an effect number into its label through a table whose order must match the enum's values.
 */
#include "base/sfx.h"

namespace bw::sound {

const char* SfxName(Sfx s) {
    static constexpr const char* kNames[kSfxCount] = {
        "Bloop", "Plop",    "Eat",     "Fall",  "Thud",     "Whoosh",
        "Coin",  "Fanfare", "Sparkle", "Chirp", "FriendUp", "WhaleSong",
    };
    return IsValidSfx(s) ? kNames[SfxIndex(s)] : "?";
}

}  // namespace bw::sound
