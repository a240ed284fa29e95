// A failed manifest fetch travels to the window in the message's wParam: every field comes
// back as it went, the packed value is never 0 (lParam 0 with wParam 0 is no failure), and
// the log gets one line per run of failures, re-armed by a good fetch.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/report.h"
#include "update/news_win.h"

namespace bw {
namespace {

// Packs each failure into one 64-bit value and unpacks it again, comparing field by field so that
// a lost or overlapping bit shows up in the field it damages.
TEST(FetchFailure, EveryFieldSurvivesThePacking) {
    struct Case {
        HttpGetStep step;
        DWORD error;
        DWORD status;
        bool notManifest;
    };
    // The rows push fields to their edges: an error with all 32 bits set, a status of 65535, and
    // the flag both alone and together with an error. The first row carries no error, status or
    // flag and must still pack to something other than 0.
    const Case cases[] = {
        {HttpGetStep::Ok, 0, 0, false},
        {HttpGetStep::Ok, 0, 200, true},
        {HttpGetStep::Connect, 12002, 0, false},
        {HttpGetStep::Status, 0, 404, false},
        {HttpGetStep::Status, 0, 65535, false},
        {HttpGetStep::TooLarge, 0, 200, false},
        {HttpGetStep::Read, 0xFFFFFFFFu, 200, false},
        {HttpGetStep::Write, 0x80070070u, 1, true},
    };
    for (const Case& c : cases) {
        FetchFailure f;
        f.http.step = c.step;
        f.http.error = c.error;
        f.http.status = c.status;
        f.notManifest = c.notManifest;
        const u64 packed = PackFetchFailure(f);
        EXPECT_NE(packed, 0u);
        const FetchFailure back = UnpackFetchFailure(packed);
        EXPECT_EQ(back.http.step, c.step);
        EXPECT_EQ(back.http.error, c.error);
        EXPECT_EQ(back.http.status, c.status);
        EXPECT_EQ(back.notManifest, c.notManifest);
    }
}

// Collect gets no context pointer in this test, so it finds its target through this global. It
// must be set before the sink is installed.
std::vector<std::u16string>* gLines = nullptr;
void Collect(void*, const ReportEntry& e) {
    char16_t line[256];
    FormatReportLine(e, line, 256);
    gLines->push_back(line);
}

// Satisfies UpdateHost with empty bodies, so the run can be driven without saving anything or
// showing a balloon.
struct QuietHost final : UpdateHost {
    void SaveProgress() override {}
    void RefreshSettings() override {}
    void ShowNewsBalloon(std::u16string_view) override {}
    void ShowUpdateBalloon() override {}
};

TEST(FetchFailure, OneLinePerRunOfFailuresAndAGoodFetchRearmsIt) {
    std::vector<std::u16string> lines;
    gLines = &lines;
    // The previous sink is kept and put back at the end, before the local vector that Collect
    // writes to goes away.
    const ReportSink before = SetReportSink({&Collect, nullptr});
    Records records;
    QuietHost host;
    UpdateRun update(records, host);
    NewsRun news(update);

    FetchFailure status;
    status.http.step = HttpGetStep::Status;
    status.http.status = 503;
    ReportFetchFailure(news, PackFetchFailure(status));
    FetchFailure timeout;
    timeout.http.step = HttpGetStep::Connect;
    timeout.http.error = 12002;
    // A failure of another kind still belongs to the same run, so only the 503 above is logged.
    ReportFetchFailure(news, PackFetchFailure(timeout));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], u"[WARN] [app] manifest fetch failed: status not 200 (503)");

    Manifest invalid;  // not valid: changes nothing, re-arms nothing
    ApplyManifestRecord(news, invalid);
    ReportFetchFailure(news, PackFetchFailure(timeout));
    EXPECT_EQ(lines.size(), 1u);

    Manifest again;
    again.valid = true;
    again.latestVersion = u"0.3.0";
    ApplyManifestRecord(news, again);
    ReportFetchFailure(news, PackFetchFailure(timeout));
    FetchFailure notManifest;
    notManifest.notManifest = true;
    ReportFetchFailure(news, PackFetchFailure(notManifest));
    ASSERT_EQ(lines.size(), 2u);
    // The timeout opens the new run and the notManifest failure after it stays silent. 12002 is
    // 0x2EE2, shown as the HRESULT 0x80072EE2.
    EXPECT_EQ(lines[1], u"[WARN] [app] manifest fetch failed: no answer (hr=0x80072EE2)");

    ApplyManifestRecord(news, again);
    ReportFetchFailure(news, PackFetchFailure(notManifest));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[2], u"[WARN] [app] manifest fetch failed: not a manifest");
    SetReportSink(before);
    gLines = nullptr;
}

}  // namespace
}  // namespace bw
