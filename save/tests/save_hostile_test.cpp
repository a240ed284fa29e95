// The entries a save writes are single lines whatever the records hold: no key or value
// carries a line break, a NUL or another control character, and nothing else changes.
#include <gtest/gtest.h>

#include <string>
#include "save/save_format.h"

namespace bw {
namespace {

using namespace std::string_literals;

std::u16string ValueOf(const std::vector<ProfileEntry>& entries, std::u16string_view section,
                       std::u16string_view key) {
    for (const ProfileEntry& e : entries)
        if (e.section == section && e.key == key) return e.value;
    return u"<missing>";
}

TEST(SaveEntriesHostile, ControlCharactersLeaveEveryTextAndKey) {
    Records r;
    r.settings.monitor = u"\\\\.\\DISPLAY1\r\n[progress]\r\ncoins=9"s;
    r.progress.seenNotice = u"a\0achievements=ACH_ALL"s;
    r.progress.dismissedNotice = u"\x01\x1f\t\x7f\u00e9"s;
    r.progress.updateTriedFor = u"1.0\n"s;
    r.fish = {{u"sky\r"s, 3, u"B\0ob"s, 0, false}};
    r.decor.Set(u"ro\nck"s, 2);
    const std::vector<ProfileEntry> e = SaveEntries(r);
    for (const ProfileEntry& x : e) {
        for (char16_t c : x.key) EXPECT_GE(c, u' ') << "key of " << e.size();
        for (char16_t c : x.value) EXPECT_GE(c, u' ');
    }
    EXPECT_EQ(ValueOf(e, u"settings", u"monitor"), u"\\\\.\\DISPLAY1[progress]coins=9");
    EXPECT_EQ(ValueOf(e, u"meta", u"seenNotice"), u"aachievements=ACH_ALL");
    EXPECT_EQ(ValueOf(e, u"meta", u"dismissedNotice"), u"\x7f\u00e9");
    EXPECT_EQ(ValueOf(e, u"meta", u"updateTriedFor"), u"1.0");
    EXPECT_EQ(ValueOf(e, u"fish", u"s0"), u"sky");
    EXPECT_EQ(ValueOf(e, u"fish", u"n0"), u"Bob");
    EXPECT_EQ(ValueOf(e, u"decor", u"rock"), u"2");
    // The same number of entries as for plain texts: nothing was split off or added.
    Records plain = r;
    plain.settings.monitor = u"m";
    plain.progress.seenNotice = u"s";
    plain.progress.dismissedNotice = u"d";
    plain.progress.updateTriedFor = u"u";
    plain.fish[0] = {u"sky", 3, u"Bob", 0, false};
    plain.decor.states.clear();
    plain.decor.Set(u"rock", 2);
    EXPECT_EQ(e.size(), SaveEntries(plain).size());
}

TEST(SaveEntriesHostile, PrintableTextsAreWrittenAsTheyAre) {
    Records r;
    r.settings.monitor = u"\\\\?\\DISPLAY#ABC=1 [x]";
    r.fish = {{u"moon", 1, u"つきこ🐟 =;", 0, false}};
    const std::vector<ProfileEntry> e = SaveEntries(r);
    EXPECT_EQ(ValueOf(e, u"settings", u"monitor"), u"\\\\?\\DISPLAY#ABC=1 [x]");
    EXPECT_EQ(ValueOf(e, u"fish", u"n0"), u"つきこ🐟 =;");
}

}  // namespace
}  // namespace bw
