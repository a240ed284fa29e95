// Entry: the command line, single instance and the start-up sequence in its fixed order.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <vector>
#include "app/cmdline.h"
#include "app/app_effects.h"
#include "app/clock_win.h"
#include "app/win_app_win.h"
#include "base/report_win.h"
#include "desktop/desktop_win.h"
#include "desktop/monitors_win.h"
#include "desktop/power_win.h"
#include "gfx/frame_win.h"
#include "gfx/views_win.h"
#include "base/rng.h"
#include "sound/sound.h"
#include "tools/probe_win.h"
#include "tools/tool_modes.h"

// Older SDK headers lack the flag (Windows 10 1803 and later).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bw {

WinApp& Win() {
    static WinApp app;
    return app;
}

Records& LiveRecords() {
    static Records records;
    return records;
}

Tank& TheTank() {
    static Tank tank;
    return tank;
}

namespace {

WinDesktop& TheDesktop() {
    static WinDesktop desktop;
    return desktop;
}

std::vector<std::u16string> ReadArguments() {
    std::vector<std::u16string> args;
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv) return args;
    for (int i = 1; i < argc; ++i) args.push_back(FromW(argv[i]));  // skip argument 0
    LocalFree(argv);
    return args;
}

int RunRelaunch(int processId) {
    if (processId > 0) {
        UniqueHandle process(OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
        if (process.Valid()) WaitForSingleObject(process.Get(), 30000);
    }
    Sleep(1000);
    wchar_t exe[MAX_PATH] = {};
    DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
    if (n > 0 && n < MAX_PATH)
        ShellExecuteW(nullptr, L"open", exe, nullptr, nullptr, SW_SHOWNORMAL);
    return 0;
}

int RunQuit() {
    if (HWND w = FindWindowW(kMainWindowClass, nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
}

int RunToolAction(const CommandLine& cmd) {
    switch (cmd.action) {
        case ToolAction::Snapshot: return RunSnapshotMode(cmd);
        case ToolAction::MakeIcon: return RunMakeIcon(cmd);
        case ToolAction::MakeVideo: return RunMakeVideo(cmd);
        case ToolAction::MakeShort: return RunMakeShort(cmd);
        case ToolAction::MakeStoreAssets: return RunMakeStoreAssets(cmd);
        case ToolAction::MakeAchievementIcons: return RunMakeAchievementIcons(cmd);
        case ToolAction::MakePng: return RunMakePng(cmd);
        case ToolAction::Relaunch: return RunRelaunch(cmd.processId);
        case ToolAction::Quit: return RunQuit();
        case ToolAction::None: break;
    }
    return 0;
}

// Another instance holds the name: ask it to open its settings window and step aside.
int HandOver() {
    if (HWND other = FindWindowW(kMainWindowClass, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(other, &pid);
        if (pid) AllowSetForegroundWindow(pid);
        if (Win().openSettingsMessage) PostMessageW(other, Win().openSettingsMessage, 0, 0);
    }
    return 0;
}

// Steps 9 and 11: one view per chosen monitor; the first time only the geometry, the
// second time view 0 takes the main window and further views get their own windows.
void LayOutViews(bool withWindow) {
    LayOutOverlay(Win().instance, withWindow ? Win().mainWindow : nullptr, &LiveRecords(),
                  &TheTank());
    Win().overlayRect = TheOverlay().overlayBounds;
}

// Step 13 failed: say so in the UI language and end.
void ReportGraphicsStartFailure() {
    DiagLine(L"graphics init failed");
    // The failing step has reported its own code.
    Report(ReportLevel::Error, ReportArea::App, u"graphics init failed", kNoResultCode);
    MessageBoxW(nullptr,
                CurrentLang() == Lang::Japanese ? L"グラフィックスの初期化に失敗しました。"
                                                : L"Could not start the graphics.",
                L"Brinewick", MB_ICONERROR);
}

bool CreateMainWindow(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = MainWndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = kMainWindowClass;
    if (!RegisterClassExW(&wc)) return false;
    const RectI r = Win().overlayRect;
    // The styles depend on how frames will be presented, decided before this window.
    const DWORD ex = OverlayExStyle();
    HWND w = CreateWindowExW(ex, kMainWindowClass, L"Brinewick", WS_POPUP, r.left, r.top,
                             r.Width(), r.Height(), nullptr, nullptr, instance, nullptr);
    if (!w) return false;
    Win().mainWindow = w;
    PrepareOverlayWindow(w);
    return true;
}

void RegisterHotkeys(bool feedHotkey) {
    HWND w = Win().mainWindow;
    RegisterHotKey(w, kHotkeyQuit, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 0x51);  // Q
    if (feedHotkey) RegisterHotKey(w, kHotkeyFeed, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, 0x46);
}

void RegisterKeyboardRawInput() {
    RAWINPUTDEVICE dev{};
    dev.usUsagePage = 1;
    dev.usUsage = 6;
    dev.dwFlags = RIDEV_INPUTSINK;
    dev.hwndTarget = Win().mainWindow;
    Win().rawInputRegistered = RegisterRawInputDevices(&dev, 1, sizeof(dev)) != FALSE;
}

void CreateFrameTimer() {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (!t) t = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!t)
        Report(ReportLevel::Warn, ReportArea::App, u"CreateWaitableTimerW failed",
               ResultFromWin32(GetLastError()));
    Win().frameTimer.Reset(t);  // may stay empty: the loop then runs unpaced
}

}  // namespace

void RefreshDesktopMonitor() { TheDesktop().SetDesktopMonitor(ViewAtIndex(TheTank(), 0).monitor); }

int RunProgram(HINSTANCE instance) {
    WinApp& win = Win();
    AppState& app = App();
    win.instance = instance;
    // Reports go to the debugger output until the log takes them over.
    SetReportSink(DebuggerReportSink());

    // 1. The command line; tool modes and control commands end here.
    const CommandLine cmd = ParseCommandLine(ReadArguments());
    if (cmd.action != ToolAction::None) return RunToolAction(cmd);
    ApplyCommandLine(app, cmd);
    const bool normalRun = !app.probe;
    if (app.profile) OpenDiagnosticFile(L"Brinewick-profile.txt");

    // 2-3. Single instance.
    win.openSettingsMessage = RegisterWindowMessageW(kOpenSettingsMessageName);
    win.mutex.Reset(CreateMutexW(nullptr, TRUE, kMutexName));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return HandOver();

    // 4-5. Records (the defaults until the save file is read) and the language.
    Records& records = LiveRecords();
    if (normalRun) {
        if (!records.settings.strip) app.stripShown = false;
        sound::SetMasterVolume(static_cast<float>(records.settings.soundVolume) / 100.0f);
        sound::UseSystemAudio();
        // A machine without sound goes on silently; the engine is tried again on demand.
        (void)sound::StartEngine();
    }
    SetCurrentLang(ResolveLang(records.settings.language, GetUserDefaultUILanguage()));

    // 6. The UI thread is a single-threaded apartment.
    const HRESULT coHr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (FAILED(coHr)) Report(ReportLevel::Warn, ReportArea::App, u"CoInitializeEx failed", coHr);

    // 8-11. Views and the main window, which is view 0 and the program's mailbox.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    LayOutViews(false);
    if (!CreateMainWindow(instance)) {
        // Nothing runs between the failing call and here, so its error is still current.
        Report(ReportLevel::Error, ReportArea::App, u"main window creation failed",
               ResultFromWin32(GetLastError()));
        RemoveAllStripsAtExit();
        if (SUCCEEDED(coHr)) CoUninitialize();
        return 1;
    }
    LayOutViews(true);

    // 12. The tank strips; the probe writes its findings to a diagnostic file instead.
    if (app.stripShown && normalRun) RegisterStrips();
    if (app.probe) OpenDiagnosticFile(L"Brinewick-probe.txt");

    // 13. The graphics device and every view's swap chain.
    if (!StartOverlayGraphics()) {
        ReportGraphicsStartFailure();
        RemoveAllStripsAtExit();
        CloseDiagnosticFile();
        if (SUCCEEDED(coHr)) CoUninitialize();
        return 1;
    }

    // 14. Show without taking focus.
    ShowWindow(win.mainWindow, SW_SHOWNOACTIVATE);
    if (app.probe) ListAdapters();

    // 15-17. Notifications, power throttling, the shell's taskbar message.
    win.sessionNotifyRegistered = RegisterSessionNotices(win.mainWindow);
    win.displayNotify = RegisterDisplayStateNotices(win.mainWindow);
    app.lowPower = ReadLowPower();
    (void)RequestEfficiencyMode();  // the aquarium is happy on efficiency cores
    win.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");

    // 19-20. Hotkeys and, for the crabs' typing cheer, keyboard raw input.
    RegisterHotkeys(records.settings.feedHotkey);
    if (normalRun && records.settings.typingReact) RegisterKeyboardRawInput();

    // 21-23. The tank's population.
    static WinClock clock;
    static AppEffects effects;
    WinDesktop& desktop = TheDesktop();
    desktop.SetOverlayWindow(win.mainWindow);
    RefreshDesktopMonitor();
    Tank& tank = TheTank();
    tank.env.records = &records;
    tank.env.progressRecorded = app.progressRecorded;
    tank.env.desktop = &desktop;
    tank.env.clock = &clock;
    tank.env.effects = &effects;
    tank.env.hourOverride = app.hourOverride;
    SyncPopulation(tank);

    // 25-26. Frame timer and the loop.
    CreateFrameTimer();
    const int code = RunMainLoop();
    RemoveAllStripsAtExit();  // idempotent; covers every way out of the loop
    sound::StopEngine();
    CloseDiagnosticFile();
    if (SUCCEEDED(coHr)) CoUninitialize();
    return code;
}

}  // namespace bw
