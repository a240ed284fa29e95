// The program icon: an orange fish in a rounded square of water, drawn through a Canvas
// into a transparent size x size target. Smaller sizes leave out what would blur (sand,
// seaweed, rim, bubbles) and let the fish fill more of the square.
#pragma once

#include "render/canvas.h"

namespace bw {

// The icon sizes of the ICO file, in their order.
inline constexpr int kIconSizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void DrawProgramIcon(Canvas& c, int size);

}  // namespace bw
