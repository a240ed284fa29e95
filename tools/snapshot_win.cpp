// The snapshot mode: the staged scene (tools/snapshot_stage.h), one 1280 x 720 frame saved
// as PNG, drawn with Direct2D or (--cpu) with the CPU canvas.
#include <windows.h>
#include <objbase.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include "base/text.h"
#include "base/win_util.h"
#include "gfx/graphics_win.h"
#include "render/canvas_cpu.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_win.h"
#include "render/text_raster_win.h"
#include "tools/png_win.h"
#include "tools/snapshot_stage.h"
#include "tools/tool_console_win.h"
#include "tools/tool_modes.h"

namespace bw {

namespace {

// Whether the fish is after food: free to eat (not fleeing, called or full) with an
// uneaten pellet within its sight (480 px, the lemon 624 px, at scale 1).
bool SeeksFood(const Tank& t, const Fish& fish) {
    if (fish.fleeTime > 0 || fish.callTime > 0 || fish.fullTime > 0) return false;
    // The string_view makes this compare the letters, not the pointers; a fish without a species
    // gets the ordinary sight.
    const bool lemon = fish.species && std::u16string_view(fish.species->id) == u"lemon";
    const float sight = lemon ? 624.0f : 480.0f;
    // The distance is a straight line and the limit strict: a pellet 500 px away counts for a
    // lemon but for no other fish.
    for (const FoodPellet& p : t.pellets)
        if (!p.taken && (p.position - fish.position).Length() < sight) return true;
    return false;
}

bool WriteDebugText(const Tank& t, const std::u16string& path) {
    FILE* f = nullptr;
    const std::u16string txt = path + u".txt";
    if (_wfopen_s(&f, WStr(txt), L"wb") != 0 || !f) return false;
    for (const Fish& fish : t.fish) {
        const bool seeking = SeeksFood(t, fish);
        std::fprintf(
            f, "fish p=(%.0f,%.0f) v=(%.0f,%.0f) resident=%d seeking=%d hidden=%.1f flee=%.1f\n",
            fish.position.x, fish.position.y, fish.velocity.x, fish.velocity.y,
            fish.resident ? 1 : 0, seeking ? 1 : 0, fish.coveredTime, fish.fleeTime);
    }
    // Buffered text may reach the disk only in fclose, so a failed write can first show up here
    // and has to count as a failure.
    return std::fclose(f) == 0;
}

// The Direct2D drawing, as the graphics device renders it offscreen.
int DrawAndSaveD2d(const Graphics& g, const SnapshotScene& sc, const ToolOptions& cmd) {
    SceneTarget t;
    // Only the SceneView part is assigned through the base reference; the device contexts that
    // SceneTarget adds are set next.
    static_cast<SceneView&>(t) = SnapshotView(sc);
    t.dc = g.dc.Get();
    t.dc1 = g.dc1.Get();
    ComPtr<ID2D1Bitmap1> target;
    const HRESULT made = CreateOffscreenTarget(g, kSnapshotWidth, kSnapshotHeight, &target);
    if (FAILED(made)) {
        ToolFailure(u"the snapshot's drawing target could not be made", made);
        return 1;
    }
    g.dc->SetTarget(target.Get());
    PrepareSceneCaches(t, sc.tank);
    g.dc->BeginDraw();
    D2dCanvas canvas(g.dc.Get(), g.dc1.Get(), kSnapshotWidth, kSnapshotHeight);
    const D2dSceneBackend backend(t.dc1);
    DrawSnapshot(sc, cmd, canvas, &backend);
    // Direct2D reports errors of the drawing calls at EndDraw, so the picture is saved only after
    // it succeeded. The separate variable drawn lets the messages below tell a failed drawing from
    // a failed save.
    const HRESULT drawn = g.dc->EndDraw();
    HRESULT hr = drawn;
    if (SUCCEEDED(hr))
        hr = SavePng(g.dc.Get(), target.Get(), kSnapshotWidth, kSnapshotHeight,
                     WStr(cmd.snapshotPath));
    // Reached after a failed drawing or save too; otherwise the context would keep its reference
    // to the bitmap after this function returns.
    g.dc->SetTarget(nullptr);
    if (FAILED(drawn))
        ToolFailure(u"the snapshot could not be drawn", drawn);
    else if (FAILED(hr))
        ToolFailure(u"could not write " + cmd.snapshotPath, hr);
    return SUCCEEDED(hr) ? 0 : 1;
}

// The same frame on the CPU canvas: no graphics device at all, text from DirectWrite.
int DrawAndSaveCpu(const SnapshotScene& sc, const ToolOptions& cmd) {
    // Four bytes a pixel make 5120 bytes a row and 3686400 bytes for the 720 rows.
    constexpr int kStride = kSnapshotWidth * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(kStride) * kSnapshotHeight);
    DWriteTextRasterizer text;
    // The canvas is given plain pointers to text and pixels; both are declared before it and so
    // outlive it.
    const auto canvas = std::make_unique<CpuCanvas>(&text);
    if (!canvas->SetTarget(pixels.data(), kSnapshotWidth, kSnapshotHeight, kStride)) {
        ToolFailure(u"the snapshot's drawing target could not be made");
        return 1;
    }
    DrawSnapshot(sc, cmd, *canvas);
    const HRESULT hr = SavePixelsPng(pixels.data(), kSnapshotWidth, kSnapshotHeight, kStride,
                                     WStr(cmd.snapshotPath));
    if (FAILED(hr)) ToolFailure(u"could not write " + cmd.snapshotPath, hr);
    return SUCCEEDED(hr) ? 0 : 1;
}

int RunSnapshot(const ToolOptions& cmd) {
    const SnapshotOptions& o = cmd.snapshot;
    Graphics g;
    if (!o.cpu && !StartGraphicsDevice(g, CreateSceneResources)) {
        ToolFailure(u"the graphics could not be started");
        return 1;
    }
    const std::unique_ptr<SnapshotScene> sc = StageSnapshot(cmd);
    const int result = o.cpu ? DrawAndSaveCpu(*sc, cmd) : DrawAndSaveD2d(g, *sc, cmd);
    // The text file is written only once the picture is saved. Failing to write it makes the exit
    // code 1 although the picture exists.
    if (result == 0 && cmd.debug && !WriteDebugText(sc->tank, cmd.snapshotPath)) {
        ToolFailure(u"could not write " + cmd.snapshotPath + u".txt");
        return 1;
    }
    return result;
}

}  // namespace

int RunSnapshotMode(const ToolOptions& cmd) {
    const HRESULT co = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    // S_FALSE, meaning COM was already started on this thread, passes this test and still needs
    // the matching CoUninitialize.
    if (FAILED(co)) {
        ToolFailure(u"COM could not be started", co);
        return 1;
    }
    // The Graphics object and the COM pointers live inside RunSnapshot and are released when it
    // returns, before CoUninitialize. Moved into this function's own scope, they would outlive
    // COM.
    const int result = RunSnapshot(cmd);
    CoUninitialize();
    return result;
}

}  // namespace bw
