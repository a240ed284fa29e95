// The main window is the program's mailbox: hotkeys, notifications and shutdown arrive here.
// Each message has one row below naming its handler, which lives in the subsystem the
// message is for; a message without a row, or one its handler passes on, goes to
// DefWindowProcW. A new message is a new row and a handler beside its subsystem.
#include <windows.h>

#include "app/raw_input_win.h"
#include "app/timers_win.h"
#include "app/win_app_win.h"
#include "app/worker_results_win.h"
#include "desktop/power_win.h"
#include "gfx/views_win.h"
#include "shell/app_hooks.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"

namespace bw {

namespace {

// The first stage of the shutdown: what was started against the main window is undone in
// its fixed order (raw input, strips, secondary views, tray icon, hotkeys, session
// notices, the save at exit, then the rest), a staged update is started, and the loop then
// sees the quit message and ends the process.
std::optional<i64> OnDestroy(const WindowMessage&) {
    WinApp& win = Win();
    win.stops.Run(StopSteps::Stage::Window);
    // The installer outlives this process; while the session ends it would be cut off
    // half-way, so the update stays staged for the next run.
    const AppHooks& hooks = Hooks();
    if (!win.sessionEnding && hooks.installStagedUpdateAtExit) hooks.installStagedUpdateAtExit();
    win.mainWindow = nullptr;
    PostQuitMessage(0);
    return 0;
}

// Logoff or shutdown: the session may end.
std::optional<i64> OnQueryEndSession(const WindowMessage&) {
    return TRUE;
}

// The session ends: the process is ended soon after this returns, without WM_DESTROY. The
// progress is saved first, then the shell's registrations go as at any exit.
std::optional<i64> OnEndSession(const WindowMessage& m) {
    WinApp& win = Win();
    if (!m.wParam || win.sessionEnding) return 0;
    win.sessionEnding = true;
    win.stops.RunRank(StopSteps::Stage::Window, StopSteps::Rank::Save);
    if (win.mainWindow) DestroyWindow(win.mainWindow);
    return 0;
}

// A second instance asks for the settings window.
std::optional<i64> OnOpenSettings(const WindowMessage&) {
    if (Hooks().openSettings) Hooks().openSettings();
    return 0;
}

MessageTable BuildRoutes() {
    MessageTable t;
    t.Add(WM_DESTROY, OnDestroy);
    t.Add(WM_QUERYENDSESSION, OnQueryEndSession);
    t.Add(WM_ENDSESSION, OnEndSession);
    t.Add(WM_DISPLAYCHANGE, OnDisplayChange);          // gfx: views rebuild request
    t.Add(WM_DPICHANGED, OnDisplayChange);
    t.Add(WM_INPUT, OnRawInput);                       // app: the crabs' typing cheer
    t.Add(WM_TIMER, OnTimer);                          // app: welcome, manifest, minute round
    t.Add(WM_POWERBROADCAST, OnPowerBroadcast);        // desktop: low power, display state
    t.Add(WM_WTSSESSION_CHANGE, OnSessionChange);      // desktop: session lock
    t.Add(WM_HOTKEY, OnHotkey);                        // shell: quit, feed
    t.Add(kMsgTrayCallback, OnTrayCallback);           // shell: settings, menu
    t.Add(kMsgStripNotify, OnStripNotify);             // gfx: debounced rebuild
    t.Add(kMsgManifestResult, OnManifestResult);       // app: a worker's manifest record
    t.Add(kMsgUpdateReady, OnUpdateReady);             // app: a worker's download record
    t.Add(WM_SETTINGCHANGE, OnWorkAreaChange);         // gfx: debounced rebuild
    t.Add(WM_MOUSEACTIVATE, OnMouseActivate);          // gfx: never activated
    // A registered id, so no private number is taken; a failed registration adds no row.
    if (const UINT id = RegisterWindowMessageW(kFrameCountMessageName)) t.Add(id, OnFrameCount);
    return t;
}

}  // namespace

MessageTable& MainRoutes() {
    static MessageTable routes = BuildRoutes();
    return routes;
}

void RouteOpenSettings(UINT id) { (void)MainRoutes().Add(id, OnOpenSettings); }

void RouteTaskbarCreated(UINT id) { (void)MainRoutes().Add(id, OnTaskbarCreated); }

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return RouteMessage(MainRoutes(), hwnd, msg, wp, lp);
}

}  // namespace bw
