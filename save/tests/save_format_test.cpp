/*
 * Checks the conversion between Records and profile entries in memory, without touching a disk.
 * TableSource plays the profile: tests put raw texts into it, LoadRecords reads them through its
 * three overrides, and the result is compared with the clamped or default values expected. In the
 * other direction SaveEntries turns Records into an ordered list of entries, and the round-trip
 * tests put that list into a new TableSource and load it again. The number parsers and formatters
 * are also tested directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>
#include "base/text.h"
#include "save/save_format.h"

namespace bw {
namespace {

// A profile held as text, read the way the private-profile functions read: integers
// parsed as decimal with the default for a missing key, texts cut to the buffer.
class TableSource final : public ProfileSource {
public:
    // Section, then key, then value. The maps are sorted, so lines come out in key order and not
    // in the order of the Put calls, and a second Put of a key replaces the first value.
    std::map<std::u16string, std::map<std::u16string, std::u16string>> sections;
    // Logs the key and capacity of each Text call in call order, for the test that checks the
    // buffer sizes.
    std::vector<std::pair<std::u16string, size_t>> textReads;

    void Put(std::u16string_view section, std::u16string_view key, std::u16string_view value) {
        sections[std::u16string(section)][std::u16string(key)] = value;
    }
    // Null means that the key or its section is missing; an empty value still gives a pointer. Int
    // depends on the difference: missing takes the fallback, while empty parses to 0. The pointer
    // leads into the map, so it holds only while the entry exists.
    const std::u16string* Find(std::u16string_view section, std::u16string_view key) const {
        const auto s = sections.find(std::u16string(section));
        if (s == sections.end()) return nullptr;
        const auto k = s->second.find(std::u16string(key));
        return k == s->second.end() ? nullptr : &k->second;
    }
    // The fallback is for a missing key only. A text that is no number, such as "abc", goes
    // through ParseDecimal and gives 0.
    int Int(std::u16string_view section, std::u16string_view key, int fallback) override {
        const std::u16string* v = Find(section, key);
        return v ? ParseDecimal(*v) : fallback;
    }
    std::u16string Text(std::u16string_view section, std::u16string_view key,
                        size_t capacity) override {
        // Logged before the lookup, so a source with no keys still shows which texts the loader
        // asks for.
        textReads.emplace_back(std::u16string(key), capacity);
        const std::u16string* v = Find(section, key);
        if (!v) return {};
        // One place of the buffer belongs to the terminator, so a capacity of 64 yields at most 63
        // characters. The capacity must be at least 1, as the subtraction is unsigned.
        return v->substr(0, capacity - 1);
    }
    std::vector<std::u16string> SectionLines(std::u16string_view section,
                                             size_t capacity) override {
        std::vector<std::u16string> lines;
        const auto s = sections.find(std::u16string(section));
        if (s == sections.end()) return lines;
        size_t used = 0;
        for (const auto& [k, v] : s->second) {
            std::u16string line = k + u"=" + v;
            // A line costs its length plus a terminator, and one more place is kept for the end of
            // the list. With a capacity of 10, "rock=1" uses 7 of the 9 places; a second line of
            // that length would need 14, so the list stops there. Lines are never cut in the
            // middle.
            if (used + line.size() + 1 > capacity - 1) break;
            used += line.size() + 1;
            lines.push_back(line);
        }
        return lines;
    }
};


TEST(SaveFormat, AmountsParseFromTheStartOfTheText) {
    // clang-format off
    struct Case {
        const char16_t* text;
        // Where no number can be read the fallback is 4 or 9, so that returning it cannot be
        // mistaken for a parsed 0.
        double fallback;
        double expected;
    } cases[] = {
        {u"12.5", 0, 12.5},   {u"  7", 0, 7},       {u"-5", 0, -5},      {u"3e2x", 0, 300},
        {u"abc", 4, 4},       {u"", 4, 4},          {u".5", 0, 0.5},     {u"1e308", 0, 1e308},
        {u"+2.25", 0, 2.25},  {u"12,5", 0, 12},     {u"１２", 9, 9},     // full-width digits
        {u"-", 9, 9},
        // A character past ASCII ends the number even when its low byte is a digit or a
        // point (U+0130, U+0135, U+012E would read as "0", "5" and ".").
        {u"1\u0130", 0, 1},  {u"\u0135", 9, 9},  {u"7\u012e5", 0, 7},
        {u"2\u0165\u0132", 0, 2},                  // U+0165 U+0132: "e2"
    };
    // clang-format on
    for (const Case& c : cases) EXPECT_EQ(ParseAmount(c.text, c.fallback), c.expected);
    // NaN is unequal even to itself, so it needs isnan. The parser lets NaN and infinity through;
    // the range rules are applied when records are loaded.
    EXPECT_TRUE(std::isnan(ParseAmount(u"NaN", 1)));
    EXPECT_TRUE(std::isinf(ParseAmount(u"inf", 1)));
    // -0 compares equal to 0, so only the sign bit shows that the minus was kept.
    EXPECT_TRUE(std::signbit(ParseAmount(u"-0", 1)));
}

// There is no fallback here: text without leading digits gives 0. Values past the int range stop
// at its nearest end and do not wrap. The lowest int is written as -2147483647 - 1 because
// 2147483648 does not fit in an int.
TEST(SaveFormat, IntegersParseLikeTheCLibraryAndSaturate) {
    struct Case {
        const char16_t* text;
        int expected;
    } cases[] = {
        {u"42", 42},          {u"  -3", -3},       {u"+8", 8},         {u"7x", 7},
        {u"x7", 0},           {u"", 0},            {u"-", 0},          {u"1.9", 1},
        {u"99999999999", 2147483647},              {u"-99999999999", -2147483647 - 1},
        {u"2147483647", 2147483647},               {u"-2147483648", -2147483647 - 1},
        {u"\t 12", 12},       {u"- 3", 0},         {u"\r\n5", 5},
        {u"999999999999999999999999999999", 2147483647},
        {u"-999999999999999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseDecimal(c.text), c.expected) << c.expected;
    // A view that stops short of the text: what lies beyond it is not read (a sanitizer
    // build notices a look one character past an exactly sized buffer).
    for (const auto& [text, length, expected] :
         {std::tuple{u"  +5", 2, 0}, {u" -", 1, 0}, {u"-7", 1, 0}, {u"", 0, 0}, {u"42", 1, 4}}) {
        const std::u16string_view whole(text);
        // An allocation of exactly the view's length puts the next character outside it, where a
        // sanitizer can see a read.
        const std::vector<char16_t> exact(whole.begin(), whole.begin() + length);
        EXPECT_EQ(ParseDecimal(std::u16string_view(exact.data(), exact.size())), expected);
        // The same prefix again, now with the rest of the text behind it: one character of "42"
        // must give 4, and reading on would give 42.
        EXPECT_EQ(ParseDecimal(whole.substr(0, static_cast<size_t>(length))), expected);
    }
}

TEST(SaveFormat, AmountsAreWrittenWithThreeDecimals) {
    EXPECT_EQ(FormatAmount(12.5), u"12.500");
    EXPECT_EQ(FormatAmount(0), u"0.000");
    EXPECT_EQ(FormatAmount(60), u"60.000");
    // The fourth decimal is rounded and not cut: .56789 becomes .568.
    EXPECT_EQ(FormatAmount(1234.56789), u"1234.568");
    EXPECT_EQ(FormatAmount(kMaxAmount), u"1000000000000000.000");
    // The capped amount takes 16 digits, a point and 3 decimals, 20 characters in all. Strictly
    // less than the buffer leaves room for the terminator.
    EXPECT_LT(FormatAmount(kMaxAmount).size(), kAmountBuffer);  // the cap fits the buffer
    EXPECT_EQ(FormatInt(-7), u"-7");
}

TEST(SaveFormat, EmptySourceLoadsTheDefaults) {
    TableSource src;
    const Records r = LoadRecords(src);
    const Records d;
    EXPECT_EQ(r.settings.stripHeight, 110);
    EXPECT_EQ(r.settings.fishCount, 7);
    EXPECT_EQ(r.settings.soundVolume, 50);
    EXPECT_TRUE(r.settings.strip && r.settings.sound && r.settings.telemetry);
    EXPECT_EQ(r.progress.coins, 0);
    EXPECT_TRUE(r.fish.empty());
    EXPECT_TRUE(r.decor.states.empty());
    // With no count stored the flag stays false, which tells a profile that never held a fish list
    // from one with an empty list.
    EXPECT_FALSE(r.fishSectionPresent);
    EXPECT_FALSE(r.progress.welcomeDone);
    EXPECT_EQ(r.progress.updateTriedAt, 0);
    (void)d;
}

TEST(SaveFormat, SettingsAreClampedAndBooleansAreAnyNonZero) {
    struct Case {
        const char16_t* key;
        const char16_t* text;
        // A pointer to member lets one loop check different settings.
        int Settings::*field;
        int expected;
    } cases[] = {
        {u"stripHeight", u"500", &Settings::stripHeight, 240},
        {u"stripHeight", u"10", &Settings::stripHeight, 60},
        {u"stripHeight", u"abc", &Settings::stripHeight, 60},  // 0, clamped
        {u"dayNight", u"-3", &Settings::dayNight, 0},
        {u"dayNight", u"2", &Settings::dayNight, 2},
        {u"fishCount", u"0", &Settings::fishCount, 1},
        {u"fishCount", u"100000", &Settings::fishCount, 30},
        {u"crabCount", u"11", &Settings::crabCount, 10},
        {u"language", u"5", &Settings::language, 2},
        {u"soundVolume", u"-1", &Settings::soundVolume, 0},
        {u"soundVolume", u"99999999999", &Settings::soundVolume, 100},
    };
    for (const Case& c : cases) {
        // A fresh source for each case leaves the other settings at their defaults, so only the
        // key under test can matter.
        TableSource src;
        src.Put(u"settings", c.key, c.text);
        EXPECT_EQ(LoadRecords(src).settings.*c.field, c.expected) << c.expected;
    }
    // "no" parses to 0 and is therefore false, while negative numbers are true. Both switches
    // default to true, so a false result shows that the stored text was used.
    for (const auto& [text, value] :
         {std::pair{u"0", false}, {u"1", true}, {u"-4", true}, {u"7", true}, {u"no", false}}) {
        TableSource src;
        src.Put(u"settings", u"sound", text);
        src.Put(u"settings", u"strip", text);
        const Records r = LoadRecords(src);
        EXPECT_EQ(r.settings.sound, value);
        EXPECT_EQ(r.settings.strip, value);
    }
    TableSource src;
    src.Put(u"settings", u"monitor", std::u16string(100, u'm'));
    EXPECT_EQ(LoadRecords(src).settings.monitor, std::u16string(63, u'm'));
}

TEST(SaveFormat, ProgressAmountsAndCounters) {
    struct Case {
        const char16_t* coins;
        double expected;
    } cases[] = {
        {u"letters", 0}, {u"-5", 0}, {u"12.5", 12.5}, {u"-0", 0},  {u"NaN", 0},
        {u"1e308", kMaxAmount},     {u"inf", kMaxAmount},          {u"  33.25 coins", 33.25},
    };
    for (const Case& c : cases) {
        TableSource src;
        src.Put(u"progress", u"coins", c.coins);
        const double coins = LoadRecords(src).progress.coins;
        EXPECT_EQ(coins, c.expected);
        // -0 passes the comparison with 0, so the sign is checked separately: a loaded amount must
        // not keep it.
        EXPECT_FALSE(std::signbit(coins));
    }
    TableSource src;
    // This passes two limits: the parser stops at the largest int, and the clamp then lowers it to
    // kMaxCount.
    src.Put(u"progress", u"feeds", u"99999999999");
    src.Put(u"progress", u"pokes", u"-3");
    src.Put(u"progress", u"streakDays", u"4");
    src.Put(u"progress", u"activeSeconds", u"120.25");
    src.Put(u"meta", u"updateTriedAt", u"-8");
    src.Put(u"meta", u"welcomeDone", u"2");
    src.Put(u"meta", u"achievements", u"ACH_NIGHT,ACH_EVENT");
    src.Put(u"daily", u"day", u"20261230");
    // 13 is 8 + 4 + 1. Only the three lowest bits are kept, which leaves 5.
    src.Put(u"daily", u"claimed", u"13");
    // The [daily] counters are clamped like those in [progress].
    src.Put(u"daily", u"crabs", u"-1");
    const Records r = LoadRecords(src);
    EXPECT_EQ(r.progress.feeds, kMaxCount);
    EXPECT_EQ(r.progress.pokes, 0);
    EXPECT_EQ(r.progress.streakDays, 4);
    EXPECT_EQ(r.progress.activeSeconds, 120.25);
    EXPECT_EQ(r.progress.updateTriedAt, 0);
    EXPECT_TRUE(r.progress.welcomeDone);
    EXPECT_EQ(r.progress.achievements, u"ACH_NIGHT,ACH_EVENT");
    EXPECT_EQ(r.progress.daily.day, 20261230);
    EXPECT_EQ(r.progress.daily.claimed, 5);
    EXPECT_EQ(r.progress.daily.crabs, 0);
}

TEST(SaveFormat, TextsAreReadThroughTheirBuffers) {
    TableSource src;
    // The records are not needed here; the call only fills textReads. The source has no fish, so
    // no reads of fish texts appear.
    LoadRecords(src);
    // The sizes include the terminator, so 64 for the monitor means 63 characters. The whole map
    // is compared, so a new text read by the loader has to be added here.
    const std::map<std::u16string, size_t> expected = {
        {u"monitor", 64},          {u"coins", 64},
        {u"activeSeconds", 64},    {u"seenNotice", 256},
        {u"dismissedNotice", 256}, {u"updateTriedFor", 256},
        {u"updateTriedAt", 64},    {u"achievements", 1024},
        {u"shinySpecies", 512},    {u"updateAccepted", 33}};
    std::map<std::u16string, size_t> seen(src.textReads.begin(), src.textReads.end());
    EXPECT_EQ(seen, expected);
}

TEST(SaveFormat, TextsLoadAsTheyCanBeSaved) {
    // A damaged file can hold a NUL or control characters inside a value. What follows a
    // NUL could never be saved, nor can a control character, so neither is loaded, and a
    // save then loads back as the same records.
    TableSource src;
    // Joined as a string of length 1, because a NUL written inside a plain literal would end the
    // text when it is converted.
    const std::u16string nul(1, u'\0');
    // The NUL comes first, so nothing is left. If it were only removed, "crabCount=3" would load
    // as a species list.
    src.Put(u"meta", u"shinySpecies", nul + u"crabCount=3");
    src.Put(u"meta", u"achievements", u"ACH_FIRST_FEED" + nul + u"ACH_NAMED");
    src.Put(u"settings", u"monitor", u"\\\\.\\DISPLAY1" + nul);
    // Four slots, two of them without a usable species: s0 starts with a NUL and s2 holds only a
    // control character. The list closes up, so fish[0] is slot 1 and fish[1] is slot 3.
    src.Put(u"fish", u"n", u"4");
    src.Put(u"fish", u"s0", nul + u"tangerine");
    src.Put(u"fish", u"s1", u"tangerine");
    src.Put(u"fish", u"n1", u"Mo" + nul + u"x");
    src.Put(u"fish", u"s2", u"\x01");  // nothing left of the species: no fish
    // A control character is taken out and the rest joined, whereas a NUL ends the text.
    src.Put(u"fish", u"s3", u"tan\x07gerine");
    src.Put(u"fish", u"n3", u"\x11\x0c");  // nothing left of the name: no name
    const Records r = LoadRecords(src);
    EXPECT_EQ(r.progress.shinySpecies, u"");
    EXPECT_EQ(r.progress.achievements, u"ACH_FIRST_FEED");
    EXPECT_EQ(r.settings.monitor, u"\\\\.\\DISPLAY1");
    ASSERT_EQ(r.fish.size(), 2u);
    EXPECT_EQ(r.fish[0].name, u"Mo");
    EXPECT_EQ(r.fish[1].species, u"tangerine");
    EXPECT_EQ(r.fish[1].name, u"");

    const std::vector<ProfileEntry> saved = SaveEntries(r);
    TableSource again;
    for (const ProfileEntry& e : saved) again.Put(e.section, e.key, e.value);
    // Saving, loading and saving again must reproduce the first list, so loading already leaves
    // nothing that a save would change.
    const std::vector<ProfileEntry> twice = SaveEntries(LoadRecords(again));
    ASSERT_EQ(twice.size(), saved.size());
    for (size_t i = 0; i < saved.size(); ++i) {
        EXPECT_EQ(twice[i].key, saved[i].key);
        EXPECT_EQ(twice[i].value, saved[i].value);
        EXPECT_EQ(twice[i].value.find(u'\0'), std::u16string::npos) << Utf16ToUtf8(saved[i].key);
    }
}

TEST(SaveFormat, TextsTheReaderWouldChangeAreQuoted) {
    // The profile reader trims a value and takes one pair of matching quotes off it.
    Records r;
    // Quotes are added where the reader would strip something: a matching pair around the text, or
    // blanks at an end. Its trimming then takes off the added pair and leaves the name. One quote
    // alone or a blank in the middle is written as it is.
    r.fish.push_back({u"tangerine", 0, u"\"Bubbles\"", 0, false});
    r.fish.push_back({u"tangerine", 0, u"'Jo'", 0, false});
    r.fish.push_back({u"tangerine", 0, u"\"Half", 0, false});
    r.fish.push_back({u"tangerine", 0, u" Mo", 0, false});
    r.fish.push_back({u"tangerine", 0, u"Mo\t", 0, false});
    r.fish.push_back({u"tangerine", 0, u"M o", 0, false});
    r.fish.push_back({u"tangerine", 0, u"\"\"", 0, false});  // the shortest quoted name
    r.fish.push_back({u"tangerine", 0, u"''", 0, false});
    r.fish.push_back({u"tangerine", 0, u"\"", 0, false});  // one quote is no pair
    r.settings.monitor = u"  quoted  ";
    std::vector<std::u16string> names;
    std::u16string monitor;
    for (const ProfileEntry& e : SaveEntries(r)) {
        // Picks n0 to n8 and skips the plain "n" that holds the count. It works for up to ten
        // fish, as n10 has three characters.
        if (e.key.size() == 2 && e.key[0] == u'n') names.push_back(e.value);
        if (e.key == u"monitor") monitor = e.value;
    }
    // clang-format off
    const std::vector<std::u16string> expected = {
        u"\"\"Bubbles\"\"", u"\"'Jo'\"", u"\"Half", u"\" Mo\"",
        u"Mo",  // a tab is a control character
        u"M o", u"\"\"\"\"", u"\"''\"", u"\""};
    // clang-format on
    EXPECT_EQ(names, expected);
    // Fish names are not a special case: the monitor text is quoted by the same rule.
    EXPECT_EQ(monitor, u"\"  quoted  \"");
}

TEST(SaveFormat, FishListClosesUpAndStopsAtTheCount) {
    TableSource src;
    // A count of 2 covers slots 0 and 1. Slot 1 has no species and slot 2 lies past the count, so
    // only "sky" loads.
    src.Put(u"fish", u"n", u"2");
    src.Put(u"fish", u"s0", u"sky");
    src.Put(u"fish", u"s2", u"lemon");  // beyond n - 1
    EXPECT_EQ(LoadRecords(src).fish.size(), 1u);

    TableSource gaps;
    // Slots 0 and 2 are missing, so slots 1 and 3 become fish 0 and 1, each taking the meals,
    // love, shine and name of its own slot along.
    gaps.Put(u"fish", u"n", u"4");
    gaps.Put(u"fish", u"s1", u"mint");
    gaps.Put(u"fish", u"m1", u"-7");
    gaps.Put(u"fish", u"l1", u"12");
    gaps.Put(u"fish", u"r1", u"5");
    gaps.Put(u"fish", u"s3", u"unknownfish");
    gaps.Put(u"fish", u"s4", u"sky");  // beyond n - 1
    gaps.Put(u"fish", u"m3", u"99999999999");
    // 303 characters, well past the name buffer, so the load has to cut it to 255.
    const std::u16string longName = u"みかん" + std::u16string(300, u'x');
    gaps.Put(u"fish", u"n3", longName);
    const Records r = LoadRecords(gaps);
    ASSERT_EQ(r.fish.size(), 2u);
    EXPECT_EQ(r.fish[0].species, u"mint");
    EXPECT_EQ(r.fish[0].meals, 0);
    EXPECT_EQ(r.fish[0].love, 12);
    EXPECT_TRUE(r.fish[0].shiny);
    EXPECT_EQ(r.fish[1].species, u"unknownfish");  // kept as stored
    EXPECT_EQ(r.fish[1].meals, kMaxCount);
    // Names load up to their buffer; twelve characters is the rule for renaming only.
    EXPECT_EQ(r.fish[1].name, longName.substr(0, 255));
    EXPECT_TRUE(r.fishSectionPresent);

    // A count that is no number reads as 0 and still marks a stored list that is empty. A negative
    // count is treated like a missing one.
    for (const auto& [n, present] : {std::pair{u"-5", false}, {u"0", true}, {u"x", true}}) {
        TableSource s;
        s.Put(u"fish", u"n", n);
        EXPECT_EQ(LoadRecords(s).fishSectionPresent, present);
    }
    TableSource bare;
    // The species is the only key a fish needs; everything else falls back to zero, false or
    // empty.
    bare.Put(u"fish", u"n", u"1");
    bare.Put(u"fish", u"s0", u"sky");
    const Records b = LoadRecords(bare);
    ASSERT_EQ(b.fish.size(), 1u);
    EXPECT_EQ(b.fish[0].meals, 0);
    EXPECT_EQ(b.fish[0].love, 0);
    EXPECT_FALSE(b.fish[0].shiny);
    EXPECT_EQ(b.fish[0].name, u"");
    TableSource many;
    many.Put(u"fish", u"n", u"100000");
    for (int i = 0; i < 120; ++i) many.Put(u"fish", u"s" + FormatInt(i), u"sky");
    // Slots 0 to 119 all hold a fish, so it is the loader's own limit of 100 that ends the list,
    // not a missing slot.
    EXPECT_EQ(LoadRecords(many).fish.size(), 100u);
}

// Ids with a control character are dropped: written back as single-line keys they would
// land under another id (the NUL and tab ones here would become "rock" and "shell").
TEST(SaveFormat, DecorationLinesKeepUnknownIdsAndAnyInteger) {
    DecorStates d;
    // A line is split at its first "=", so "a=b=c" is the id "a" with the text "b=c", which parses
    // to 0. Lines without "=" or without an id are skipped. Values go through the integer rules: "
    // 3x" gives 3 and 99999999999 gives the largest int.
    ReadDecorLines({u"rock=1", u"coral=2", u"pagoda=7", u"castle=-4", u"chest= 3x", u"noequals",
                    u"", u"=5", u"a=b=c", u"big=99999999999", std::u16string(u"ro\0ck=4", 7),
                    u"\u0001coral=9", u"shell\t=3"},
                   d);
    // The comparison covers the whole map, so an entry that should have been dropped fails the
    // test as well.
    const DecorStates::Map expected = {{u"rock", 1},  {u"coral", 2}, {u"pagoda", 7},
                                       {u"castle", -4}, {u"chest", 3}, {u"a", 0},
                                       {u"big", 2147483647}};
    EXPECT_EQ(d.states, expected);
}

// A mix of changed and default values, with one plain fish and one with every field set.
// shinySpecies stays empty here, so that its key is expected to be absent. The decorations are set
// out of order, to show that saving sorts them.
Records FullTank() {
    Records r;
    r.settings.strip = false;
    r.settings.stripHeight = 150;
    r.settings.monitor = u"\\\\.\\DISPLAY2";
    r.progress.coins = 12.5;
    r.progress.activeSeconds = 3600.125;
    r.progress.feeds = 3;
    r.progress.lastVisitDay = 20261230;
    r.progress.achievements = u"ACH_FIRST_FISH";
    r.progress.daily = {20261230, 1, 2, 0, 4};
    r.fishSectionPresent = true;
    r.fish = {{u"sky", 4, u"", 0, false}, {u"moon", 25, u"月ちゃん", 7, true}};
    r.decor.Set(u"rock", 1);
    r.decor.Set(u"coral", 2);
    r.decor.Set(u"zz_custom", 9);
    return r;
}

TEST(SaveFormat, EntriesFollowTheTableOrder) {
    const std::vector<ProfileEntry> e = SaveEntries(FullTank());
    // One flat text compares the order, the section names and the exact set of keys in one go.
    std::u16string flat;
    for (const ProfileEntry& p : e)
        flat += u"[" + std::u16string(p.section) + u"]" + p.key + u"=" + p.value + u"\n";
    // A fish always gets its species and meals, while name, love and shine are written only when
    // set: fish 0 has two lines and fish 1 has five. Empty [meta] texts such as seenNotice are
    // written all the same, and decorations come sorted by id.
    const std::u16string expected =
        u"[settings]strip=0\n[settings]stripHeight=150\n[settings]dayNight=0\n"
        u"[settings]feedHotkey=1\n[settings]fishCount=7\n[settings]crabCount=3\n"
        u"[settings]language=0\n[settings]sound=1\n[settings]soundVolume=50\n"
        u"[settings]typingReact=1\n[settings]telemetry=1\n[settings]monitor=\\\\.\\DISPLAY2\n"
        u"[progress]coins=12.500\n[progress]activeSeconds=3600.125\n[progress]feeds=3\n"
        u"[progress]fishBought=0\n[progress]adultsRaised=0\n[progress]pokes=0\n"
        u"[progress]lastVisitDay=20261230\n[progress]streakDays=0\n"
        u"[meta]welcomeDone=0\n[meta]seenNotice=\n[meta]dismissedNotice=\n"
        u"[meta]updateTriedFor=\n[meta]updateTriedAt=0.000\n[meta]achievements=ACH_FIRST_FISH\n"
        u"[daily]day=20261230\n[daily]feeds=1\n[daily]pokes=2\n[daily]crabs=0\n"
        u"[daily]claimed=4\n"
        u"[fish]n=2\n[fish]s0=sky\n[fish]m0=4\n"
        u"[fish]s1=moon\n[fish]m1=25\n[fish]n1=月ちゃん\n[fish]l1=7\n[fish]r1=1\n"
        u"[decor]coral=2\n[decor]rock=1\n[decor]zz_custom=9\n";
    EXPECT_EQ(flat, expected);

    // shinySpecies only when not empty, [daily] only with a day above 0.
    for (const auto& [day, daily] : {std::pair{0, false}, {1, true}, {20261231, true}}) {
        Records r = FullTank();
        r.progress.shinySpecies = u"moon";
        r.progress.daily.day = day;
        // Section and key are joined without a separator, hence names such as "metashinySpecies".
        std::vector<std::u16string> keys;
        for (const ProfileEntry& p : SaveEntries(r))
            keys.push_back(std::u16string(p.section) + p.key);
        EXPECT_NE(std::find(keys.begin(), keys.end(), u"metashinySpecies"), keys.end());
        // Counting also catches a key written twice. The day and claimed keys are the first and
        // last of [daily], so they stand for the section as a whole.
        EXPECT_EQ(std::count(keys.begin(), keys.end(), u"dailyday"), daily ? 1 : 0) << day;
        EXPECT_EQ(std::count(keys.begin(), keys.end(), u"dailyclaimed"), daily ? 1 : 0) << day;
    }
}

// What is saved loads back as the same records.
TEST(SaveFormat, SavedEntriesLoadBackUnchanged) {
    Records r = FullTank();
    r.progress.shinySpecies = u"moon,sky";
    r.progress.seenNotice = u"n-7";
    // The half second must survive the three decimals of the text form.
    r.progress.updateTriedAt = 1767000000.5;
    // Together with the two from FullTank this makes 32 fish, so slot numbers reach two digits.
    // The fields vary at different rates to mix written and omitted keys: i = 12 is a shiny
    // goldfish with 36 meals, love 12 and the name "F12", while i = 13 is a plain lemon without a
    // name.
    for (int i = 0; i < 30; ++i)
        r.fish.push_back({(i % 2 ? std::u16string(u"lemon") : std::u16string(u"goldfish")), i * 3, i % 3 ? u"" : u"F" + FormatInt(i), i, i % 4 == 0});
    TableSource src;
    for (const ProfileEntry& p : SaveEntries(r)) src.Put(p.section, p.key, p.value);
    const Records back = LoadRecords(src);
    // The loop below indexes both lists, so a difference in length has to stop the test here.
    ASSERT_EQ(back.fish.size(), r.fish.size());
    for (size_t i = 0; i < r.fish.size(); ++i) {
        EXPECT_EQ(back.fish[i].species, r.fish[i].species);
        EXPECT_EQ(back.fish[i].meals, r.fish[i].meals);
        EXPECT_EQ(back.fish[i].name, r.fish[i].name);
        EXPECT_EQ(back.fish[i].love, r.fish[i].love);
        EXPECT_EQ(back.fish[i].shiny, r.fish[i].shiny);
    }
    EXPECT_EQ(back.decor.states, r.decor.states);
    EXPECT_EQ(back.progress.coins, 12.5);
    // 3600.125 needs exactly three decimals and is exact in binary, so it can be compared for
    // equality after the trip through text.
    EXPECT_EQ(back.progress.activeSeconds, 3600.125);
    EXPECT_EQ(back.progress.updateTriedAt, 1767000000.5);
    EXPECT_EQ(back.progress.shinySpecies, u"moon,sky");
    EXPECT_EQ(back.progress.seenNotice, u"n-7");
    EXPECT_EQ(back.progress.daily.claimed, 4);
    EXPECT_EQ(back.settings.monitor, r.settings.monitor);
    EXPECT_FALSE(back.settings.strip);
    EXPECT_EQ(back.settings.stripHeight, 150);
}

}  // namespace
}  // namespace bw
