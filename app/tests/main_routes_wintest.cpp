// The main window's answers, message by message, through its table: the handlers live in
// their subsystems, the answers stay what the window procedure always gave.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <cstring>
#include <ctime>
#include <memory>
#include "app/progress_win.h"
#include "app/program_win.h"
#include "save/data_folder_win.h"
#include "save/save_file_win.h"
#include "app/worker_results_win.h"
#include "base/posted_records.h"
#include "base/posted_records_win.h"
#include "base/report.h"
#include "game/economy.h"
#include "settings_ui/settings_window_win.h"
#include "tank/typing.h"
#include "desktop/power.h"
#include "desktop/monitors_win.h"
#include "gfx/views_win.h"

namespace bw {
namespace {

// GUID_CONSOLE_DISPLAY_STATE with a 32-bit value, as the system sends it.
struct DisplayStateRecord {
    GUID setting{0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    DWORD length = 4;
    DWORD value = 0;
};

class MainRoutesTest : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = CreateWindowExW(0, L"STATIC", L"abc", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(w_);
        p_ = std::make_unique<Program>();
        BuildMainRoutes(*p_);
        AttachProgram(w_, *p_);
        p_->overlay.viewsRebuildRequest = false;
    }
    void TearDown() override { DestroyWindow(w_); }
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return MainWndProc(w_, msg, wp, lp); }

    HWND w_ = nullptr;
    std::unique_ptr<Program> p_;
};

TEST_F(MainRoutesTest, SessionChangesSetTheLockByTheRule) {
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK));
    EXPECT_TRUE(p_->awareness.sessionLocked);
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT));  // other codes: no change
    EXPECT_TRUE(p_->awareness.sessionLocked);
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK));
    EXPECT_FALSE(p_->awareness.sessionLocked);
}

TEST_F(MainRoutesTest, PowerBroadcastsAreAnsweredTrueAndSetTheDisplayState) {
    DisplayStateRecord r;
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&r)));
    EXPECT_TRUE(p_->awareness.displayOff);
    r.value = 2;  // dimmed counts as on
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&r)));
    EXPECT_FALSE(p_->awareness.displayOff);
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC));
    EXPECT_FALSE(p_->awareness.displayOff);
}

TEST_F(MainRoutesTest, DisplayDpiStripAndWorkAreaChangesAskForARebuild) {
    struct Case {
        UINT msg;
        WPARAM wp;
        bool rebuild;       // no toolbar call of ours is echoing
        bool rebuildEcho;   // within the quiet time after one
    } cases[] = {
        {WM_DISPLAYCHANGE, 0, true, true},
        {WM_DPICHANGED, 0, true, true},
        {kMsgStripNotify, ABN_POSCHANGED, true, false},
        {kMsgStripNotify, ABN_FULLSCREENAPP, false, false},
        {WM_SETTINGCHANGE, SPI_SETWORKAREA, true, false},
    };
    StripGuard& guard = p_->overlay.strips.Guard();
    for (bool echo : {false, true}) {
        guard.inAppBarCall = false;
        guard.appBarQuietUntil = echo ? GetTickCount64() + 60000 : 0;
        for (const Case& c : cases) {
            p_->overlay.viewsRebuildRequest = false;
            EXPECT_EQ(0, Send(c.msg, c.wp)) << c.msg;
            EXPECT_EQ(echo ? c.rebuildEcho : c.rebuild, p_->overlay.viewsRebuildRequest)
                << c.msg << " " << c.wp << " echo " << echo;
        }
    }
}

TEST_F(MainRoutesTest, NeverActivatedAndEverythingElseIsTheDefaults) {
    EXPECT_EQ(MA_NOACTIVATE, Send(WM_MOUSEACTIVATE));
    EXPECT_EQ(0, Send(WM_HOTKEY, 77));  // no such hotkey: answered, nothing done
    EXPECT_TRUE(IsWindow(w_));
    // No row: the default procedure answers (the window's title has three characters).
    EXPECT_EQ(3, Send(WM_GETTEXTLENGTH));
    // A setting change other than the work area is passed on and changes nothing.
    p_->overlay.viewsRebuildRequest = false;
    Send(WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER);
    EXPECT_FALSE(p_->overlay.viewsRebuildRequest);
}

TEST_F(MainRoutesTest, RegisteredMessagesGetTheirRowsOnceKnown) {
    const UINT id = RegisterWindowMessageW(L"Brinewick.Test.RoutedLater");
    ASSERT_NE(0u, id);
    EXPECT_FALSE(p_->routes.Find(id));
    RouteTaskbarCreated(*p_, id);
    EXPECT_TRUE(p_->routes.Find(id));
    EXPECT_EQ(0, Send(id));
    const size_t rows = p_->routes.Size();
    RouteOpenSettings(*p_, 0);  // a failed registration adds no row
    EXPECT_EQ(rows, p_->routes.Size());
}

