// The achievement badges: one round medallion per `icon` key of the catalogue, each with
// its own colours and picture, drawn through a Canvas into a size x size target.
#pragma once

#include <string_view>

#include "render/canvas.h"

namespace bw {

// Draws the badge of the key and returns true; an unknown key draws nothing and gives false.
bool DrawAchievementIcon(Canvas& c, std::string_view icon, int size);

}  // namespace bw
