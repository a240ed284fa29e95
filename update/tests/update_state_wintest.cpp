// The update's decisions on the UI thread: a fetched manifest becomes current and shows its
// notice once; a download's result makes the update ready or changes nothing; later and
// now; the posted records reach the main window's rows and are freed there.
#include <gtest/gtest.h>

#include <windows.h>

#include "base/messages.h"
#include "base/posted_records.h"
#include "base/text.h"
#include "base/win_util.h"
#include "update/verify_win.h"
#include "update/news_win.h"
#include "update/update_win.h"
#include "update/release_key.h"

namespace bw {
namespace {

// Counts calls of SaveProgress. It lies outside the fixture and so outlives each test, which is
// why SetUp sets it back to zero; the host's own counters start at zero with each new fixture.
int gSaves = 0;

// Counts what the update asks of the program.
struct CountingUpdateHost final : UpdateHost {
    int newsBalloons = 0, updateBalloons = 0, refreshes = 0;
    void SaveProgress() override { ++gSaves; }
    void RefreshSettings() override { ++refreshes; }
    void ShowNewsBalloon(std::u16string_view) override { ++newsBalloons; }
    void ShowUpdateBalloon() override { ++updateBalloons; }
};

// Each test gets fresh records, host, update and news. The members are built in the order they are
// declared and each uses the earlier ones: update_ takes records_ and host_, news_ takes update_.
// Moving one ahead of what it is built from would hand over an object that does not exist yet.
class UpdateStateTest : public ::testing::Test {
protected:
    void SetUp() override {
        gSaves = 0;
        // With this false an evaluation shows no balloon and starts no download, so the tests
        // below would have nothing to observe.
        news_.progressRecorded = true;
    }
    Records records_;
    CountingUpdateHost host_;
    UpdateRun update_{records_, host_};
    NewsRun news_{update_};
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

// Release 0.4.0 signed with the tests' key (tests/data/update-test-key.pem, by
// scripts/sign-release.sh), expiring in 2099; its archive address refuses connections.
constexpr char16_t kSignedUrl[] = u"http://127.0.0.1:9/a.zip";
// The same 64 digits stand in the sha256 line of the statement below. The address, the hash and
// the statement have to change together, and the statement then needs a new signature.
constexpr char16_t kSignedSha[] =
    u"2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881";
// The signature covers this text exactly, down to the line break at the end. Its version, url and
// sha256 lines repeat what SignedManifest puts into the manifest's own fields, and a difference in
// the version or the address gets a verdict of its own.
constexpr char16_t kSignedStatement[] =
    u"brinewick-release-statement-1\nedition=demo\nversion=0.4.0\nurl=http://127.0.0.1:9/"
    u"a.zip\nsha256=2d711642b726b04401627ca9fbac32f5c8530fb1903cc4db02258717921a4881\nsize="
    u"1\nexpires=2099-01-01T00:00:00Z\n";
constexpr char16_t kSignedSignature[] =
    u"2ae26715c0c247a68826f7a48b894f2f9f6279eb90210e8e2954ef24afbe302be51cdc1a41283bf2e0623b0d15fa8"
    u"2e77d192d427a7a2a650cee71ac83dc7f67";

// Returns a new copy each time, so a caller may spoil one field without touching the next case. It
// still carries the notice n42: a test that wants the update's balloon has to mark that notice as
// seen first.
Manifest SignedManifest() {
    Manifest m = NewsManifest(u"0.4.0");
    m.demoUrl = kSignedUrl;
    m.demoSha256 = kSignedSha;
    m.demoStatement = kSignedStatement;
    m.demoSignature = kSignedSignature;
    return m;
}

TEST_F(UpdateStateTest, TheBuildsMadeHereCarryTheTestKey) {
    // Every other test of a signed release depends on it: say so first.
    ASSERT_EQ(std::u16string(u"a7b09f9382d3ca88194b1e4d7c8168bc21caf2b318b204069a03d0112d8c503b"
                             u"ca245ade6d14a8998513a0fd758b2ba0947e4f29dedf3d4d9b1296562b754e81"),
              BuiltInReleaseKey());
}

// Each case spoils one field of a release that is otherwise accepted and names the verdict that
// must follow. Index 40 of the statement is the m of "edition=demo"; changing it gives
// BadSignature, so the signature speaks before the contents do. A changed address or version
// leaves the statement and its signature intact and is caught by comparing the two.
TEST_F(UpdateStateTest, OnlyASignedReleaseIsOfferedAndDownloaded) {
    // Never shown; it only gives the download a window to post to. This thread creates it, so this
    // thread's PeekMessageW can fetch what arrives.
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                             nullptr);
    ASSERT_TRUE(w);
    news_.window = w;
    // An unseen notice would take the one balloon there is. With it seen, None in the refused
    // cases means that no update was offered.
    records_.progress.seenNotice = u"n42";
    struct Case {
        const char* what;
        void (*change)(Manifest&);
        ReleaseVerdict verdict;
    } cases[] = {
        {"no signature", [](Manifest& m) { m.demoSignature.clear(); }, ReleaseVerdict::NoStatement},
        {"another signature",
         [](Manifest& m) { m.demoSignature[7] = m.demoSignature[7] == u'0' ? u'1' : u'0'; },
         ReleaseVerdict::BadSignature},
        {"a changed statement", [](Manifest& m) { m.demoStatement[40] = u'5'; },
         ReleaseVerdict::BadSignature},
        {"another archive", [](Manifest& m) { m.demoUrl = u"http://127.0.0.1:9/b.zip"; },
         ReleaseVerdict::AddressMismatch},
        {"another version", [](Manifest& m) { m.latestVersion = u"0.5.0"; },
         ReleaseVerdict::VersionMismatch},
    };
    for (const Case& c : cases) {
        Manifest m = SignedManifest();
        c.change(m);
        ApplyManifestRecord(news_, m);
        EXPECT_EQ(c.verdict, news_.release.verdict) << c.what;
        EXPECT_FALSE(update_.available) << c.what;
        EXPECT_EQ(NewsBalloon::None, news_.derived.balloon) << c.what;
        EXPECT_FALSE(update_.download.Running()) << c.what;
    }
    // Above the highest version accepted before it: refused as a way back.
    records_.progress.updateAccepted = u"0.4.1";
    Manifest older = SignedManifest();
    ApplyManifestRecord(news_, older);
    EXPECT_EQ(ReleaseVerdict::Rollback, news_.release.verdict);
    EXPECT_FALSE(update_.available);