TEST_F(MainRoutesTest, TheFrameCountIsAnsweredToOutsideMonitors) {
    const UINT id = RegisterWindowMessageW(kFrameCountMessageName);
    ASSERT_NE(0u, id);
    ASSERT_TRUE(p_->routes.Find(id));
    const LRESULT before = Send(id);
    p_->framesDrawn += 3;
    EXPECT_EQ(before + 3, Send(id));
    // The name other programs register.
    EXPECT_EQ(id, RegisterWindowMessageW(L"Brinewick.FrameCount"));
}

std::string gOrder;

double SavedCoins() {
    return LoadSaveFile(SaveFilePath()).progress.coins;
}

// The window stage as the start-up pushes it, with the real save at exit among the steps.
void PushWindowStage(Program& p) {
    StopSteps& stops = p.stops;
    using Stage = StopSteps::Stage;
    using Rank = StopSteps::Rank;
    stops.Push(Stage::Window, [] { gOrder += "views "; }, Rank::SecondaryViews);
    stops.Push(Stage::Window, [] { gOrder += "strips "; }, Rank::Strips);
    stops.Push(
        Stage::Window,
        [&p] {
            p.progress.Stop();
            gOrder += "save(" + std::to_string(static_cast<int>(SavedCoins())) + ") ";
        },
        Rank::Save);
    stops.Push(Stage::Window, [] { gOrder += "session "; }, Rank::SessionNotices);
    stops.Push(Stage::Window, [] { gOrder += "tray "; }, Rank::TrayIcon);
    stops.Push(Stage::Window, [] { gOrder += "hotkeys "; }, Rank::Hotkeys);
    stops.Push(Stage::Window, [] { gOrder += "raw "; }, Rank::RawInput);
}

// A staged update the exit tries to install: its version cannot be passed to PowerShell,
// so nothing is launched, and the refusal's report marks the attempt.
void StageUnlaunchableUpdate(UpdateRun& u) {
    u.ready = true;
    u.applyAtExit = true;
    u.stagedVersion = u"0.4.\"0";
}

void NoteInstall(void*, const ReportEntry& e) {
    if (e.message.starts_with(u"update: ")) gOrder += "install ";
}

