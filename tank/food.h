// Food: a feeding drops a handful of pellets that sink, sway and settle on the sand, where
// they lie for a while; typing drops single crumbs of the same kind. Fish eat them (fish.h).
#pragma once

#include "tank/tank.h"

namespace bw {

// The feeding action at a screen point (the feeding hotkey passes the mouse pointer).
void FeedAt(Tank& t, Vec2 point);
// The tray's and the settings page's feeding: a point over the middle of view 0.
void FeedFromMenu(Tank& t);
// One typing crumb in view v near x, if the crumb limits allow it; unless forced it falls
// only with probability 0.62. Returns true when a crumb was added.
bool DropTypingCrumb(Tank& t, const ViewGeom& v, float x, bool forced);
// Sinking, settling and removal of eaten or expired pellets.
void UpdatePellets(Tank& t, float dt);

size_t UntakenCrumbCount(const Tank& t);

}  // namespace bw
