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

// What the commands change, and the calls they make into other parts of the program.
// Every pointer outlives the menu; a null call is a feature this build does not have.
struct TrayCommandContext {
    AwarenessState* awareness = nullptr;
    Records* records = nullptr;
    Tank* tank = nullptr;
    bool* stripShown = nullptr;
    bool* debug = nullptr;
    bool* viewsRebuildRequest = nullptr;
    // Writing the save file: only in a normal run with the save file loaded.
    bool canSave = false;
    void (*save)() = nullptr;
    void (*openSettings)() = nullptr;
    void (*quit)() = nullptr;
};

// Performs the command (0 and unknown ids do nothing). True when the command was one of
// the menu's.
bool PerformTrayCommand(int command, const TrayCommandContext& context);

}  // namespace bw
