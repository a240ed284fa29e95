// The scene's own steps on the CPU canvas, over the snapshot's staged chaos scene: the
// windows erased out of the tank, the debug outlines and ledges, the probe marker.
#include "render/scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "render/canvas_cpu.h"
#include "render/scene_math.h"
#include "tools/snapshot_stage.h"

namespace bw {
namespace {

struct Picture {
    int w, h;
    std::vector<u32> px;
    CpuCanvas canvas;

    Picture(int width, int height, u32 fill)
        : w(width), h(height), px(size_t(width) * height, fill) {
        EXPECT_TRUE(canvas.SetTarget(px.data(), w, h, w * 4));
    }
    u32 At(int x, int y) const { return px[size_t(y) * w + x]; }
};

struct Staged {
    std::unique_ptr<SnapshotScene> sc;
    SceneView view;

    Staged() {
        ToolOptions cmd;
        cmd.snapshot.chaos = true;
        sc = StageSnapshot(cmd);
        view = SnapshotView(*sc);
    }
    // A window's rectangle in the picture's pixels, inside the view.
    RectI InView(const RectI& r) const {
        const RectI v = view.windowRect;
        return {std::max(r.left, v.left) - v.left, std::max(r.top, v.top) - v.top,
                std::min(r.right, v.right) - v.left, std::min(r.bottom, v.bottom) - v.top};
    }
};

u32 Alpha(u32 p) {
    return p >> 24;
}
u32 Red(u32 p) {
    return (p >> 16) & 255;
}
u32 Green(u32 p) {
    return (p >> 8) & 255;
}
u32 Blue(u32 p) {
    return p & 255;
}

TEST(Scene, TheTankIsErasedWhereTheWindowsStand) {
    Staged s;
    ASSERT_GE(s.sc->tank.windows.size(), 2u);
    constexpr u32 kFill = 0xFF102030;  // opaque, so an erased pixel shows
    Picture p(s.view.windowRect.Width(), s.view.windowRect.Height(), kFill);
    s.view.canvas = &p.canvas;
    s.view.tools.overlayLayer = false;  // tags and popups may stand over windows
    DrawSceneView(s.view, s.sc->tank, true);

    std::vector<bool> inWindow(p.px.size(), false);
    for (const WindowInfo& win : s.sc->tank.windows) {
        const RectI r = s.InView(win.rect);
        ASSERT_FALSE(r.Empty());
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                ASSERT_EQ(p.At(x, y), 0u) << x << "," << y;
                inWindow[size_t(y) * p.w + x] = true;
            }
    }
    // Outside them the tank was drawn over the fill, and nothing was erased.
    int drawn = 0;
    for (size_t i = 0; i < p.px.size(); ++i) {
        if (inWindow[i]) continue;
        EXPECT_EQ(Alpha(p.px[i]), 255u);
        drawn += p.px[i] != kFill;
    }
    EXPECT_GT(drawn, 20000);

    // Without the tank nothing is drawn at all.
    Picture none(p.w, p.h, kFill);
    s.view.canvas = &none.canvas;
    DrawSceneView(s.view, s.sc->tank, false);
    EXPECT_TRUE(std::all_of(none.px.begin(), none.px.end(), [](u32 v) { return v == kFill; }));
}

TEST(Scene, DebugOutlinesTheWindowsAndDrawsTheLedges) {
    Staged s;
    Picture p(s.view.windowRect.Width(), s.view.windowRect.Height(), 0);
    s.view.canvas = &p.canvas;
    s.view.debug = true;
    DrawDebugOverlay(MakeSceneFrame(s.view, s.sc->tank));
    // A window's left edge: the 1-pixel red outline centred on it, half in each column.
    const RectI r = s.InView(s.sc->tank.windows.back().rect);
    const int midY = (r.top + r.bottom) / 2;
    for (int x : {r.left - 1, r.left}) {
        const u32 c = p.At(x, midY);
        EXPECT_NEAR(Alpha(c), 102, 2) << x;  // 0.8 alpha, half covered
        EXPECT_NEAR(Red(c), Alpha(c), 1);
        EXPECT_NEAR(Green(c), Alpha(c) * 0.2, 2);
        EXPECT_NEAR(Blue(c), Alpha(c) * 0.2, 2);
    }
    EXPECT_EQ(p.At(r.left + 3, midY), 0u);  // inside stays clear
    // Every ledge: a 3-pixel green line along its height.
    int ledges = 0;
    for (const Ledge& l : s.sc->tank.ledges) {
        const int x = static_cast<int>((l.left + l.right) / 2) - s.view.windowRect.left;
        const int y = static_cast<int>(l.height) - s.view.windowRect.top;
        if (x < 0 || x >= p.w || y < 1 || y + 1 >= p.h) continue;
        const u32 c = p.At(x, y);
        EXPECT_GE(Alpha(c), 200u);
        EXPECT_GT(Green(c), 2 * Red(c));
        EXPECT_GT(Green(c), 2 * Blue(c));
        ++ledges;
    }
    EXPECT_GE(ledges, 2);
}

TEST(Scene, TheProbeMarkerAlternatesItsGreen) {
    Staged s;
    s.view.probe = true;
    const RectF m = ProbeMarkerRect(s.view.overlayBounds);
    const int x = static_cast<int>(m.left) - s.view.windowRect.left + 4;
    const int y = static_cast<int>(m.top) - s.view.windowRect.top + 4;
    std::vector<u32> seen;
    for (int frame = 0; frame < 2; ++frame) {
        Picture p(s.view.windowRect.Width(), s.view.windowRect.Height(), 0);
        s.view.canvas = &p.canvas;
        DrawSceneView(s.view, s.sc->tank, false);  // the marker is drawn even without the tank
        const u32 c = p.At(x, y);
        EXPECT_EQ(Alpha(c), 255u);
        EXPECT_EQ(Red(c), 255u);
        EXPECT_EQ(Blue(c), 255u);
        seen.push_back(Green(c));
        EXPECT_EQ(p.At(x + 8, y), 0u);  // 8 pixels wide
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<u32>{0, 20}));  // 0.08 and 0, one frame each
}

}  // namespace
}  // namespace bw
