// The update's decisions on the UI thread: a fetched manifest becomes current and shows its
// notice once; a download's result makes the update ready or changes nothing; later and
// now; the posted records reach the main window's rows and are freed there.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/messages.h"
#include "base/posted_records.h"
#include "shell/app_hooks.h"
#include "update/news_win.h"
#include "update/update_win.h"

namespace bw {
namespace {

int gSaves = 0;

class UpdateStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = Hooks();
        Hooks().save = [] { ++gSaves; };
        Hooks().refreshSettings = nullptr;
        gSaves = 0;
        SetUpdateRecords(&records_);
        TheUpdate() = UpdateRun{};
        NewsRun& news = TheNews();
        news = NewsRun{};
        news.progressRecorded = true;
    }
    void TearDown() override {
        Hooks() = saved_;
        SetUpdateRecords(nullptr);
        TheUpdate() = UpdateRun{};
        TheNews() = NewsRun{};
    }
    AppHooks saved_;
    Records records_;
};

Manifest NewsManifest(const char16_t* version) {
    Manifest m;
    m.valid = true;
    m.latestVersion = version;
    m.noticeId = u"n42";
    m.noticeEn = u"Fresh";
    m.noticeJa = u"新着";
    m.shinyRatePct = 20;
    m.coinBonusMul = 2.5;
    return m;
}

TEST_F(UpdateStateTest, AFetchedManifestShowsItsNoticeOnce) {
    Manifest m = NewsManifest(u"0.4.0");
    ApplyManifestRecord(m);
    EXPECT_EQ(u"0.4.0", CurrentManifest().latestVersion);
    EXPECT_EQ(NewsBalloon::Notice, TheNews().derived.balloon);
    EXPECT_EQ(u"n42", records_.progress.seenNotice);
    EXPECT_EQ(1, gSaves);
    EXPECT_TRUE(TheUpdate().available);
    EXPECT_EQ(20, LiveShinyRatePct());
    EXPECT_DOUBLE_EQ(2.5, LiveCoinBonusMul());

    // The same notice again: the update's balloon instead, and nothing saved.
    Manifest again = NewsManifest(u"0.4.0");
    ApplyManifestRecord(again);
    EXPECT_EQ(NewsBalloon::Update, TheNews().derived.balloon);
    EXPECT_EQ(1, gSaves);

    // An invalid record changes nothing.
    Manifest bad = NewsManifest(u"9.0.0");
    bad.valid = false;
    ApplyManifestRecord(bad);
    EXPECT_EQ(u"0.4.0", CurrentManifest().latestVersion);
}

TEST_F(UpdateStateTest, TheRunningOrAnOlderVersionOffersNothing) {
    for (const char16_t* v : {u"0.3.0", u"0.2.9", u""}) {
        Manifest m = NewsManifest(v);
        m.demoUrl = u"http://127.0.0.1:9/a.zip";
        m.demoSha256 = std::u16string(64, u'a');
        ApplyManifestRecord(m);
        EXPECT_FALSE(TheUpdate().available);
        EXPECT_FALSE(TheUpdate().download.Running());
    }
}

TEST_F(UpdateStateTest, DownloadResults) {
    UpdateRun& u = TheUpdate();
    ASSERT_TRUE(u.download.Begin(u"0.4.0"));
    DownloadResult failed;
    failed.version = u"0.4.0";
    failed.failure = u"update: test failure";
    EXPECT_FALSE(ApplyDownloadResult(failed));
    EXPECT_FALSE(u.ready);
    EXPECT_FALSE(u.applyAtExit);
    EXPECT_TRUE(u.stagedVersion.empty());
    EXPECT_FALSE(u.download.Running());  // the next manifest may start it again

    UpdateLater();
    EXPECT_FALSE(u.applyAtExit);  // only while ready

    ASSERT_TRUE(u.download.Begin(u"0.4.0"));
    DownloadResult ok;
    ok.success = true;
    ok.version = u"0.4.0";
    EXPECT_TRUE(ApplyDownloadResult(ok));
    EXPECT_TRUE(u.ready);
    EXPECT_TRUE(u.applyAtExit);
    EXPECT_EQ(u"0.4.0", u.stagedVersion);
    EXPECT_FALSE(u.download.Running());

    // Staged already: the next evaluation of the same version downloads nothing.
    Manifest m = NewsManifest(u"0.4.0");
    m.demoUrl = u"http://127.0.0.1:9/a.zip";
    m.demoSha256 = std::u16string(64, u'b');
    ApplyManifestRecord(m);
    EXPECT_FALSE(u.download.Running());
}

TEST_F(UpdateStateTest, UpdateNowRecordsTheAttemptAndEndsTheProgram) {
    UpdateRun& u = TheUpdate();
    u.available = true;
    u.latestVersion = u"0.4.0";
    u.ready = true;
    u.applyAtExit = true;
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    TryUpdateNow(w);
    EXPECT_EQ(u"0.4.0", records_.progress.updateTriedFor);
    EXPECT_GT(records_.progress.updateTriedAt, 1.7e9);
    EXPECT_EQ(1, gSaves);
    EXPECT_FALSE(u.applyAtExit);
    EXPECT_FALSE(IsWindow(w));
}


TEST_F(UpdateStateTest, ADownloadStartsOnceAndItsRecordReachesTheWindow) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    const size_t before = DepositedRecordCount();
    // A refused address fails at once, without a connection.
    ASSERT_TRUE(StartUpdateDownload(w, kMsgUpdateReady, u"0.4.0", u"http://example.invalid/a.zip",
                                    std::u16string(64, u'c'), kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(w, kMsgUpdateReady, u"0.4.0", u"http://example.invalid/a.zip",
                                     std::u16string(64, u'c'), kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(w, kMsgUpdateReady, u"0.5.0", u"http://example.invalid/b.zip",
                                     std::u16string(64, u'c'), kUpdateExecutableName));
    MSG msg{};
    bool got = false;
    for (int i = 0; i < 500 && !got; ++i) {
        while (PeekMessageW(&msg, w, kMsgUpdateReady, kMsgUpdateReady, PM_REMOVE)) got = true;
        if (!got) Sleep(20);
    }
    ASSERT_TRUE(got);
    EXPECT_EQ(before + 1, DepositedRecordCount());
    PostedRecord record = WithdrawRecord(PostedKind::Download, i64(msg.lParam));
    ASSERT_TRUE(record);
    const DownloadResult& r = *static_cast<const DownloadResult*>(record.Get());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(u"0.4.0", r.version);
    EXPECT_NE(std::u16string::npos, r.failure.find(u"address refused"));
    EXPECT_FALSE(ApplyDownloadResult(r));
    record.Reset();
    EXPECT_EQ(before, DepositedRecordCount());
    EXPECT_FALSE(TheUpdate().download.Running());
    DestroyWindow(w);
}

TEST_F(UpdateStateTest, DownloadArgumentsThatCannotWorkStartNothing) {
    EXPECT_FALSE(StartUpdateDownload(nullptr, kMsgUpdateReady, u"0.4.0", u"", std::u16string(64, u'a'),
                                     kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(nullptr, kMsgUpdateReady, u"0.4.0", u"https://h/a.zip",
                                     std::u16string(63, u'a'), kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(nullptr, kMsgUpdateReady, u"0.4.0", u"https://h/a.zip",
                                     std::u16string(64, u'a'), u""));
    EXPECT_FALSE(TheUpdate().download.Running());
}

}  // namespace
}  // namespace bw
