// The crabs' typing reaction and the whale's click reaction as the rest of the program
// reaches them: the raw keyboard input of the main window calls RunTypingReaction, which
// runs the reaction of the tank's environment (env.reactions). Without one a key press
// does nothing.
#pragma once

#include "tank/tank.h"

namespace bw {

// The reactions of the tank's own creatures (the crabs' TypingReaction, the whale's
// ClickWhale); the program owns one and hands it to its tank.
class CreatureReactions final : public TankReactions {
public:
    void WhaleClicked(Tank& t, Vec2 click) override;
    void KeyTyped(Tank& t, bool forced) override;
};

// Runs the tank's reaction when it has one; false when there is none.
bool RunTypingReaction(Tank& tank, bool forced);

}  // namespace bw
