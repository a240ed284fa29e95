// The scripted scene of the snapshot mode: the made-up desktop and the frame schedule.
// Kept free of the graphics so the script itself can be tested.
#pragma once

#include <vector>
#include "tools/tool_options.h"
#include "base/geom.h"
#include "tank/tank.h"

namespace bw {

constexpr i32 kSnapshotWidth = 1280;
constexpr i32 kSnapshotHeight = 720;
constexpr u32 kSnapshotSeed = 7;

struct SnapshotWindow {
    RectI rect;
    int appKind = 0;  // the mock application drawn in it (mock apps only)
};

// Front to back. stripTop < 0 means there is no strip.
std::vector<SnapshotWindow> SnapshotWindows(const SnapshotOptions& o, i32 stripTop);

// trunc(seconds * 60), at least 60 frames. Seconds that are not a number count as 0, and
// the run is capped at ten simulated minutes so a mistyped value cannot hang the tool.
int SnapshotFrameCount(float seconds);

// For n/3 < i < n/2 the front window rises by one pixel per frame.
bool FrontWindowRises(int i, int n);

// The chaos shake of the first window: -38 px per frame from n-22, +38 from n-16, still in
// the last 10 frames.
int ChaosShakeStep(int i, int n);
// The typing cheers of the chaos script: every third frame from n-94 to n-19.
bool ChaosCheerFrame(int i, int n);
// The frame at which the chaos crabs are put on the window tops.
int ChaosCrabFrame(int n);

// Where chaos puts crabs 0..6: window index (0 front) and fraction of its width.
struct CrabPlacement {
    int window;
    float fraction;
};
inline constexpr CrabPlacement kChaosCrabs[7] = {{2, 0.34f}, {2, 0.34f}, {2, 0.72f}, {0, 0.30f},
                                                 {0, 0.72f}, {1, 0.16f}, {1, 0.36f}};

// The whale's box around its centre at its staged size (PlaceWhale's 440 px): from the
// flukes' tips to the nose, and from the back fin to the belly.
inline constexpr RectF kWhaleBox{-233, -88, 207, 70};
inline constexpr float kWhaleSpeed = 54;  // PlaceWhale's

// Where to put the whale's centre so that it stays in sight within `water` while it swims
// from `skip` to `skip + travel` px along its direction (1 or -1): the spot whose swept box
// the windows cover least, the one nearest `prefer` among equals.
Vec2 OpenWaterSpot(const std::vector<SnapshotWindow>& windows, const RectF& water, float direction,
                   float skip, float travel, Vec2 prefer);
// The share of the whale's box at that centre that the windows cover, 0 to 1.
float WhaleCovered(const std::vector<SnapshotWindow>& windows, Vec2 centre);

// The frame of the chaos script's crab party on the front window.
inline int ChaosPartyFrame(int n) {
    return n - 20;
}
// Two crabs on the front window (the first two standing on it, else crabs 3 and 4, which
// the script put there) turn to each other, cheer and wave, and a popup shows 34 px above
// the point between them. False when the tank has too few crabs.
bool ChaosCrabParty(Tank& t, WindowHandle front);
inline constexpr char16_t kChaosPartyText[] = u"CRAB PARTY!";

}  // namespace bw
