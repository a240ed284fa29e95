/*
 * Checks by table the rules the settings window relies on: which message sources count as its own
 * page, what happens to a navigation, and where and how large the window opens. The rules are
 * called directly with strings and numbers, so no window or monitor is involved. The last tests
 * cover the smallest size and the rounding used when lengths are scaled by DPI.
 */
#include "settings_ui/window_rules.h"

#include <gtest/gtest.h>

#include "base/text.h"

namespace bw::settings_ui {
namespace {

TEST(SettingsOrigin, OnlyThePageOriginOverItsWholeLength) {
    struct Case {
        const char16_t* source;
        bool trusted;
    };
    // A source passes when it begins with the whole origin including the slash after the host,
    // compared exactly. The slash is what ends the host name: without it, a longer host such as
    // settings.brinewick.invalid.evil.example would match as well.
    const Case cases[] = {
        {u"https://settings.brinewick.invalid/", true},
        {u"https://settings.brinewick.invalid/settings.html", true},
        {u"https://settings.brinewick.invalid/sub/frame.html?x=1#y", true},
        {u"https://settings.brinewick.invalid", false},         // shorter
        {u"https://settings.brinewick.invali", false},
        {u"", false},
        {u"https://settings.brinewick.invalid.evil.example/", false},  // longer host
        {u"https://settings.brinewick.invalidx/", false},
        {u"https://settings.brinewick.invalid:8443/", false},
        {u"https://settings.brinewick.invalid@evil.example/", false},  // user info
        {u"https://user@settings.brinewick.invalid/", false},
        {u"https://evil.example/https://settings.brinewick.invalid/", false},
        {u"HTTPS://SETTINGS.BRINEWICK.INVALID/", false},         // case differs
        {u"https://Settings.brinewick.invalid/", false},
        {u"http://settings.brinewick.invalid/", false},
        {u"file:///C:/Program%20Files/Brinewick/ui/settings.html", false},
        {u" https://settings.brinewick.invalid/", false},
    };
    for (const Case& c : cases) EXPECT_EQ(FromPageOrigin(c.source), c.trusted) << Utf16ToUtf8(c.source);
}

TEST(SettingsNavigation, ByTable) {
    struct Case {
        const char16_t* uri;
        Navigation want;
    };
    // Our own origin stays in the window, any other https address with something after the slashes
    // goes to the browser, and the rest is blocked. The scheme is matched exactly, so HTTPS in
    // capitals is blocked too.
    const Case cases[] = {
        {u"https://settings.brinewick.invalid/settings.html", Navigation::Allow},
        {u"https://settings.brinewick.invalid/", Navigation::Allow},
        {u"https://example.com/faq", Navigation::OpenInBrowser},
        {u"https://settings.brinewick.invalid.evil.example/", Navigation::OpenInBrowser},
        {u"https://settings.brinewick.invalid@evil.example/", Navigation::OpenInBrowser},
        {u"https://", Navigation::Block},
        {u"http://example.com/", Navigation::Block},
        {u"file:///C:/Windows/win.ini", Navigation::Block},
        {u"javascript:alert(1)", Navigation::Block},
        {u"data:text/html,<p>hi</p>", Navigation::Block},
        {u"ms-settings:privacy", Navigation::Block},
        {u"HTTPS://example.com/", Navigation::Block},
        {u"about:blank", Navigation::Block},
        {u"", Navigation::Block},
    };
    for (const Case& c : cases) EXPECT_EQ(DecideNavigation(c.uri), c.want) << Utf16ToUtf8(c.uri);
}

TEST(SettingsWindowSize, ByDpiAndWorkArea) {
    struct Case {
        RectI work;
        int dpi;
        RectI want;
    };
    // The scaled size is centred in the work area, starting from the area's own corner. At 125 %
    // the left edge is -1920 + (1920 - 700) / 2 = -1310 and the top is 40 + (1040 - 950) / 2 = 85.
    // When the height is short, 40 scaled units are kept free: at 150 %, 1199 - 60 = 1139, with 30
    // above and 30 below.
    const Case cases[] = {
        // 100 %: 560 x 760 centred in a 1920 x 1040 work area.
        {{0, 0, 1920, 1040}, 96, {680, 140, 1240, 900}},
        // 150 %: 840 wide; 1140 high when the work area allows it.
        {{0, 0, 2880, 1560}, 144, {1020, 210, 1860, 1350}},
        {{0, 0, 2880, 1200}, 144, {1020, 30, 1860, 1170}},    // 1200 - 60 = 1140 either way
        {{0, 0, 2880, 1199}, 144, {1020, 30, 1860, 1169}},    // shorter: the work area less 60
        {{0, 0, 2560, 1000}, 144, {860, 30, 1700, 970}},
        // 125 %: 700 x 950; a monitor left of the primary with a taskbar on top.
        {{-1920, 40, 0, 1080}, 120, {-1310, 85, -610, 1035}},
        // 175 %: MulDiv rounds 980.0 and 1330.0, and 40 x 1.75 = 70.
        {{0, 0, 3840, 2100}, 168, {1430, 385, 2410, 1715}},
        // A failed DPI query reads as 96.
        {{0, 0, 1920, 1040}, 0, {680, 140, 1240, 900}},
    };
    for (const Case& c : cases) {
        const RectI r = SettingsWindowRect(c.work, c.dpi);
        // Several cases share a DPI, so the height of the work area is printed to tell them apart.
        EXPECT_EQ(r.left, c.want.left) << c.dpi << " " << c.work.Height();
        EXPECT_EQ(r.top, c.want.top) << c.dpi << " " << c.work.Height();
        EXPECT_EQ(r.right, c.want.right) << c.dpi;
        EXPECT_EQ(r.bottom, c.want.bottom) << c.dpi << " " << c.work.Height();
    }
    EXPECT_EQ(SettingsWindowRect({0, 0, 2880, 1560}, 144).Width(), 840);
    EXPECT_EQ(SettingsWindowRect({0, 0, 2880, 1560}, 144).Height(), 1140);
    // 1100 - 60 = 1040 is less than the wanted 1140, so the height is cut.
    EXPECT_EQ(SettingsWindowRect({0, 0, 2880, 1100}, 144).Height(), 1040);
}

TEST(SettingsWindowSize, MinimumTrackingAndRounding) {
    EXPECT_EQ(SettingsMinTrackSize(96).w, 420);
    EXPECT_EQ(SettingsMinTrackSize(96).h, 480);
    // The smallest size is 420 x 480 at 96 DPI and grows with it: 420 x 144 / 96 = 630. A DPI of 0
    // counts as 96.
    EXPECT_EQ(SettingsMinTrackSize(144).w, 630);
    EXPECT_EQ(SettingsMinTrackSize(144).h, 720);
    EXPECT_EQ(SettingsMinTrackSize(120).w, 525);
    EXPECT_EQ(SettingsMinTrackSize(0).h, 480);
    EXPECT_EQ(MulDivRound(420, 97, 96), 424);  // 424.375
    EXPECT_EQ(MulDivRound(1, 3, 2), 2);        // halves away from zero
    EXPECT_EQ(MulDivRound(-1, 3, 2), -2);
    // -15 / 2 is -7.5 and goes to -8; the sign of the result decides the direction, whichever
    // operand is negative.
    EXPECT_EQ(MulDivRound(5, -3, 2), -8);
    EXPECT_EQ(MulDivRound(7, 1, -2), -4);
    // A zero divisor gives 0 and a result too large gives the largest int, where the Windows
    // MulDiv returns -1 for both.
    EXPECT_EQ(MulDivRound(7, 1, 0), 0);
    EXPECT_EQ(MulDivRound(2000000000, 2, 1), INT32_MAX);
}

}  // namespace
}  // namespace bw::settings_ui
