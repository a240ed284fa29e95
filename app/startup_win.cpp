// Entry: the command line, single instance and the start-up sequence in its fixed order.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <vector>
#include "app/cmdline.h"
#include "app/app_effects.h"
#include "app/clock_win.h"
#include "app/progress_win.h"
#include "app/raw_input_win.h"
#include "app/scene_link_win.h"
#include "app/settings_link_win.h"
#include "app/timers_win.h"
#include "app/win_app_win.h"
#include "base/report_win.h"
#include "desktop/desktop_win.h"
#include "desktop/power_win.h"
#include "diag/diagfile_win.h"
#include "diag/crash_win.h"
#include "diag/diagnostics_win.h"
#include "diag/telemetry_win.h"
#include "gfx/graphics_win.h"
#include "save/data_folder_win.h"
#include "gfx/frame_win.h"
#include "gfx/views_win.h"
#include "base/posted_records.h"
#include "base/rng.h"
#include "render/scene_resources_win.h"
#include "shell/app_hooks.h"
#include "shell/autostart_win.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"
#include "sound/sound.h"
#include "tank/crab.h"
#include "tank/poke.h"
#include "tank/scenery.h"
#include "tank/season.h"
#include "tank/typing.h"
#include "tank/whale.h"
#include "tools/probe_win.h"
#include "tools/tool_console_win.h"
#include "tools/tool_modes.h"
#include "update/news_win.h"
#include "update/update_win.h"
#include "settings_ui/settings_window_win.h"
#include "game/economy.h"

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

int RunQuit() {
    if (HWND w = FindWindowW(kMainWindowClass, nullptr)) PostMessageW(w, WM_CLOSE, 0, 0);
    return 0;
}

int RunToolAction(const CommandLine& given) {
    // Without --hour the tools draw the tank at the local time, as a normal run would.
    CommandLine cmd = given;
    if (cmd.hourOverride < 0) {
        WinClock clock;
        cmd.hourOverride = clock.Now().Hours();
    }
    switch (cmd.action) {
        case ToolAction::Snapshot: return RunSnapshotMode(cmd);
        case ToolAction::MakeIcon: return RunMakeIcon(cmd);
        case ToolAction::MakeVideo: return RunMakeVideo(cmd);
        case ToolAction::MakeShort: return RunMakeShort(cmd);
        case ToolAction::MakeStoreAssets: return RunMakeStoreAssets(cmd);
        case ToolAction::MakeAchievementIcons: return RunMakeAchievementIcons(cmd);
        case ToolAction::MakePng: return RunMakePng(cmd);
        case ToolAction::Relaunch: return RunWaitingRelauncher(cmd.processId);
        case ToolAction::Quit: return RunQuit();
        case ToolAction::MissingValue:
            ToolFailure(cmd.missingOption + u" needs " + cmd.missingWhat);
            return cmd.missingExitCode;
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
    if (!RegisterWindowClass(instance, kMainWindowClass, MainWndProc)) return false;
    // The styles depend on how frames will be presented, decided before this window.
    HWND w = CreateOverlayWindow(instance, kMainWindowClass, Win().overlayRect);
    if (!w) return false;
    Win().mainWindow = w;
    return true;
}

// What the tray menu's commands act on: the live records, the tank, the run flags and the
// views' rebuild request; the calls go through the hooks of the parts that own them.
void FillTrayCommands(bool normalRun) {
    TrayCommandContext& c = TrayCommands();
    c.awareness = &Awareness();
    c.records = &LiveRecords();
    c.tank = &TheTank();
    c.stripShown = &App().stripShown;
    c.debug = &App().debug;
    c.viewsRebuildRequest = &TheOverlay().viewsRebuildRequest;
    c.canSave = normalRun && App().progressRecorded;
    c.save = [] {
        if (Hooks().save) Hooks().save();
    };
    c.openSettings = [] {
        if (Hooks().openSettings) Hooks().openSettings();
    };
    c.quit = [] {
        if (Win().mainWindow) DestroyWindow(Win().mainWindow);
    };
}

// Step 18: on a first start with the browser runtime there, the settings window's welcome
// follows 1.5 s later instead of the balloon.
void StartTrayIcon(bool normalRun) {
    FillTrayCommands(normalRun);
    const bool firstStart = normalRun && !LiveRecords().progress.welcomeDone;
    const bool runtime = Hooks().webViewRuntimeAvailable && Hooks().webViewRuntimeAvailable();
    const bool welcome = firstStart && runtime;
    StartTray(Win().mainWindow, !welcome);
    Win().stops.Push(StopSteps::Stage::Window, StopTray, StopSteps::Rank::TrayIcon);
    if (welcome) StartWelcomeTimer(Win().mainWindow);
}

// The parts that call one another through hooks, joined once: the shell, the timers and the
// settings page reach the settings window, the save file, the economy, the whale and the
// update through these.
void ConnectParts() {
    AppHooks& h = Hooks();
    h.openSettings = settings_ui::Open;
    h.refreshSettings = settings_ui::Refresh;
    h.webViewRuntimeAvailable = settings_ui::RuntimeAvailable;
    h.save = RequestSave;  // coalesced into one write per frame; the exit saves anyway
    h.rollDailyCounters = MinuteProgress;
    SetAchievementBalloon([](const AchievementInfo& a) {
        ShowAchievementBalloon(CurrentLang() == Lang::Japanese ? a.ja : a.en);
    });
    SettingsLinks& l = TheSettingsLinks();
    l.setAutostart = SetAutostart;
    l.setTelemetry = SetTelemetryEnabled;
    l.refreshTrayTip = UpdateTrayTip;
    l.bringWhale = [] { (void)SummonWhale(TheTank()); };
    l.startUpdate = [] { TryUpdateNow(Win().mainWindow); };
    l.postponeUpdate = UpdateLater;
    l.updateAvailable = [] { return TheUpdate().available; };
    l.updateReady = [] { return TheUpdate().ready; };
}

// Every way out of the start-up and of the program: the undo of what was started so far.
int EndRun(int code) {
    Win().stops.RunAll();
    return code;
}

}  // namespace

