// Crabs on the ledges: walking, riding a moving window, hopping off one that goes away,
// thrown off a shaken one, towers and greetings, and the cheer while the user types.
#pragma once

#include <cstddef>
#include "tank/tank.h"

namespace bw {

// The crab step of the frame update: each crab in list order, then towers and meetings.
void UpdateCrabs(Tank& t, float dt);
// One crab's own update (riders are moved by the tower step instead).
void UpdateCrab(Tank& t, size_t index, float dt);
// Riders follow their crab, jump or hop down; free crabs that meet climb or greet.
void CrabTowersAndMeetings(Tank& t, float dt);
// The crab at index is thrown off by a window (or a crab) moving at windowVelocity.
void ShakeOffCrab(Tank& t, size_t index, Vec2 windowVelocity);

// A key press from raw keyboard input (forced false), or the tool modes' scripted cheer
// (forced true). blocked: the aquarium is paused, every view is hidden or the session is
// locked, which only the caller knows. A key press is also ignored while typing reactions
// are switched off and during the keystroke cooldown. Returns true when the crabs reacted.
bool TypingReaction(Tank& t, bool forced, bool blocked = false);

// The fastest a throw sends a crab, in px/s times the scale: a window that jumps across the
// desktop in one scan must not fling its crabs out of reach.
constexpr float kMaxThrowSpeed = 3000.0f;

}  // namespace bw
