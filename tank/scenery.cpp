/*
 * Fills the tank's seaweed and pebble lists with randomly placed items whose number follows the
 * width of each view. BuildViewScenery only appends, so BuildScenery empties both lists first and
 * then goes through the views in order, each draw advancing the shared generator.
 */
#include "tank/scenery.h"

#include <algorithm>
#include <cmath>
#include "base/rng.h"

namespace bw {

namespace {

// A broken layout must not ask for millions of strands or pebbles.
constexpr double kMaxPerView = 4096;

// The negated tests also turn NaN into 0, and the cap comes before the cast because converting an
// out-of-range double is undefined.
size_t CountFor(double width, double per) {
    if (!(per > 0) || !(width > 0)) return 0;
    return static_cast<size_t>(std::min(std::floor(width / per), kMaxPerView));
}

}  // namespace

void BuildViewScenery(Tank& t, const RectI& window, float scale, bool strip) {
    Rng& rng = t.rng;
    const float c = scale > 0 && std::isfinite(scale) ? scale : 1.0f;
    const float left = static_cast<float>(window.left);
    const float w = static_cast<float>(std::max(window.Width(), 0));
    // A window 1920 wide at scale 1 gets 11 strands, and an empty one still gets 3.
    const size_t strands = std::max<size_t>(CountFor(w, 170.0 * c), 3);
    for (size_t i = 0; i < strands; ++i) {
        SeaweedStrand st;
        st.x = left + rng.Uniform() * w;
        st.height = 40 + rng.Uniform() * (strip ? 55.0f : 80.0f);
        st.swayPhase = rng.Uniform() * 6.28f;
        st.bubbleTime = 1 + rng.Uniform() * 5;
        st.colour = kSeaweedColours[rng.Choice(4)];
        t.seaweed.push_back(st);
    }
    const size_t pebbles = CountFor(w, 14.0 * c);
    for (size_t i = 0; i < pebbles; ++i) {
        Pebble p;
        p.x = left + rng.Uniform() * w;
        p.depth = 3 + rng.Uniform() * 8;
        p.size = 1 + rng.Uniform() * 1.6f;
        p.colour = kPebbleColours[rng.Choice(5)];
        t.pebbles.push_back(p);
    }
}

void BuildScenery(Tank& t) {
    t.seaweed.clear();
    t.pebbles.clear();
    if (t.views.empty()) {
        const ViewGeom& v = ViewAtIndex(t, 0);
        BuildViewScenery(t, t.unionRect, v.scale, v.HasStrip());
        return;
    }
    for (const ViewGeom& v : t.views) BuildViewScenery(t, v.window, v.scale, v.HasStrip());
}

}  // namespace bw
