// The store images' table and the scenes and frames made from it.
#include <gtest/gtest.h>

#include <string>

#include "tools/store_assets.h"

namespace bw {
namespace {

// Turns a null file pointer into an empty string, since building a std::u16string from null is
// undefined. It also makes EXPECT_EQ compare the characters; two raw pointers would be compared by
// address.
std::u16string Str(const char16_t* s) {
    return s ? std::u16string(s) : std::u16string();
}

// The order of the table is checked too: row i is held against asset i, so an image added, removed
// or moved in StoreAssets() needs the same change here.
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
    // An ASSERT, because the loop indexes rows by the asset's number: a longer asset table would
    // otherwise read past the end of rows.
    ASSERT_EQ(assets.size(), std::size(rows));
    for (size_t i = 0; i < assets.size(); ++i) {
        EXPECT_EQ(Str(assets[i].file), Str(rows[i].file)) << i;
        EXPECT_EQ(assets[i].width, rows[i].w) << i;
        EXPECT_EQ(assets[i].height, rows[i].h) << i;
        EXPECT_EQ(assets[i].kind, rows[i].kind) << i;
        // Every file lies in one of the three folders.
        const std::u16string f = Str(assets[i].file);
        // Set as soon as one folder matches. Searching backwards from position 0 can only find the
        // prefix at the very start of the path, and the added backslash keeps a folder from
        // matching a longer name that merely begins with it.
        bool inFolder = false;
        for (std::u16string_view sub : kStoreFolders)
            inFolder |= f.rfind(std::u16string(sub) + u"\\", 0) == 0;
        EXPECT_TRUE(inFolder) << i;
    }
}

// Finds the first asset whose path contains the given part, so the part must be distinctive:
// "header_capsule" picks the store image and not library_header. The result refers into the table
// itself, which therefore has to outlive the call to StoreAssets().
const StoreAsset& Named(std::u16string_view part) {
    for (const StoreAsset& a : StoreAssets())
        if (std::u16string_view(a.file).find(part) != std::u16string_view::npos) return a;
    // A miss fails the running test but still has to return a reference, so the first asset stands
    // in and the caller carries on with it. Later failures in the same test may only follow from
    // this one.
    ADD_FAILURE() << "no asset";
    return StoreAssets()[0];
}

// Each screenshot is staged through its options alone: the hour, an event by name, and the
// maximized, feed and chaos switches. An empty event means that none is forced.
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
        {u"06_snow", 18.75f, u"snow", false, false, false},
    };
    for (const Case& c : cases) {
        const ToolOptions o = StoreSceneOptions(Named(c.file));
        // Exact comparison of floats works here because every hour in the table, 18.75 included,
        // has an exact binary form.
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

TEST(StoreAssets, TheCrabTumbleWindowsAreTheSnapshotsScaledByOneAndAHalf) {
    // The order of the windows counts as well as their places, since each is looked up by its
    // index and must keep its app kind.
    const std::vector<SnapshotWindow> w = StoreSceneWindows(Named(u"05_crab_tumble"), 970);
    // Stops the test before w[0] to w[2] are read from a shorter list.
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
    EXPECT_EQ(m[0].appKind, 0);  // the editor
    // A negative floor stands for no strip: the maximised window then reaches the image's full
    // height, 1080, where a floor of 970 ended it at 970.
    EXPECT_EQ(StoreSceneWindows(Named(u"02_maximized"), -1)[0].rect.bottom, 1080);
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: a window whose
// top equals the logo zone's bottom passes.
bool Overlap(const RectI& a, const RectF& b) {
    return float(a.left)<b.right&& float(a.right)> b.left &&
           float(a.top)<b.bottom&& float(a.bottom)> b.top;
}

// The share of the desktop above the strip (sampled every 8 px) that no window covers.
float OpenShare(const std::vector<SnapshotWindow>& w, i32 width, i32 floor) {
    // Samples sit in the middle of 8 px cells, starting at 4. A desktop of 1920 x 970 gives 240
    // columns and 121 rows, so 29040 samples. Width and floor must both exceed 4, or nothing is
    // counted and the division has no meaningful result.
    int open = 0, all = 0;
    for (i32 y = 4; y < floor; y += 8)
        for (i32 x = 4; x < width; x += 8) {
            // Collected with OR over all windows, so a point under two overlapping windows is
            // still counted once. Right and bottom edges lie outside a window.
            bool covered = false;
            for (const SnapshotWindow& s : w)
                covered |=
                    x >= s.rect.left && x < s.rect.right && y >= s.rect.top && y < s.rect.bottom;
            open += !covered;
            ++all;
        }
    return float(open) / float(all);
}

// Four screenshots are laid out in turn, and each is compared with the ones kept before it, which
// covers all six pairs.
TEST(StoreAssets, ScreenshotsEachHaveTheirOwnLayoutWithOpenDesktop) {
    const std::u16string_view names[] = {u"01_day", u"03_night", u"04_sakura", u"06_snow"};
    std::vector<std::vector<SnapshotWindow>> layouts;
    for (std::u16string_view n : names) {
        const StoreAsset& a = Named(n);
        // The floor is the y of the strip's top edge; windows have to end there or higher.
        const i32 floor = a.height - StoreStripHeight(a);
        const std::vector<SnapshotWindow> w = StoreSceneWindows(a, floor);
        // Needed before front() is called on the list below. The names are plain ASCII, so copying
        // them character by character into a std::string gives a readable message.
        ASSERT_GE(w.size(), 2u) << std::string(n.begin(), n.end());
        for (const SnapshotWindow& s : w) {
            EXPECT_GE(s.rect.left, 0);
            EXPECT_GE(s.rect.top, 0);
            EXPECT_LE(s.rect.right, a.width);
            EXPECT_LE(s.rect.bottom, floor);
            EXPECT_GE(s.rect.Width(), 300);
            EXPECT_GE(s.rect.Height(), 280);
        }
        // At least two fifths of the desktop is open water for the fish.
        EXPECT_GE(OpenShare(w, a.width, floor), 0.4f) << std::string(n.begin(), n.end());
        for (const auto& other : layouts) {
            // No two share the front window's place.
            EXPECT_NE(other.front().rect, w.front().rect);
        }
        // Added only after the comparison, or the layout would be compared with itself and fail.
        layouts.push_back(w);
        const ToolOptions o = StoreSceneOptions(a);
        EXPECT_TRUE(o.snapshot.fishInOpen);
        EXPECT_TRUE(o.snapshot.stillWindows);
    }
    // Snow falls at dusk, where the flakes show against the darker water.
    const float snow = StoreSceneOptions(Named(u"06_snow")).hourOverride;
    EXPECT_GT(snow, 16.5f);
    EXPECT_LT(snow, 19.5f);
    // The crab tumble keeps its shaken window moving.
    EXPECT_FALSE(StoreSceneOptions(Named(u"05_crab")).snapshot.stillWindows);
}

TEST(StoreAssets, TheStripIsLowerInSmallImages) {
    EXPECT_EQ(StoreStripHeight(Named(u"01_day")), 110);
    EXPECT_EQ(StoreStripHeight(Named(u"small_capsule")), 60);
    EXPECT_EQ(StoreStripHeight(Named(u"header_capsule")), 65);
    // The scene's options must carry the same height that StoreStripHeight gives, because the
    // tests work out the floor from either one.
    EXPECT_EQ(StoreSceneOptions(Named(u"header_capsule")).stripHeight, 65);
}

// The whale's last position is worked out here from its start, its speed and the staged seconds,
// moving along x only. Changing any of these, or the windows, can push it out of the open water.
TEST(StoreAssets, TheWholeWhaleEndsInOpenWaterInTheMainCapsule) {
    for (std::u16string_view n : {u"main_capsule", u"library_hero"}) {
        const StoreAsset& a = Named(n);
        const ToolOptions o = StoreSceneOptions(a);
        ASSERT_TRUE(o.snapshot.whale);
        ASSERT_GE(o.snapshot.whaleX, -1000.0f);
        ASSERT_GE(o.snapshot.whaleY, 0.0f);
        // Where it is after the staged seconds at its speed.
        const Vec2 end{o.snapshot.whaleX + kWhaleSpeed * o.snapshot.seconds, o.snapshot.whaleY};
        const i32 floor = a.height - o.stripHeight;
        // Exactly zero: not even a part of the whale may lie behind a window.
        EXPECT_EQ(WhaleCovered(StoreSceneWindows(a, floor), end), 0.0f);
        // kWhaleBox holds offsets from the whale's position, so adding them gives its edges in
        // image pixels. It has to fit between the sides, above the strip and below the logo zone.
        EXPECT_GE(end.x + kWhaleBox.left, 0.0f);
        EXPECT_LE(end.x + kWhaleBox.right, float(a.width));
        EXPECT_LE(end.y + kWhaleBox.bottom, float(floor));
        EXPECT_GE(end.y + kWhaleBox.top, StoreLogoZone(a).bottom);
    }
}

TEST(StoreAssets, TheWideHeroShowsOpenWater) {
    const StoreAsset& hero = Named(u"library_hero");
    // 1130 is the hero's height of 1240 less a strip of 110.
    EXPECT_TRUE(StoreSceneWindows(hero, 1130).empty());
    EXPECT_TRUE(StoreSceneOptions(hero).snapshot.whale);
    EXPECT_EQ(StoreSceneWindows(Named(u"page_background"), 700).size(), 3u);
}

TEST(StoreAssets, CapsulesKeepTheLogoClearAndTheirWindowsWhole) {
    int withWindows = 0;
    for (const StoreAsset& a : StoreAssets()) {
        if (a.kind != StoreKind::SceneLogo) continue;
        // The first 12 characters label a failure, such as "store\header". Both library capsules
        // come out as "library\libr", so the label alone does not tell them apart.
        const std::string name(a.file, a.file + 12);
        // This zone is worked out apart from the frame layout, so the test lays out the real frame
        // and checks that the logo falls inside it.
        const RectF zone = StoreLogoZone(a);
        // The zone holds the composer's logo, inside the image, in its upper part.
        const FrameLayout L = LayoutFrame(StoreFrameSpec(a, Lang::English),
                                          [](std::u16string_view t, const TextStyle& s) {
                                              return Vec2{0.55f * s.size * float(t.size()), s.size};
                                          });
        EXPECT_LE(zone.left, L.logo.left) << name;
        EXPECT_GE(zone.right, L.logo.right) << name;
        EXPECT_LE(zone.top, L.logo.top) << name;
        EXPECT_GE(zone.bottom, L.logo.bottom) << name;
        EXPECT_LE(zone.bottom, float(a.height) * 0.66f) << name;
        EXPECT_GE(zone.left, 0.0f) << name;
        EXPECT_LE(zone.right, float(a.width)) << name;
        const i32 floor = a.height - StoreStripHeight(a);
        const std::vector<SnapshotWindow> w = StoreSceneWindows(a, floor);
        // Counts the capsules that have any windows; an empty list passes the loop below
        // unchecked, and the total at the end catches that.
        withWindows += !w.empty();
        for (const SnapshotWindow& sw : w) {
            EXPECT_FALSE(Overlap(sw.rect, zone)) << name << " " << sw.rect.top;
            EXPECT_GE(sw.rect.left, 0) << name;
            EXPECT_LE(sw.rect.right, a.width) << name;
            EXPECT_LE(sw.rect.bottom, floor) << name;
            EXPECT_GE(sw.rect.Height(), 60) << name;
        }
    }
    // Six assets are of the SceneLogo kind, so exactly one may be without windows.
    EXPECT_EQ(withWindows, 5);  // all but the small capsule
}

// The kind of image decides what its frame carries: scene with logo, logo alone without card or
// shade, or a bare scene with neither logo nor title.
TEST(StoreAssets, FramesHaveTheirLogoAndTitleInTheLanguage) {
    const StoreAsset& main = Named(u"main_capsule");
    const FrameSpec en = StoreFrameSpec(main, Lang::English);
    const FrameSpec ja = StoreFrameSpec(main, Lang::Japanese);
    EXPECT_EQ(en.width, 1232);
    EXPECT_EQ(en.height, 706);
    EXPECT_EQ(en.logo, LogoPlace::Upper);
    EXPECT_EQ(en.title, u"Your desktop is an aquarium");
    EXPECT_EQ(ja.title, u"デスクトップが水族館に");
    // The small capsule gives its height to the wordmark, above the strip.
    EXPECT_EQ(StoreFrameSpec(Named(u"small_capsule"), Lang::English).logo, LogoPlace::Upper);
    // Well above the 0.2 of the main capsule, so the name stays legible in a small image.
    EXPECT_GT(StoreFrameSpec(Named(u"small_capsule"), Lang::English).logoHeight, 0.35f);
    EXPECT_FLOAT_EQ(en.logoHeight, 0.2f);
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
