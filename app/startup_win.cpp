// Entry: the command line, single instance and the start-up sequence in its fixed order.
#include <windows.h>
#include <objbase.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <memory>
#include <vector>
#include "app/cmdline.h"
#include "app/app_effects.h"
#include "app/clock_win.h"
#include "app/progress_win.h"
#include "app/raw_input_win.h"
#include "app/scene_link_win.h"
#include "app/settings_link_win.h"
#include "app/timers_win.h"
#include "app/program_win.h"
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

Program::Program() = default;

namespace {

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
int HandOver(UINT openSettingsMessage) {
    if (HWND other = FindWindowW(kMainWindowClass, nullptr)) {
        DWORD pid = 0;
        GetWindowThreadProcessId(other, &pid);
        if (pid) AllowSetForegroundWindow(pid);
        if (openSettingsMessage) PostMessageW(other, openSettingsMessage, 0, 0);
    }
    return 0;
}

// Steps 9 and 11: one view per chosen monitor; the first time only the geometry, the
// second time view 0 takes the main window and further views get their own windows.
void LayOutViews(Program& p, bool withWindow) {
    LayOutOverlay(p.overlay, p.instance, withWindow ? p.mainWindow : nullptr, &p.records, &p.tank);
    p.overlayRect = p.overlay.overlayBounds;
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

bool CreateMainWindow(Program& p) {
    if (!RegisterWindowClass(p.instance, kMainWindowClass, MainWndProc)) return false;
    // The styles depend on how frames will be presented, decided before this window.
    HWND w = CreateOverlayWindow(p.overlay, p.instance, kMainWindowClass, p.overlayRect);
    if (!w) return false;
    AttachProgram(w, p);
    p.mainWindow = w;
    return true;
}

// Step 18: on a first start with the browser runtime there, the settings window's welcome
// follows 1.5 s later instead of the balloon.
void StartTrayIcon(Program& p, bool normalRun, bool runtimeAvailable) {
    const bool firstStart = normalRun && !p.records.progress.welcomeDone;
    const bool welcome = firstStart && runtimeAvailable;
    p.tray.Start(p.mainWindow, !welcome, normalRun && p.state.progressRecorded);
    p.stops.Push(
        StopSteps::Stage::Window, [&p] { p.tray.Stop(); }, StopSteps::Rank::TrayIcon);
    if (welcome) StartWelcomeTimer(p.mainWindow);
}

int RunStarted(Program& p, HINSTANCE instance) {
    AppState& app = p.state;
    StopSteps& stops = p.stops;
    using Stage = StopSteps::Stage;
    p.instance = instance;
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
    BuildMainRoutes(p);
    p.openSettingsMessage = RegisterWindowMessageW(kOpenSettingsMessageName);
    RouteOpenSettings(p, p.openSettingsMessage);
    p.mutex.Reset(CreateMutexW(nullptr, TRUE, kMutexName));
    if (GetLastError() == ERROR_ALREADY_EXISTS) return HandOver(p.openSettingsMessage);
    stops.Push(Stage::Process, [&p] { p.mutex.Reset(); });
    // Records the workers posted that never reached the window are freed at the end.
    stops.Push(Stage::Process, DropAllRecords);

    // 4-5. Records (the defaults until the save file is read) and the language.
    Records& records = p.records;
    if (normalRun) {
        p.progress.Start();
        stops.Push(
            Stage::Window, [&p] { p.progress.Stop(); }, StopSteps::Rank::Save);
        // The log takes over the reports from here on.
        StartDiagnostics(DataFolderPath(), records.settings.telemetry);
        stops.Push(Stage::Process, StopDiagnostics);
        if (!records.settings.strip) app.stripShown = false;
        p.sound.SetMasterVolume(static_cast<float>(records.settings.soundVolume) / 100.0f);
        p.sound.SetBackend(&p.audio);
        // A machine without sound goes on silently; the engine is tried again on demand.
        (void)p.sound.StartEngine();
        stops.Push(Stage::Process, [&p] { p.sound.StopEngine(); });
    }
    SetCurrentLang(ResolveLang(records.settings.language, GetUserDefaultUILanguage()));

    // 6. The UI thread is a single-threaded apartment.
    const HRESULT coHr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    if (SUCCEEDED(coHr))
        stops.Push(Stage::Process, [] { CoUninitialize(); });
    else
        Report(ReportLevel::Warn, ReportArea::App, u"CoInitializeEx failed", coHr);

    // 7. The settings window is the program's; it opens on demand.

    // 8-11. Views and the main window, which is view 0 and the program's mailbox.
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    LayOutViews(p, false);
    if (!CreateMainWindow(p)) {
        // Nothing runs between the failing call and here, so its error is still current.
        Report(ReportLevel::Error, ReportArea::App, u"main window creation failed",
               ResultFromWin32(GetLastError()));
        return 1;
    }
    LayOutViews(p, true);
    stops.Push(
        Stage::Window, [&p] { DestroySecondaryViews(p.overlay); }, StopSteps::Rank::SecondaryViews);

    // 12. The tank strips (also when they are only turned on later); the probe writes its
    // findings to a diagnostic file instead.
    stops.Push(
        Stage::Window, [&p] { RemoveAllStrips(p.overlay); }, StopSteps::Rank::Strips);
    if (app.stripShown && normalRun) RegisterStrips(p.overlay);
    if (app.probe) {
        OpenDiagnosticFile(L"Brinewick-probe.txt");
        stops.Push(Stage::Process, CloseDiagnosticFile);
    }

    // 13. The graphics device, the scene's resources and every view's swap chain; the
    // views draw the scene through their callback.
    p.overlay.env.scene = &p.scene;
    if (!StartOverlayGraphics(p.overlay, {&p.sceneResources, CreateSceneResources})) {
        ReportGraphicsStartFailure();
        return 1;
    }

    // 14. Show without taking focus.
    ShowWindow(p.mainWindow, SW_SHOWNOACTIVATE);
    if (app.probe) ListAdapters(p.graphics, p.overlay);

    // 15-17. Notifications, power throttling, the shell's taskbar message.
    p.powerNotices.Start(p.mainWindow, p.awareness);
    stops.Push(
        Stage::Window, [&p] { p.powerNotices.Stop(); }, StopSteps::Rank::SessionNotices);
    (void)RequestEfficiencyMode();  // the aquarium is happy on efficiency cores
    p.taskbarCreatedMessage = RegisterWindowMessageW(L"TaskbarCreated");
    RouteTaskbarCreated(p, p.taskbarCreatedMessage);

    // 18. The tray icon, with the "running" balloon or the first start's welcome.
    // Asked once: the tray's welcome and the start-up facts both want it, and each look
    // goes through eight registry keys.
    const bool runtimeAvailable = normalRun && settings_ui::RuntimeAvailable();
    StartTrayIcon(p, normalRun, runtimeAvailable);

    // 19-20. Hotkeys and, for the crabs' typing cheer, keyboard raw input.
    p.hotkeys.Start(p.mainWindow, records.settings.feedHotkey);
    stops.Push(
        Stage::Window, [&p] { p.hotkeys.Stop(); }, StopSteps::Rank::Hotkeys);
    if (normalRun) p.keyboard.StartTyping(p.mainWindow, records.settings.typingReact, stops);

    // 21-23. The tank's population: in a normal run the user's fish (a new user's first
    // tank), the new day and the visit streak first, the achievements after.
    p.desktop.SetOverlayWindow(p.mainWindow);
    RefreshDesktopMonitor(p);
    Tank& tank = p.tank;
    tank.env.records = &records;
    tank.env.progressRecorded = app.progressRecorded;
    tank.env.desktop = &p.desktop;
    tank.env.clock = &p.clock;
    tank.env.effects = &p.effects;
    tank.env.hourOverride = app.hourOverride;
    tank.env.progress = &p.progress.TankHooks();
    tank.env.event = SeasonEventFromId(app.forcedEvent);
    tank.env.watcher = &p.settingsHost;
    tank.env.reactions = &p.reactions;
    // Scenery, then the first tank and the new day, then the population; the views rebuild
    // the scenery whenever they resize.
    BuildScenery(tank);
    if (normalRun) p.progress.StartDaily();
    SyncPopulation(tank);
    p.progress.CheckAchievements();

    // 24. What telemetry says of this run, an earlier run's crash, the startup event; then
    // the cached news manifest, the first fetch and the minute round.
    if (normalRun) {
        StartupFacts facts;
        facts.gpu = p.graphics.adapterName;
        facts.monitors = GetSystemMetrics(SM_CMONITORS);
        facts.allMonitors = records.settings.monitor == u"all";
        const float scale = p.overlay.views.empty() ? 1.0f : p.overlay.views[0].dpiScale;
        facts.dpi = DpiFromScale(scale);
        facts.webview2 = runtimeAvailable;
        SetStartupFacts(facts);
        ReportEarlierCrash();
        SendStartupEvent();
    }

    // The cached news manifest, applied without balloons, says whether an update is on
    // offer and which event is in force.
    if (normalRun) {
        StartNews(p.news, p.mainWindow, app.progressRecorded);
        p.progress.FollowLiveValues();
        app.forcedEvent = p.news.derived.currentEvent;
        tank.env.event = SeasonEventFromId(app.forcedEvent);
        StartHousekeepingTimers(p.mainWindow);
    }

    // 25-26. The loop (it owns the frame timer); then whatever is still started is undone.
    return RunMainLoop(p);
}

}  // namespace

void RefreshDesktopMonitor(Program& p) {
    p.desktop.SetDesktopMonitor(ViewAtIndex(p.tank, 0).monitor);
}

int RunProgram(HINSTANCE instance) {
    // Everything the run owns; it outlives the loop and every undo step, which refer to it.
    const auto program = std::make_unique<Program>();
    Program& p = *program;
    const int code = RunStarted(p, instance);
    // Every way out of the start-up and of the program: the undo of what was started so far.
    p.stops.RunAll();
    return code;
}

}  // namespace bw
