// The main window is the program's mailbox: hotkeys, notifications and shutdown arrive here.
// Each message has one row below naming its handler, which lives in the subsystem the
// message is for; a message without a row, or one its handler passes on, goes to
// DefWindowProcW. A new message is a new row and a handler beside its subsystem.
#include <windows.h>

#include "app/win_app_win.h"
#include "desktop/power_win.h"
#include "gfx/views_win.h"
#include "settings_ui/settings_window_win.h"
#include "shell/hotkeys_win.h"

namespace bw {

namespace {

// The first stage of the shutdown: everything started against the main window is undone
// in reverse start-up order; the loop then sees the quit message and ends the process.
std::optional<i64> OnDestroy(const WindowMessage&) {
    WinApp& win = Win();
    win.stops.Run(StopSteps::Stage::Window);
    win.mainWindow = nullptr;
    PostQuitMessage(0);
    return 0;
}

// A second instance asks for the settings window (it is added with the settings window).
std::optional<i64> OnOpenSettings(const WindowMessage& m) { return settings_ui::OnOpenSettingsMessage(m); }

// The shell restarted: the tray icon is added again, without balloon (with the tray).
std::optional<i64> OnTaskbarCreated(const WindowMessage&) { return 0; }

MessageTable BuildRoutes() {
    MessageTable t;
    t.Add(WM_DESTROY, OnDestroy);
    t.Add(WM_DISPLAYCHANGE, OnDisplayChange);          // gfx: views rebuild request
    t.Add(WM_DPICHANGED, OnDisplayChange);
    // WM_INPUT (the typing cheer) and WM_TIMER (welcome, manifest, housekeeping) go here.
    t.Add(WM_POWERBROADCAST, OnPowerBroadcast);        // desktop: low power, display state
    t.Add(WM_WTSSESSION_CHANGE, OnSessionChange);      // desktop: session lock
    t.Add(WM_HOTKEY, OnHotkey);                        // shell: quit, feed
    // kMsgTrayCallback (tray), kMsgManifestResult and kMsgUpdateReady (update) go here.
    t.Add(kMsgStripNotify, OnStripNotify);             // gfx: debounced rebuild
    t.Add(WM_SETTINGCHANGE, OnWorkAreaChange);         // gfx: debounced rebuild
    t.Add(WM_MOUSEACTIVATE, OnMouseActivate);          // gfx: never activated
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
