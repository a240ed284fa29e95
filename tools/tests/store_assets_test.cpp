// The store images' table and the scenes and frames made from it.
#include <gtest/gtest.h>

#include <string>

#include "tools/store_assets.h"

namespace bw {
namespace {

std::u16string Str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string();
}

TEST(StoreAssets, EveryFileWithItsSizeAndKind) {
    struct Row {
        const char16_t* file;
        i32 w, h;
        StoreKind kind;
    } rows[] = {
        {u"store\\header_capsule_920x430.png", 920, 430, StoreKind::SceneLogo},
        {u"library\\library_header_920x430.png", 920, 430, StoreKind::SceneLogo},
        {u"store\\small_capsule_462x174.png", 462, 174, StoreKind::SceneLogo},
        {u"store\\main_capsule_1232x706.png", 1232, 706, StoreKind::SceneLogo},
        {u"store\\vertical_capsule_748x896.png", 748, 896, StoreKind::SceneLogo},
        {u"store\\page_background_1438x810.png", 1438, 810, StoreKind::Scene},
        {u"library\\library_capsule_600x900.png", 600, 900, StoreKind::SceneLogo},
        {u"library\\library_hero_3840x1240.png", 3840, 1240, StoreKind::Scene},
        {u"library\\library_logo_1280x720.png", 1280, 720, StoreKind::Logo},
        {u"screenshots\\01_day.png", 1920, 1080, StoreKind::Scene},
        {u"screenshots\\02_maximized_feeding.png", 1920, 1080, StoreKind::Scene},
        {u"screenshots\\03_night.png", 1920, 1080, StoreKind::Scene},
        {u"screenshots\\04_sakura.png", 1920, 1080, StoreKind::Scene},
        {u"screenshots\\05_crab_tumble.png", 1920, 1080, StoreKind::Scene},
        {u"screenshots\\06_snow.png", 1920, 1080, StoreKind::Scene},
        {u"store\\community_icon_184x184.jpg", 184, 184, StoreKind::Icon},
    };
    const auto assets = StoreAssets();
    ASSERT_EQ(assets.size(), std::size(rows));
    for (size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(Str(assets[i].file), Str(rows[i].file)) << i;
        EXPECT_EQ(assets[i].width, rows[i].w) << i;
        EXPECT_EQ(assets[i].height, rows[i].h) << i;
        EXPECT_EQ(assets[i].kind, rows[i].kind) << i;
        // Every file lies in one of the three folders.
        const std::u16string f = Str(assets[i].file);
        bool inFolder = false;
        for (std::u16string_view sub : kStoreFolders)
            inFolder |= f.rfind(std::u16string(sub) + u"\\", 0) == 0;
        EXPECT_TRUE(inFolder) << i;
    }
}

const StoreAsset& Named(std::u16string_view part) {
    for (const StoreAsset& a : StoreAssets())
        if (std::u16string_view(a.file).find(part) != std::u16string_view::npos) return a;
    ADD_FAILURE() << "no asset";
    return StoreAssets()[0];
}

TEST(StoreAssets, ScreenshotsShowTheirScenes) {
    struct Case {
        std::u16string_view file;
        float hour;
        std::u16string_view event;
        bool maximized, feed, chaos;
    } cases[] = {
        {u"01_day", 11, u"", false, false, false},
        {u"02_maximized_feeding", 13, u"", true, true, false},
        {u"03_night", 22, u"", false, false, false},
        {u"04_sakura", 14, u"sakura", false, false, false},
        {u"05_crab_tumble", 16, u"", false, false, true},
        {u"06_snow", 10, u"snow", false, false, false},
    };
    for (const Case& c : cases) {
        const ToolOptions o = StoreSceneOptions(Named(c.file));
        EXPECT_EQ(o.hourOverride, c.hour);
        EXPECT_EQ(o.forcedEvent, c.event);
        EXPECT_EQ(o.snapshot.maximized, c.maximized);
        EXPECT_EQ(o.snapshot.feed, c.feed);
        EXPECT_EQ(o.snapshot.chaos, c.chaos);
        EXPECT_TRUE(o.snapshot.mockApps);
        // Long enough for the scripts that end the run (feeding 120 frames before it).
        EXPECT_GE(SnapshotFrameCount(o.snapshot.seconds), 240);
    }
    // Night is later than dusk; day before it.
    EXPECT_GT(StoreSceneOptions(Named(u"03_night")).hourOverride, 19);
}

TEST(StoreAssets, ScreenshotWindowsAreTheSnapshotsScaledByOneAndAHalf) {
    const std::vector<SnapshotWindow> w = StoreSceneWindows(Named(u"01_day"), 970);
    ASSERT_EQ(w.size(), 3u);
    // (415, 422, 840, 592) x 1.5, halves rounded away from zero.
    EXPECT_EQ(w[0].rect, (RectI{623, 633, 1260, 888}));
    EXPECT_EQ(w[0].appKind, 2);
    EXPECT_EQ(w[1].rect, (RectI{1152, 129, 1854, 618}));
    EXPECT_EQ(w[1].appKind, 1);
    EXPECT_EQ(w[2].rect, (RectI{63, 201, 708, 837}));
    EXPECT_EQ(w[2].appKind, 0);
    // Maximised: one editor down to the strip.
    const std::vector<SnapshotWindow> m = StoreSceneWindows(Named(u"02_maximized"), 970);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].rect, (RectI{0, 0, 1920, 970}));
    EXPECT_EQ(StoreSceneWindows(Named(u"02_maximized"), -1)[0].rect.bottom, 1080);
}

