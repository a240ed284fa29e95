/*
 * Tests the way of a report from the call to the sink, and the text and codes that go with it. The
 * sink is shared by the whole process, so tests that replace it put the earlier one back, either
 * by hand or through ReportCapture's destructor. Counter and Count form a second, simpler sink
 * that shows which of two nested sinks was called. The formatting tests go through Line, which
 * also checks the returned length and the terminating zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>

#include "base/report.h"
#include "base/tests/report_capture.h"

namespace bw {
namespace {

TEST(Report, SinkReceivesLevelAreaMessageAndCode) {
    ReportCapture reports;
    Report(ReportLevel::Error, ReportArea::Graphics, u"InitDevice failed",
           static_cast<ResultCode>(0x887A0005u));
    Report(ReportLevel::Info, ReportArea::Desktop, u"note", kNoResultCode);
    // A small negative code shows that the value passes through without being reshaped into an
    // HRESULT.
    Report(ReportLevel::Warn, ReportArea::Sound, u"XAudio2Create failed", -5);
    ASSERT_EQ(reports.Seen().size(), 3u);
    const SeenReport& a = reports.Seen()[0];
    EXPECT_EQ(a.level, ReportLevel::Error);
    EXPECT_EQ(a.area, ReportArea::Graphics);
    EXPECT_EQ(a.message, u"InitDevice failed");
    EXPECT_EQ(a.code, static_cast<ResultCode>(0x887A0005u));
    const SeenReport& b = reports.Seen()[1];
    EXPECT_EQ(b.level, ReportLevel::Info);
    EXPECT_EQ(b.area, ReportArea::Desktop);
    EXPECT_EQ(b.message, u"note");
    EXPECT_EQ(b.code, kNoResultCode);
    const SeenReport& c = reports.Seen()[2];
    EXPECT_EQ(c.level, ReportLevel::Warn);
    EXPECT_EQ(c.area, ReportArea::Sound);
    EXPECT_EQ(c.code, -5);
}

// Tells two sinks apart: both use the same function, so just the user pointer decides whose count
// rises.
struct Counter {
    int calls = 0;
    void* lastUser = nullptr;
    std::u16string lastMessage;
};

void Count(void* user, const ReportEntry& e) {
    auto* c = static_cast<Counter*>(user);
    ++c->calls;
    c->lastUser = user;
    // Copied because the entry's view ends with this call, while the test reads the text later.
    c->lastMessage = std::u16string(e.message);
}

TEST(Report, ReplacingHandsBackThePreviousSinkAndRestoringIt) {
    Counter outer, inner;
    // Kept until the end of the test, so that tests run later in this process find the sink they
    // would have had.
    const ReportSink original = SetReportSink({&Count, &outer});
    Report(ReportLevel::Warn, ReportArea::App, u"one", 1);
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(outer.lastUser, &outer);  // the user pointer goes with every call

    const ReportSink replaced = SetReportSink({&Count, &inner});
    EXPECT_EQ(replaced.fn, &Count);
    EXPECT_EQ(replaced.user, &outer);
    EXPECT_EQ(CurrentReportSink().user, &inner);
    Report(ReportLevel::Warn, ReportArea::App, u"two", 2);
    EXPECT_EQ(outer.calls, 1);
    EXPECT_EQ(inner.calls, 1);
    EXPECT_EQ(inner.lastMessage, u"two");

    // The returned value carries both function and user pointer, so handing it back is enough to
    // make outer count again, from 1 to 2.
    SetReportSink(replaced);
    Report(ReportLevel::Warn, ReportArea::App, u"three", 3);
    EXPECT_EQ(outer.calls, 2);
    EXPECT_EQ(outer.lastMessage, u"three");
    EXPECT_EQ(inner.calls, 1);

    // With no sink at all a report is dropped, and nothing breaks.
    SetReportSink({});
    Report(ReportLevel::Error, ReportArea::App, u"four", 4);
    EXPECT_EQ(outer.calls, 2);
    EXPECT_EQ(CurrentReportSink().fn, nullptr);

    // Returns the empty sink that was in place, which shows that "no sink" is handed back like any
    // other.
    const ReportSink none = SetReportSink(original);
    EXPECT_EQ(none.fn, nullptr);
}

TEST(Report, CaptureRestoresTheSinkItReplaced) {
    Counter outer;
    const ReportSink original = SetReportSink({&Count, &outer});
    {
        // The inner block ends the capture's life before the next report. Until then it stands in
        // front of outer, whose count stays 0.
        ReportCapture reports;
        Report(ReportLevel::Info, ReportArea::App, u"inside", kNoResultCode);
        EXPECT_EQ(reports.Seen().size(), 1u);
    }
    EXPECT_EQ(outer.calls, 0);
    Report(ReportLevel::Info, ReportArea::App, u"after", kNoResultCode);
    EXPECT_EQ(outer.calls, 1);
    SetReportSink(original);
}

TEST(Report, OnceReportsTheFirstTimeOnlyPerFlag) {
    ReportCapture reports;
    // One flag per message: a shared flag would let the first report silence the second.
    bool first = false, second = false;
    for (int i = 0; i < 3; ++i) {
        // The code changes with each pass, so finding 10 and 20 proves that the reports kept are
        // those of the first pass and not of a later one.
        ReportOnce(first, ReportLevel::Warn, ReportArea::Desktop, u"first", 10 + i);
        ReportOnce(second, ReportLevel::Warn, ReportArea::Desktop, u"second", 20 + i);
    }
    ASSERT_EQ(reports.Seen().size(), 2u);
    EXPECT_EQ(reports.Seen()[0].message, u"first");
    EXPECT_EQ(reports.Seen()[0].code, 10);
    EXPECT_EQ(reports.Seen()[1].message, u"second");
    EXPECT_EQ(reports.Seen()[1].code, 20);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
}

TEST(Report, Win32ErrorsBecomeResultCodesAsTheWindowsMacroMakesThem) {
    struct Case {
        u32 error;
        u32 code;
    };
    // Values with the top bit set are negative as a ResultCode and come back unchanged. A positive
    // one keeps its low half: 0x12345 & 0xFFFF is 0x2345, and with 0x80070000 that makes
    // 0x80072345.
    const Case cases[] = {
        {0u, 0u},                    // success stays success
        {1u, 0x80070001u},           // ERROR_INVALID_FUNCTION, the smallest error
        {5u, 0x80070005u},           // ERROR_ACCESS_DENIED
        {127u, 0x8007007Fu},         // ERROR_PROC_NOT_FOUND
        {1400u, 0x80070578u},        // ERROR_INVALID_WINDOW_HANDLE
        {0x12345u, 0x80072345u},     // only the low 16 bits are kept
        {0x7FFFFFFFu, 0x8007FFFFu},  // the largest positive value
        {0x80004005u, 0x80004005u},  // already a failure code: passes unchanged
        {0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases)
        EXPECT_EQ(static_cast<u32>(ResultFromWin32(c.error)), c.code) << c.error;
    // Also proves that the conversion can be used in constant expressions.
    static_assert(ResultFromWin32(2u) == static_cast<ResultCode>(0x80070002u));
}

TEST(Report, AreaAndLevelNamesAreTheLogWords) {
    const std::pair<ReportArea, std::u16string_view> areas[] = {
        {ReportArea::App, u"app"},         {ReportArea::Graphics, u"graphics"},
        {ReportArea::WebView2, u"webview2"}, {ReportArea::Desktop, u"desktop"},
        {ReportArea::Sound, u"sound"},     {ReportArea::Crash, u"crash"},
    };
    for (const auto& [area, name] : areas) EXPECT_EQ(AreaName(area), name);
    EXPECT_EQ(LevelName(ReportLevel::Info), u"INFO");
    EXPECT_EQ(LevelName(ReportLevel::Warn), u"WARN");
    EXPECT_EQ(LevelName(ReportLevel::Error), u"ERROR");
}

// Formats into a buffer filled with '#', so a zero at position n must have been written by the
// formatter. The capacity must be at least 1, since n < capacity cannot hold for 0; that case is
// tested by a direct call.
std::u16string Line(const ReportEntry& e, size_t capacity = 512) {
    std::u16string buf(capacity, u'#');
    const size_t n = FormatReportLine(e, buf.data(), capacity);
    EXPECT_LT(n, capacity);
    EXPECT_EQ(buf[n], u'\0');
    return buf.substr(0, n);
}

TEST(Report, LineShowsLevelAreaMessageAndTheCodeInHex) {
    ReportEntry e;
    e.level = ReportLevel::Error;
    e.area = ReportArea::Graphics;
    e.message = u"CreateSwapChainForComposition failed";
    e.code = static_cast<ResultCode>(0x80004001u);
    EXPECT_EQ(Line(e), u"[ERROR] [graphics] CreateSwapChainForComposition failed (hr=0x80004001)");
    e.level = ReportLevel::Warn;
    e.area = ReportArea::Desktop;
    e.message = u"GetLastInputInfo failed";
    e.code = 0x0000ABCD;  // every digit position, letters upper case
    EXPECT_EQ(Line(e), u"[WARN] [desktop] GetLastInputInfo failed (hr=0x0000ABCD)");
    e.level = ReportLevel::Info;
    e.area = ReportArea::App;
    e.message = u"たまご";  // text passes as it is
    e.code = kNoResultCode;
    EXPECT_EQ(Line(e), u"[INFO] [app] たまご");
}

TEST(Report, LongLinesAreCutAndAlwaysEnd) {
    ReportEntry e;
    e.level = ReportLevel::Warn;
    e.area = ReportArea::Sound;
    // A named string, because the entry holds just a view and the text must outlive it.
    const std::u16string longMessage(600, u'x');
    e.message = longMessage;
    e.code = 1;
    // 32 leaves room for 31 characters: the 15 of "[WARN] [sound] " and 16 of the message.
    const std::u16string cut = Line(e, 32);
    EXPECT_EQ(cut.size(), 31u);
    EXPECT_EQ(cut, u"[WARN] [sound] " + std::u16string(16, u'x'));
    // The code part is cut like the rest, never written past the end.
    e.message = u"m";
    // 23 characters fit: 15 before the message, the m itself and the 7 of " (hr=0x", so the cut
    // falls just before the digits.
    EXPECT_EQ(Line(e, 24), u"[WARN] [sound] m (hr=0x");
    // Room for the terminating zero alone.
    EXPECT_EQ(Line(e, 1), u"");
    char16_t untouched = u'#';
    // With no capacity not even the zero may be written, so the '#' has to survive.
    EXPECT_EQ(FormatReportLine(e, &untouched, 0), 0u);
    EXPECT_EQ(untouched, u'#');
    // A null buffer gives 0 whatever capacity is claimed.
    EXPECT_EQ(FormatReportLine(e, nullptr, 16), 0u);
}

}  // namespace
}  // namespace bw
