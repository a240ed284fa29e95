/*
 * Checks the text that reaches the log, from a single report to a finished line.
 * FormatReportMessage joins a message with its result code, and FormatLogLine puts time, level and
 * area in front, escapes what could break the line, cuts it and adds CR LF. The limit of 1023
 * counts UTF-16 units of the message after escaping, without prefix or line end. ShouldRotateLog
 * is tested separately, by size alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "base/text.h"
#include "diag/log.h"

namespace bw {
namespace {

// Formats into a buffer of the real capacity and checks that a zero follows the returned length,
// which does not count it. The string is built from that length, so a stray zero inside the line
// would show up in a comparison.
std::u16string Line(const LogTime& t, std::u16string_view level, std::u16string_view area,
                    std::u16string_view message) {
    char16_t out[kLogLineCapacity];
    const size_t n = FormatLogLine(t, level, area, message, out);
    EXPECT_EQ(out[n], u'\0');
    return std::u16string(out, n);
}

TEST(LogLine, PrefixLevelAreaMessageAndCrLf) {
    const LogTime t{2026, 3, 7, 9, 5, 1};
    EXPECT_EQ(Line(t, u"INFO", u"app", u"start ver=0.3.0 demo=1"),
              u"[2026-03-07 09:05:01] [INFO] [app] start ver=0.3.0 demo=1\r\n");
    const LogTime late{1999, 12, 31, 23, 59, 59};
    EXPECT_EQ(Line(late, u"CRASH", u"crash", u"code=0xC0000005"),
              u"[1999-12-31 23:59:59] [CRASH] [crash] code=0xC0000005\r\n");
    // A time that was never set prints as zeros at full width, and an empty message still leaves
    // the blank after the area.
    EXPECT_EQ(Line(LogTime{}, u"WARN", u"webview2", u""), u"[0000-00-00 00:00:00] [WARN] [webview2] \r\n");
}

TEST(LogLine, JapaneseTextStaysWhole) {
    const std::u16string message = u"水槽を開けません 🐟";
    const std::u16string line = Line(LogTime{2026, 1, 2, 3, 4, 5}, u"WARN", u"app", message);
    // Compared as UTF-8 bytes so that the fish, a surrogate pair in UTF-16, is seen to arrive as
    // one character of four bytes.
    EXPECT_EQ(Utf16ToUtf8(line),
              "[2026-01-02 03:04:05] [WARN] [app] \xE6\xB0\xB4\xE6\xA7\xBD\xE3\x82\x92\xE9\x96\x8B"
              "\xE3\x81\x91\xE3\x81\xBE\xE3\x81\x9B\xE3\x82\x93 \xF0\x9F\x90\x9F\r\n");
}

TEST(LogLine, ControlCharactersAreEscapedSoNoLineCanBeForged) {
    const LogTime t{2027, 1, 3, 7, 0, 0};
    struct Case {
        std::u16string message;
        std::u16string written;
    } cases[] = {
        {u"news: notice x\r\n[2027-01-01 00:00:00] [CRASH] [crash] forged shown",
         u"news: notice x\\x0D\\x0A[2027-01-01 00:00:00] [CRASH] [crash] forged shown"},
        {u"a\tb\x1F\x7F", u"a\\x09b\\x1F\\x7F"},
        {std::u16string(u"nul\0end", 7), u"nul\\x00end"},
        {u"c1\u0085\u009B\u009F\u00A0", u"c1\\x85\\x9B\\x9F\u00A0"},
        {u"end \xD800", u"end \\uD800"},
        {u"sep\u2028\u2029", u"sep\\u2028\\u2029"},
        {u"lone \xD800 and \xDC00", u"lone \\uD800 and \\uDC00"},
        {u"kept: C:\\data\\app.log \u00e9 \u6c34 \U0001F41F",
         u"kept: C:\\data\\app.log \u00e9 \u6c34 \U0001F41F"},
    };
    for (const Case& c : cases) {
        const std::u16string line = Line(t, u"INFO", u"app", c.message);
        EXPECT_EQ(u"[2027-01-03 07:00:00] [INFO] [app] " + c.written + u"\r\n", line)
            << Utf16ToUtf8(c.written);
        // One line: its only line break is the last.
        EXPECT_EQ(line.size() - 2, line.find_first_of(u"\r\n"));
    }
}

TEST(LogLine, AnEscapedMessageIsCutWholeEscapesOnly) {
    const LogTime t{};
    // 1023 characters of escapes: 255 of four characters fit (1020), the 256th does not.
    const std::u16string controls(600, u'\x01');
    const std::u16string line = Line(t, u"INFO", u"app", controls);
    std::u16string want;
    for (int i = 0; i < 255; ++i) want += u"\\x01";
    EXPECT_EQ(u"[0000-00-00 00:00:00] [INFO] [app] " + want + u"\r\n", line);
    // Three plain characters and an escape: 1020 + 4 is too many, so the escape is left out.
    const std::u16string mixed = std::u16string(1020, u'a') + u"\n";
    EXPECT_EQ(u"[0000-00-00 00:00:00] [INFO] [app] " + std::u16string(1020, u'a') + u"\r\n",
              Line(t, u"INFO", u"app", mixed));
    // 1019 letters and the four characters of \x0A make exactly 1023, so the escape is kept whole.
    const std::u16string fits = std::u16string(1019, u'a') + u"\n";
    EXPECT_EQ(u"[0000-00-00 00:00:00] [INFO] [app] " + std::u16string(1019, u'a') + u"\\x0A\r\n",
              Line(t, u"INFO", u"app", fits));
    // Six characters of \\uNNNN at the end: kept only when all six fit.
    EXPECT_EQ(u"[0000-00-00 00:00:00] [INFO] [app] " + std::u16string(1017, u'a') + u"\\u2028\r\n",
              Line(t, u"INFO", u"app", std::u16string(1017, u'a') + u"\u2028"));
    // 1018 + 6 would be 1024, so all six characters are left out and the line ends after the
    // letters, one unit earlier than the limit would need for plain text.
    EXPECT_EQ(u"[0000-00-00 00:00:00] [INFO] [app] " + std::u16string(1018, u'a') + u"\r\n",
              Line(t, u"INFO", u"app", std::u16string(1018, u'a') + u"\u2028"));
    // A surrogate pair takes its two characters, no more.
    EXPECT_EQ(
        u"[0000-00-00 00:00:00] [INFO] [app] " + std::u16string(1021, u'a') + u"\U0001F41F\r\n",
        Line(t, u"INFO", u"app", std::u16string(1021, u'a') + u"\U0001F41F"));
}

TEST(LogLine, MessageIsCutAt1023) {
    struct Case {
        size_t length;
        size_t kept;
    };
    for (const Case c : {Case{1022, 1022}, Case{1023, 1023}, Case{1024, 1023}, Case{5000, 1023}}) {
        SCOPED_TRACE(c.length);
        std::u16string message(c.length, u'a');
        // A different first letter shows that the beginning of the message is kept and the end is
        // cut.
        message[0] = u'B';
        const std::u16string line = Line(LogTime{}, u"INFO", u"app", message);
        const std::u16string prefix = u"[0000-00-00 00:00:00] [INFO] [app] ";
        // The 2 stands for CR and LF, which are added after the cut and so are present however
        // long the message was.
        ASSERT_EQ(line.size(), prefix.size() + c.kept + 2);
        EXPECT_EQ(line.substr(0, prefix.size() + 1), prefix + u"B");
        EXPECT_EQ(line.substr(line.size() - 2), u"\r\n");
    }
}

TEST(LogLine, CutNeverSplitsASurrogatePair) {
    // 1022 letters and a fish: the fish's two units are 1023 and 1024, so it goes whole.
    std::u16string message(1022, u'a');
    message += u"🐟tail";
    // Keeping 1023 would leave the first half of the fish alone at the end, so the length steps
    // back to 1022. With one letter fewer, below, the pair ends exactly at 1023 and stays.
    EXPECT_EQ(LogMessageLength(message), 1022u);
    std::u16string exact(1021, u'a');
    exact += u"🐟";
    EXPECT_EQ(LogMessageLength(exact), 1023u);
    // The limit counts units, not bytes: this character takes three bytes in UTF-8 but only one
    // unit here.
    EXPECT_EQ(LogMessageLength(std::u16string(1023, u'\u6c34')), 1023u);
    // Only a high (first) surrogate at the cut is dropped; the edges of its range count.
    struct Case {
        char16_t last;
        size_t kept;
    };
    for (const Case c : {Case{0xD7FF, 1023}, Case{0xD800, 1022}, Case{0xDBFF, 1022},
                         Case{0xDC00, 1023}}) {
        std::u16string m(1022, u'a');
        m += c.last;
        // These four letters push the message past the limit, so that the cut falls right behind
        // the unit being tested.
        m += u"more";
        EXPECT_EQ(LogMessageLength(m), c.kept) << std::hex << unsigned(c.last);
    }
}

// Both words are cut without any mark, which keeps the prefix, and so the whole line, within a
// fixed length.
TEST(LogLine, LevelAndAreaWordsAreCutAt16) {
    EXPECT_EQ(Line(LogTime{}, u"INFORMATIONALLEVELX", u"averyveryverylongarea", u"m"),
              u"[0000-00-00 00:00:00] [INFORMATIONALLEV] [averyveryverylon] m\r\n");
}

// A log of exactly 131072 bytes (128 KiB) is still left alone. The last size is 2 to the power of
// 40, whose lower 32 bits are all zero: cut down to 32 bits it would look like an empty file.
TEST(LogRotation, OnlyAboveTheLimit) {
    EXPECT_FALSE(ShouldRotateLog(0));
    EXPECT_FALSE(ShouldRotateLog(131071));
    EXPECT_FALSE(ShouldRotateLog(131072));
    EXPECT_TRUE(ShouldRotateLog(131073));
    EXPECT_TRUE(ShouldRotateLog(u64{1} << 40));
}

// An error always shows a code, even when there is none, as 0x00000000; a warning without a code
// ends after its message. Win32 error 5 is wrapped before it is stored and so prints as
// 0x80070005.
TEST(ReportMessage, CodeWhereThereIsOneAndAlwaysForErrors) {
    struct Case {
        ReportLevel level;
        ResultCode code;
        const char* want;
    };
    const Case cases[] = {
        {ReportLevel::Error, static_cast<ResultCode>(0x887A0005u), "InitDevice failed (hr=0x887A0005)"},
        {ReportLevel::Error, kNoResultCode, "InitDevice failed (hr=0x00000000)"},
        {ReportLevel::Warn, ResultFromWin32(5), "InitDevice failed (hr=0x80070005)"},
        {ReportLevel::Warn, kNoResultCode, "InitDevice failed"},
        {ReportLevel::Info, 1, "InitDevice failed (hr=0x00000001)"},
    };
    for (const Case& c : cases) {
        ReportEntry e;
        e.level = c.level;
        e.area = ReportArea::Graphics;
        e.message = u"InitDevice failed";
        e.code = c.code;
        char16_t out[kMaxLogMessage + 1];
        const size_t n = FormatReportMessage(e, out);
        EXPECT_EQ(std::u16string(out, n), Ascii16(c.want));
    }
}

TEST(ReportMessage, LongReportIsCutWithItsCode) {
    const std::u16string longText(1020, u'x');
    ReportEntry e;
    e.level = ReportLevel::Error;
    e.message = longText;
    e.code = -1;
    char16_t out[kMaxLogMessage + 1];
    const size_t n = FormatReportMessage(e, out);
    ASSERT_EQ(n, 1023u);
    // 1020 letters and the 16 characters of " (hr=0xFFFFFFFF)" would be 1036. The cut at 1023
    // treats the code like any other text, so only its first three characters are left.
    EXPECT_EQ(std::u16string(out + 1020, 3), u" (h");
}

}  // namespace
}  // namespace bw
