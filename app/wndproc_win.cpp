// The main window is the program's mailbox: hotkeys, notifications and shutdown arrive here.
// Each message has one row below naming its handler, which lives in the subsystem the
// message is for; a message without a row, or one its handler passes on, goes to
// DefWindowProcW. A new message is a new row and a handler beside its subsystem.
#include <windows.h>

#include "app/raw_input_win.h"
#include "app/timers_win.h"
#include "app/program_win.h"
#include "app/worker_results_win.h"
#include "desktop/power_win.h"
#include "gfx/views_win.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"

namespace bw {

namespace {

// The first stage of the shutdown: what was started against the main window is undone in
// its fixed order (raw input, strips, secondary views, tray icon, hotkeys, session
// notices, the save at exit, then the rest), a staged update is started, and the loop then
// sees the quit message and ends the process.
std::optional<i64> OnDestroy(Program& program, const WindowMessage&) {
    program.stops.Run(StopSteps::Stage::Window);
    // The installer outlives this process; while the session ends it would be cut off
    // half-way, so the update stays staged for the next run.
    if (!program.sessionEnding) UpdateAtExit(program.update);
    program.mainWindow = nullptr;
    PostQuitMessage(0);
    return 0;
}

// Logoff or shutdown: the session may end.
std::optional<i64> OnQueryEndSession(const WindowMessage&) {
    return TRUE;
}

// The session ends: the process is ended soon after this returns, without WM_DESTROY. The
// progress is saved first, then the shell's registrations go as at any exit.
std::optional<i64> OnEndSession(Program& program, const WindowMessage& m) {
    if (!m.wParam || program.sessionEnding) return 0;
    program.sessionEnding = true;
    program.stops.RunRank(StopSteps::Stage::Window, StopSteps::Rank::Save);
    if (program.mainWindow) DestroyWindow(program.mainWindow);
    return 0;
}

// A second instance asks for the settings window.
std::optional<i64> OnOpenSettings(Program& program, const WindowMessage&) {
    program.settings->Open();
    return 0;
}

}  // namespace

void BuildMainRoutes(Program& p) {
    MessageTable& t = p.routes;
    Overlay& o = p.overlay;
    t.Add<OnDestroy>(WM_DESTROY, p);
    t.Add<OnQueryEndSession>(WM_QUERYENDSESSION);
    t.Add<OnEndSession>(WM_ENDSESSION, p);
    t.Add<OnDisplayChange>(WM_DISPLAYCHANGE, o);  // gfx: views rebuild request
    t.Add<OnDisplayChange>(WM_DPICHANGED, o);
    t.Add<OnRawInput>(WM_INPUT, p);  // app: the crabs' typing cheer
    t.Add<OnTimer>(WM_TIMER, p);     // app: welcome, manifest, minute round
    t.Add<OnPowerBroadcast>(WM_POWERBROADCAST, p.awareness);    // desktop: low power, display
    t.Add<OnSessionChange>(WM_WTSSESSION_CHANGE, p.awareness);  // desktop: session lock
    t.Add<OnHotkey>(WM_HOTKEY, p.hotkeys);                      // shell: quit, feed
    t.Add<OnTrayCallback>(kMsgTrayCallback, p.tray);            // shell: settings, menu
    t.Add<OnStripNotify>(kMsgStripNotify, o);                   // gfx: debounced rebuild
    t.Add<OnManifestResult>(kMsgManifestResult, p);             // app: a worker's manifest record
    t.Add<OnUpdateReady>(kMsgUpdateReady, p);                   // app: a worker's download record
    t.Add<OnWorkAreaChange>(WM_SETTINGCHANGE, o);               // gfx: debounced rebuild
    t.Add<OnMouseActivate>(WM_MOUSEACTIVATE, o);                // gfx: never activated
    // A registered id, so no private number is taken; a failed registration adds no row.
    if (const UINT id = RegisterWindowMessageW(kFrameCountMessageName)) t.Add<OnFrameCount>(id, p);
}

void RouteOpenSettings(Program& p, UINT id) {
    (void)p.routes.Add<OnOpenSettings>(id, p);
}

void RouteTaskbarCreated(Program& p, UINT id) {
    (void)p.routes.Add<OnTaskbarCreated>(id, p.tray);
}

Program* ProgramOf(HWND window) {
    return WindowOwner<Program>(window);
}

void AttachProgram(HWND window, Program& program) {
    SetWindowOwner(window, program);
}

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The messages of the window's creation come before it knows its program; none of them
    // has a row.
    if (const Program* program = ProgramOf(hwnd))
        return RouteMessage(program->routes, hwnd, msg, wp, lp);
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace bw
