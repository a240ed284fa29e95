#include "tools/store_assets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace bw {

namespace {

constexpr char16_t kTitleJa[] = u"デスクトップが水族館に";
constexpr char16_t kTitleEn[] = u"Your desktop is an aquarium";
constexpr char16_t kBehindJa[] = u"ウィンドウの向こうを魚が泳ぐ";
constexpr char16_t kBehindEn[] = u"Fish swim behind your windows";

// clang-format off
// file, size, kind, hour, event, mockApps maximized feed chaos whale all, titles
constexpr StoreAsset kAssets[] = {
    {u"store\\header_capsule_920x430.png", 920, 430, StoreKind::SceneLogo, 10, u"", true, false, false, false, false, true, u"", u""},
    {u"library\\library_header_920x430.png", 920, 430, StoreKind::SceneLogo, 17.5f, u"", true, false, false, false, false, true, u"", u""},
    {u"store\\small_capsule_462x174.png", 462, 174, StoreKind::SceneLogo, 12, u"", true, false, false, false, false, false, u"", u""},
    {u"store\\main_capsule_1232x706.png", 1232, 706, StoreKind::SceneLogo, 9.5f, u"", true, false, false, false, true, true, kTitleJa, kTitleEn},
    {u"store\\vertical_capsule_748x896.png", 748, 896, StoreKind::SceneLogo, 21, u"", true, false, false, false, false, true, kBehindJa, kBehindEn},
    {u"store\\page_background_1438x810.png", 1438, 810, StoreKind::Scene, 22, u"", true, false, false, false, false, false, u"", u""},
    {u"library\\library_capsule_600x900.png", 600, 900, StoreKind::SceneLogo, 14, u"sakura", true, false, false, false, false, true, kTitleJa, kTitleEn},
    {u"library\\library_hero_3840x1240.png", 3840, 1240, StoreKind::Scene, 11, u"", true, false, false, false, true, true, u"", u""},
    {u"library\\library_logo_1280x720.png", 1280, 720, StoreKind::Logo, 12, u"", false, false, false, false, false, false, u"", u""},
    {u"screenshots\\01_day.png", 1920, 1080, StoreKind::Scene, 11, u"", true, false, false, false, false, true, u"", u""},
    {u"screenshots\\02_maximized_feeding.png", 1920, 1080, StoreKind::Scene, 13, u"", true, true, true, false, false, false, u"", u""},
    {u"screenshots\\03_night.png", 1920, 1080, StoreKind::Scene, 22, u"", true, false, false, false, false, true, u"", u""},
    {u"screenshots\\04_sakura.png", 1920, 1080, StoreKind::Scene, 14, u"sakura", true, false, false, false, false, true, u"", u""},
    {u"screenshots\\05_crab_tumble.png", 1920, 1080, StoreKind::Scene, 16, u"", true, false, false, true, false, false, u"", u""},
    {u"screenshots\\06_snow.png", 1920, 1080, StoreKind::Scene, 18.75f, u"snow", true, false, false, false, false, true, u"", u""},
    {u"store\\community_icon_184x184.jpg", 184, 184, StoreKind::Icon, 12, u"", false, false, false, false, false, false, u"", u""},
};
// clang-format on

// A window as shares of the image's width and of the desktop's height above the strip.
struct Place {
    float left, top, right, bottom;
    int appKind;
};
struct Layout {
    std::u16string_view file;  // a part of the file's name
    std::array<Place, 3> windows;
    int count;
};

// Front to back. Each image has its own arrangement; those with the logo keep the upper
// part free for it and leave open water between the windows for the fish.
constexpr Layout kLayouts[] = {
    {u"header_capsule", {{{0.04f, 0.58f, 0.33f, 0.95f, 0}, {0.67f, 0.55f, 0.96f, 0.95f, 1}}}, 2},
    {u"library_header", {{{0.05f, 0.57f, 0.33f, 0.95f, 2}, {0.64f, 0.60f, 0.95f, 0.95f, 0}}}, 2},
    {u"small_capsule", {}, 0},
    {u"main_capsule", {{{0.03f, 0.64f, 0.29f, 0.96f, 0}, {0.71f, 0.62f, 0.97f, 0.96f, 2}}}, 2},
    {u"vertical_capsule", {{{0.40f, 0.70f, 0.94f, 0.96f, 2}, {0.06f, 0.58f, 0.56f, 0.88f, 0}}}, 2},
    {u"page_background",
     {{{0.38f, 0.62f, 0.62f, 0.92f, 2},
       {0.62f, 0.10f, 0.95f, 0.60f, 1},
       {0.05f, 0.14f, 0.36f, 0.70f, 0}}},
     3},
    {u"library_capsule", {{{0.42f, 0.72f, 0.95f, 0.96f, 2}, {0.05f, 0.60f, 0.55f, 0.88f, 1}}}, 2},
    {u"library_hero", {}, 0},
    {u"01_day",
     {{{0.37f, 0.60f, 0.61f, 0.90f, 2},
       {0.62f, 0.07f, 0.96f, 0.56f, 1},
       {0.03f, 0.14f, 0.35f, 0.70f, 0}}},
     3},
    {u"03_night", {{{0.55f, 0.22f, 0.93f, 0.74f, 0}, {0.07f, 0.50f, 0.40f, 0.88f, 2}}}, 2},
    {u"04_sakura", {{{0.64f, 0.38f, 0.93f, 0.86f, 2}, {0.08f, 0.09f, 0.50f, 0.56f, 1}}}, 2},
    {u"06_snow",
     {{{0.62f, 0.57f, 0.90f, 0.92f, 2},
       {0.57f, 0.07f, 0.96f, 0.47f, 1},
       {0.04f, 0.30f, 0.40f, 0.82f, 0}}},
     3},
};

const Layout* LayoutFor(const StoreAsset& a) {
    const std::u16string_view file(a.file);
    for (const Layout& l : kLayouts)
        if (file.find(l.file) != std::u16string_view::npos) return &l;
    return nullptr;
}

RectI Scaled(RectI r, float kx, float ky) {
    return {static_cast<i32>(std::lround(static_cast<float>(r.left) * kx)),
            static_cast<i32>(std::lround(static_cast<float>(r.top) * ky)),
            static_cast<i32>(std::lround(static_cast<float>(r.right) * kx)),
            static_cast<i32>(std::lround(static_cast<float>(r.bottom) * ky))};
}

}  // namespace

