#include "tools/video_stage.h"

#include <algorithm>
#include <cmath>

#include "base/lang.h"
#include "base/rng.h"
#include "sound/sound.h"
#include "tank/crab.h"
#include "tank/night_life.h"
#include "tank/food.h"
#include "tank/poke.h"
#include "tank/scenery.h"
#include "tank/season.h"
#include "tank/whale.h"
#include "tools/video_frame.h"

namespace bw {

namespace {

constexpr float kStep = 1.0f / 60.0f;

void SetUpGeometry(SnapshotScene& sc, uint32_t w, uint32_t h) {
    sc.view = {0, 0, i32(w), i32(h)};
    sc.stripTop = i32(h) - i32(std::lround(sc.records.settings.stripHeight));
    sc.strip = {0, sc.stripTop, i32(w), i32(h)};
    ViewGeom v;
    v.window = v.monitor = sc.view;
    v.strip = sc.strip;
    v.scale = 1.0f;
    SetTankViews(sc.tank, {v});
}

void Populate(SnapshotScene& sc, ClipKind kind, const SnapshotOptions& o) {
    Tank& t = sc.tank;
    if (o.chaos || kind == ClipKind::Chaos) {
        for (int d = 0; d < kDecorCount; ++d) sc.records.decor.Set(DecorAt(d).id, 1);
        for (int i = 0; i < 20; ++i)
            SpawnFish(t, &SpeciesAt(i % kSpeciesCount), 20, i == 3 || i == 9 || i == 15);
        for (int i = 0; i < 8; ++i) SpawnCrab(t);
        return;
    }
    const bool shiny = kind == ClipKind::Shiny;
    for (int i = 0; i < 9; ++i)
        SpawnFish(t, shiny ? &SpeciesAt(i % kSpeciesCount) : nullptr, 20, shiny && i % 3 == 0);
    for (int i = 0; i < 4; ++i) SpawnCrab(t);
}

void MoveWindow(SnapshotScene& sc, size_t index, i32 dx, i32 dy) {
    if (index >= sc.windows.size()) return;
    RectI& r = sc.windows[index].rect;
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    ApplySnapshotWindows(sc);
}

bool Visible(const Tank& t, Vec2 p) {
    return !(t.scriptedWindows && Covered(*t.scriptedWindows, p));
}

// Clicks the first visible fish the script has not clicked yet (by list position).
void PokeVisibleFish(SnapshotScene& sc, size_t from, bool name) {
    Tank& t = sc.tank;
    for (size_t k = 0; k < t.fish.size(); ++k) {
        Fish& f = t.fish[(from + k) % t.fish.size()];
        if (!Visible(t, f.position)) continue;
        if (name) {
            f.name = u"たま";
            f.love = 3;
        }
        (void)DesktopClick(t, f.position);
        return;
    }
}

void PlaceCrabsOnWindows(SnapshotScene& sc) {
    Tank& t = sc.tank;
    if (t.crabs.size() <= 7 || sc.windows.size() < 3) return;
    for (size_t c = 0; c < 7; ++c) {
        const CrabPlacement& p = kChaosCrabs[c];
        const RectI& r = sc.windows[size_t(p.window)].rect;
        Crab& crab = t.crabs[c];
        crab.position = {float(r.left) + p.fraction * float(r.Width()), float(r.top)};
        crab.velocity = {};
        crab.airborne = false;
        crab.shakenOff = false;
        crab.ledgeWindow = WindowHandle(p.window + 1);
    }
}

float FoodY(const SnapshotScene& sc) {
    return float(sc.stripTop);
}

// The night clip promises jellyfish: three already in, spread along the strip's water, so
// the clip does not wait for them to drift in one by one.
void StageJellyfish(SnapshotScene& sc, uint32_t seed) {
    Tank& t = sc.tank;
    const float w = float(sc.view.Width());
    const float top = float(sc.stripTop), floor = float(sc.view.bottom);
    // In place of any that drifted in during the warm-up: the tank lets three in at a time.
    t.jellyfish.clear();
    for (int k = 0; k < 3; ++k) {
        Jellyfish j;
        j.position = {w * (0.2f + 0.3f * float(k)), top + (floor - top) * 0.45f};
        j.pulsePhase = 2.1f * float(k) + float(seed % 7);
        j.driftPhase = 1.3f * float(k);
        j.size = 15.0f + float(k % 2);
        j.opacity = 1;
        j.colour = kJellyColours[size_t(k) % std::size(kJellyColours)];
        t.jellyfish.push_back(j);
    }
}

// The whale where the windows leave it in sight for the whole clip (the warm-up's swim
// taken into account), below the caption and above the strip.
void StageWhale(SnapshotScene& sc, const VideoTimeline& t, int frames) {
    const RectF panel = CaptionPanel(int(t.width), int(t.height));
    const RectF water{0, panel.bottom + 8, float(t.width), float(sc.stripTop) - 8};
    const float skip = kWhaleSpeed * float(kClipWarmupFrames) / 60.0f;
    const float travel = kWhaleSpeed * float(frames) / 60.0f;
    const Vec2 prefer{float(t.width) * 0.4f, (water.top + water.bottom) / 2};
    const Vec2 c = OpenWaterSpot(sc.windows, water, 1, skip, travel, prefer);
    PlaceWhale(sc.tank, c, 1);
}

}  // namespace

void ClipEffects::PlaySound(sound::Sfx effect, float x, float volume, float pitch) {
    if (!muted) player_.PlayEffect(effect, x, volume, pitch);
}

std::vector<SnapshotWindow> ClipWindows(const SnapshotOptions& o, uint32_t width, uint32_t height,
                                        int32_t stripTop) {
    if (height > width) {
        // A tall frame stacks the three applications large in its lower part (front to
        // back: chat, browser, editor, as the snapshot's), leaving the water between the
        // caption and the windows open for the fish and the whale.
        struct Share {
            float left, top, right, bottom;
            int kind;
        };
        constexpr Share kTall[] = {{0.08f, 0.68f, 0.66f, 0.95f, 2},
                                   {0.40f, 0.42f, 0.96f, 0.74f, 1},
                                   {0.04f, 0.30f, 0.60f, 0.62f, 0}};
        const float top = CaptionPanel(int(width), int(height)).bottom + 16;
        const float span = float(stripTop) - top, w = float(width);
        std::vector<SnapshotWindow> list;
        for (const Share& s : kTall)
            list.push_back(
                {{i32(std::lround(s.left * w)), i32(std::lround(top + s.top * span)),
                  i32(std::lround(s.right * w)), i32(std::lround(top + s.bottom * span))},
                 s.kind});
        return list;
    }
    SnapshotOptions plain = o;
    plain.maximized = false;
    auto list = SnapshotWindows(plain, -1);
    // One scale for both axes, so the windows keep their shapes in a tall frame too; the
    // layout is centred in the desktop above the strip.
    const float sx = float(width) / kSnapshotWidth, sy = float(height) / kSnapshotHeight;
    const float s = std::min(sx, sy);
    const float dx = (float(width) - kSnapshotWidth * s) / 2;
    const float oy = sy > sx ? (float(stripTop) - kSnapshotHeight * s) / 2 : 0;
    for (SnapshotWindow& w : list) {
        RectI& r = w.rect;
        r = {i32(std::lround(dx + float(r.left) * s)), i32(std::lround(oy + float(r.top) * s)),
             i32(std::lround(dx + float(r.right) * s)), i32(std::lround(oy + float(r.bottom) * s))};
    }
    // Clear of the caption panel at the top: the layout moved down as far as the strip lets.
    if (!list.empty()) {
        i32 top = list[0].rect.top, bottom = list[0].rect.bottom;
        for (const SnapshotWindow& w : list) {
            top = std::min(top, w.rect.top);
            bottom = std::max(bottom, w.rect.bottom);
        }
        const RectF panel = CaptionPanel(int(width), int(height));
        const i32 wanted = i32(std::ceil(panel.bottom)) + 16 - top;
        const i32 shift = std::clamp(wanted, 0, std::max(0, stripTop - bottom));
        for (SnapshotWindow& w : list) {
            w.rect.top += shift;
            w.rect.bottom += shift;
        }
    }
    for (SnapshotWindow& w : list)
        if (w.rect.bottom > stripTop) w.rect.bottom = stripTop;
    return list;
}

ClipScene StageClip(const VideoTimeline& t, const Segment& s, sound::SoundPlayer& player) {
    const ClipInfo& info = ClipAt(int(s.clip));
    // The scene's own texts (mock windows, name tags) in the video's language.
    SetCurrentLang(t.japanese ? Lang::Japanese : Lang::English);
    ClipScene c;
    c.kind = s.clip;
    c.frames = s.frames;
    c.scene = std::make_unique<SnapshotScene>();
    SnapshotScene& sc = *c.scene;
    c.effects = std::make_unique<ClipEffects>(sc.tank, player);
    ResetTankCreatures(sc.tank);
    sc.tank.env.records = &sc.records;
    sc.tank.env.hourOverride = info.hour;
    sc.tank.env.effects = c.effects.get();
    sc.tank.env.event = SeasonEventFromId(info.event);
    SetUpGeometry(sc, t.width, t.height);
    sc.tank.rng.Seed(info.seed);
    SnapshotOptions o = t.scene;
    o.chaos = o.chaos || s.clip == ClipKind::Chaos;
    sc.windows = ClipWindows(o, t.width, t.height, sc.stripTop);
    ApplySnapshotWindows(sc);
    BuildScenery(sc.tank);
    Populate(sc, s.clip, t.scene);
    if (t.scene.whale || s.clip == ClipKind::Whale || s.clip == ClipKind::Chaos)
        StageWhale(sc, t, s.frames);
    c.drawOptions.debug = s.clip == ClipKind::Debug;
    c.drawOptions.snapshot.mockApps = t.scene.mockApps;
    c.effects->muted = true;
    for (int i = 0; i < kClipWarmupFrames; ++i) UpdateTank(sc.tank, kStep);
    // After the warm-up: the night has come in by then, so they stay.
    if (s.clip == ClipKind::Night) StageJellyfish(sc, info.seed);
    c.effects->muted = false;
    return c;
}

void StepClip(ClipScene& c) {
    SnapshotScene& sc = *c.scene;
    Tank& t = sc.tank;
    const int i = c.frame++;
    const int n = c.frames;
    const float w = float(sc.view.Width());
    switch (c.kind) {
        case ClipKind::Poke:
        case ClipKind::Shiny:
            if (i == 40 || i == n / 2 || i == n - 70) PokeVisibleFish(sc, size_t(i), i == 40);
            break;
        case ClipKind::Hide:
            if (i >= 30 && i < 30 + 150) MoveWindow(sc, 0, i32(std::lround(w / 640)), 0);
            break;
        case ClipKind::Debug:
            if (FrontWindowRises(i, n)) MoveWindow(sc, 0, 0, -1);
            break;
        case ClipKind::Feed:
            if (i == 20) FeedAt(t, {w * 0.35f, FoodY(sc)});
            if (i == n / 2) FeedAt(t, {w * 0.65f, FoodY(sc)});
            break;
        case ClipKind::Whale:
            if (i == n / 2 && t.whale.active) WhaleSpouts(t);
            break;
        case ClipKind::Chaos:
            if (i == 10) {
                PlaceCrabsOnWindows(sc);
                FeedAt(t, {w * 0.37f, FoodY(sc)});
            }
            if (i == 40) FeedAt(t, {w * 0.73f, FoodY(sc)});  // apart, so the splashes are too
            if (i >= 40 && i < n - 60 && i % 3 == 0) (void)TypingReaction(t, true);
            if (i == n - 50) (void)ChaosCrabParty(t, 1);
            if (i >= n - 40 && i < n - 34) MoveWindow(sc, 0, -38, 0);
            if (i >= n - 34 && i < n - 28) MoveWindow(sc, 0, 38, 0);
            break;
        case ClipKind::Night:
        case ClipKind::Sakura:
        case ClipKind::Snow:
            if (i == n / 2) PokeVisibleFish(sc, 0, false);
            break;
    }
    UpdateTank(t, kStep);
}

}  // namespace bw
