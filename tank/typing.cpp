/*
 * Forwards the tank's reaction interface to the whale and crab code, so the tank need not call
 * either of them directly.
 */
#include "tank/typing.h"

#include "tank/crab.h"
#include "tank/whale.h"

namespace bw {

void CreatureReactions::WhaleClicked(Tank& t, Vec2 click) {
    ClickWhale(t, click);
}

void CreatureReactions::KeyTyped(Tank& t, bool forced) {
    (void)TypingReaction(t, forced, false);
}

bool RunTypingReaction(Tank& tank, bool forced) {
    if (!tank.env.reactions) return false;
    tank.env.reactions->KeyTyped(tank, forced);
    return true;
}

}  // namespace bw