std::span<const StoreAsset> StoreAssets() {
    return kAssets;
}

int StoreStripHeight(const StoreAsset& a) {
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(a.height) * 0.15f)), 60, 110);
}

RectF StoreLogoZone(const StoreAsset& a) {
    if (a.kind != StoreKind::SceneLogo) return {};
    // The composer's layout with a measure of the title font's proportions (a Latin
    // character about 0.55 em wide), so the zone does not hang on the fonts.
    const TextMeasure measure = [](std::u16string_view t, const TextStyle& s) {
        float w = 0;
        for (char16_t ch : t) w += (ch > 0x2FF ? 1.0f : 0.55f) * s.size;
        return Vec2{w, s.size * 1.25f};
    };
    const FrameSpec spec = StoreFrameSpec(a, Lang::English);
    const FrameLayout L = LayoutFrame(spec, measure);
    RectF z = L.logo;
    for (const ComposedLine& l : L.title) {
        z.left = std::min(z.left, l.box.left);
        z.right = std::max(z.right, l.box.right);
        z.bottom = std::max(z.bottom, l.box.bottom);
    }
    const float m = static_cast<float>(a.height) * 0.03f;
    return {std::max(0.0f, z.left - m), std::max(0.0f, z.top - m),
            std::min(static_cast<float>(a.width), z.right + m), z.bottom + m};
}

