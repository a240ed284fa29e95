/*
 * Turns the ages, lives and positions of overlay items into opacities, scales and a tag rectangle.
 * The functions hold no state and draw nothing, so the same record gives the same look at any
 * call. The icon and text curves run on the elapsed share of life, while the heart curves count
 * seconds.
 */
#include "render/overlay_look.h"

#include <algorithm>

namespace bw {

namespace {

// age / life, 0 for a record without a life.
float LifeFraction(float age, float life) {
    // A life of 0 or less counts as finished, so both curves that use it end faded out.
    return life > 0 ? Clamp01(age / life) : 1.0f;
}

}  // namespace

float HeartAlpha(const Heart& h) {
    return std::clamp((h.life - h.age) / 0.4f, 0.0f, 1.0f);
}

float HeartScale(const Heart& h) {
    return h.age < 0.15f ? h.size * (0.5f + 0.5f * h.age / 0.15f) : h.size;
}

IconPopLook IconPopAt(const IconPop& icon) {
    const float p = LifeFraction(icon.age, icon.life);
    IconPopLook k;
    // The pieces meet: 0.45 rises to 1.17 at p = 0.16, then settles to 1 at 0.28; p = 0.22 gives
    // 1.085.
    if (p < 0.16f)
        k.scale = 0.45f + 0.72f * p / 0.16f;
    else if (p < 0.28f)
        k.scale = 1.17f - 0.17f * (p - 0.16f) / 0.12f;
    else
        k.scale = 1;
    k.alpha = p <= 0.68f ? 1.0f : std::max(1 - (p - 0.68f) / 0.32f, 0.0f);
    return k;
}

float TextPopupAlpha(const TextPopup& t) {
    const float p = LifeFraction(t.age, t.life);
    if (p < 0.15f) return p / 0.15f;
    if (p <= 0.7f) return 1;
    return std::max(1 - (p - 0.7f) / 0.3f, 0.0f);
}

int FriendshipLevel(int love) {
    int level = 0;
    for (int threshold : {1, 4, 10, 20, 35}) level += love >= threshold ? 1 : 0;
    return level;
}

bool ComputeNameTag(const Fish& fish, float aspect, Vec2 textSize, const LayerEnv& env,
                    NameTagLook& out) {
    if (!(fish.happyTime > 0) || !Drawable(fish.position)) return false;
    const Vec2 at = fish.position;
    if (env.windows)
        for (const WindowInfo& w : *env.windows)
            if (at.x >= static_cast<float>(w.rect.left) && at.x < static_cast<float>(w.rect.right) &&
                at.y >= static_cast<float>(w.rect.top) && at.y < static_cast<float>(w.rect.bottom))
                return false;
    const float s = env.s;
    out.level = FriendshipLevel(fish.love);
    out.crownWidth = out.level == 5 ? 14 * s : 0;
    const float hw = 58.4f * s;
    const float xw = textSize.x + out.crownWidth;
    const float half = (std::max(hw, xw) + 16 * s) / 2;
    const float height = textSize.y + 19.4f * s;
    out.alpha = std::min(fish.happyTime / 0.35f, 1.0f);

    const float lo = static_cast<float>(env.overlayBounds.left) + half + 4;
    const float hi = static_cast<float>(env.overlayBounds.right) - half - 4;
    // If the tag is wider than the bounds, hi falls below lo; std::clamp forbids that, while this
    // picks one edge.
    out.cx = at.x > hi ? hi : std::max(at.x, lo);
    const float top = at.y - s * fish.size * (aspect + 0.75f) - 6 * s - height;
    out.top = std::max(top, static_cast<float>(env.overlayBounds.top) + 4);
    out.left = out.cx - half;
    out.right = out.cx + half;
    out.bottom = out.top + height;
    // Crown and text are centred together, so the text starts after the crown's width.
    out.textLeft = out.cx - xw / 2 + out.crownWidth;
    return true;
}

}  // namespace bw
