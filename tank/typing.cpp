#include "tank/typing.h"

namespace bw {

namespace {
TypingReactionFn gReaction = nullptr;
}

void SetTypingReaction(TypingReactionFn reaction) { gReaction = reaction; }

bool RunTypingReaction(Tank& tank, bool forced) {
    if (!gReaction) return false;
    gReaction(tank, forced);
    return true;
}

}  // namespace bw
