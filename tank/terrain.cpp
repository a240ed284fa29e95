#include "tank/terrain.h"

#include <algorithm>

namespace bw {

u64 HandleHash(WindowHandle h) {
    u8 bytes[8];
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<u8>(h >> (8 * i));
    u64 hash = 0xcbf29ce484222325ull;
    for (u8 b : bytes) {
        hash ^= b;
        hash *= 0x100000001b3ull;
    }
    return hash;
}

const WindowMemory* MovementMemory::Find(WindowHandle h) const {
    if (size_ == 0) return nullptr;
    const size_t mask = slots_.size() - 1;
    for (size_t i = HandleHash(h) & mask;; i = (i + 1) & mask) {
        const Slot& slot = slots_[i];
        if (!slot.used) return nullptr;
        if (slot.key == h) return &slot.value;
    }
}

void MovementMemory::Assign(const std::vector<WindowInfo>& windows) {
    size_t cap = 16;
    while (cap < windows.size() * 2) cap *= 2;
    if (slots_.size() < cap) slots_.resize(cap);
    for (Slot& slot : slots_) slot.used = false;
    size_ = 0;
    const size_t mask = slots_.size() - 1;
    for (const WindowInfo& w : windows) {
        size_t i = HandleHash(w.window) & mask;
        while (slots_[i].used && slots_[i].key != w.window) i = (i + 1) & mask;
        if (!slots_[i].used) ++size_;
        slots_[i] = {w.window, true, {w.rect, w.velocity}};
    }
}

void MeasureMovement(std::vector<WindowInfo>& windows, MovementMemory& memory, float dt) {
    // A NaN or tiny step would make the velocity NaN or endless; 1 ms is the floor.
    if (!(dt >= 0.001f)) dt = 0.001f;
    const float inv = 1.0f / dt;
    for (WindowInfo& w : windows) {
        if (const WindowMemory* then = memory.Find(w.window)) {
            // 64-bit differences: huge coordinates must not overflow.
            w.movement = {static_cast<float>(i64(w.rect.left) - then->rect.left),
                          static_cast<float>(i64(w.rect.top) - then->rect.top)};
            w.velocity = w.movement * inv * 0.4f + then->velocity * 0.6f;
        } else {
            w.movement = {};
            w.velocity = {};
        }
    }
    // Windows that were not seen this time are forgotten.
    memory.Assign(windows);
}

namespace {

struct Span {
    float a, b;
};

// Scratch lists kept between calls so a steady frame does not allocate.
struct SpanScratch {
    std::vector<Span> cur, next;
};

// Cuts [a, b] at height y by the windows in front (positions 0..front-1) and appends the
// spans wider than minWidth as ledges.
void CutCandidate(const std::vector<WindowInfo>& windows, size_t front, float a, float b,
                  float y, WindowHandle owner, float minWidth, SpanScratch& sc,
                  std::vector<Ledge>& out) {
    if (a >= b) return;
    sc.cur.clear();
    sc.cur.push_back({a, b});
    for (size_t j = 0; j < front && !sc.cur.empty(); ++j) {
        const RectI& r = windows[j].rect;
        // An empty or inverted rectangle hides nothing; cutting by it would duplicate spans.
        if (r.Empty()) continue;
        // Strict top test: windows whose tops line up do not cut each other.
        if (!(y > static_cast<float>(r.top) && y - 6.0f <= static_cast<float>(r.bottom)))
            continue;
        const float wl = static_cast<float>(r.left), wr = static_cast<float>(r.right);
        sc.next.clear();
        for (const Span& sp : sc.cur) {
            if (sp.b <= wl || sp.a >= wr) {
                sc.next.push_back(sp);
                continue;
            }
            if (sp.a < wl) sc.next.push_back({sp.a, wl});
            if (wr < sp.b) sc.next.push_back({wr, sp.b});
        }
        sc.cur.swap(sc.next);
    }
    for (const Span& sp : sc.cur)
        if (sp.b - sp.a > minWidth) out.push_back({sp.a, sp.b, y, owner});
}

void BuildLedgesForView(const std::vector<WindowInfo>& windows, const ViewGeom& v,
                        SpanScratch& sc, std::vector<Ledge>& out) {
    const float L = static_cast<float>(v.window.left), R = static_cast<float>(v.window.right);
    const float T = static_cast<float>(v.window.top);
    // A failed DPI read must not turn the margins around and put ledges outside the view.
    const float s = v.scale > 0 && v.scale < 64 ? v.scale : 1.0f;
    const float F = FloorLine(v.window, s);
    if (v.window.Empty()) return;
    const float minWidth = 24.0f * s;
    for (size_t i = 0; i < windows.size(); ++i) {
        const RectI& r = windows[i].rect;
        if (r.Empty()) continue;  // no top edge to walk on
        const float y = static_cast<float>(r.top);
        if (!(T + 40.0f * s <= y && y <= F - 10.0f)) continue;
        CutCandidate(windows, i, std::max(L, static_cast<float>(r.left)),
                     std::min(R, static_cast<float>(r.right)), y, windows[i].window, minWidth,
                     sc, out);
    }
    // A view lower than its floor margin has no sand inside it.
    if (F >= T) CutCandidate(windows, windows.size(), L, R, F, 0, minWidth, sc, out);
}

}  // namespace

void BuildLedges(const std::vector<WindowInfo>& windows, const std::vector<ViewGeom>& views,
                 std::vector<Ledge>& out) {
    static thread_local SpanScratch sc;  // scratch, kept to allocate nothing
    out.clear();
    for (const ViewGeom& v : views) BuildLedgesForView(windows, v, sc, out);
}

bool Covered(const std::vector<WindowInfo>& windows, Vec2 p) {
    for (const WindowInfo& w : windows) {
        const RectI& r = w.rect;
        if (p.x >= static_cast<float>(r.left) && p.x < static_cast<float>(r.right) &&
            p.y >= static_cast<float>(r.top) && p.y < static_cast<float>(r.bottom))
            return true;
    }
    return false;
}

}  // namespace bw
