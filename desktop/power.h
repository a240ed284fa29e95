// Power, idleness, session and display state: the decisions, free of the platform, and
// the awareness state that the notifications set and the frame loop reads.
#pragma once

#include <optional>
#include <string_view>

#include "base/geom.h"

namespace bw {

// Whether the aquarium may be seen at all and how fast it runs; the program owns one.
// UI thread only.
struct AwarenessState {
    bool paused = false;         // the user paused the aquarium
    bool sessionLocked = false;  // the workstation is locked
    bool displayOff = false;     // the console display is off
    bool lowPower = false;       // on battery, or battery saver on
};

// Paused, locked or display off: no view is drawn.
bool HidesAllViews(const AwarenessState& state);

// WM_WTSSESSION_CHANGE: the lock codes set or clear session locked (SessionLockedAfter);
// other codes change nothing.
void ApplySessionChange(AwarenessState& state, u32 sessionChangeCode);

// What the full-screen rule needs to know about the foreground window.
struct ForegroundFacts {
    bool exists = false;
    bool isMainWindow = false;
    bool isViewWindow = false;
    std::u16string_view className;
    RectI rect;
};

// The foreground window hides a view when it covers the view's whole monitor and is not
// the desktop, the taskbar or one of our own windows.
bool ForegroundCoversView(const ForegroundFacts& fg, const RectI& monitor);

// Ten minutes without keyboard or mouse input.
constexpr u32 kUserAwayMs = 600000;

// What GetSystemPowerStatus reported.
struct PowerStatusRecord {
    bool ok = false;            // the call succeeded
    u8 acLineStatus = 255;      // 0 offline, 1 online, 255 unknown
    u8 systemStatusFlag = 0;    // 1: battery saver on
};

// On battery or with battery saver on; a failed read is normal power.
bool IsLowPower(const PowerStatusRecord& status);

// Away when locked, or when more than ten minutes passed since the last input. Both ticks
// are the 32-bit millisecond counter, so the difference wraps correctly every 49.7 days.
bool IsUserAway(bool sessionLocked, u32 nowTick, u32 lastInputTick);

// WTS_SESSION_LOCK (7) -> true, WTS_SESSION_UNLOCK (8) -> false, other codes: no change.
std::optional<bool> SessionLockedAfter(u32 sessionChangeCode);

// The console display state from a power-setting record: 0 off, 1 on, 2 dimmed (on).
// Anything but that setting with at least four bytes of data is no change.
struct Guid16 {
    u32 data1 = 0;
    u16 data2 = 0, data3 = 0;
    u8 data4[8] = {};
};
bool IsConsoleDisplayState(const Guid16& setting);
std::optional<bool> DisplayOffAfter(const Guid16& setting, u32 dataLength, const u8* data);

}  // namespace bw
