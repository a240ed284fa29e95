// The Windows-side process state of the shell: handles and registered message ids that
// the start-up, the frame loop and the window procedure share. UI thread only.
#pragma once

#include <windows.h>

#include "app/app_state.h"
#include "app/stop_steps.h"
#include "base/message_table.h"
#include "base/win_util.h"
#include "save/records.h"
#include "tank/tank.h"

namespace bw {

constexpr wchar_t kMainWindowClass[] = L"BrinewickOverlay";
constexpr wchar_t kMutexName[] = L"Brinewick.SingleInstance";
constexpr wchar_t kOpenSettingsMessageName[] = L"Brinewick.OpenSettings";
constexpr wchar_t kFrameCountMessageName[] = L"Brinewick.FrameCount";
constexpr wchar_t kExecutableName[] = L"BrinewickDemo.exe";

struct WinApp {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    UniqueHandle mutex;
    UINT openSettingsMessage = 0;
    UINT taskbarCreatedMessage = 0;
    RectI overlayRect;  // union of the views
    int probeExitCode = -1;  // set when the probe has its answer
    bool sessionEnding = false;  // logoff or shutdown: the exit is cut short
    // The undo of every start-up step so far (app/stop_steps.h).
    StopSteps stops;
};

WinApp& Win();
Records& LiveRecords();
Tank& TheTank();

// The main window's procedure: a lookup in MainRoutes(), whose rows name the handlers in
// the subsystems the messages are for.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
MessageTable& MainRoutes();
// The rows for the two registered messages, added once their ids are known (a failed
// registration, id 0, adds none).
void RouteOpenSettings(UINT id);
void RouteTaskbarCreated(UINT id);

// View 0's monitor may change with a views rebuild; the window scan stops at a desktop
// window covering it.
void RefreshDesktopMonitor();

// Loop step 3: a views rebuild asked for is done, and an open settings page refreshed.
void ServeViewsRebuild();

// Start-up through the end of the process; returns the exit code.
int RunProgram(HINSTANCE instance);
// The frame loop of a started program; returns the exit code.
int RunMainLoop();
// Answers kFrameCountMessageName with the number of frames drawn so far, so a monitor
// (tests/helpers/procstats_win.cpp) can work out the frame rate from outside.
std::optional<i64> OnFrameCount(const WindowMessage&);
void NoteFrameDrawn();

}  // namespace bw
