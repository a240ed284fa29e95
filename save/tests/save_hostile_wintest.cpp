// Values from outside (a page message, a manifest, a hand-edited file) that reach the save
// file: however long, whatever characters they carry, the file read back holds every other
// value it was given.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include "base/win_util.h"
#include "save/save_file_win.h"
#include "save/save_format.h"

namespace bw {
namespace {

std::u16string TempSave(const char16_t* leaf) {
    wchar_t buf[MAX_PATH];
    const DWORD n = GetTempPathW(MAX_PATH, buf);
    std::u16string dir = FromW(buf, n) + leaf;
    CreateDirectoryW(WStr(dir), nullptr);
    const std::u16string path = dir + u"\\save.ini";
    DeleteFileW(WStr(path));
    return path;
}

Records Rich() {
    Records r;
    r.settings.stripHeight = 150;
    r.settings.monitor = u"\\\\.\\DISPLAY2";
    r.progress.coins = 321.5;
    r.progress.feeds = 17;
    r.progress.achievements = u"ACH_NIGHT,ACH_NAMED";
    r.progress.shinySpecies = u"moon";
    r.progress.dismissedNotice = u"n1";
    r.progress.updateTriedFor = u"1.2.0";
    r.fishSectionPresent = true;
    r.fish = {{u"sky", 4, u"Bob", 2, false}, {u"moon", 22, u"つきこ", 3, true}};
    r.decor.Set(u"rock", 2);
    return r;
}

// Everything but the hostile text itself is what was saved.
void ExpectRichKept(const Records& r, const char* what) {
    const Records want = Rich();
    EXPECT_EQ(r.settings.stripHeight, 150) << what;
    EXPECT_EQ(r.progress.coins, 321.5) << what;
    EXPECT_EQ(r.progress.feeds, 17) << what;
    EXPECT_EQ(r.progress.achievements, want.progress.achievements) << what;
    EXPECT_EQ(r.progress.shinySpecies, u"moon") << what;
    EXPECT_EQ(r.progress.updateTriedFor, u"1.2.0") << what;
    ASSERT_EQ(r.fish.size(), 2u) << what;
    EXPECT_EQ(r.fish[1].name, u"つきこ") << what;
    EXPECT_TRUE(r.fish[1].shiny) << what;
    EXPECT_EQ(r.decor.states, want.decor.states) << what;
}

TEST(SaveHostile, LineBreaksAndNulsInTextsNeitherSplitNorInjectEntries) {
    const std::u16string path = TempSave(u"bw_save_hostile");
    using namespace std::string_literals;
    const struct {
        const char* what;
        std::u16string text;
        std::u16string readBack;  // what the same field holds after the round trip
    } cases[] = {
        {"a new section", u"x\r\n[junk]\r\nflag=1"s, u"x[junk]flag=1"s},
        {"a second progress section", u"y\r\n[progress]\r\ncoins=99999999\r\n"s, u"y[progress]coins=99999999"s},
        {"a bare line feed", u"a\nachievements=ACH_ALL"s, u"aachievements=ACH_ALL"s},
        {"a NUL and a key of the section", u"b\0achievements=ACH_ALL"s, u"bachievements=ACH_ALL"s},
        {"other control characters", u"\x01t\tab\x1f\x7f"s, u"tab\x7f"s},
    };
    for (const auto& c : cases) {
        // The manifest's notice id and the page's monitor id both end up in the file.
        Records r = Rich();
        r.progress.seenNotice = c.text;
        r.settings.monitor = c.text;
        ASSERT_TRUE(WriteSaveFile(path, r)) << c.what;
        const Records back = LoadSaveFile(path);
        ExpectRichKept(back, c.what);
        EXPECT_EQ(back.progress.seenNotice, c.readBack) << c.what;
        EXPECT_EQ(back.settings.monitor, c.readBack.substr(0, 64)) << c.what;
        EXPECT_EQ(back.progress.dismissedNotice, u"n1") << c.what;
    }
}

TEST(SaveHostile, OverLongTextsAreCutOnReadAndLoseNothingElse) {
    const std::u16string path = TempSave(u"bw_save_long");
    Records r = Rich();
    r.progress.seenNotice = std::u16string(100000, u'n');
    r.settings.monitor = std::u16string(100000, u'm');
    r.fish[0].name = std::u16string(100000, u'f');
    ASSERT_TRUE(WriteSaveFile(path, r));
    const Records back = LoadSaveFile(path);
    EXPECT_EQ(back.settings.stripHeight, 150);
    EXPECT_EQ(back.progress.coins, 321.5);
    EXPECT_EQ(back.progress.achievements, Rich().progress.achievements);
    ASSERT_EQ(back.fish.size(), 2u);
    EXPECT_EQ(back.fish[1].name, u"つきこ");
    // Each text is read through its buffer (one character left for the end).
    EXPECT_EQ(back.progress.seenNotice, std::u16string(255, u'n'));
    EXPECT_EQ(back.settings.monitor, std::u16string(63, u'm'));
    EXPECT_EQ(back.fish[0].name, std::u16string(255, u'f'));
}

}  // namespace
}  // namespace bw
