// The snapshot's scene without any drawing: the tank runs over the made-up desktop for a
// number of simulated seconds at a fixed step and seed, driven by the snapshot's script.
// Both back ends (and the other offscreen tools) draw what this stages.
#pragma once

#include <memory>
#include <vector>
#include "base/geom.h"
#include "render/scene.h"
#include "save/records.h"
#include "tank/effects.h"
#include "tank/tank.h"
#include "tools/mock_desktop.h"
#include "tools/snapshot_script.h"
#include "tools/tool_options.h"

namespace bw {

// One made-up monitor at scale 1. The tank's own effects sink, so every effect the script
// causes is in the picture. Large: keep it on the heap (StageSnapshot does).
struct SnapshotScene {
    Records records;
    Tank tank;
    TankEffects effects{tank};
    std::vector<SnapshotWindow> windows;  // front to back
    i32 stripTop = -1;                    // < 0: no strip
    RectI view;                           // the monitor and window of the one view
    RectI strip;                          // empty when there is no strip

    SnapshotScene() = default;
    SnapshotScene(const SnapshotScene&) = delete;
    SnapshotScene& operator=(const SnapshotScene&) = delete;
};

// Seeds the shared random generator and runs the whole script of the options: the same
// options give the same scene. Never fails. The view is the snapshot's 1280 x 720 unless
// told otherwise (the made-up windows stay where the script puts them); sizes below
// 64 x 64 are taken as 64 x 64.
std::unique_ptr<SnapshotScene> StageSnapshot(const ToolOptions& cmd,
                                             i32 width = kSnapshotWidth,
                                             i32 height = kSnapshotHeight);
// The same staging over a made-up monitor of width x height, with the given windows (front
// to back; null: the snapshot's own) standing in the scene.
std::unique_ptr<SnapshotScene> StageScene(const ToolOptions& cmd, i32 width, i32 height,
                                          const std::vector<SnapshotWindow>* windows);

// Brings the tank's copy of the window list up to date after sc.windows changed.
void ApplySnapshotWindows(SnapshotScene& sc);

// The one view of the scene, with no canvas yet.
SceneView SnapshotView(const SnapshotScene& sc);

// Draws the staged frame on the canvas (the scene's size): the water colour, the scene without
// its overlay layer, the made-up windows over it, then the overlay layer (and the ledges
// with cmd.debug). The backend is the Direct2D path's; null draws through the canvas alone.
// A caller drawing many frames on one canvas keeps the mock desktop's gradients in `paints`
// (made once per canvas); without it they are made for this picture alone.
void DrawSnapshot(const SnapshotScene& sc, const ToolOptions& cmd, Canvas& c,
                  const SceneBackend* backend = nullptr, MockPaints* paints = nullptr);

}  // namespace bw
