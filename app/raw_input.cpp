/*
 * Picks key presses out of raw-input records and decides from four flags whether typing is
 * listened to.
 */
#include "app/raw_input.h"

#include <cstring>

namespace bw {

bool IsRawKeyPress(const u8* data, size_t size) {
    // The keyboard part's flags follow its 16-bit make code.
    constexpr size_t kFlagsAt = kRawInputHeaderSize + 2;
    // The flags are bytes 26 and 27, so 28 bytes are needed.
    if (!data || size < kFlagsAt + 2) return false;
    u32 type = 0;
    std::memcpy(&type, data, sizeof(type));
    if (type != kRawTypeKeyboard) return false;
    u16 flags = 0;
    std::memcpy(&flags, data + kFlagsAt, sizeof(flags));
    // Only the lowest bit counts: flags of 2 are a press, 3 a release.
    return (flags & kRawKeyBreak) == 0;
}

bool TypingReactionOpen(const TypingGate& g) {
    return g.typingReact && !g.paused && !g.allViewsHidden && !g.sessionLocked;
}

}  // namespace bw
