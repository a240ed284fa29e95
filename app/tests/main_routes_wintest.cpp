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
#include "save/save_file_win.h"
#include "app/worker_results_win.h"
#include "base/posted_records.h"
#include "base/posted_records_win.h"
#include "shell/app_hooks.h"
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
        TheOverlay().viewsRebuildRequest = false;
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
    StripGuard& guard = StripState();
    const StripGuard saved = guard;
    for (bool echo : {false, true}) {
        guard.inAppBarCall = false;
        guard.appBarQuietUntil = echo ? GetTickCount64() + 60000 : 0;
        for (const Case& c : cases) {
            TheOverlay().viewsRebuildRequest = false;
            EXPECT_EQ(0, Send(c.msg, c.wp)) << c.msg;
            EXPECT_EQ(echo ? c.rebuildEcho : c.rebuild, TheOverlay().viewsRebuildRequest)
                << c.msg << " " << c.wp << " echo " << echo;
        }
    }
    guard = saved;
}

TEST_F(MainRoutesTest, NeverActivatedAndEverythingElseIsTheDefaults) {
    EXPECT_EQ(MA_NOACTIVATE, Send(WM_MOUSEACTIVATE));
    EXPECT_EQ(0, Send(WM_HOTKEY, 77));  // no such hotkey: answered, nothing done
    EXPECT_TRUE(IsWindow(w_));
    // No row: the default procedure answers (the window's title has three characters).
    EXPECT_EQ(3, Send(WM_GETTEXTLENGTH));
    // A setting change other than the work area is passed on and changes nothing.
    TheOverlay().viewsRebuildRequest = false;
    Send(WM_SETTINGCHANGE, SPI_SETDESKWALLPAPER);
    EXPECT_FALSE(TheOverlay().viewsRebuildRequest);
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

TEST_F(MainRoutesTest, DestroyUndoesTheWindowStageInItsOrderSavesInstallsThenAsksToQuit) {
    gOrder.clear();
    StopSteps& stops = p_->stops;
    ASSERT_EQ(0u, stops.Pending());
    // Pushed in start-up order.
    stops.Push(StopSteps::Stage::Process, [] { gOrder += "mutex "; });
    PushWindowStage(*p_);
    AppHooks& hooks = Hooks();
    const AppHooks savedHooks = hooks;
    hooks.save = [] { gOrder += "request "; };  // a request only: the exit writes itself
    hooks.installStagedUpdateAtExit = [] { gOrder += "install "; };
    const Records savedRecords = p_->records;
    WriteSaveFile(SaveFilePath(), Records{});
    for (bool recorded : {true, false}) {
        gOrder.clear();
        if (!recorded) PushWindowStage(*p_);
        p_->state.progressRecorded = recorded;
        p_->records.progress.coins = recorded ? 4321 : 999;
        EXPECT_EQ(0, Send(WM_DESTROY));
        // Not recorded: the file keeps what the first exit wrote.
        EXPECT_EQ("raw strips views tray hotkeys session save(4321) install ", gOrder);
        EXPECT_EQ(1u, stops.Pending());
        MSG m{};
        EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    }
    p_->state.progressRecorded = false;
    hooks = savedHooks;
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
    AppHooks& hooks = Hooks();
    const AppHooks savedHooks = hooks;
    hooks.installStagedUpdateAtExit = [] { gOrder += "install "; };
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
    EXPECT_FALSE(IsWindow(main));
    EXPECT_EQ(nullptr, p_->mainWindow);
    MSG m{};
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    p_->sessionEnding = false;
    p_->state.progressRecorded = false;
    hooks = savedHooks;
    p_->records = savedRecords;
    gOrder.clear();
    stops.RunAll();
    EXPECT_EQ("mutex ", gOrder);
}

int gOpened = 0, gFetches = 0, gRounds = 0, gRefreshes = 0;
WindowHandle gFetchWindow = 0;

class HookedRoutes : public MainRoutesTest {
protected:
    void SetUp() override {
        MainRoutesTest::SetUp();
        saved_ = Hooks();
        gOpened = gFetches = gRounds = gRefreshes = 0;
        gFetchWindow = 0;
        AppHooks& h = Hooks();
        h.openSettings = [] { ++gOpened; };
        h.startManifestFetch = [](WindowHandle w) {
            ++gFetches;
            gFetchWindow = w;
        };
        // What the start-up connects: the day's counters and the achievement check in one.
        h.rollDailyCounters = [] { gRounds += 1; };
        h.refreshSettings = [] { ++gRefreshes; };
    }
    void TearDown() override {
        Hooks() = saved_;
        MainRoutesTest::TearDown();
    }
    AppHooks saved_;
};

TEST_F(HookedRoutes, TimersOpenTheWelcomeFetchTheManifestAndRunTheMinuteRound) {
    SetTimer(w_, 1, 60000, nullptr);
    EXPECT_EQ(0, Send(WM_TIMER, 1));
    EXPECT_EQ(1, gOpened);
    // Stopped: killing it again fails.
    EXPECT_FALSE(KillTimer(w_, 1));

    EXPECT_EQ(0, Send(WM_TIMER, 2));
    EXPECT_EQ(1, gFetches);
    EXPECT_EQ(FromHwnd(w_), gFetchWindow);
    EXPECT_TRUE(KillTimer(w_, 2));  // set again for the next fetch

    p_->state.forcedEvent = u"snow";
    EXPECT_EQ(0, Send(WM_TIMER, 3));
    EXPECT_EQ(1, gRounds);
    EXPECT_EQ(u"", p_->state.forcedEvent);  // no manifest event in force: it ends
    EXPECT_EQ(1, gRefreshes);
    EXPECT_EQ(0, Send(WM_TIMER, 3));
    EXPECT_EQ(2, gRounds);
    EXPECT_EQ(1, gRefreshes);  // unchanged: no refresh

    // Not ours: answered, nothing done.
    for (WPARAM id : {0, 4, 99, 0x7FFF}) EXPECT_EQ(0, Send(WM_TIMER, id)) << id;
    EXPECT_EQ(1, gOpened);
    EXPECT_EQ(1, gFetches);
    EXPECT_EQ(2, gRounds);
}

int gUpdates = 0;

TEST_F(HookedRoutes, TheMinuteRoundStartsAnOfferedUpdateWhileTheSessionIsLocked) {
    AppHooks& h = Hooks();
    h.updateAvailable = [] { return true; };
    h.offeredVersion = [] { return std::u16string(u"3.0.0"); };
    h.startUpdate = [] { ++gUpdates; };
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
    }
    // Without progress recorded, nothing starts.
    gUpdates = 0;
    p_->state.progressRecorded = false;
    p.updateTriedFor.clear();
    Send(WM_TIMER, 3);
    EXPECT_EQ(0, gUpdates);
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

int gTyped = 0;

TEST_F(HookedRoutes, RawInputThatIsNoRecordRunsNothingAndIsPassedOn) {
    SetTypingReaction([](Tank&, bool) { ++gTyped; });
    gTyped = 0;
    p_->records.settings.typingReact = true;
    for (LPARAM lp : {LPARAM(0), LPARAM(1), LPARAM(0x12345678), LPARAM(-1)})
        EXPECT_EQ(0, Send(WM_INPUT, RIM_INPUT, lp));  // what the default procedure answers
    EXPECT_EQ(0, gTyped);
    SetTypingReaction(nullptr);
}

int gApplied = 0;
int gFreedRecords = 0;
bool gDownloadOk = false;

struct FakeRecord {
    int value = 0;
    ~FakeRecord() { ++gFreedRecords; }
};

TEST_F(HookedRoutes, WorkerRecordsAreTakenOverOnceAndFreedWhateverTheyHold) {
    AppHooks& h = Hooks();
    h.applyManifestResult = [](void* r) { gApplied += static_cast<FakeRecord*>(r)->value; };
    h.applyDownloadResult = [](void* r) {
        gApplied += static_cast<FakeRecord*>(r)->value;
        return gDownloadOk;
    };
    gApplied = gFreedRecords = 0;
    DropAllRecords();

    // Null and garbage records: answered, nothing followed, nothing applied.
    for (LPARAM lp : {LPARAM(0), LPARAM(8), LPARAM(0x7FFF0000), LPARAM(-16)}) {
        EXPECT_EQ(0, Send(kMsgManifestResult, 0, lp));
        EXPECT_EQ(0, Send(kMsgUpdateReady, 0, lp));
    }
    EXPECT_EQ(0, gApplied);

    const i64 manifest = DepositNew(PostedKind::Manifest, new FakeRecord{5});
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, manifest));
    EXPECT_EQ(5, gApplied);
    EXPECT_EQ(1, gFreedRecords);
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, manifest));  // the same message again
    EXPECT_EQ(5, gApplied);
    EXPECT_EQ(1, gFreedRecords);

    // A failed download: taken over and freed, no balloon or refresh.
    gDownloadOk = false;
    EXPECT_EQ(0, Send(kMsgUpdateReady, 0, DepositNew(PostedKind::Download, new FakeRecord{20})));
    EXPECT_EQ(25, gApplied);
    EXPECT_EQ(2, gFreedRecords);
    EXPECT_EQ(0, gRefreshes);
    gDownloadOk = true;
    EXPECT_EQ(0, Send(kMsgUpdateReady, 0, DepositNew(PostedKind::Download, new FakeRecord{100})));
    EXPECT_EQ(125, gApplied);
    EXPECT_EQ(3, gFreedRecords);
    EXPECT_EQ(1, gRefreshes);

    // A download record that came as a manifest: not applied, still freed.
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, DepositNew(PostedKind::Download, new FakeRecord{1000})));
    EXPECT_EQ(125, gApplied);
    EXPECT_EQ(4, gFreedRecords);

    // Without the part that applies them, records are freed all the same.
    h.applyManifestResult = nullptr;
    EXPECT_EQ(0, Send(kMsgManifestResult, 0, DepositNew(PostedKind::Manifest, new FakeRecord{1})));
    EXPECT_EQ(5, gFreedRecords);
    EXPECT_EQ(0u, DepositedRecordCount());
}

TEST_F(HookedRoutes, ARecordPostedThroughTheQueueArrivesAndOneForNoWindowIsFreed) {
    Hooks().applyManifestResult = [](void* r) { gApplied += static_cast<FakeRecord*>(r)->value; };
    gApplied = gFreedRecords = 0;
    EXPECT_TRUE(PostRecordToWindow(w_, PostedKind::Manifest, new FakeRecord{3},
                                   [](void* p) { delete static_cast<FakeRecord*>(p); }));
    MSG m{};
    ASSERT_TRUE(PeekMessageW(&m, w_, kMsgManifestResult, kMsgManifestResult, PM_REMOVE));
    EXPECT_EQ(0, Send(m.message, m.wParam, m.lParam));
    EXPECT_EQ(3, gApplied);
    EXPECT_EQ(1, gFreedRecords);
    EXPECT_FALSE(PostRecordToWindow(nullptr, PostedKind::Download, new FakeRecord{4},
                                    [](void* p) { delete static_cast<FakeRecord*>(p); }));
    EXPECT_EQ(2, gFreedRecords);
    EXPECT_EQ(0u, DepositedRecordCount());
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
