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
    // Each integer setting just outside both ends of its range, and just inside.
    struct Case {
        int Settings::* field;
        int in, out;
    };
    const Case cases[] = {
        {&Settings::stripHeight, 300, 240}, {&Settings::stripHeight, 10, 60},
        {&Settings::stripHeight, 61, 61},   {&Settings::stripHeight, 239, 239},
        {&Settings::dayNight, -1, 0},       {&Settings::dayNight, 7, 2},
        {&Settings::dayNight, 1, 1},        {&Settings::fishCount, 0, 1},
        {&Settings::fishCount, 31, 30},     {&Settings::fishCount, 29, 29},
        {&Settings::crabCount, -3, 0},      {&Settings::crabCount, 11, 10},
        {&Settings::crabCount, 1, 1},       {&Settings::soundVolume, -20, 0},
        {&Settings::soundVolume, 101, 100}, {&Settings::soundVolume, 1, 1},
        {&Settings::language, 5, 2},        {&Settings::language, -1, 0},
        {&Settings::language, 1, 1},
    };
    for (const Case& c : cases) {
        Settings s;
        s.*c.field = c.in;
        ClampSettings(s);
        EXPECT_EQ(c.out, s.*c.field) << "value " << c.in;
    }
    Settings s;
    s.monitor = std::u16string(100, u'x');
    ClampSettings(s);
    EXPECT_EQ(63u, s.monitor.size());
    s.monitor = std::u16string(63, u'y');
    ClampSettings(s);
    EXPECT_EQ(std::u16string(63, u'y'), s.monitor);
}

TEST(Records, ProgressNeverNegative) {
    Progress p;
    p.coins = -5;
    p.activeSeconds = std::nan("");
    p.updateTriedAt = std::nan("");
    p.feeds = -1;
    p.streakDays = -9;
    p.daily.claimed = -1;
    ClampProgress(p);
    EXPECT_EQ(0, p.coins);
    EXPECT_EQ(0, p.activeSeconds);
    EXPECT_EQ(0, p.updateTriedAt);
    EXPECT_EQ(0, p.feeds);
    EXPECT_EQ(0, p.streakDays);
    EXPECT_EQ(0, p.daily.claimed);
    p.coins = 12.5;
    p.updateTriedAt = -3;
    p.daily.claimed = 8 + 4 + 1;  // only the three task bits exist
    ClampProgress(p);
    EXPECT_EQ(12.5, p.coins);
    EXPECT_EQ(0, p.updateTriedAt);
    EXPECT_EQ(5, p.daily.claimed);
}

TEST(Records, FishNamesKeepWholeCharacters) {
    // The 12th unit starts a surrogate pair: the cut falls before the pair.
    struct Case {
        std::u16string in, out;
    };
    const std::u16string eleven = u"abcdefghij！";  // the last of them above the surrogates
    const Case cases[] = {
        {u"abcdefghijk\U0001F41F", u"abcdefghijk"},
        {eleven + u"\U00010000x", eleven},    // high surrogate 0xD800
        {eleven + u"\U0010FFFFx", eleven},    // high surrogate 0xDBFF
        {u"abcdefghij\U0001F41Fx", u"abcdefghij\U0001F41F"},  // the pair ends at 12: kept
        {eleven + u"\uFF01x", eleven + u"\uFF01"},
        {u"short", u"short"},
    };
    for (const Case& c : cases) {
        FishRecord f;
        f.name = c.in;
        ClampFishRecord(f);
        EXPECT_EQ(c.out, f.name) << c.in.size();
    }
    FishRecord f;
    f.meals = -4;
    f.love = -1;
    ClampFishRecord(f);
    EXPECT_EQ(0, f.meals);
    EXPECT_EQ(0, f.love);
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
    EXPECT_FALSE(CommaListAdd(l, u"lemon", 13));  // "moon,sky,lemon" is 14
    EXPECT_EQ(u"moon,sky", l);
    EXPECT_TRUE(CommaListAdd(l, u"lemon", 14));
    EXPECT_EQ(u"moon,sky,lemon", l);
    std::u16string empty;
    EXPECT_TRUE(CommaListAdd(empty, u"moon", 4));  // no comma before the first entry
    EXPECT_EQ(u"moon", empty);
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

namespace bw {
namespace {

// Amounts past the cap (infinity among them) and counters that would overflow at their
// next +1 are capped; in-range values pass unchanged.
TEST(Records, ProgressAmountsAndCountersAreCapped) {
    Progress p;
    p.coins = 1e308;
    p.activeSeconds = 1.0 / 0.0;
    p.updateTriedAt = 2e15;
    p.feeds = 2147483647;
    p.daily.pokes = 1000000001;
    p.lastVisitDay = 20261230;
    ClampProgress(p);
    EXPECT_EQ(p.coins, kMaxAmount);
    EXPECT_EQ(p.activeSeconds, kMaxAmount);
    EXPECT_EQ(p.updateTriedAt, kMaxAmount);
    EXPECT_EQ(p.feeds, kMaxCount);
    EXPECT_EQ(p.daily.pokes, kMaxCount);
    EXPECT_EQ(p.lastVisitDay, 20261230);
    p.coins = kMaxAmount - 0.5;
    ClampProgress(p);
    EXPECT_EQ(p.coins, kMaxAmount - 0.5);
    // Small positive amounts are kept as they are.
    p.coins = 0.5;
    p.activeSeconds = 0.25;
    p.updateTriedAt = 0.75;
    ClampProgress(p);
    EXPECT_EQ(p.coins, 0.5);
    EXPECT_EQ(p.activeSeconds, 0.25);
    EXPECT_EQ(p.updateTriedAt, 0.75);
}

}  // namespace
}  // namespace bw
