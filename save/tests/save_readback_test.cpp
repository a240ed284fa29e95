/*
 * Exercises SavedTextHolds, which tells whether the text of a save carries a given list of
 * entries. Written turns entries into the text a save would have, and the tests then hand over
 * that text whole, cut short, rearranged or altered. The text is expected to hold only when every
 * entry's line stands complete under its own section and in the order of the list. Foreign lines,
 * either line end and blanks around keys and values are tolerated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "save/save_format.h"

namespace bw {
namespace {

// The text the profile functions write for the entries, with the [dev] section first.
std::u16string Written(const std::vector<ProfileEntry>& entries, std::u16string_view eol) {
    // No entry names this section, so each text built here also checks that foreign lines ahead of
    // the first entry do no harm.
    std::u16string text = u"[dev]";
    text += eol;
    text += u"manifestUrl=http://127.0.0.1:9/m";
    text += eol;
    std::u16string_view section;
    for (const ProfileEntry& e : entries) {
        // A header goes out only when the section differs from the previous entry's, so the
        // entries of one section must stand together in the list.
        if (e.section != section) {
            section = e.section;
            text += u"[";
            text += section;
            text += u"]";
            text += eol;
        }
        text += e.key + u"=" + e.value;
        text += eol;
    }
    return text;
}

// Mixes a fractional balance, a non-ASCII name and an empty name, so that the texts built from it
// are not all plain ASCII words.
Records SomeTank() {
    Records r;
    r.progress.coins = 123.25;
    r.progress.feeds = 7;
    r.progress.daily.day = 20261230;
    r.progress.daily.feeds = 4;
    r.fish = {{u"tangerine", 20, u"つきこ", 12, true}, {u"sky", 4, u"", 0, false}};
    r.decor.Set(u"coral", 2);
    return r;
}

TEST(SaveReadback, AWholeSaveHoldsItsEntriesWithEitherLineEnd) {
    const std::vector<ProfileEntry> entries = SaveEntries(SomeTank());
    // An empty list holds in any text that lacks nothing, so the checks below would prove little
    // if SaveEntries returned only a few entries.
    ASSERT_GT(entries.size(), 30u);
    EXPECT_TRUE(SavedTextHolds(Written(entries, u"\r\n"), entries));
    EXPECT_TRUE(SavedTextHolds(Written(entries, u"\n"), entries));
    // Without a last line end, and with spaces around keys and values.
    std::u16string text = Written(entries, u"\r\n");
    // Drops the two characters of the last \r\n, leaving the last entry's own text complete.
    text.resize(text.size() - 2);
    EXPECT_TRUE(SavedTextHolds(text, entries));
    EXPECT_TRUE(SavedTextHolds(u"[fish]\r\n  n = 2 \r\n\ts0=sky\r\n",
                               {{u"fish", u"n", u"2"}, {u"fish", u"s0", u"sky"}}));
    EXPECT_TRUE(SavedTextHolds(u"", {}));
}

TEST(SaveReadback, ACutSaveFailsWhereverItWasCut) {
    const std::vector<ProfileEntry> entries = SaveEntries(SomeTank());
    const std::u16string whole = Written(entries, u"\r\n");
    // The cuts start where the entries' first header begins; a shorter text would hold nothing but
    // the [dev] lines.
    const size_t devEnd = whole.find(u"[settings]");
    ASSERT_NE(devEnd, std::u16string::npos);
    // Every cut that loses a character of the entries' lines fails; the last line may
    // lose its line end only.
    for (size_t cut = devEnd; cut + 2 < whole.size(); ++cut)
        EXPECT_FALSE(SavedTextHolds(whole.substr(0, cut), entries)) << "cut at " << cut;
    // The loop's last cut is size - 3, which also takes the last character of the final entry; one
    // character more, at size - 2, only the line end is gone and the text holds again.
    EXPECT_TRUE(SavedTextHolds(whole.substr(0, whole.size() - 2), entries));
}

TEST(SaveReadback, WrongMissingOrMisplacedLinesFail) {
    // Two sections with two entries each are the least that lets the cases swap lines within a
    // section, swap whole sections and move a line into the wrong one.
    const std::vector<ProfileEntry> entries = {
        {u"settings", u"crabCount", u"4"}, {u"settings", u"sound", u"1"},
        {u"fish", u"n", u"1"}, {u"fish", u"s0", u"sky"}};
    struct Case {
        const char16_t* text;
        bool holds;
    };
    const Case cases[] = {
        {u"[settings]\ncrabCount=4\nsound=1\n[fish]\nn=1\ns0=sky\n", true},
        {u"[settings]\ncrabCount=4\nsound=1\n[fish]\nn=1\ns0=skx\n", false},   // a value
        {u"[settings]\ncrabCount=40\nsound=1\n[fish]\nn=1\ns0=sky\n", false},  // a longer one
        {u"[settings]\ncrabCoun=4\nsound=1\n[fish]\nn=1\ns0=sky\n", false},    // a key
        {u"[settings]\nsound=1\n[fish]\nn=1\ns0=sky\n", false},                // a line
        {u"[settings]\nsound=1\ncrabCount=4\n[fish]\nn=1\ns0=sky\n", false},   // the order
        {u"[setting]\ncrabCount=4\nsound=1\n[fish]\nn=1\ns0=sky\n", false},    // a section
        {u"[settings]\ncrabCount=4\n[fish]\nsound=1\nn=1\ns0=sky\n", false},   // wrong section
        {u"[settings]\ncrabCount=4\n[]\nsound=1\n[fish]\nn=1\ns0=sky\n", false},  // nameless one
        {u"[fish]\nn=1\ns0=sky\n[settings]\ncrabCount=4\nsound=1\n", false},   // sections swapped
        {u"[settings]\ncrabCount=4\nsound=1\n[fish]\nn=1\ns0\n", false},       // no equals sign
        {u"[settings]\ncrabCount=4\nsound=1\nn=1\ns0=sky\n", false},           // no header
        {u"crabCount=4\nsound=1\n[fish]\nn=1\ns0=sky\n", false},               // no first header
        // Lines the entries do not name may stand between theirs.
        {u";note\n[settings]\nold=1\ncrabCount=4\n\nsound=1\n[fish]\nn=1\ns0=sky\nm0=3\n", true},
        {u"[settings]\r\ncrabCount=4\r\nsound=1\r\n[fish]\r\nn=1\r\ns0=sky", true},
    };
    // The message gives the text's length to help find the case, as a UTF-16 text cannot go into
    // the narrow message stream.
    for (const Case& c : cases)
        EXPECT_EQ(SavedTextHolds(c.text, entries), c.holds) << std::u16string(c.text).size();
}

TEST(SaveReadback, AValueThatIsAPrefixOrHoldsAnEqualsSignIsComparedWhole) {
    // The line is expected to split at its first equals sign, giving key n0 and value a=b. In
    // n0a=b below the key is therefore n0a, which is not the entry's.
    const std::vector<ProfileEntry> entries = {{u"fish", u"n0", u"a=b"}};
    EXPECT_TRUE(SavedTextHolds(u"[fish]\nn0=a=b\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[fish]\nn0=a\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[fish]\nn0=a=bc\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[fish]\nn0a=b\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[fish]\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[fis]\nn0=a=b\n", entries));
    EXPECT_FALSE(SavedTextHolds(u"[]\nn0=a=b\n", entries));
}

}  // namespace
}  // namespace bw