TEST(StoreAssets, TheWideHeroShowsOpenWater) {
    const StoreAsset& hero = Named(u"library_hero");
    EXPECT_TRUE(StoreSceneWindows(hero, 1130).empty());
    EXPECT_TRUE(StoreSceneOptions(hero).snapshot.whale);
    EXPECT_EQ(StoreSceneWindows(Named(u"page_background"), 700).size(), 3u);
}

TEST(StoreAssets, CapsulesKeepTheMiddleFreeForTheLogo) {
    for (const StoreAsset& a : StoreAssets()) {
        if (a.kind != StoreKind::SceneLogo) continue;
        const std::vector<SnapshotWindow> w = StoreSceneWindows(a, a.height - 110);
        ASSERT_EQ(w.size(), 2u);
        for (const SnapshotWindow& sw : w) {
            // Nothing covers the middle fifth of the width.
            EXPECT_TRUE(sw.rect.right <= a.width * 2 / 5 || sw.rect.left >= a.width * 3 / 5)
                << std::string(a.file, a.file + 5) << " " << sw.rect.left << ".." << sw.rect.right;
            EXPECT_LT(sw.rect.top, sw.rect.bottom);
        }
    }
}

TEST(StoreAssets, FramesHaveTheirLogoAndTitleInTheLanguage) {
    const StoreAsset& main = Named(u"main_capsule");
    const FrameSpec en = StoreFrameSpec(main, Lang::English);
    const FrameSpec ja = StoreFrameSpec(main, Lang::Japanese);
    EXPECT_EQ(en.width, 1232);
    EXPECT_EQ(en.height, 706);
    EXPECT_EQ(en.logo, LogoPlace::Upper);
    EXPECT_EQ(en.title, u"Your desktop is an aquarium");
    EXPECT_EQ(ja.title, u"デスクトップが水族館に");
    EXPECT_EQ(StoreFrameSpec(Named(u"small_capsule"), Lang::English).logo, LogoPlace::Centre);
    EXPECT_EQ(StoreFrameSpec(Named(u"library_logo"), Lang::English).logo, LogoPlace::Centre);
    EXPECT_FALSE(StoreFrameSpec(Named(u"library_logo"), Lang::English).card);
    EXPECT_FALSE(StoreFrameSpec(Named(u"library_logo"), Lang::English).shade);
    EXPECT_TRUE(StoreFrameSpec(Named(u"main_capsule"), Lang::English).shade);
    for (const char16_t* scene : {u"01_day", u"library_hero", u"page_background"}) {
        const FrameSpec f = StoreFrameSpec(Named(scene), Lang::English);
        EXPECT_EQ(f.logo, LogoPlace::None);
        EXPECT_TRUE(f.title.empty());
    }
}

}  // namespace
}  // namespace bw
