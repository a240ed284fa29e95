// The settings window joined to the running program: the bridge's host over the live
// records, tank, views, sound and shell, and the window's start at start-up.
#pragma once

#include <windows.h>

#include "settings_ui/bridge.h"

namespace bw {

// Start-up: hands the settings window its state builder and handlers.
void StartSettingsWindow(HINSTANCE instance);

// Parts that join later set these; a null entry is a feature this build does not have
// yet, and the setting or action that would call it changes only the records.
struct SettingsLinks {
    void (*save)() = nullptr;                      // write the save file now
    void (*setAutostart)(bool on) = nullptr;       // the start-with-Windows entry
    void (*setTelemetry)(bool on) = nullptr;       // the telemetry client's switch
    void (*refreshTrayTip)() = nullptr;            // the tray tooltip in the new language
    void (*bringWhale)() = nullptr;                // a whale enters the tank
    void (*startUpdate)() = nullptr;
    void (*postponeUpdate)() = nullptr;
    bool (*updateAvailable)() = nullptr;
    bool (*updateReady)() = nullptr;
};
SettingsLinks& TheSettingsLinks();

// What the settings page's settings and actions call in the running program.
settings_ui::BridgeHost& TheProgramHost();

}  // namespace bw
