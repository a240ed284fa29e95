#include "tools/snapshot_script.h"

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
    if (!(seconds > 0)) seconds = 0;
    if (seconds > kMaxSeconds) seconds = kMaxSeconds;
    const int n = static_cast<int>(std::trunc(seconds * 60.0f));
    return n < 60 ? 60 : n;
}

bool FrontWindowRises(int i, int n) {
    return 3 * i > n && 2 * i < n;
}

int ChaosShakeStep(int i, int n) {
    if (i >= n - 10) return 0;
    if (i >= n - 16) return 38;
    if (i >= n - 22) return -38;
    return 0;
}

bool ChaosCheerFrame(int i, int n) {
    return i >= n - 94 && i <= n - 19 && (94 - n + i) % 3 == 0;
}

int ChaosCrabFrame(int n) {
    return n - 110 > 1 ? n - 110 : 1;
}

bool ChaosCrabParty(Tank& t, WindowHandle front) {
    size_t pick[2] = {3, 4};
    int found = 0;
    for (size_t i = 0; i < t.crabs.size() && found < 2; ++i)
        if (!t.crabs[i].airborne && t.crabs[i].ledgeWindow == front) pick[found++] = i;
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
