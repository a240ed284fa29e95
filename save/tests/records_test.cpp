#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>
#include "save/records.h"

namespace bw {
namespace {

TEST(Records, DefaultsMatchAFreshInstall) {
    Settings s;
    EXPECT_TRUE(s.strip);
    EXPECT_EQ(110, s.stripHeight);
    EXPECT_EQ(7, s.fishCount);
    EXPECT_EQ(3, s.crabCount);
    EXPECT_EQ(50, s.soundVolume);
    EXPECT_TRUE(s.monitor.empty());
    Progress p;
    EXPECT_EQ(0, p.coins);
    EXPECT_FALSE(p.welcomeDone);
}

TEST(Records, SettingsAreClampedIntoTheirRanges) {
    Settings s;
    s.stripHeight = 300;
    s.fishCount = 0;
    s.language = 5;
    s.dayNight = -1;
    s.crabCount = 11;
    s.soundVolume = -20;
    s.monitor = std::u16string(100, u'x');
    ClampSettings(s);
    EXPECT_EQ(240, s.stripHeight);
    EXPECT_EQ(1, s.fishCount);
    EXPECT_EQ(2, s.language);
    EXPECT_EQ(0, s.dayNight);
    EXPECT_EQ(10, s.crabCount);
    EXPECT_EQ(0, s.soundVolume);
    EXPECT_EQ(63u, s.monitor.size());
    s.stripHeight = 10;
    ClampSettings(s);
    EXPECT_EQ(60, s.stripHeight);
}

TEST(Records, ProgressNeverNegative) {
    Progress p;
    p.coins = -5;
    p.activeSeconds = std::nan("");
    p.feeds = -1;
    p.streakDays = -9;
    p.daily.claimed = -1;
    ClampProgress(p);
    EXPECT_EQ(0, p.coins);
    EXPECT_EQ(0, p.activeSeconds);
    EXPECT_EQ(0, p.feeds);
    EXPECT_EQ(0, p.streakDays);
    EXPECT_EQ(0, p.daily.claimed);
    p.coins = 12.5;
    ClampProgress(p);
    EXPECT_EQ(12.5, p.coins);
}

TEST(Records, FishNamesKeepWholeCharacters) {
    FishRecord f;
    f.name = u"abcdefghijk\U0001F41F";  // the 12th unit is a high surrogate
    f.meals = -4;
    ClampFishRecord(f);
    EXPECT_EQ(u"abcdefghijk", f.name);
    EXPECT_EQ(0, f.meals);
}

TEST(Records, CommaListMembershipIsWhole) {
    const std::u16string list = u"ACH_NIGHT,ACH_EVENT";
    EXPECT_TRUE(CommaListContains(list, u"ACH_EVENT"));
    EXPECT_TRUE(CommaListContains(list, u"ACH_NIGHT"));
    EXPECT_FALSE(CommaListContains(list, u"ACH_EV"));
    EXPECT_FALSE(CommaListContains(list, u"NIGHT,ACH"));
    EXPECT_FALSE(CommaListContains(list, u"T,ACH_EVENT"));
    EXPECT_FALSE(CommaListContains(u"", u"ACH_EVENT"));
    EXPECT_FALSE(CommaListContains(list, u""));
    EXPECT_TRUE(CommaListContains(u"xACH,ACH", u"ACH"));
}

TEST(Records, CommaListAddKeepsOrderAndLimit) {
    std::u16string l;
    EXPECT_TRUE(CommaListAdd(l, u"moon", 511));
    EXPECT_TRUE(CommaListAdd(l, u"sky", 511));
    EXPECT_TRUE(CommaListAdd(l, u"moon", 511));
    EXPECT_EQ(u"moon,sky", l);
    EXPECT_FALSE(CommaListAdd(l, u"lemon", 10));
    EXPECT_EQ(u"moon,sky", l);
    EXPECT_FALSE(CommaListAdd(l, u"a,b", 511));
}

TEST(Records, LanguageResolution) {
    EXPECT_EQ(Lang::Japanese, ResolveLang(1, 0x0409));
    EXPECT_EQ(Lang::English, ResolveLang(2, 0x0411));
    EXPECT_EQ(Lang::Japanese, ResolveLang(0, 0x0411));  // ja-JP
    EXPECT_EQ(Lang::Japanese, ResolveLang(0, 0x0811));  // any sub-language
    EXPECT_EQ(Lang::English, ResolveLang(0, 0x0409));
    EXPECT_EQ(Lang::English, ResolveLang(0, 0x0404));
}

TEST(Records, DecorationStatesAreAMapOfWhateverWasSet) {
    DecorStates d;
    EXPECT_FALSE(d.Owned(u"coral"));
    EXPECT_EQ(0, d.Get(u"coral"));  // absent: not owned
    d.Set(u"coral", 2);
    EXPECT_TRUE(d.Owned(u"coral"));
    EXPECT_EQ(2, d.Get(u"coral"));
    d.Set(u"coral", 1);
    EXPECT_EQ(1, d.Get(u"coral"));
    // Keys are not checked against the catalogue and values are not clamped: what the save
    // file holds comes back out.
    d.Set(u"volcano", 7);
    d.Set(u"castle", -3);
    d.Set(u"chest", 0);
    EXPECT_EQ(7, d.Get(u"volcano"));
    EXPECT_EQ(-3, d.Get(u"castle"));
    EXPECT_TRUE(d.Owned(u"castle"));
    EXPECT_FALSE(d.Owned(u"chest"));
    EXPECT_EQ(0, d.Get(u"cor"));  // no prefix match
    // Sorted by id, the order the save file writes them in; a 0 entry stays listed.
    std::vector<std::pair<std::u16string, int>> entries(d.states.begin(), d.states.end());
    const std::vector<std::pair<std::u16string, int>> expected = {
        {u"castle", -3}, {u"chest", 0}, {u"coral", 1}, {u"volcano", 7}};
    EXPECT_EQ(expected, entries);
    // Lookups by string view need no key string (a transparent comparison).
    static_assert(requires { typename DecorStates::Map::key_compare::is_transparent; });
}

TEST(Records, LoveLevels) {
    const int levels[][2] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {10, 3}, {19, 3}, {20, 4}, {35, 5}, {999, 5}};
    for (auto& l : levels) EXPECT_EQ(l[1], LoveLevel(l[0])) << l[0];
}

}  // namespace
}  // namespace bw
