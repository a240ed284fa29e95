// The tray menu: what it shows (built anew each time it opens, from the state of that
// moment) and what each of its commands does. Free of the platform, so the choices and
// their effects are tested without a shell; tray_win.cpp shows it with TrackPopupMenu.
#pragma once

#include <vector>
#include "shell/ui_text.h"

namespace bw {

struct AwarenessState;
struct Records;
struct Tank;

// Command ids of the menu items (TrackPopupMenu returns them; 0 is "dismissed").
namespace tray_cmd {
constexpr int kPause = 1001;     // pause or resume
constexpr int kLedges = 1002;    // the debug overlay, shown only on demand
constexpr int kAddCrab = 1004;
constexpr int kStrip = 1005;
constexpr int kFeed = 1006;
constexpr int kSettings = 1007;  // the default (bold) item
constexpr int kAuto = 1010;      // day and night submenu
constexpr int kDay = 1011;
constexpr int kNight = 1012;
constexpr int kQuit = 1099;
}  // namespace tray_cmd

struct TrayMenuItem {
    enum class Kind { Command, Separator, SubmenuBegin, SubmenuEnd };
    Kind kind = Kind::Command;
    int command = 0;  // Command only
    UiTextId text = UiTextId::MenuSettings;  // Command and SubmenuBegin
    bool checked = false;
    bool isDefault = false;
};

// What the menu shows depends on this, read when it opens.
struct TrayMenuState {
    bool paused = false;
    int dayNight = 0;  // 0 clock, 1 always day, 2 always night
    bool stripShown = true;
    bool debug = false;
    bool shiftHeld = false;
};

std::vector<TrayMenuItem> BuildTrayMenu(const TrayMenuState& state);

// What the menu's commands ask of the program that shows it.
class TrayHost {
public:
    // Writes the save file (asked only while the context's canSave holds).
    virtual void Save() = 0;
    virtual void OpenSettings() = 0;
    virtual void RefreshSettings() = 0;  // an open settings page shows the new state
    virtual void Quit() = 0;
    // The run's strip and debug overlay switches.
    virtual bool StripShown() const = 0;
    virtual void SetStripShown(bool shown) = 0;
    virtual bool DebugShown() const = 0;
    virtual void SetDebugShown(bool shown) = 0;
    // The views are laid out again before the next frame.
    virtual void RequestViewsRebuild() = 0;

protected:
    ~TrayHost() = default;
};

// What the commands change, and the host they call. Everything outlives the menu.
struct TrayCommandContext {
    AwarenessState& awareness;
    Records& records;
    Tank& tank;
    TrayHost& host;
    // Writing the save file: only in a normal run with the save file loaded.
    bool canSave = false;
};

// Performs the command (0 and unknown ids do nothing). True when the command was one of
// the menu's.
bool PerformTrayCommand(int command, const TrayCommandContext& context);

}  // namespace bw
