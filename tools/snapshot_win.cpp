// The snapshot mode: the tank runs offscreen over a made-up desktop for a number of
// simulated seconds at a fixed step and seed, and one 1280 x 720 frame is saved as PNG,
// drawn with Direct2D or (--cpu) with the CPU canvas.
#include <windows.h>
#include <objbase.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include "base/rng.h"
#include "base/text.h"
#include "base/win_util.h"
#include "gfx/graphics_win.h"
#include "render/canvas_cpu.h"
#include "render/canvas_d2d_win.h"
#include "render/scene_win.h"
#include "render/text_raster_win.h"
#include "tank/crab.h"
#include "tank/effects.h"
#include "tank/food.h"
#include "tank/poke.h"
#include "tank/scenery.h"
#include "tank/season.h"
#include "tank/tank.h"
#include "tank/whale.h"
#include "tools/png_win.h"
#include "tools/snapshot_script.h"
#include "tools/tool_modes.h"

namespace bw {

namespace {

constexpr float kStep = 1.0f / 60.0f;

struct SnapshotScene {
    Records records;
    Tank tank;
    std::vector<SnapshotWindow> windows;
    i32 stripTop = -1;
    SceneTarget target;  // one made-up monitor at scale 1, no debug drawing, no probe
};

void SetUpGeometry(SnapshotScene& sc, bool stripShown) {
    SceneTarget& t = sc.target;
    t.windowRect = t.overlayBounds = {0, 0, kSnapshotWidth, kSnapshotHeight};
    if (stripShown) {
        sc.stripTop =
            kSnapshotHeight - static_cast<i32>(std::lround(sc.records.settings.stripHeight));
        t.stripRect = {0, sc.stripTop, kSnapshotWidth, kSnapshotHeight};
    }
    ViewGeom v;
    v.window = v.monitor = t.windowRect;
    v.strip = t.stripRect;
    v.scale = 1.0f;
    SetTankViews(sc.tank, {v});
}

void ApplyWindows(SnapshotScene& sc) {
    std::vector<WindowInfo> list;
    for (size_t i = 0; i < sc.windows.size(); ++i) {
        WindowInfo w;
        w.window = static_cast<WindowHandle>(i + 1);
        w.rect = sc.windows[i].rect;
        list.push_back(w);
    }
    sc.tank.scriptedWindows = std::move(list);
}

void Populate(SnapshotScene& sc, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    const bool everything = o.chaos || o.all;
    if (everything)
        for (int d = 0; d < kDecorCount; ++d) sc.records.decor.Set(DecorAt(d).id, 1);
    if (o.chaos) {
        for (int i = 0; i < 20; ++i)
            SpawnFish(t, &SpeciesAt(i % kSpeciesCount), 20, i == 3 || i == 9 || i == 15);
        for (int i = 0; i < 8; ++i) SpawnCrab(t);
    } else if (o.all) {
        for (int i = 0; i < kSpeciesCount; ++i) SpawnFish(t, &SpeciesAt(i), 20, i == 4 || i == 9);
        for (int i = 0; i < 4; ++i) SpawnCrab(t);
    } else {
        for (int i = 0; i < 7; ++i) SpawnFish(t, nullptr, 20, false);
        for (int i = 0; i < 4; ++i) SpawnCrab(t);
    }
}

float FoodY(const SnapshotScene& sc, float withoutStrip) {
    return sc.stripTop >= 0 ? static_cast<float>(sc.stripTop) : withoutStrip;
}

void MoveWindow(SnapshotScene& sc, size_t index, i32 dx, i32 dy) {
    if (index >= sc.windows.size()) return;
    RectI& r = sc.windows[index].rect;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    ApplyWindows(sc);
}

void PlaceChaosCrabs(SnapshotScene& sc) {
    Tank& t = sc.tank;
    if (t.crabs.size() <= 7 || sc.windows.size() < 3) return;
    for (size_t c = 0; c < 7; ++c) {
        const CrabPlacement& p = kChaosCrabs[c];
        const RectI& r = sc.windows[static_cast<size_t>(p.window)].rect;
        Crab& crab = t.crabs[c];
        crab.position = {static_cast<float>(r.left) + p.fraction * static_cast<float>(r.Width()),
                         static_cast<float>(r.top)};
        crab.velocity = {};
        crab.airborne = false;
        crab.shakenOff = false;
        crab.ledgeWindow = static_cast<WindowHandle>(p.window + 1);
    }
}

bool BehindWindow(const Tank& t, Vec2 p) {
    return t.scriptedWindows && Covered(*t.scriptedWindows, p);
}

void PokeScript(SnapshotScene& sc) {
    Tank& t = sc.tank;
    int poked = 0;
    for (size_t i = 0; i < t.fish.size() && poked < 2; ++i) {
        if (BehindWindow(t, t.fish[i].position)) continue;
        if (poked == 0) {
            t.fish[i].name = u"たま";
            t.fish[i].love = 3;
        }
        (void)DesktopClick(t, t.fish[i].position);
        ++poked;
    }
    for (const Crab& c : t.crabs) {
        if (BehindWindow(t, c.position)) continue;
        (void)DesktopClick(t, {c.position.x, c.position.y - 13.0f});
        break;
    }
}

void Simulate(SnapshotScene& sc, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    const int n = SnapshotFrameCount(o.seconds);
    for (int i = 0; i < n; ++i) {
        if (!o.maximized && !o.chaos && FrontWindowRises(i, n)) MoveWindow(sc, 0, 0, -1);
        if (o.chaos && !o.maximized) {
            if (i == ChaosCrabFrame(n)) {
                PlaceChaosCrabs(sc);
                FeedAt(t, {480, FoodY(sc, 320)});
                FeedAt(t, {932, FoodY(sc, 320)});
            }
            if (ChaosCheerFrame(i, n)) (void)TypingReaction(t, true);
            if (i == ChaosPartyFrame(n)) (void)ChaosCrabParty(t, 1);
            const int shake = ChaosShakeStep(i, n);
            if (shake != 0) MoveWindow(sc, 0, shake, 0);
        }
        if (o.feed && i == n - 120) FeedAt(t, {640, FoodY(sc, 300)});
        if (o.poke && i == n - 40) PokeScript(sc);
        if ((o.whale || o.chaos) && i == n - 30 && t.whale.active) WhaleSpouts(t);
        UpdateTank(t, kStep);
    }
}

void DrawWindows(const SnapshotScene& sc, Canvas& c) {
    c.SetTransform(Mat32::Identity());
    for (size_t k = sc.windows.size(); k-- > 0;) {
        const RectI& r = sc.windows[k].rect;
        c.FillRect(r.ToF(), Paint::Solid(Rgb(0xF3F3F3)));
        const RectI title{r.left, r.top, r.right, r.top + 30 < r.bottom ? r.top + 30 : r.bottom};
        c.FillRect(title.ToF(), Paint::Solid(Rgb(0xDADDE3)));
        // Half-pixel inset keeps the 1-pixel outline on whole pixels.
        const RectF f = r.ToF();
        c.StrokeRect({f.left + 0.5f, f.top + 0.5f, f.right - 0.5f, f.bottom - 0.5f}, 1.0f,
                     Paint::Solid(Rgb(0x9AA0AA)));
    }
}

void DrawLedges(const Tank& t, Canvas& c) {
    c.SetTransform(Mat32::Identity());
    const Paint ledge = Paint::Solid({0.2f, 1.0f, 0.3f, 0.9f});
    for (const Ledge& l : t.ledges)
        c.DrawLine({l.left, l.height}, {l.right, l.height}, 3.0f, ledge, false);
}

// The frame after the simulation: the scene without its overlay layer, the made-up
// windows over it (or, with mock apps, left standing in the scene), then the overlay layer.
void DrawSnapshot(SnapshotScene& sc, const ToolOptions& cmd, Canvas& c) {
    c.SetTransform(Mat32::Identity());
    c.Clear(Rgb(0x23395B));
    sc.target.canvas = &c;
    SceneTools().overlayLayer = false;
    SceneTools().skipWindowErase = cmd.snapshot.mockApps;
    DrawScene(sc.target, sc.tank, true);
    SceneTools() = SceneToolFlags{};
    DrawWindows(sc, c);
    DrawOverlayLayer(MakeSceneFrame(sc.target, sc.tank));
    if (cmd.debug) DrawLedges(sc.tank, c);
    sc.target.canvas = nullptr;
}

// Whether the fish is after food: free to eat (not fleeing, called or full) with an
// uneaten pellet within its sight (480 px, the lemon 624 px, at scale 1).
bool SeeksFood(const Tank& t, const Fish& fish) {
    if (fish.fleeTime > 0 || fish.callTime > 0 || fish.fullTime > 0) return false;
    const bool lemon = fish.species && std::u16string_view(fish.species->id) == u"lemon";
    const float sight = lemon ? 624.0f : 480.0f;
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
    return std::fclose(f) == 0;
}

// The Direct2D drawing, as the graphics device renders it offscreen.
int DrawAndSaveD2d(SnapshotScene& sc, const ToolOptions& cmd) {
    Graphics& g = Gfx();
    sc.target.dc = g.dc.Get();
    sc.target.dc1 = g.dc1.Get();
    ComPtr<ID2D1Bitmap1> target;
    if (FAILED(CreateOffscreenTarget(kSnapshotWidth, kSnapshotHeight, &target))) return 1;
    g.dc->SetTarget(target.Get());
    PrepareSceneCaches(sc.target, sc.tank);
    g.dc->BeginDraw();
    D2dCanvas canvas(g.dc.Get(), g.dc1.Get(), kSnapshotWidth, kSnapshotHeight);
    DrawSnapshot(sc, cmd, canvas);
    const HRESULT drawn = g.dc->EndDraw();
    HRESULT hr = drawn;
    if (SUCCEEDED(hr))
        hr = SavePng(g.dc.Get(), target.Get(), kSnapshotWidth, kSnapshotHeight,
                     WStr(cmd.snapshotPath));
    g.dc->SetTarget(nullptr);
    return SUCCEEDED(hr) ? 0 : 1;
}

// The same frame on the CPU canvas: no graphics device at all, text from DirectWrite.
int DrawAndSaveCpu(SnapshotScene& sc, const ToolOptions& cmd) {
    constexpr int kStride = kSnapshotWidth * 4;
    std::vector<BYTE> pixels(static_cast<size_t>(kStride) * kSnapshotHeight);
    DWriteTextRasterizer text;
    const auto canvas = std::make_unique<CpuCanvas>(&text);
    if (!canvas->SetTarget(pixels.data(), kSnapshotWidth, kSnapshotHeight, kStride)) return 1;
    DrawSnapshot(sc, cmd, *canvas);
    const HRESULT hr = SavePixelsPng(pixels.data(), kSnapshotWidth, kSnapshotHeight, kStride,
                                     WStr(cmd.snapshotPath));
    return SUCCEEDED(hr) ? 0 : 1;
}

int RunSnapshot(const ToolOptions& cmd) {
    const SnapshotOptions& o = cmd.snapshot;
    static SnapshotScene sc;  // the tank is large; keep it off the stack
    sc = SnapshotScene{};
    ResetTankCreatures(sc.tank);
    sc.tank.env.records = &sc.records;
    sc.tank.env.hourOverride = cmd.hourOverride;
    // The tank's own sink, so every effect the script causes is in the picture.
    static TankEffects effects(sc.tank);
    sc.tank.env.effects = &effects;
    sc.tank.env.event = SeasonEventFromId(cmd.forcedEvent);
    SetUpGeometry(sc, !cmd.noStrip);
    TheRng().Seed(kSnapshotSeed);

    if (!o.cpu && !StartGraphicsDevice(CreateSceneResources)) return 1;
    sc.windows = SnapshotWindows(o, sc.stripTop);
    ApplyWindows(sc);
    BuildScenery(sc.tank);
    Populate(sc, o);
    if (o.whale || o.chaos) PlaceWhale(sc.tank, {552, o.chaos ? 268.0f : 274.0f}, 1);
    Simulate(sc, o);

    const int result = o.cpu ? DrawAndSaveCpu(sc, cmd) : DrawAndSaveD2d(sc, cmd);
    if (result == 0 && cmd.debug && !WriteDebugText(sc.tank, cmd.snapshotPath)) return 1;
    sc.tank.scriptedWindows.reset();
    return result;
}

}  // namespace

int RunSnapshotMode(const ToolOptions& cmd) {
    const HRESULT co = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    if (FAILED(co)) return 1;
    const int result = RunSnapshot(cmd);
    CoUninitialize();
    return result;
}

}  // namespace bw
