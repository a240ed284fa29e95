// The Windows-side process state of the shell: handles and registered message ids that
// the start-up, the frame loop and the window procedure share. UI thread only.
#pragma once

#include <windows.h>

#include "app/app_state.h"
#include "base/win_util.h"
#include "save/records.h"
#include "tank/tank.h"

namespace bw {

constexpr wchar_t kMainWindowClass[] = L"BrinewickOverlay";
constexpr wchar_t kMutexName[] = L"Brinewick.SingleInstance";
constexpr wchar_t kOpenSettingsMessageName[] = L"Brinewick.OpenSettings";
constexpr wchar_t kExecutableName[] = L"BrinewickDemo.exe";

constexpr UINT kMsgTrayCallback = WM_APP + 1;
constexpr UINT kMsgStripNotify = WM_APP + 2;
constexpr UINT kMsgManifestResult = WM_APP + 3;
constexpr UINT kMsgUpdateReady = WM_APP + 4;

constexpr int kHotkeyQuit = 1;
constexpr int kHotkeyFeed = 2;

struct WinApp {
    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    UniqueHandle mutex;
    UniqueHandle frameTimer;
    UINT openSettingsMessage = 0;
    UINT taskbarCreatedMessage = 0;
    HPOWERNOTIFY displayNotify = nullptr;
    bool rawInputRegistered = false;
    bool sessionNotifyRegistered = false;
    RectI overlayRect;  // union of the views
    int probeExitCode = -1;  // set when the probe has its answer
};

WinApp& Win();
Records& LiveRecords();
Tank& TheTank();

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// View 0's monitor may change with a views rebuild; the window scan stops at a desktop
// window covering it.
void RefreshDesktopMonitor();

// Start-up through the end of the process; returns the exit code.
int RunProgram(HINSTANCE instance);
// The frame loop of a started program; returns the exit code.
int RunMainLoop();

// Diagnostic file of the profile and probe modes (UTF-8, replaced on each run). Lines are
// dropped while no file is open.
void OpenDiagnosticFile(const wchar_t* fileName);
void DiagLine(const wchar_t* format, ...);
void CloseDiagnosticFile();

}  // namespace bw
