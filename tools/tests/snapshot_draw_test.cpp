// The staged snapshot drawn natively on the CPU canvas (no text rasterizer: labels are
// left out). Writes brinewick_snapshot_<name>.pam in the temporary folder to look at.
#include "render/canvas_cpu.h"
#include "render/scene_change.h"
#include "tools/snapshot_stage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace bw {
namespace {

struct Picture {
    int w = kSnapshotWidth, h = kSnapshotHeight;
    std::vector<u32> px = std::vector<u32>(static_cast<size_t>(kSnapshotWidth) * kSnapshotHeight);
    u32 At(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
};

Picture Draw(const ToolOptions& cmd) {
    Picture p;
    const auto sc = StageSnapshot(cmd);
    CpuCanvas canvas;
    EXPECT_TRUE(canvas.SetTarget(reinterpret_cast<u8*>(p.px.data()), p.w, p.h, p.w * 4));
    DrawSnapshot(*sc, cmd, canvas);
    return p;
}

void WritePam(const Picture& p, const std::string& name) {
    std::error_code ec;
    const std::filesystem::path dir = std::filesystem::temp_directory_path(ec);
    const std::string path =
        ((ec ? std::filesystem::path(".") : dir) / ("brinewick_snapshot_" + name + ".pam")).string();
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH 3\nMAXVAL 255\nTUPLTYPE RGB\nENDHDR\n", p.w,
                 p.h);
    std::vector<u8> row(static_cast<size_t>(p.w) * 3);
    for (int y = 0; y < p.h; ++y) {
        for (int x = 0; x < p.w; ++x) {
            const u32 c = p.At(x, y);  // opaque: premultiplied is straight
            row[static_cast<size_t>(x) * 3] = static_cast<u8>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<u8>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<u8>(c);
        }
        std::fwrite(row.data(), 1, row.size(), f);
    }
    std::fclose(f);
    std::printf("snapshot: %s\n", path.c_str());
}

struct Case {
    const char* name;
    bool chaos, all, maximized;
    float hour;
};

TEST(SnapshotDraw, ScriptedWindowsStandOverTheWater) {
    const Case cases[] = {
        {"default", false, false, false, -1},
        {"all", false, true, false, -1},
        {"chaos", true, false, false, -1},
        {"night", false, false, false, 23},
    };
    for (const Case& k : cases) {
        ToolOptions o;
        o.snapshot.seconds = 3;
        o.snapshot.chaos = k.chaos;
        o.snapshot.all = k.all;
        o.hourOverride = k.hour;
        const Picture p = Draw(o);
        WritePam(p, k.name);
        // The second window (248,150)-(1200,470): title bar, body, outline (opaque).
        EXPECT_EQ(p.At(1000, 160), 0xFFDADDE3u) << k.name;
        EXPECT_EQ(p.At(1000, 300), 0xFFF3F3F3u) << k.name;
        EXPECT_EQ(p.At(248, 300), 0xFF9AA0AAu) << k.name;
        // A one-pixel outline on whole pixels all round, a 30-row title bar inside it.
        EXPECT_EQ(p.At(1199, 300), 0xFF9AA0AAu) << k.name;
        EXPECT_EQ(p.At(1000, 150), 0xFF9AA0AAu) << k.name;
        EXPECT_EQ(p.At(1000, 469), 0xFF9AA0AAu) << k.name;
        EXPECT_EQ(p.At(249, 300), 0xFFF3F3F3u) << k.name;
        EXPECT_EQ(p.At(1198, 300), 0xFFF3F3F3u) << k.name;
        EXPECT_EQ(p.At(1000, 151), 0xFFDADDE3u) << k.name;
        EXPECT_EQ(p.At(1000, 179), 0xFFDADDE3u) << k.name;
        EXPECT_EQ(p.At(1000, 180), 0xFFF3F3F3u) << k.name;
        EXPECT_EQ(p.At(1000, 468), 0xFFF3F3F3u) << k.name;
        int water = 0, opaque = 0;
        for (int y = 0; y < 140; ++y)
            for (int x = 0; x < p.w; ++x) water += p.At(x, y) == 0xFF23395Bu;
        for (u32 c : p.px) opaque += (c >> 24) == 255;
        // The clear colour fills the top but for what swims or glows there.
        EXPECT_GT(water, p.w * 140 * 6 / 10) << k.name;
        EXPECT_EQ(opaque, p.w * p.h) << k.name;
    }
}

TEST(SnapshotDraw, ChaosDrawsItsCreaturesAndTheStrip) {
    ToolOptions o;
    o.snapshot.chaos = true;
    o.snapshot.seconds = 3;
    const auto sc = StageSnapshot(o);
    Picture p;
    CpuCanvas canvas;
    ASSERT_TRUE(canvas.SetTarget(reinterpret_cast<u8*>(p.px.data()), p.w, p.h, p.w * 4));
    DrawSnapshot(*sc, o, canvas);
    // The strip's water is not the clear colour.
    EXPECT_NE(p.At(640, sc->stripTop + 40), 0xFF23395Bu);
    // Every fish in view and not behind a window changed the pixel under its centre.
    int seen = 0, open = 0;
    for (const Fish& f : sc->tank.fish) {
        const int x = static_cast<int>(f.position.x), y = static_cast<int>(f.position.y);
        if (x < 0 || y < 0 || x >= p.w || y >= p.h) continue;
        if (Covered(sc->tank.windows, f.position)) continue;
        ++open;
        seen += p.At(x, y) != 0xFF23395Bu;
    }
    EXPECT_GT(open, 3);
    EXPECT_EQ(seen, open);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

// The rule that skips unchanged frames, against the real scene: whenever it says a frame
// cannot differ, drawing it anyway gives the very picture last drawn.
struct RuleRun {
    int drawn = 0, skipped = 0, mismatched = 0;
};

RuleRun RunRule(const ToolOptions& o, int frames, i32 windowTop = -1) {
    RuleRun run;
    const auto sc = StageSnapshot(o);
    if (windowTop >= 0 && !sc->windows.empty()) {
        sc->windows[0].rect.top = windowTop;  // the front window leaves the top rows open
        ApplySnapshotWindows(*sc);
    }
    const size_t n = static_cast<size_t>(kSnapshotWidth) * kSnapshotHeight;
    std::vector<u32> last(n), now(n);
    CpuCanvas canvas;
    SceneView view = SnapshotView(*sc);
    view.canvas = &canvas;
    SceneStill memo;
    auto draw = [&](std::vector<u32>& px) {
        EXPECT_TRUE(canvas.SetTarget(reinterpret_cast<u8*>(px.data()), kSnapshotWidth,
                                     kSnapshotHeight, kSnapshotWidth * 4));
        canvas.Clear({0, 0, 0, 0});
        DrawSceneView(view, sc->tank, true);
    };
    for (int i = 0; i < frames; ++i) {
        UpdateTank(sc->tank, 1.0f / 60);
        const bool changed = SceneViewChanged(view, sc->tank, true, memo);
        draw(now);
        if (changed) {
            ++run.drawn;
            last.swap(now);
        } else {
            ++run.skipped;
            run.mismatched += now != last;
        }
    }
    return run;
}

TEST(SnapshotDraw, SkippedFramesWouldHaveLookedTheSame) {
    ToolOptions hidden;  // every fish behind a maximised window, no strip
    hidden.noStrip = true;
    hidden.snapshot.maximized = true;
    hidden.snapshot.seconds = 2;
    const RuleRun idle = RunRule(hidden, 240);
    EXPECT_EQ(idle.mismatched, 0);
    EXPECT_GT(idle.skipped, 200) << "drawn " << idle.drawn;

    // Part of the water open above the window: whatever swims there is drawn, whatever
    // stays behind is not.
    const RuleRun part = RunRule(hidden, 240, 40);
    EXPECT_EQ(part.mismatched, 0);
    EXPECT_GT(part.drawn, 0);
    EXPECT_GT(part.skipped, 0) << "nothing to check the skipped frames against";
    std::printf("skipped: hidden %d of 240, partly open %d of 240\n", idle.skipped, part.skipped);

    ToolOptions busy;  // the usual scene: things swim in sight
    busy.snapshot.seconds = 2;
    const RuleRun live = RunRule(busy, 120);
    EXPECT_EQ(live.mismatched, 0);
    EXPECT_GT(live.drawn, 110);
}

}  // namespace
}  // namespace bw
