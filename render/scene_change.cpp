/*
 * Decides whether a view needs drawing again by combining a hash of its still inputs with a
 * cautious search for visible motion. SceneViewChanged asks SceneStillKey and SceneMovesInView,
 * then compares both with the caller's SceneStill. The search puts a padded box around each item's
 * position and stops at the first one that shows. A new input to the picture must reach the key or
 * the search, or its change stays undrawn.
 */
#include "render/scene_change.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "base/lang.h"
#include "game/catalogue.h"

namespace bw {

namespace {

// The running value feeds each step, so the order of the Add calls matters and must stay the same
// between frames.
class Hasher {
public:
    void Add(u64 v) {
        h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
        h_ *= 0xFF51AFD7ED558CCDull;
    }
    // Hashes the bit pattern, so an unchanged NaN keeps the key, while 0 and -0 count as
    // different.
    void Add(float v) { Add(static_cast<u64>(std::bit_cast<u32>(v))); }
    void Add(i32 v) { Add(static_cast<u64>(static_cast<u32>(v))); }
    void Add(bool v) { Add(static_cast<u64>(v ? 1 : 2)); }
    void Add(const RectI& r) {
        Add(r.left);
        Add(r.top);
        Add(r.right);
        Add(r.bottom);
    }
    void Add(const Color& c) {
        Add(c.r);
        Add(c.g);
        Add(c.b);
        Add(c.a);
    }
    u64 Value() const { return h_; }

private:
    u64 h_ = 0x84222325CBF29CE4ull;
};

// Where things can be seen: the view, less whatever lies wholly inside one window.
class Sight {
public:
    Sight(const SceneView& v, const Tank& t) : view_(v.windowRect.ToF()), tank_(t) {}

