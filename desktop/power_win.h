// Power, idleness, session and display notifications against the real system.
#pragma once

#include <windows.h>

#include <optional>

#include "base/message_table.h"
#include "desktop/power.h"

namespace bw {

// GetSystemPowerStatus -> low power (at start and on PBT_APMPOWERSTATUSCHANGE).
bool ReadLowPower();

// Asks the system to run this process in efficiency mode. False when the system has no
// such request (older Windows, Wine); the program runs on as before.
bool RequestEfficiencyMode();

// The tick of the last keyboard or mouse input (GetLastInputInfo); nullopt on failure.
std::optional<u32> LastInputTick();

// The idle predicate for the update relaunch. Without a readable last-input time the user
// counts as present: relaunching under a working user is the worse mistake.
bool UserAwayNow(bool sessionLocked);

// Start-up step 15 and its undo: session lock and console display notifications for the
// window (each attempted once; a refusal is logged and the program goes on without it),
// and the power state read once into the awareness state.
class PowerNotices {
public:
    void Start(HWND window, AwarenessState& awareness);
    void Stop();

private:
    HWND sessionWindow_ = nullptr;  // registered for session notices
    HPOWERNOTIFY displayNotify_ = nullptr;
};

// The main window's rows for them: WM_POWERBROADCAST (answered 1) refreshes low power or
// the display state; WM_WTSSESSION_CHANGE (answered 0) sets or clears session locked.
std::optional<i64> OnPowerBroadcast(AwarenessState& awareness, const WindowMessage& message);
std::optional<i64> OnSessionChange(AwarenessState& awareness, const WindowMessage& message);

// Session lock notifications for the window's own session, and the console display state.
[[nodiscard]] bool RegisterSessionNotices(HWND window);
void UnregisterSessionNotices(HWND window);
HPOWERNOTIFY RegisterDisplayStateNotices(HWND window);  // null when refused
void UnregisterDisplayStateNotices(HPOWERNOTIFY handle);

// WM_POWERBROADCAST with PBT_POWERSETTINGCHANGE: the new display-off state, or no change.
std::optional<bool> DisplayOffFromBroadcast(LPARAM lParam);

// The facts the loop's full-screen rule needs about the foreground window. The class name
// lives in this reader, so keep it alive while the facts are used.
class ForegroundReader {
public:
    ForegroundFacts Read(HWND mainWindow, const HWND* viewWindows, size_t viewCount);
    // The same facts for any window (Read passes the foreground window).
    ForegroundFacts ReadWindow(HWND window, HWND mainWindow, const HWND* viewWindows,
                               size_t viewCount);

private:
    wchar_t className_[65] = {};
};

}  // namespace bw
