#include "desktop/power.h"

#include <cstring>

namespace bw {

bool HidesAllViews(const AwarenessState& s) { return s.paused || s.sessionLocked || s.displayOff; }

void ApplySessionChange(AwarenessState& s, u32 code) {
    if (const std::optional<bool> locked = SessionLockedAfter(code)) s.sessionLocked = *locked;
}

bool ForegroundCoversView(const ForegroundFacts& fg, const RectI& monitor) {
    if (!fg.exists || fg.isMainWindow || fg.isViewWindow) return false;
    // "#32769" is the desktop window itself: with no shell running (Wine without a desktop
    // shell) it is the foreground window and covers every monitor, yet hides nothing.
    for (std::u16string_view shell : {u"Progman", u"WorkerW", u"Shell_TrayWnd",
                                      u"Shell_SecondaryTrayWnd", u"#32769"})
        if (fg.className == shell) return false;
    return fg.rect.ContainsRect(monitor);
}

bool IsLowPower(const PowerStatusRecord& s) {
    return s.ok && (s.acLineStatus == 0 || s.systemStatusFlag == 1);
}

bool IsUserAway(bool sessionLocked, u32 nowTick, u32 lastInputTick) {
    if (sessionLocked) return true;
    const u32 idle = nowTick - lastInputTick;  // unsigned: wraps with the counter
    return idle > kUserAwayMs;
}

std::optional<bool> SessionLockedAfter(u32 code) {
    if (code == 7) return true;
    if (code == 8) return false;
    return std::nullopt;
}

bool IsConsoleDisplayState(const Guid16& g) {
    // 6fe69556-704a-47a0-8f24-c28d936fda47
    static const u8 tail[8] = {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47};
    return g.data1 == 0x6fe69556u && g.data2 == 0x704a && g.data3 == 0x47a0 &&
           std::memcmp(g.data4, tail, 8) == 0;
}

std::optional<bool> DisplayOffAfter(const Guid16& setting, u32 dataLength, const u8* data) {
    if (!IsConsoleDisplayState(setting) || dataLength < 4 || !data) return std::nullopt;
    // The record's first 32-bit value, little-endian as Windows stores it.
    const u32 value = u32(data[0]) | u32(data[1]) << 8 | u32(data[2]) << 16 | u32(data[3]) << 24;
    return value == 0;
}

}  // namespace bw
