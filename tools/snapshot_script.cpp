/*
 * Decides where the made-up windows stand, on which frames the scripted events fall and where the
 * whale is least hidden. The schedule functions keep no state: they place events relative to the
 * run length n, the value SnapshotFrameCount gives. OpenWaterSpot and WhaleCovered share one
 * sampled measure of window cover. ChaosCrabParty is the one function here that changes the tank.
 */
#include "tools/snapshot_script.h"

#include <algorithm>
#include <cmath>

namespace bw {

std::vector<SnapshotWindow> SnapshotWindows(const SnapshotOptions& o, i32 stripTop) {
    if (o.maximized)
        return {{{0, 0, kSnapshotWidth, stripTop >= 0 ? stripTop : kSnapshotHeight}, 0}};
    if (o.mockApps)
        return {{{415, 422, 840, 592}, 2}, {{768, 86, 1236, 412}, 1}, {{42, 134, 472, 558}, 0}};
    return {{{520, 380, 860, 600}, 0}, {{248, 150, 1200, 470}, 0}, {{90, 250, 560, 560}, 0}};
}

int SnapshotFrameCount(float seconds) {
    constexpr float kMaxSeconds = 600;
    // The negated test also catches NaN. 0.5 s gives 30 frames, raised to 60; 1.5 s gives 90; 600
    // s gives 36000.
    if (!(seconds > 0)) seconds = 0;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    const int n = static_cast<int>(std::trunc(seconds * 60.0f));
    return n < 60 ? 60 : n;
}

bool FrontWindowRises(int i, int n) {
    // Both bounds are strict: with n = 60 the frames are 21 to 29, so the window rises 9 px in
    // all.
    return 3 * i > n && 2 * i < n;
}

// Six frames at -38 and six at +38 cancel out, 228 px each way, so the window ends the shake where
// it began.
int ChaosShakeStep(int i, int n) {
    if (i >= n - 10) return 0;
    if (i >= n - 16) return 38;
    if (i >= n - 22) return -38;
    return 0;
}

bool ChaosCheerFrame(int i, int n) {
    // The remainder counts from the first cheer, not from frame 0. With n = 60 the cheers fall on
    // frames 2, 5, 8 and so on up to 41.
    return i >= n - 94 && i <= n - 19 && (94 - n + i) % 3 == 0;
}

int ChaosCrabFrame(int n) {
    return n - 110 > 1 ? n - 110 : 1;
}

namespace {

// The share of the box (sampled on a 16 x 6 grid) inside any window.
float CoveredShare(const std::vector<SnapshotWindow>& windows, const RectF& box) {
    constexpr int kX = 16, kY = 6;
    int covered = 0;
    for (int j = 0; j < kY; ++j)
        for (int i = 0; i < kX; ++i) {
            const float x = box.left + (float(i) + 0.5f) * box.Width() / kX;
            const float y = box.top + (float(j) + 0.5f) * box.Height() / kY;
            for (const SnapshotWindow& w : windows)
                if (x >= float(w.rect.left) && x < float(w.rect.right) && y >= float(w.rect.top) &&
                    y < float(w.rect.bottom)) {
                    ++covered;
                    break;
                }
        }
    return float(covered) / float(kX * kY);
}

RectF BoxAt(Vec2 c) {
    return {c.x + kWhaleBox.left, c.y + kWhaleBox.top, c.x + kWhaleBox.right,
            c.y + kWhaleBox.bottom};
}

}  // namespace

float WhaleCovered(const std::vector<SnapshotWindow>& windows, Vec2 centre) {
    return CoveredShare(windows, BoxAt(centre));
}

Vec2 OpenWaterSpot(const std::vector<SnapshotWindow>& windows, const RectF& water, float direction,
                   float skip, float travel, Vec2 prefer) {
    const float d = direction < 0 ? -1.0f : 1.0f;
    // Centres that keep the box inside the water from the first seen position to the last.
    const float a = skip * d, b = (skip + travel) * d;
    // The offsets a and b are signed, so min and max serve both directions. With water from 0 to
    // 1280, direction 1, skip 0 and travel 100, the centre may start between 233 and 973; from 973
    // the nose ends at 973 + 100 + 207 = 1280.
    const float minX = water.left - kWhaleBox.left - std::min(a, b);
    const float maxX = water.right - kWhaleBox.right - std::max(a, b);
    const float minY = water.top - kWhaleBox.top, maxY = water.bottom - kWhaleBox.bottom;
    // Water smaller than the swept box has no valid centre; prefer then comes back untested.
    if (!(maxX >= minX) || !(maxY >= minY)) return prefer;
    Vec2 best = prefer;
    float bestCover = 2, bestDistance = 0;
    constexpr int kSteps = 24;
    for (int j = 0; j <= kSteps; ++j)
        for (int i = 0; i <= kSteps; ++i) {
            const Vec2 c{minX + (maxX - minX) * float(i) / kSteps,
                         minY + (maxY - minY) * float(j) / kSteps};
            // The box at the start, middle and end of what is seen.
            float cover = 0;
            for (float k : {0.0f, 0.5f, 1.0f})
                cover += CoveredShare(windows, BoxAt({c.x + a + (b - a) * k, c.y}));
            const float dx = c.x - prefer.x, dy = c.y - prefer.y;
            const float distance = dx * dx + dy * dy;
            // One sample point is 1/96 of a share, far above the 1e-4 tolerance, so the tolerance
            // only absorbs rounding in the sums. Squared distance is enough to rank the ties.
            if (cover < bestCover - 1e-4f ||
                (cover < bestCover + 1e-4f && distance < bestDistance)) {
                best = c;
                bestCover = cover;
                bestDistance = distance;
            }
        }
    return best;
}

bool ChaosCrabParty(Tank& t, WindowHandle front) {
    size_t pick[2] = {3, 4};
    int found = 0;
    for (size_t i = 0; i < t.crabs.size() && found < 2; ++i)
        if (!t.crabs[i].airborne && t.crabs[i].ledgeWindow == front) pick[found++] = i;
    // With fewer than two crabs found, pick still holds index 4, so five crabs must exist before
    // it is used.
    if (found < 2 && t.crabs.size() < 5) return false;
    Crab& a = t.crabs[pick[0]];
    Crab& b = t.crabs[pick[1]];
    const bool aLeft = a.position.x <= b.position.x;
    for (Crab* c : {&a, &b}) {
        const bool left = (c == &a) == aLeft;
        c->direction = left ? 1.0f : -1.0f;  // facing each other
        c->waveSide = left ? 1 : -1;
        c->cheerTime = 0.65f;
        c->greetTime = 0.95f;
        c->bounce = 1;
        c->pauseTime = 0.45f;
    }
    const Vec2 mid{(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2 - 34};
    if (t.env.effects) t.env.effects->SpawnTextPopup(mid, kChaosPartyText, {1, 0.851f, 0.239f, 1}, false);
    return true;
}

}  // namespace bw
