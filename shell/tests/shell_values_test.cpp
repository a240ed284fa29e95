// The fixed-size fields of the icon record, the Run value and the relaunch parameters.
#include <gtest/gtest.h>

#include <string>
#include "shell/autostart.h"
#include "shell/tray_fields.h"
#include "shell/ui_text.h"

namespace bw {
namespace {

TEST(TrayFields, TextsAreCutToTheFieldAndTerminated) {
    struct Case {
        size_t length;
        size_t capacity;
        size_t copied;
    } cases[] = {{0, 64, 0}, {10, 64, 10}, {63, 64, 63}, {64, 64, 63}, {300, 256, 255},
                 {255, 256, 255}, {127, 128, 127}, {1, 1, 0}};
    for (const Case& c : cases) {
        std::u16string text(c.length, u'a');
        for (size_t i = 0; i < c.length; ++i) text[i] = static_cast<char16_t>(u'a' + i % 26);
        std::u16string field(c.capacity + 4, u'#');
        EXPECT_EQ(c.copied, CopyToField(text, field.data(), c.capacity)) << c.length;
        EXPECT_EQ(text.substr(0, c.copied), field.substr(0, c.copied));
        EXPECT_EQ(u'\0', field[c.copied]);
        EXPECT_EQ(u'#', field[c.capacity]);  // nothing written past the field
    }
    EXPECT_EQ(0u, CopyToField(u"abc", nullptr, 8));
}

TEST(TrayFields, ACutNeverSplitsASurrogatePair) {
    // 62 letters and a fish emoji (two units): the pair would end at unit 64.
    std::u16string text(62, u'x');
    text += u"\U0001F41F";
    char16_t field[64];
    EXPECT_EQ(62u, CopyToField(text, field, 64));
    EXPECT_EQ(u'\0', field[62]);
    // With room for it, the pair stays whole.
    text = std::u16string(61, u'x') + u"\U0001F41F";
    EXPECT_EQ(63u, CopyToField(text, field, 64));
    EXPECT_EQ(0xDC1F, field[62]);
}

TEST(TrayFields, OnlyAFirstHalfLeftAloneAtTheCutIsDropped) {
    struct Case {
        std::u16string text;
        size_t capacity;
        size_t copied;
    } cases[] = {
        {u"abc\xD800xyz", 5, 3},   // the first of the first halves
        {u"abc\xDBFFxyz", 5, 3},   // the last of them
        {u"abc\xDC00xyz", 5, 4},   // a second half at the cut is no pair's start
        {u"abc\xD7FFxyz", 5, 4},   // just below the range
        {u"abc\xE000xyz", 5, 4},   // past it
        {u"\xD83D\xDC1F", 2, 0},    // nothing but the first half fits
        {u"ab\xD800", 8, 3},        // it all fits: nothing is cut, nothing dropped
    };
    for (const Case& c : cases) {
        char16_t field[16];
        EXPECT_EQ(c.copied, CopyToField(c.text, field, c.capacity)) << c.capacity;
        EXPECT_EQ(c.text.substr(0, c.copied), std::u16string(field));
    }
}

TEST(TrayFields, TheTipFitsWholeInBothLanguages) {
    for (Lang lang : {Lang::Japanese, Lang::English}) {
        const std::u16string_view tip = UiText(UiTextId::TrayTip, lang);
        char16_t field[kTipField];
        EXPECT_EQ(tip.size(), CopyToField(tip, field, kTipField));
    }
}

TEST(Autostart, TheValueIsTheQuotedPathAndItsSizeCountsTheTerminator) {
    struct Case {
        const char16_t* path;
        const char16_t* command;
        u32 bytes;
    } cases[] = {
        {u"C:\\Program Files\\Brinewick\\BrinewickDemo.exe",
         u"\"C:\\Program Files\\Brinewick\\BrinewickDemo.exe\"", 2 * (44 + 2 + 1)},
        {u"Z:\\b.exe", u"\"Z:\\b.exe\"", 2 * 11},
        {u"", u"\"\"", 6},
    };
    for (const Case& c : cases) {
        const std::u16string cmd = AutostartCommand(c.path);
        EXPECT_EQ(c.command, cmd);
        EXPECT_EQ(c.bytes, AutostartDataBytes(cmd));
    }
    EXPECT_EQ(std::u16string(u"BrinewickDemo"), kRunValueName);
    EXPECT_EQ(std::u16string(u"Software\\Microsoft\\Windows\\CurrentVersion\\Run"), kRunKeyPath);
}

TEST(Relaunch, TheParametersNameTheProcessInDecimal) {
    EXPECT_EQ(u"--relaunch 4242", RelaunchParameters(4242));
    EXPECT_EQ(u"--relaunch 0", RelaunchParameters(0));
    EXPECT_EQ(u"--relaunch 4294967295", RelaunchParameters(4294967295u));
}

}  // namespace
}  // namespace bw