void RefreshDesktopMonitor() { TheDesktop().SetDesktopMonitor(ViewAtIndex(TheTank(), 0).monitor); }

int RunProgram(HINSTANCE instance) {
    WinApp& win = Win();
    AppState& app = App();
    StopSteps& stops = win.stops;
    using Stage = StopSteps::Stage;
    win.instance = instance;
    // Reports go to the debugger output until the log takes them over.
    SetReportSink(DebuggerReportSink());

    // 1. The command line; tool modes and control commands end here.
    const CommandLine cmd = ParseCommandLine(ReadArguments());
    if (cmd.action != ToolAction::None) return RunToolAction(cmd);
    ApplyCommandLine(app, cmd);
    const bool normalRun = !app.probe;
    if (app.profile) {
        OpenDiagnosticFile(L"Brinewick-profile.txt");
        stops.Push(Stage::Process, CloseDiagnosticFile);
    }

    // 2-3. Single instance.
    win.openSettingsMessage = RegisterWindowMessageW(kOpenSettingsMessageName);
    RouteOpenSettings(win.openSettingsMessage);
    win.mutex.Reset(CreateMutexW(nullptr, TRUE, kMutexName));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return EndRun(HandOver());
    stops.Push(Stage::Process, [] { Win().mutex.Reset(); });
    // Records the workers posted that never reached the window are freed at the end.
    stops.Push(Stage::Process, DropAllRecords);

    // 4-5. Records (the defaults until the save file is read) and the language.
    Records& records = LiveRecords();
    if (normalRun) {
        StartProgress();
        stops.Push(Stage::Window, StopProgress, StopSteps::Rank::Save);
        // The log takes over the reports from here on.
        StartDiagnostics(DataFolderPath(), records.settings.telemetry);
        stops.Push(Stage::Process, StopDiagnostics);
        if (!records.settings.strip) app.stripShown = false;
        sound::SetMasterVolume(static_cast<float>(records.settings.soundVolume) / 100.0f);
        sound::UseSystemAudio();
        // A machine without sound goes on silently; the engine is tried again on demand.
        (void)sound::StartEngine();
        stops.Push(Stage::Process, sound::StopEngine);
    }
    SetCurrentLang(ResolveLang(records.settings.language, GetUserDefaultUILanguage()));

    // 6. The UI thread is a single-threaded apartment.
    const HRESULT coHr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(coHr))
        stops.Push(Stage::Process, [] { CoUninitialize(); });
    else
        Report(ReportLevel::Warn, ReportArea::App, u"CoInitializeEx failed", coHr);

    // 7. The settings window's host (the window itself opens on demand).
    StartSettingsWindow(instance);
    ConnectParts();

    // 8-11. Views and the main window, which is view 0 and the program's mailbox.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    LayOutViews(false);
    if (!CreateMainWindow(instance)) {
        // Nothing runs between the failing call and here, so its error is still current.
        Report(ReportLevel::Error, ReportArea::App, u"main window creation failed",
               ResultFromWin32(GetLastError()));
        return EndRun(1);
    }
    LayOutViews(true);
    stops.Push(Stage::Window, DestroySecondaryViews, StopSteps::Rank::SecondaryViews);

    // 12. The tank strips (also when they are only turned on later); the probe writes its
    // findings to a diagnostic file instead.
    stops.Push(Stage::Window, RemoveAllStrips, StopSteps::Rank::Strips);
    if (app.stripShown && normalRun) RegisterStrips();
    if (app.probe) {
        OpenDiagnosticFile(L"Brinewick-probe.txt");
        stops.Push(Stage::Process, CloseDiagnosticFile);
    }

    // 13. The graphics device, the scene's resources and every view's swap chain; the
    // views draw the scene through their callback.
    TheOverlay().env.drawView = DrawViewScene;
    TheOverlay().env.viewChanged = ViewSceneChanged;
    if (!StartOverlayGraphics(CreateSceneResources)) {
        ReportGraphicsStartFailure();
        return EndRun(1);
    }

    // 14. Show without taking focus.
    ShowWindow(win.mainWindow, SW_SHOWNOACTIVATE);
    if (app.probe) ListAdapters();

    // 15-17. Notifications, power throttling, the shell's taskbar message.
    StartPowerNotices(win.mainWindow);
    stops.Push(Stage::Window, StopPowerNotices, StopSteps::Rank::SessionNotices);
    (void)RequestEfficiencyMode();  // the aquarium is happy on efficiency cores
    win.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    RouteTaskbarCreated(win.taskbarCreatedMessage);

    // 18. The tray icon, with the "running" balloon or the first start's welcome.
    StartTrayIcon(normalRun);

    // 19-20. Hotkeys and, for the crabs' typing cheer, keyboard raw input.
    StartHotkeys(win.mainWindow, records.settings.feedHotkey, &TheTank());
    stops.Push(Stage::Window, StopHotkeys, StopSteps::Rank::Hotkeys);
    if (normalRun) StartTypingInput(win.mainWindow, records.settings.typingReact);

    // 21-23. The tank's population: in a normal run the user's fish (a new user's first
    // tank), the new day and the visit streak first, the achievements after.
    static WinClock clock;
    WinDesktop& desktop = TheDesktop();
    desktop.SetOverlayWindow(win.mainWindow);
    RefreshDesktopMonitor();
    Tank& tank = TheTank();
    static AppEffects effects(tank);
    tank.env.records = &records;
    tank.env.progressRecorded = app.progressRecorded;
    tank.env.desktop = &desktop;
    tank.env.clock = &clock;
    tank.env.effects = &effects;
    tank.env.hourOverride = app.hourOverride;
    tank.env.progress = &TankProgressHooks();
    tank.env.event = SeasonEventFromId(app.forcedEvent);
    tank.env.pageStateChanged = [] {
        if (Hooks().refreshSettings) Hooks().refreshSettings();
    };
    SetWhaleClickReaction(ClickWhale);
    SetTypingReaction(CrabTypingReaction);
    // Scenery, then the first tank and the new day, then the population; the views rebuild
    // the scenery whenever they resize.
    BuildScenery(tank);
    TheOverlay().env.rebuildScenery = [] { BuildScenery(TheTank()); };
    if (normalRun) StartDailyProgress();
    SyncPopulation(tank);
    CheckProgressAchievements();

    // 24. What telemetry says of this run, an earlier run's crash, the startup event; then
    // the cached news manifest, the first fetch and the minute round.
    if (normalRun) {
        StartupFacts facts;
        facts.gpu = Gfx().adapterName;
        facts.monitors = GetSystemMetrics(SM_CMONITORS);
        facts.allMonitors = records.settings.monitor == u"all";
        const float scale = TheOverlay().views.empty() ? 1.0f : TheOverlay().views[0].dpiScale;
        facts.dpi = DpiFromScale(scale);
        facts.webview2 = settings_ui::RuntimeAvailable();
        SetStartupFacts(facts);
        ReportEarlierCrash();
        SendStartupEvent();
    }

    // The cached news manifest, applied without balloons, says whether an update is on
    // offer and which event is in force.
    if (normalRun) {
        StartNews(win.mainWindow, app.progressRecorded, records);
        FollowLiveValues();
        app.forcedEvent = TheNews().derived.currentEvent;
        tank.env.event = SeasonEventFromId(app.forcedEvent);
        StartHousekeepingTimers(win.mainWindow);
    }

    // 25-26. The loop (it owns the frame timer); then whatever is still started is undone.
    return EndRun(RunMainLoop());
}

}  // namespace bw
