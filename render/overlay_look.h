// How the overlay layer looks: the fade and pop of hearts, icons and text popups, and the
// placement of a clicked fish's name tag. The text's size comes from the canvas.
#pragma once

#include "render/layer_env.h"
#include "tank/tank.h"

namespace bw {

// Rising hearts pop up from half size over 0.15 s and fade over their last 0.4 s.
float HeartAlpha(const Heart& h);
float HeartScale(const Heart& h);

struct IconPopLook {
    float scale = 1;  // pop scale q
    float alpha = 1;  // fade a
};
IconPopLook IconPopAt(const IconPop& icon);

// A popup is fully visible between 15 % and 70 % of its life.
float TextPopupAlpha(const TextPopup& p);

// Friendship level 0..5: the thresholds 1, 4, 10, 20, 35 that the love has reached.
int FriendshipLevel(int love);

struct NameTagLook {
    float cx = 0, left = 0, top = 0, right = 0, bottom = 0;
    float crownWidth = 0;  // 14 s at level 5
    float textLeft = 0;    // where the text itself starts
    float alpha = 1;
    int level = 0;
};
// The tag of the fish whose text measures textSize; false when the fish shows none (no
// happy time, or its centre lies behind a window).
bool ComputeNameTag(const Fish& fish, float aspect, Vec2 textSize, const LayerEnv& env,
                    NameTagLook& out);

}  // namespace bw
