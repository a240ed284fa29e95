// Power, idleness, session and display state: the decisions, free of the platform.
// Whether a full-screen foreground window hides a view is ForegroundCoversView
// (app/pacing.h), the loop's visibility rule.
#pragma once

#include <optional>

#include "base/platform.h"

namespace bw {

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
