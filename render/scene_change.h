// Whether a view's next frame can differ from the last one drawn into it, so an unchanged
// frame is neither drawn nor presented. Everything that animates (creatures, effects, the
// strip's water, the floor's caustics and seaweed, the overlay's hearts and popups) counts
// as changing while any of it can be seen in the view; a thing wholly inside one window's
// rectangle cannot, since the scene erases the windows. Whatever else the picture depends
// on (the view's geometry, the windows, the colours of the hour, the scenery, the tools'
// flags) is folded into a key.
#pragma once

#include "render/scene.h"

namespace bw {

// What the last frame drawn into a view showed, for the next decision.
struct SceneStill {
    bool valid = false;  // false: nothing drawn yet
    u64 key = 0;
    bool moving = false;  // something animating could be seen
};

// The fingerprint of everything but the animations the view's picture depends on.
u64 SceneStillKey(const SceneView& view, const Tank& tank, bool showTank);

// True when something that animates can be seen in the view now.
bool SceneMovesInView(const SceneView& view, const Tank& tank, bool showTank);

// True when the frame must be drawn: the first frame, a changed key, something moving
// now, or something that was moving in the last drawn frame (its last position must be
// redrawn away). The debug overlay and the probe marker always draw. On true, `last`
// becomes this frame, which the caller is about to draw.
bool SceneViewChanged(const SceneView& view, const Tank& tank, bool showTank, SceneStill& last);

}  // namespace bw
