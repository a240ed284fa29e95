// A busy tank drawn through a canvas, for the speed measurements: the strip's water, a
// cached floor, seaweed, 30 fish (the scene's own fish looks, each part as the fish layer
// draws it), 10 crabs, a full list of bubbles and particles, night halos and three
// windows erased. Deterministic: the same frame number gives the same picture.
#pragma once

#include "render/canvas.h"

namespace bw::bench {

struct BusyScene {
    int width = 1920, height = 1080;
    ImageId floor = 0;
    Path weed;
};

// Makes the images and reserves the paths the scene draws with (once per canvas).
void PrepareBusyScene(Canvas& c, BusyScene& scene);
// One frame at time t (seconds).
void DrawBusyScene(Canvas& c, BusyScene& scene, float t);

}  // namespace bw::bench
