#include "tools/store_assets.h"

#include <cmath>

namespace bw {

namespace {

constexpr char16_t kTitleJa[] = u"デスクトップが水族館に";
constexpr char16_t kTitleEn[] = u"Your desktop is an aquarium";
constexpr char16_t kBehindJa[] = u"ウィンドウの向こうを魚が泳ぐ";
constexpr char16_t kBehindEn[] = u"Fish swim behind your windows";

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
    {u"screenshots\\06_snow.png", 1920, 1080, StoreKind::Scene, 10, u"snow", true, false, false, false, false, true, u"", u""},
    {u"store\\community_icon_184x184.jpg", 184, 184, StoreKind::Icon, 12, u"", false, false, false, false, false, false, u"", u""},
};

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

ToolOptions StoreSceneOptions(const StoreAsset& a) {
    ToolOptions o;
    o.hourOverride = a.hour;
    o.forcedEvent = a.event;
    o.snapshot.seconds = 8;
    o.snapshot.mockApps = a.mockApps;
    o.snapshot.maximized = a.maximized;
    o.snapshot.feed = a.feed;
    o.snapshot.chaos = a.chaos;
    o.snapshot.whale = a.whale;
    o.snapshot.all = a.all;
    return o;
}

std::vector<SnapshotWindow> StoreSceneWindows(const StoreAsset& a, i32 stripTop) {
    const i32 w = a.width, h = a.height;
    const i32 floor = stripTop >= 0 ? stripTop : h;
    if (a.maximized) return {{{0, 0, w, floor}, 0}};
    if (a.kind == StoreKind::SceneLogo) {
        // The logo takes the middle: two windows stand at the sides, partly off the image.
        const i32 top = h * 15 / 100, bottom = std::min(floor - h / 20, h * 62 / 100);
        return {{{w * 70 / 100, top, w + w / 8, bottom}, 1},
                {{-w / 8, top + h / 10, w * 27 / 100, bottom + h / 12}, 0}};
    }
    // A banner much wider than a screen shows the open water, whale and all.
    if (w > 5 * h / 2) return {};
    // The snapshot's three mock windows, scaled to the image (1.5 for 1920 x 1080).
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
        f.logo = a.kind == StoreKind::Logo || a.height < 300 ? LogoPlace::Centre : LogoPlace::Upper;
        f.title = lang == Lang::Japanese ? a.titleJa : a.titleEn;
        // The logo alone stays transparent around it.
        f.shade = a.kind != StoreKind::Logo;
    }
    return f;
}

}  // namespace bw
