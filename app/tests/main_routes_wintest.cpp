// The main window's answers, message by message, through its table: the handlers live in
// their subsystems, the answers stay what the window procedure always gave.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <cstring>
#include "app/win_app_win.h"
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
        Awareness() = {};
        TheOverlay().viewsRebuildRequest = false;
    }
    void TearDown() override { DestroyWindow(w_); }
    LRESULT Send(UINT msg, WPARAM wp = 0, LPARAM lp = 0) { return MainWndProc(w_, msg, wp, lp); }

    HWND w_ = nullptr;
};

TEST_F(MainRoutesTest, SessionChangesSetTheLockByTheRule) {
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_SESSION_LOCK));
    EXPECT_TRUE(Awareness().sessionLocked);
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_REMOTE_CONNECT));  // other codes: no change
    EXPECT_TRUE(Awareness().sessionLocked);
    EXPECT_EQ(0, Send(WM_WTSSESSION_CHANGE, WTS_SESSION_UNLOCK));
    EXPECT_FALSE(Awareness().sessionLocked);
}

TEST_F(MainRoutesTest, PowerBroadcastsAreAnsweredTrueAndSetTheDisplayState) {
    DisplayStateRecord r;
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&r)));
    EXPECT_TRUE(Awareness().displayOff);
    r.value = 2;  // dimmed counts as on
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_POWERSETTINGCHANGE, reinterpret_cast<LPARAM>(&r)));
    EXPECT_FALSE(Awareness().displayOff);
    EXPECT_EQ(1, Send(WM_POWERBROADCAST, PBT_APMRESUMEAUTOMATIC));
    EXPECT_FALSE(Awareness().displayOff);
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
    EXPECT_EQ(nullptr, MainRoutes().Find(id));
    RouteTaskbarCreated(id);
    EXPECT_NE(nullptr, MainRoutes().Find(id));
    EXPECT_EQ(0, Send(id));
    const size_t rows = MainRoutes().Size();
    RouteOpenSettings(0);  // a failed registration adds no row
    EXPECT_EQ(rows, MainRoutes().Size());
}

int gUndone = 0;

TEST_F(MainRoutesTest, DestroyUndoesTheWindowStageThenAsksToQuit) {
    gUndone = 0;
    StopSteps& stops = Win().stops;
    ASSERT_EQ(0u, stops.Pending());
    stops.Push(StopSteps::Stage::Process, [] { gUndone += 100; });
    stops.Push(StopSteps::Stage::Window, [] { gUndone += 1; });
    EXPECT_EQ(0, Send(WM_DESTROY));
    EXPECT_EQ(1, gUndone);
    EXPECT_EQ(1u, stops.Pending());
    MSG m{};
    EXPECT_TRUE(PeekMessageW(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    stops.RunAll();
    EXPECT_EQ(101, gUndone);
}

}  // namespace
}  // namespace bw