TEST_F(MainRoutesTest, DestroyUndoesTheWindowStageInItsOrderSavesInstallsThenAsksToQuit) {
    gOrder.clear();
    StopSteps& stops = p_->stops;
    ASSERT_EQ(0u, stops.Pending());
    // Pushed in start-up order.
    stops.Push(StopSteps::Stage::Process, [] { gOrder += "mutex "; });
    PushWindowStage(*p_);
    const ReportSink savedSink = SetReportSink({&NoteInstall, nullptr});
    const Records savedRecords = p_->records;
    WriteSaveFile(SaveFilePath(), Records{});
    for (bool recorded : {true, false}) {
        gOrder.clear();
        if (!recorded) PushWindowStage(*p_);
        p_->state.progressRecorded = recorded;
        p_->records.progress.coins = recorded ? 4321 : 999;
        StageUnlaunchableUpdate(p_->update);
        EXPECT_EQ(0, Send(WM_DESTROY));
        EXPECT_FALSE(p_->update.applyAtExit);
        // Not recorded: the file keeps what the first exit wrote.
        EXPECT_EQ("raw strips views tray hotkeys session save(4321) install ", gOrder);
        EXPECT_EQ(1u, stops.Pending());
        MSG m{};
        EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    p_->state.progressRecorded = false;
    SetReportSink(savedSink);
    p_->records = savedRecords;
    gOrder.clear();
    stops.RunAll();
    EXPECT_EQ("mutex ", gOrder);
}

TEST_F(MainRoutesTest, TheSessionMayEndAndItsEndSavesFirstThenShutsDownWithoutTheInstaller) {
    gOrder.clear();
    StopSteps& stops = p_->stops;
    ASSERT_EQ(0u, stops.Pending());
    stops.Push(StopSteps::Stage::Process, [] { gOrder += "mutex "; });
    PushWindowStage(*p_);
    const ReportSink savedSink = SetReportSink({&NoteInstall, nullptr});
    StageUnlaunchableUpdate(p_->update);
    const Records savedRecords = p_->records;
    WriteSaveFile(SaveFilePath(), Records{});
    p_->state.progressRecorded = true;
    p_->records.progress.coins = 777;
    // The answer to the question is yes; asking changes nothing.
    EXPECT_EQ(TRUE, Send(WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
    EXPECT_EQ("", gOrder);
    // Another program said no: the session goes on.
    EXPECT_EQ(0, Send(WM_ENDSESSION, FALSE, ENDSESSION_LOGOFF));
    EXPECT_EQ("", gOrder);
    // A window of the program's own procedure, so its destruction runs the shutdown.
    WNDCLASSW wc{};
    wc.lpfnWndProc = MainWndProc;
    wc.lpszClassName = L"BrinewickTestMain";
    RegisterClassW(&wc);
    HWND main = CreateWindowExW(0, wc.lpszClassName, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
    ASSERT_TRUE(main);
    AttachProgram(main, *p_);
    p_->mainWindow = main;
    EXPECT_EQ(0, MainWndProc(main, WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF));
    EXPECT_EQ("save(777) raw strips views tray hotkeys session ", gOrder);
    EXPECT_TRUE(p_->update.applyAtExit);  // staged still, for the next run
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(nullptr, p_->mainWindow);
    MSG m{};
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    p_->sessionEnding = false;
    p_->state.progressRecorded = false;
    SetReportSink(savedSink);
    p_->records = savedRecords;
    gOrder.clear();
    stops.RunAll();
    EXPECT_EQ("mutex ", gOrder);
}

int gOpened = 0, gRefreshes = 0;

// Stands for the settings window: counts what the rows ask of it.
struct RecordingView final : settings_ui::SettingsView {
    void Open() override { ++gOpened; }
    void Refresh() override { ++gRefreshes; }
};

class HookedRoutes : public MainRoutesTest {
protected:
    void SetUp() override {
        MainRoutesTest::SetUp();
        gOpened = gRefreshes = 0;
        p_->settings = &view_;
    }
    RecordingView view_;
};

// The manifest's address in the data folder's save file: a loopback port that refuses, so
// a fetch posts its failure to the window at once.
void UseRefusingManifestAddress() {
    const std::u16string ini = DataFolderPath() + u"\\save.ini";
    WritePrivateProfileStringW(L"dev", L"manifestUrl", L"http://127.0.0.1:9/manifest.json",
                               WStr(ini));
}

// Waits for the fetch's message to the window.
bool ManifestResultArrives(HWND w, MSG& msg) {
    for (int i = 0; i < 500; ++i) {
        if (PeekMessageW(&msg, w, kMsgManifestResult, kMsgManifestResult, PM_REMOVE)) return true;
        Sleep(20);
    }
    return false;
}

TEST_F(HookedRoutes, TimersOpenTheWelcomeFetchTheManifestAndRunTheMinuteRound) {
    SetTimer(w_, 1, 60000, nullptr);
    EXPECT_EQ(0, Send(WM_TIMER, 1));
    EXPECT_EQ(1, gOpened);
    // Stopped: killing it again fails.
    EXPECT_FALSE(KillTimer(w_, 1));

    // The manifest timer fetches from the address, and its result comes to this window.
    UseRefusingManifestAddress();
    EXPECT_EQ(0, Send(WM_TIMER, 2));
    MSG msg{};
    ASSERT_TRUE(ManifestResultArrives(w_, msg));
    EXPECT_EQ(0, msg.lParam);       // no record: the failure
    EXPECT_NE(0u, msg.wParam);      // packed into wParam
    EXPECT_TRUE(KillTimer(w_, 2));  // set again for the next fetch

    // The minute round: the day's counters of the connected economy roll over.
    WriteSaveFile(SaveFilePath(), Records{});
    p_->progress.Start();
    p_->records.progress.daily.day = 1;
    p_->state.forcedEvent = u"snow";
    EXPECT_EQ(0, Send(WM_TIMER, 3));
    EXPECT_NE(1, p_->records.progress.daily.day);
    EXPECT_EQ(u"", p_->state.forcedEvent);  // no manifest event in force: it ends
    EXPECT_EQ(1, gRefreshes);
    p_->records.progress.daily.day = 1;
    EXPECT_EQ(0, Send(WM_TIMER, 3));
    EXPECT_NE(1, p_->records.progress.daily.day);
    EXPECT_EQ(1, gRefreshes);  // unchanged: no refresh

    // Not ours: answered, nothing done.
    p_->records.progress.daily.day = 1;
    for (WPARAM id : {0, 4, 99, 0x7FFF}) EXPECT_EQ(0, Send(WM_TIMER, id)) << id;
    EXPECT_EQ(1, gOpened);
    EXPECT_EQ(1, p_->records.progress.daily.day);
    EXPECT_FALSE(PeekMessageW(&msg, w_, kMsgManifestResult, kMsgManifestResult, PM_NOREMOVE));
    p_->state.progressRecorded = false;
}

int gUpdates = 0;

// An update now that could not be applied says so: one start.
void CountUpdateStarts(void*, const ReportEntry& e) {
    if (e.message.starts_with(u"update: ")) ++gUpdates;
}

TEST_F(HookedRoutes, TheMinuteRoundStartsAnOfferedUpdateWhileTheSessionIsLocked) {
    p_->update.available = true;
    p_->news.current.latestVersion = u"3.0.0";
    p_->update.latestVersion = u"3.0.0";
    StageUnlaunchableUpdate(p_->update);  // started, it keeps the program running
    const ReportSink savedSink = SetReportSink({&CountUpdateStarts, nullptr});
    gUpdates = 0;
    Progress& p = p_->records.progress;
    const Progress savedProgress = p;
    p_->state.progressRecorded = true;
    struct Case {
        bool locked;
        const char16_t* triedFor;
        double agoSeconds;
        int starts;
    } cases[] = {
        {true, u"", 0, 1},              // away, never tried
        {true, u"3.0.0", 60, 0},        // tried a minute ago
        {true, u"3.0.0", 21700, 1},     // six hours on
        {true, u"2.9.0", 60, 1},        // tried an older version
    };
    for (const Case& c : cases) {
        gUpdates = 0;
        p_->awareness.sessionLocked = c.locked;
        p.updateTriedFor = c.triedFor;
        p.updateTriedAt = static_cast<double>(std::time(nullptr)) - c.agoSeconds;
        EXPECT_EQ(0, Send(WM_TIMER, 3));
        EXPECT_EQ(c.starts, gUpdates) << c.agoSeconds;
        // A start records the attempt.
        EXPECT_EQ(c.starts ? u"3.0.0" : c.triedFor, p.updateTriedFor) << c.agoSeconds;
        EXPECT_TRUE(IsWindow(w_));
    }
    // Without progress recorded, nothing starts.
    gUpdates = 0;
    p_->state.progressRecorded = false;
    p.updateTriedFor.clear();
    Send(WM_TIMER, 3);
    EXPECT_EQ(0, gUpdates);
    SetReportSink(savedSink);
    p_->awareness.sessionLocked = false;
    p = savedProgress;
}

TEST_F(HookedRoutes, TrayLeftClickOpensTheSettingsAndOtherEventsDoNothing) {
    EXPECT_EQ(0, Send(kMsgTrayCallback, 1, WM_LBUTTONUP));
    EXPECT_EQ(1, gOpened);
    for (LPARAM ev : {WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONDBLCLK, 0x405, 0x12345})
        EXPECT_EQ(0, Send(kMsgTrayCallback, 1, ev));
    EXPECT_EQ(1, gOpened);
}

struct CountTyping final : TankReactions {
    int typed = 0;
    void WhaleClicked(Tank&, Vec2) override {}
    void KeyTyped(Tank&, bool) override { ++typed; }
};

TEST_F(HookedRoutes, RawInputThatIsNoRecordRunsNothingAndIsPassedOn) {
    CountTyping counting;
    p_->tank.env.reactions = &counting;
    p_->records.settings.typingReact = true;
    for (LPARAM lp : {LPARAM(0), LPARAM(1), LPARAM(0x12345678), LPARAM(-1)})
        EXPECT_EQ(0, Send(WM_INPUT, RIM_INPUT, lp));  // what the default procedure answers
    EXPECT_EQ(0, counting.typed);
    p_->tank.env.reactions = nullptr;
}

int gFreedRecords = 0;

Manifest* NewManifest(int shinyRatePct) {
    auto* m = new Manifest;
    m->valid = true;
    m->latestVersion = u"0.3.0";  // the running version: nothing offered
    m->shinyRatePct = shinyRatePct;
    return m;
}

DownloadResult* NewDownload(bool success) {
    auto* r = new DownloadResult;
    r->success = success;
    r->version = u"0.4.0";
    return r;
}

TEST_F(HookedRoutes, WorkerRecordsAreTakenOverOnceAndFreedWhateverTheyHold) {
    DropAllRecords();
    const ReportSink savedSink = SetReportSink({});  // the failed download's line

    // Null and garbage records: answered, nothing followed, nothing applied.
    for (LPARAM lp : {LPARAM(0), LPARAM(8), LPARAM(0x7FFF0000), LPARAM(-16)}) {
        EXPECT_EQ(0, Send(kMsgManifestResult, 0, lp));
        EXPECT_EQ(0, Send(kMsgUpdateReady, 0, lp));
    }
    EXPECT_FALSE(p_->news.current.valid);
    EXPECT_FALSE(p_->update.ready);

    const i64 manifest = DepositNew(PostedKind::Manifest, NewManifest(17));
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, manifest));
    EXPECT_EQ(17, p_->news.current.shinyRatePct);
    EXPECT_EQ(17, p_->economy.shinyRatePct);  // the live values followed
    EXPECT_EQ(0u, DepositedRecordCount());
    p_->news.current.shinyRatePct = 5;
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, manifest));  // the same message again
    EXPECT_EQ(5, p_->news.current.shinyRatePct);
    const int refreshesAfterManifest = gRefreshes;

    // A failed download: taken over and freed, no balloon or refresh.
    ASSERT_TRUE(p_->update.download.Begin(u"0.4.0"));
    EXPECT_EQ(0, Send(kMsgUpdateReady, 0, DepositNew(PostedKind::Download, NewDownload(false))));
    EXPECT_FALSE(p_->update.download.Running());
    EXPECT_FALSE(p_->update.ready);
    EXPECT_EQ(0u, DepositedRecordCount());
    EXPECT_EQ(refreshesAfterManifest, gRefreshes);
    ASSERT_TRUE(p_->update.download.Begin(u"0.4.0"));
    WriteSaveFile(SaveFilePath(), Records{});
    p_->state.progressRecorded = true;
    EXPECT_EQ(0, Send(kMsgUpdateReady, 0, DepositNew(PostedKind::Download, NewDownload(true))));
    EXPECT_TRUE(p_->update.ready);
    EXPECT_EQ(u"0.4.0", p_->update.stagedVersion);
    EXPECT_EQ(u"0.4.0", p_->records.progress.updateAccepted);
    EXPECT_EQ(refreshesAfterManifest + 1, gRefreshes);
    // The accepted version is saved with the frame's save.
    p_->progress.FlushPendingSave();
    EXPECT_EQ(u"0.4.0", LoadSaveFile(SaveFilePath()).progress.updateAccepted);
    p_->state.progressRecorded = false;

    // A download record that came as a manifest: not applied, still freed.
    p_->update.ready = false;
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, DepositNew(PostedKind::Download, NewDownload(true))));
    EXPECT_FALSE(p_->update.ready);
    EXPECT_EQ(5, p_->news.current.shinyRatePct);
    EXPECT_EQ(0u, DepositedRecordCount());
    p_->update.applyAtExit = false;  // nothing is installed when the test's program goes
    p_->economy.shinyRatePct = 5;
    SetReportSink(savedSink);
}