    // Equal to the accepted version is allowed and only a lower one is a rollback, so 0.4.0 can be
    // fetched again after it was accepted once.
    records_.progress.updateAccepted = u"0.4.0";
    Manifest signedOne = SignedManifest();
    ApplyManifestRecord(news_, signedOne);
    EXPECT_EQ(ReleaseVerdict::Ok, news_.release.verdict);
    EXPECT_TRUE(update_.available);
    EXPECT_EQ(NewsBalloon::Update, news_.derived.balloon);
    EXPECT_TRUE(update_.download.Running());
    EXPECT_EQ(u"0.4.0", update_.download.Version());
    // The size is read from the signed statement, whose size line says 1.
    EXPECT_EQ(1u, news_.release.statement.size);
    // Its refused address ends it soon; the result is left to the window's queue.
    MSG msg{};
    bool got = false;
    // Waits at most 500 times 20 ms, about ten seconds, so a lost message fails the test instead
    // of hanging it.
    for (int i = 0; i < 500 && !got; ++i) {
        while (PeekMessageW(&msg, w, kMsgUpdateReady, kMsgUpdateReady, PM_REMOVE)) got = true;
        if (!got) Sleep(20);
    }
    // Without a message lParam is still zero and names no record, so the test must stop here.
    ASSERT_TRUE(got);
    PostedRecord record = WithdrawRecord(PostedKind::Download, i64(msg.lParam));
    ASSERT_TRUE(record);
    // False because the download failed. The call is still needed, since it also ends the running
    // download.
    EXPECT_FALSE(ApplyDownloadResult(update_, *static_cast<const DownloadResult*>(record.Get())));
    DestroyWindow(w);
}

TEST_F(UpdateStateTest, TheProgramCarriesItsVersionAndTheSignatureIsChecked) {
    wchar_t self[MAX_PATH];
    const DWORD n = GetModuleFileNameW(nullptr, self, MAX_PATH);
    ASSERT_GT(n, 0u);
    // The version resource of this test program itself. The other tests rely on it being 0.3.0
    // when they treat 0.4.0 as newer.
    EXPECT_EQ(u"0.3.0", FileVersionOf(FromW(self, n)));
    // A file that cannot be read gives an empty text, not an error.
    EXPECT_EQ(u"", FileVersionOf(u"C:\\windows\\no-such-file.exe"));

    const std::u16string key(BuiltInReleaseKey());
    // The untouched key, statement and signature pass first, so each refusal below comes from the
    // one thing changed there.
    EXPECT_TRUE(VerifyStatementSignature(key, kSignedStatement, kSignedSignature));
    std::u16string otherKey = key;
    otherKey[70] = otherKey[70] == u'0' ? u'1' : u'0';  // a point off the curve or another key
    EXPECT_FALSE(VerifyStatementSignature(otherKey, kSignedStatement, kSignedSignature));
    EXPECT_FALSE(VerifyStatementSignature(u"", kSignedStatement, kSignedSignature));
    // Two digits fewer are one byte fewer: still proper hex, but too short for a signature.
    EXPECT_FALSE(VerifyStatementSignature(key, kSignedStatement,
                                          std::u16string(kSignedSignature).substr(2)));
    std::u16string statement = kSignedStatement;
    statement.pop_back();  // the last line break is signed too
    EXPECT_FALSE(VerifyStatementSignature(key, statement, kSignedSignature));
}

// The manifest brings a notice and an update together. The notice takes the balloon, while the
// update still becomes available without one.
TEST_F(UpdateStateTest, AFetchedManifestShowsItsNoticeOnce) {
    Manifest m = SignedManifest();
    ApplyManifestRecord(news_, m);
    EXPECT_EQ(u"0.4.0", news_.current.latestVersion);
    EXPECT_EQ(NewsBalloon::Notice, news_.derived.balloon);
    EXPECT_EQ(1, host_.newsBalloons);
    EXPECT_EQ(0, host_.updateBalloons);
    EXPECT_EQ(1, host_.refreshes);
    EXPECT_EQ(u"n42", records_.progress.seenNotice);
    // The one save belongs to the notice just marked as seen; the second pass finds it seen and
    // adds none.
    EXPECT_EQ(1, gSaves);
    EXPECT_TRUE(update_.available);
    EXPECT_EQ(20, LiveShinyRatePct(news_));
    EXPECT_DOUBLE_EQ(2.5, LiveCoinBonusMul(news_));

    // The same notice again: the update's balloon instead, and nothing saved.
    Manifest again = SignedManifest();
    ApplyManifestRecord(news_, again);
    EXPECT_EQ(NewsBalloon::Update, news_.derived.balloon);
    EXPECT_EQ(1, host_.newsBalloons);
    EXPECT_EQ(1, host_.updateBalloons);
    EXPECT_EQ(1, gSaves);

    // An invalid record changes nothing.
    Manifest bad = NewsManifest(u"9.0.0");
    bad.valid = false;
    ApplyManifestRecord(news_, bad);
    EXPECT_EQ(u"0.4.0", news_.current.latestVersion);
}

TEST_F(UpdateStateTest, TheRunningOrAnOlderVersionOffersNothing) {
    // The running version itself is in the list because an update must be strictly newer. An empty
    // text reads as 0.0.0 and is therefore older.
    for (const char16_t* v : {u"0.3.0", u"0.2.9", u""}) {
        Manifest m = NewsManifest(v);
        m.demoUrl = u"http://127.0.0.1:9/a.zip";
        m.demoSha256 = std::u16string(64, u'a');
        ApplyManifestRecord(news_, m);
        EXPECT_FALSE(update_.available);
        EXPECT_FALSE(update_.download.Running());
    }
}

TEST_F(UpdateStateTest, DownloadResults) {
    UpdateRun& u = update_;
    // Claims the download by hand, so a result can be applied without a thread or a connection.
    ASSERT_TRUE(u.download.Begin(u"0.4.0"));
    DownloadResult failed;
    failed.version = u"0.4.0";
    failed.failure = u"update: test failure";
    EXPECT_FALSE(ApplyDownloadResult(update_, failed));
    EXPECT_FALSE(u.ready);
    EXPECT_FALSE(u.applyAtExit);
    EXPECT_TRUE(u.stagedVersion.empty());
    EXPECT_FALSE(u.download.Running());  // the next manifest may start it again

    UpdateLater(update_);
    EXPECT_FALSE(u.applyAtExit);  // only while ready

    // Begin succeeds again only because the failed result released the claim.
    ASSERT_TRUE(u.download.Begin(u"0.4.0"));
    DownloadResult ok;
    ok.success = true;
    ok.version = u"0.4.0";
    EXPECT_TRUE(ApplyDownloadResult(update_, ok));
    EXPECT_TRUE(u.ready);
    // Success sets this by itself; UpdateLater was called before, while nothing was ready, and had
    // no effect.
    EXPECT_TRUE(u.applyAtExit);
    EXPECT_EQ(u"0.4.0", u.stagedVersion);
    EXPECT_FALSE(u.download.Running());

    // The highest version accepted, and saved.
    EXPECT_EQ(u"0.4.0", records_.progress.updateAccepted);
    // One save in all: neither the failed result nor UpdateLater wrote anything.
    EXPECT_EQ(1, gSaves);

    // Staged already: the next evaluation of the same signed version downloads nothing.
    records_.progress.seenNotice = u"n42";
    // The accepted version is now 0.4.0 too, which is no rollback, so the update stays available.
    // It is the match with stagedVersion that keeps the download from starting.
    Manifest m = SignedManifest();
    ApplyManifestRecord(news_, m);
    EXPECT_TRUE(u.available);
    EXPECT_FALSE(u.download.Running());
}

// The ready state is set by hand, with no staged files behind it. applyAtExit starts as true so
// that the check for false shows that TryUpdateNow cleared it.
TEST_F(UpdateStateTest, UpdateNowRecordsTheAttemptAndEndsTheProgram) {
    UpdateRun& u = update_;
    u.available = true;
    u.latestVersion = u"0.4.0";
    u.ready = true;
    u.applyAtExit = true;
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    TryUpdateNow(update_, w);
    EXPECT_EQ(u"0.4.0", records_.progress.updateTriedFor);
    // Seconds since 1970, the unit in which AttemptDue later counts its six hours. A time left at
    // zero would fail here.
    EXPECT_GT(records_.progress.updateTriedAt, 1.7e9);
    EXPECT_EQ(1, gSaves);
    EXPECT_FALSE(u.applyAtExit);
    // The window is already gone, so this test does not destroy it itself.
    EXPECT_FALSE(IsWindow(w));
}


TEST_F(UpdateStateTest, ADownloadStartsOnceAndItsRecordReachesTheWindow) {
    HWND w = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(w);
    // Records are counted for the whole process, so the test compares with the count at its start
    // and not with zero.
    const size_t before = DepositedRecordCount();
    // A refused address fails at once, without a connection.
    ReleaseStatement a{u"demo", u"0.4.0", u"http://example.invalid/a.zip", std::u16string(64, u'c'),
                       100,     0};
    // Differs from the first in version and address: a running download blocks any other, not just
    // its own repetition.
    ReleaseStatement b{u"demo", u"0.5.0", u"http://example.invalid/b.zip", std::u16string(64, u'c'),
                       100,     0};
    // The arguments have the right form, so the start succeeds. The address is refused only later,
    // in the download, and comes back as a failed result.
    ASSERT_TRUE(StartUpdateDownload(update_, w, kMsgUpdateReady, a, kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(update_, w, kMsgUpdateReady, a, kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(update_, w, kMsgUpdateReady, b, kUpdateExecutableName));
    MSG msg{};
    bool got = false;
    for (int i = 0; i < 500 && !got; ++i) {
        while (PeekMessageW(&msg, w, kMsgUpdateReady, kMsgUpdateReady, PM_REMOVE)) got = true;
        if (!got) Sleep(20);
    }
    ASSERT_TRUE(got);
    // Exactly one more: the two refused starts left no record behind.
    EXPECT_EQ(before + 1, DepositedRecordCount());
    PostedRecord record = WithdrawRecord(PostedKind::Download, i64(msg.lParam));
    ASSERT_TRUE(record);
    // A reference into the record, so it must not be used after record.Reset() below.
    const DownloadResult& r = *static_cast<const DownloadResult*>(record.Get());
    EXPECT_FALSE(r.success);
    EXPECT_EQ(u"0.4.0", r.version);
    EXPECT_NE(std::u16string::npos, r.failure.find(u"address refused"));
    EXPECT_FALSE(ApplyDownloadResult(update_, r));
    record.Reset();
    // Back at the starting count, so nothing of the message's record is left over.
    EXPECT_EQ(before, DepositedRecordCount());
    EXPECT_FALSE(update_.download.Running());
    DestroyWindow(w);
}

// Each call has one defect: no address, a hash of 63 digits, or no program name. The window may be
// null because a refused start never gets as far as posting.
TEST_F(UpdateStateTest, DownloadArgumentsThatCannotWorkStartNothing) {
    const ReleaseStatement noAddress{u"demo", u"0.4.0", u"", std::u16string(64, u'a'), 100, 0};
    const ReleaseStatement shortHash{
        u"demo", u"0.4.0", u"https://h/a.zip", std::u16string(63, u'a'), 100, 0};
    const ReleaseStatement good{u"demo", u"0.4.0", u"https://h/a.zip", std::u16string(64, u'a'),
                                100,     0};
    EXPECT_FALSE(
        StartUpdateDownload(update_, nullptr, kMsgUpdateReady, noAddress, kUpdateExecutableName));
    EXPECT_FALSE(
        StartUpdateDownload(update_, nullptr, kMsgUpdateReady, shortHash, kUpdateExecutableName));
    EXPECT_FALSE(StartUpdateDownload(update_, nullptr, kMsgUpdateReady, good, u""));
    // A refused start must not keep the claim, or no later download could begin.
    EXPECT_FALSE(update_.download.Running());
}

}  // namespace
}  // namespace bw
