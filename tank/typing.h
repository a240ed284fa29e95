// The crabs' typing reaction as the rest of the program reaches it: the raw keyboard input
// of the main window and the tool modes call RunTypingReaction; the crabs' code sets the
// reaction once at start (SetTypingReaction). Until it is set, a key press does nothing.
#pragma once

namespace bw {

struct Tank;

using TypingReactionFn = void (*)(Tank& tank, bool forced);

void SetTypingReaction(TypingReactionFn reaction);
// Runs the reaction when one is set; false when there is none.
bool RunTypingReaction(Tank& tank, bool forced);

}  // namespace bw