TEST_F(HookedRoutes, ARecordPostedThroughTheQueueArrivesAndOneForNoWindowIsFreed) {
    gFreedRecords = 0;
    EXPECT_TRUE(PostRecordToWindow(w_, PostedKind::Manifest, NewManifest(3), [](void* p) {
        ++gFreedRecords;
        delete static_cast<Manifest*>(p);
    }));
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, w_, kMsgManifestResult, kMsgManifestResult, PM_REMOVE));
    EXPECT_EQ(0, Send(m.message, m.wParam, m.lParam));
    EXPECT_EQ(3, p_->news.current.shinyRatePct);
    EXPECT_EQ(1, gFreedRecords);
    EXPECT_FALSE(PostRecordToWindow(nullptr, PostedKind::Download, NewDownload(true), [](void* p) {
        ++gFreedRecords;
        delete static_cast<DownloadResult*>(p);
    }));
    EXPECT_EQ(2, gFreedRecords);
    EXPECT_EQ(0u, DepositedRecordCount());
    p_->economy.shinyRatePct = 5;
}

TEST_F(HookedRoutes, AShortPowerSettingRecordChangesNothing) {
    DisplayStateRecord r;
    r.length = 3;
    r.value = 0;
    p_->awareness.displayOff = false;
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&r)));
    EXPECT_FALSE(p_->awareness.displayOff);
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, 0x7777, 0));  // an unknown event
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, 0));  // no record at all
    EXPECT_FALSE(p_->awareness.displayOff);
}

TEST_F(HookedRoutes, ASecondInstanceOpensTheSettings) {
    const UINT id = RegisterWindowMessageW(L"Brinewick.Test.OpenSettingsLater");
    RouteOpenSettings(*p_, id);
    EXPECT_EQ(0, Send(id));
    EXPECT_EQ(1, gOpened);
}

}  // namespace
}  // namespace bw