    // Clips to the view first, so a fish at -50..50 in a view starting at 0 is hidden by a window
    // covering 0..50. A box covered only by two windows together still counts as seen, which costs
    // a redraw but loses no motion.
    bool Sees(const RectF& bounds) const {
        if (!Finite(bounds)) return true;  // a broken record is drawn as whatever it is
        // Only the part inside the view can show.
        const RectF r{std::max(bounds.left, view_.left), std::max(bounds.top, view_.top),
                      std::min(bounds.right, view_.right), std::min(bounds.bottom, view_.bottom)};
        if (!(r.left < r.right && r.top < r.bottom)) return false;
        for (const WindowInfo& w : tank_.windows) {
            const RectF q = w.rect.ToF();
            if (q.left <= r.left && r.right <= q.right && q.top <= r.top && r.bottom <= q.bottom)
                return false;
        }
        return true;
    }
    // Over the windows: the overlay layer is drawn after they are erased.
    bool InView(const RectF& r) const {
        return !Finite(r) || (r.left < view_.right && view_.left < r.right &&
                              r.top < view_.bottom && view_.top < r.bottom);
    }

private:
    static bool Finite(const RectF& r) {
        return std::isfinite(r.left) && std::isfinite(r.top) && std::isfinite(r.right) &&
               std::isfinite(r.bottom);
    }
    RectF view_;
    // Held by reference, so the tank must outlive this object.
    const Tank& tank_;
};

RectF Around(Vec2 p, float rx, float ry) {
    return {p.x - rx, p.y - ry, p.x + rx, p.y + ry};
}

template <class List, class Fn>
bool AnySeen(const List& list, Fn&& bounds, const Sight& sight) {
    for (const auto& item : list)
        if (sight.Sees(bounds(item))) return true;
    return false;
}

template <class List, class Fn>
bool AnyInView(const List& list, Fn&& bounds, const Sight& sight) {
    for (const auto& item : list)
        if (sight.InView(bounds(item))) return true;
    return false;
}

}  // namespace

u64 SceneStillKey(const SceneView& v, const Tank& t, bool showTank) {
    Hasher h;
    h.Add(v.windowRect);
    h.Add(v.stripRect);
    h.Add(v.viewScale);
    h.Add(v.s);
    h.Add(v.overlayBounds);
    h.Add(showTank);
    h.Add(v.debug);
    h.Add(v.probe);
    h.Add(v.tools.overlayLayer);
    h.Add(v.tools.skipWindowErase);
    if (!showTank) return h.Value();
    h.Add(t.night);
    h.Add(t.twilight);
    h.Add(static_cast<u64>(CurrentLang()));
    h.Add(static_cast<u64>(t.env.event));
    // List lengths go in before the items, so values cannot slide from one list into the next
    // unnoticed.
    h.Add(static_cast<u64>(t.windows.size()));
    for (const WindowInfo& w : t.windows) {
        h.Add(static_cast<u64>(w.window));
        h.Add(w.rect);
    }
    h.Add(static_cast<u64>(t.views.size()));
    for (const ViewGeom& g : t.views) {
        h.Add(g.window);
        h.Add(g.strip);
        h.Add(g.scale);
    }
    h.Add(static_cast<u64>(t.pebbles.size()));
    for (const Pebble& p : t.pebbles) {
        h.Add(p.x);
        h.Add(p.depth);
        h.Add(p.size);
        h.Add(p.colour);
    }
    h.Add(static_cast<u64>(t.seaweed.size()));
    for (const SeaweedStrand& s : t.seaweed) {
        h.Add(s.x);
        h.Add(s.height);
        h.Add(s.colour);
    }
    // Without records no decoration enters the key; with them, one flag each says whether its
    // value is exactly 1.
    if (t.env.records)
        for (int d = 0; d < kDecorCount; ++d) h.Add(t.env.records->decor.Get(DecorAt(d).id) == 1);
    return h.Value();
}

bool SceneMovesInView(const SceneView& v, const Tank& t, bool showTank) {
    if (!showTank) return false;
    const Sight sight(v, t);
    // A zero, negative or non-finite scale would shrink or break the boxes below, so it counts as
    // 1.
    const float s = v.s > 0 && std::isfinite(v.s) ? v.s : 1.0f;
    const float c = v.viewScale > 0 && std::isfinite(v.viewScale) ? v.viewScale : 1.0f;
    const RectF window = v.windowRect.ToF();

    // The strip's water (waves, light shafts) and the floor along the view's bottom
    // (caustics, swaying seaweed, the decorations' lights) move all the time.
    if (v.stripRect.top < v.stripRect.bottom && sight.Sees(v.stripRect.ToF())) return true;
    // The band reaches at least 140 units above the floor line, or 40 above the tallest strand. A
    // strand of 160 with s = 1, c = 1.5 and a window bottom of 1080 gives a floor at 1062 and a
    // top at 762.
    float tallest = 140;
    for (const SeaweedStrand& w : t.seaweed) tallest = std::max(tallest, w.height + 40);
    const float floor = window.bottom - 12 * c;
    if (sight.Sees({window.left, floor - tallest * std::max(s, c), window.right, window.bottom}))
        return true;

    // The box grows with size: 26 at s = 1 reaches 81.2 each way. The absolute value keeps a
    // negative size from turning the box inside out.
    if (AnySeen(t.fish, [s](const Fish& f) {
            const float r = (2.2f * std::fabs(f.size) + 24) * s;
            return Around(f.position, r, r);
        }, sight))
        return true;
    if (AnySeen(t.crabs, [s](const Crab& k) {
            const float r = (60 * std::fabs(k.size) + 24) * s;
            return Around(k.position, r, r);
        }, sight))
        return true;
    if (AnySeen(t.jellyfish, [s](const Jellyfish& j) {
            const float r = (3 * std::fabs(j.size) + 40) * s;
            return Around(j.position, r, r);
        }, sight))
        return true;
    if (t.whale.active) {
        const float S = std::fabs(t.whale.size) * s;
        const Vec2 w = t.whale.centre;
        if (sight.Sees({w.x - 0.8f * S, w.y - 1.1f * S, w.x + 0.8f * S, w.y + 0.6f * S}))
            return true;
    }
    if (t.star.Active() && sight.Sees(Around(t.star.head, 420 * s, 420 * s))) return true;
    const auto small = [s](const auto& e) { return Around(e.position, 64 * s, 64 * s); };
    if (AnySeen(t.pellets, small, sight) || AnySeen(t.bubbles, small, sight) ||
        AnySeen(t.ripples, small, sight) || AnySeen(t.particles, small, sight) ||
        AnySeen(t.season, small, sight))
        return true;
    // Hearts, icon pops and popups stay in front of the windows.
    if (v.tools.overlayLayer) {
        const auto overlay = [s](const auto& e) { return Around(e.position, 160 * s, 80 * s); };
        if (AnyInView(t.hearts, overlay, sight) || AnyInView(t.iconPops, overlay, sight) ||
            AnyInView(t.popups, overlay, sight))
            return true;
    }
    return false;
}

bool SceneViewChanged(const SceneView& v, const Tank& t, bool showTank, SceneStill& last) {
    const u64 key = SceneStillKey(v, t, showTank);
    const bool moving = SceneMovesInView(v, t, showTank);
    const bool always = v.probe || (showTank && v.debug);
    // A thing that has just left gives moving false but last.moving true: one more frame is drawn,
    // then the view rests.
    if (last.valid && !always && key == last.key && !moving && !last.moving) return false;
    // Stored before the caller draws, so if that draw fails the caller must clear last.valid, or
    // the lost frame counts as shown.
    last = {true, key, moving};
    return true;
}

}  // namespace bw
