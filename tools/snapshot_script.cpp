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

}  // namespace bw