ToolOptions StoreSceneOptions(const StoreAsset& a) {
    ToolOptions o;
    o.stripHeight = StoreStripHeight(a);
    o.hourOverride = a.hour;
    o.forcedEvent = a.event;
    o.snapshot.seconds = 8;
    o.snapshot.mockApps = a.mockApps;
    o.snapshot.maximized = a.maximized;
    o.snapshot.feed = a.feed;
    o.snapshot.chaos = a.chaos;
    o.snapshot.whale = a.whale;
    o.snapshot.all = a.all;
    // A still picture: the windows stand where the layout puts them.
    o.snapshot.stillWindows = !a.chaos;
    o.snapshot.fishInOpen = true;
    const RectF zone = StoreLogoZone(a);
    o.snapshot.clearLeft = zone.left;
    o.snapshot.clearTop = zone.top;
    o.snapshot.clearRight = zone.right;
    o.snapshot.clearBottom = zone.bottom;
    if (a.whale) {
        // The whale swims for the whole staged run; it is placed so that it ends in open
        // water, below the logo, clear of the windows.
        const i32 stripTop = a.height - o.stripHeight;
        const std::vector<SnapshotWindow> windows = StoreSceneWindows(a, stripTop);
        const float top = zone.bottom > 0 ? zone.bottom : static_cast<float>(a.height) * 0.08f;
        const RectF water{0, top, static_cast<float>(a.width), static_cast<float>(stripTop) - 6};
        const float swim = kWhaleSpeed * o.snapshot.seconds;
        const Vec2 prefer{static_cast<float>(a.width) * 0.58f, (water.top + water.bottom) / 2};
        const Vec2 end = OpenWaterSpot(windows, water, 1, swim, 0, prefer);
        o.snapshot.whaleX = end.x;
        o.snapshot.whaleY = end.y;
    }
    return o;
}

std::vector<SnapshotWindow> StoreSceneWindows(const StoreAsset& a, i32 stripTop) {
    const i32 w = a.width, h = a.height;
    const i32 floor = stripTop >= 0 ? stripTop : h;
    if (a.maximized) return {{{0, 0, w, floor}, 0}};
    if (const Layout* l = LayoutFor(a)) {
        std::vector<SnapshotWindow> out;
        const float W = static_cast<float>(w), F = static_cast<float>(floor);
        // Below the logo's block, whatever the layout's shares give.
        const float below = StoreLogoZone(a).bottom;
        for (int i = 0; i < l->count; ++i) {
            const Place& p = l->windows[static_cast<size_t>(i)];
            RectI r{static_cast<i32>(std::lround(p.left * W)),
                    static_cast<i32>(std::lround(p.top * F)),
                    static_cast<i32>(std::lround(p.right * W)),
                    static_cast<i32>(std::lround(p.bottom * F))};
            r.top = std::max(r.top, static_cast<i32>(std::ceil(below)));
            r.bottom = std::min(r.bottom, floor);
            if (r.bottom - r.top < 40) continue;  // no room left for a window
            out.push_back({r, p.appKind});
        }
        return out;
    }
    // The crab tumble: the snapshot's three mock windows, scaled to the image (1.5 for
    // 1920 x 1080), as its script places the crabs on them.
    std::vector<SnapshotWindow> out;
    const float kx = static_cast<float>(w) / kSnapshotWidth, ky = static_cast<float>(h) / kSnapshotHeight;
    SnapshotOptions o;
    o.mockApps = true;
    for (const SnapshotWindow& sw : SnapshotWindows(o, -1)) out.push_back({Scaled(sw.rect, kx, ky), sw.appKind});
    return out;
}

FrameSpec StoreFrameSpec(const StoreAsset& a, Lang lang) {
    FrameSpec f;
    f.width = a.width;
    f.height = a.height;
    if (a.kind == StoreKind::SceneLogo || a.kind == StoreKind::Logo) {
        f.logo = a.kind == StoreKind::Logo ? LogoPlace::Centre : LogoPlace::Upper;
        // A capsule too low for a title gives the wordmark more of its height.
        if (a.kind == StoreKind::SceneLogo && a.height < 300) f.logoHeight = 0.42f;
        f.title = lang == Lang::Japanese ? a.titleJa : a.titleEn;
        // The logo alone stays transparent around it.
        f.shade = a.kind != StoreKind::Logo;
    }
    return f;
}

}  // namespace bw
