// The whale: every eight to fifteen minutes it glides across behind the windows, trailing
// bubbles and spouting; the fish follow it; a click makes it react and pays once.
#pragma once

#include "tank/tank.h"

namespace bw {

inline constexpr float kFirstWhaleAfter = 540;  // s after start
inline constexpr float kSummonCooldown = 20;    // s between summons
inline constexpr int kWhaleCoins = 15;

// The whale's step of the frame update.
void UpdateWhale(Tank& t, float dt);
// A whale enters from off screen at a random side of view 0.
void WhaleEnters(Tank& t);
// The tray's and settings page's summon: only while none swims and the cooldown is over.
// True when a whale came.
bool SummonWhale(Tank& t);
// Particles and bubbles from the blowhole.
void WhaleSpouts(Tank& t);
// The reaction to a click that hit the whale (CreatureReactions runs it).
void ClickWhale(Tank& t, Vec2 click);
// The tool modes' whale: at a given place and direction, fully visible, spouting soon.
void PlaceWhale(Tank& t, Vec2 centre, float direction);

}  // namespace bw
