#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include "game/catalogue.h"

namespace bw {
namespace {

TEST(Catalogue, SpeciesRowsInOrder) {
    const char16_t* ids[] = {u"tangerine", u"sky",  u"lemon", u"sakura", u"mint",     u"lavender",
                             u"clown",     u"neon", u"angel", u"puffer", u"goldfish", u"moon"};
    for (int i = 0; i < kSpeciesCount; ++i) {
        EXPECT_EQ(std::u16string(ids[i]), SpeciesAt(i).id);
        EXPECT_EQ(i, SpeciesIndex(SpeciesAt(i)));
        EXPECT_EQ(&SpeciesAt(i), FindSpecies(ids[i]));
    }
}

TEST(Catalogue, LookupsAreExactAndCaseSensitive) {
    EXPECT_EQ(nullptr, FindSpecies(u"Tangerine"));
    EXPECT_EQ(nullptr, FindSpecies(u"tang"));
    EXPECT_EQ(nullptr, FindSpecies(u"tangerines"));
    EXPECT_EQ(nullptr, FindSpecies(u""));
    EXPECT_EQ(nullptr, FindDecor(u"ROCK"));
    EXPECT_NE(nullptr, FindDecor(u"rock"));
    EXPECT_EQ(nullptr, FindAchievement("ACH_EVEN"));
    EXPECT_EQ(&AchievementAt(14), FindAchievement("ACH_BEST_FRIEND"));
}

TEST(Catalogue, UnknownSpeciesFallsBackToTheFirstRow) {
    EXPECT_EQ(&SpeciesAt(0), &SpeciesOrFallback(u"unicorn"));
    EXPECT_EQ(&SpeciesAt(11), &SpeciesOrFallback(u"moon"));
}

TEST(Catalogue, PricesAndColours) {
    const int prices[] = {0, 60, 60, 90, 90, 120, 300, 400, 600, 800, 1000, 2000};
    for (int i = 0; i < kSpeciesCount; ++i) EXPECT_EQ(prices[i], SpeciesAt(i).price) << i;
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", SpeciesAt(0).body & 0xFFFFFF);
    EXPECT_STREQ("#FF8A3D", buf);
    EXPECT_EQ(0x1B1B2Fu, FindSpecies(u"clown")->fin);
    EXPECT_EQ(0xEF4444u, FindSpecies(u"neon")->accent);
    EXPECT_EQ(0.56f, SpeciesAt(0).aspect);
    EXPECT_EQ(1, FindSpecies(u"goldfish")->tail);
    EXPECT_EQ(4, FindSpecies(u"angel")->pattern);
    EXPECT_EQ(1.9f, FindSpecies(u"angel")->finScale);
}

TEST(Catalogue, FishGrowsOverTwentyMeals) {
    const SpeciesInfo& t = SpeciesAt(0);  // 12 -> 19
    EXPECT_EQ(12.0f, FishSizeFor(t, 0));
    EXPECT_FLOAT_EQ(15.5f, FishSizeFor(t, 10));
    EXPECT_EQ(19.0f, FishSizeFor(t, 20));
    EXPECT_EQ(19.0f, FishSizeFor(t, 500));
    EXPECT_EQ(12.0f, FishSizeFor(t, -3));
    const SpeciesInfo& neon = *FindSpecies(u"neon");
    EXPECT_EQ(12.0f, FishSizeFor(neon, 20));
}

TEST(Catalogue, DecorationsAndAchievements) {
    EXPECT_EQ(u"castle", std::u16string(DecorAt(3).id));
    EXPECT_EQ(1200, DecorAt(3).price);
    EXPECT_EQ(0.14f, DecorPosX(u"rock"));
    EXPECT_EQ(0.5f, DecorPosX(u"volcano"));
    std::set<std::string> icons;
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementInfo& a = AchievementAt(i);
        EXPECT_EQ(0, std::string(a.api).rfind("ACH_", 0)) << a.api;
        icons.insert(a.icon);
    }
    EXPECT_EQ(size_t(kAchievementCount), icons.size());  // one file per achievement
    // The Moonfish achievement shares the species' names.
    EXPECT_EQ(std::u16string(FindSpecies(u"moon")->en), AchievementAt(4).en);
    EXPECT_EQ(std::u16string(FindSpecies(u"moon")->ja), AchievementAt(4).ja);
}

}  // namespace
}  // namespace bw
