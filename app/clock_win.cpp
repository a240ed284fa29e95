#include "app/clock_win.h"

#include <windows.h>

namespace bw {

LocalTime WinClock::Now() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    return {st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond};
}

u64 WinClock::TickMs() { return GetTickCount64(); }

u64 WinClock::LastInputTickMs() {
    LASTINPUTINFO info{};
    info.cbSize = sizeof(info);
    if (!GetLastInputInfo(&info)) return GetTickCount64();
    // The input tick is 32 bits; place it just at or before now on the 64-bit clock.
    const u64 now = GetTickCount64();
    const u32 elapsed = static_cast<u32>(now) - info.dwTime;
    return now - elapsed;
}

}  // namespace bw
