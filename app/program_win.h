// The running program: everything a normal or probe run owns, built once by RunProgram, which
// hands each part what it needs by reference. The main window's procedure reaches it through
// the window's user data (ProgramOf). UI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include "app/app_effects.h"
#include "app/app_state.h"
#include "app/clock_win.h"
#include "app/progress_win.h"
#include "app/scene_link_win.h"
#include "app/raw_input_win.h"
#include "app/settings_link_win.h"
#include "app/stop_steps.h"
#include "app/tray_link_win.h"
#include "app/update_link_win.h"
#include "base/message_table.h"
#include "base/rng.h"
#include "base/win_util.h"
#include "desktop/desktop_win.h"
#include "desktop/power_win.h"
#include "game/economy.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"
#include "gfx/graphics_win.h"
#include "gfx/views_win.h"
#include "render/scene_resources_win.h"
#include "save/records.h"
#include "settings_ui/settings_window_win.h"
#include "sound/sound.h"
#include "sound/xaudio2_win.h"
#include "tank/tank.h"
#include "tank/typing.h"
#include "tools/probe_win.h"
#include "update/news_win.h"
#include "update/update_win.h"

namespace bw {

constexpr wchar_t kMainWindowClass[] = L"BrinewickOverlay";
constexpr wchar_t kMutexName[] = L"Brinewick.SingleInstance";
constexpr wchar_t kOpenSettingsMessageName[] = L"Brinewick.OpenSettings";
constexpr wchar_t kFrameCountMessageName[] = L"Brinewick.FrameCount";
constexpr wchar_t kExecutableName[] = L"BrinewickDemo.exe";

struct Program {
    Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    HINSTANCE instance = nullptr;
    HWND mainWindow = nullptr;
    UniqueHandle mutex;
    UINT openSettingsMessage = 0;
    UINT taskbarCreatedMessage = 0;
    RectI overlayRect;           // union of the views
    bool sessionEnding = false;  // logoff or shutdown: the exit is cut short
    // Frames the loop has drawn, for outside monitors (OnFrameCount).
    u64 framesDrawn = 0;
    // The undo of every start-up step so far (app/stop_steps.h).
    StopSteps stops;

    AppState state;
    AwarenessState awareness;
    PowerNotices powerNotices;
    Records records;
    CreatureReactions reactions;
    Tank tank;
    // Draws from the tank's random source, as the shiny rolls always have.
    Economy economy{tank.rng};
    WinDesktop desktop;
    WinClock clock;
    // The scene's device resources, made with the graphics device (StartOverlayGraphics).
    SceneResources sceneResources;
    // The pitch variation of the sounds draws from a generator of their own, seeded afresh
    // each run as the shared one was.
    Rng soundRng = RandomlySeededRng();
    sound::SoundPlayer sound{soundRng};
    sound::XAudio2Backend audio;  // the player's backend in a normal run
    AppEffects effects{tank, sound};
    // The graphics device, the overlay views drawn with it and the scene they show.
    Graphics graphics;
    Overlay overlay{graphics};
    SceneLink scene{*this};
    ScreenProbe probe;  // the probe run's screen reader
    ProgressRun progress{*this};
    KeyboardInput keyboard;
    Hotkeys hotkeys{tank};
    TrayLink trayHost{*this};
    Tray tray{TrayCommandContext{awareness, records, tank, trayHost}};
    UpdateLink updateHost{*this};
    UpdateRun update{records, updateHost};
    NewsRun news{update};
    ProgramHost settingsHost{*this};
    // The executable's own instance, as RunProgram is given it.
    settings_ui::SettingsWindow settingsWindow{GetModuleHandleW(nullptr), settingsHost};
    // What opens and refreshes the settings page: the window, or in the Windows tests a
    // recorder in its place.
    settings_ui::SettingsView* settings = &settingsWindow;
    // The main window's rows: each names a handler in the subsystem the message is for.
    MessageTable routes;
};

// The program a main window belongs to (its user data); null before AttachProgram.
Program* ProgramOf(HWND window);
void AttachProgram(HWND window, Program& program);

// The main window's procedure: the program's routes, else the default procedure.
LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// The fixed rows, once; the two registered messages get theirs once their ids are known (a
// failed registration, id 0, adds none).
void BuildMainRoutes(Program& program);
void RouteOpenSettings(Program& program, UINT id);
void RouteTaskbarCreated(Program& program, UINT id);

// View 0's monitor may change with a views rebuild; the window scan stops at a desktop
// window covering it.
void RefreshDesktopMonitor(Program& program);

// Loop step 3: a views rebuild asked for is done, and an open settings page refreshed.
void ServeViewsRebuild(Program& program);

// Start-up through the end of the process; returns the exit code.
int RunProgram(HINSTANCE instance);
// The frame loop of a started program; returns the exit code.
int RunMainLoop(Program& program);
// Answers kFrameCountMessageName with the number of frames drawn so far, so a monitor
// (tests/helpers/procstats_win.cpp) can work out the frame rate from outside.
std::optional<i64> OnFrameCount(Program& program, const WindowMessage&);

}  // namespace bw
