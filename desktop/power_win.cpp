/*
 * Connects the awareness state to the Windows API: the readers copy what a system call returned
 * into the plain records of desktop/power.h, and the rules there decide what it means.
 * PowerNotices::Start subscribes a window to session and display notices and reads the power state
 * once; from then on OnPowerBroadcast and OnSessionChange update the same AwarenessState from that
 * window's messages. A failed call is reported and the program carries on with a fallback value.
 * ForegroundReader stands apart and gathers facts about one window on request.
 */
#include "desktop/power_win.h"

#include <wtsapi32.h>

#include <cstring>

#include "base/report.h"
#include "desktop/desktop_win.h"

namespace bw {
namespace {

// Once per process: the system calls behind them fail the same way for the whole run, and
// every reader (the loop, the minute round, the tests' programs) shares the one report.
bool gPowerReported = false;
// Separate from gPowerReported, so a failing GetSystemPowerStatus does not use up the one report
// for GetLastInputInfo.
bool gInputReported = false;

Guid16 ToGuid16(const GUID& g) {
    Guid16 out;
    out.data1 = g.Data1;
    out.data2 = g.Data2;
    out.data3 = g.Data3;
    std::memcpy(out.data4, g.Data4, 8);
    return out;
}

// GUID_CONSOLE_DISPLAY_STATE, spelled out so no GUID library is needed.
const GUID kConsoleDisplayState = {
    0x6fe69556, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};

}  // namespace

// The record's fields are filled only after a successful call, so a failure reaches IsLowPower
// with ok false and counts as normal power. Line status 1 with flag 1 is low power; 255 with flag
// 0 is not.
bool ReadLowPower() {
    SYSTEM_POWER_STATUS s{};
    PowerStatusRecord r;
    r.ok = GetSystemPowerStatus(&s) != FALSE;
    if (r.ok) {
        r.acLineStatus = s.ACLineStatus;
        // The fourth byte is the system status flag (battery saver); older headers still
        // call it Reserved1, so it is read by position to build with either.
        static_assert(sizeof(SYSTEM_POWER_STATUS) == 12, "documented layout");
        r.systemStatusFlag = reinterpret_cast<const BYTE*>(&s)[3];
    } else {
        ReportOnce(gPowerReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"GetSystemPowerStatus failed", ResultFromWin32(GetLastError()));
    }
    return IsLowPower(r);
}

bool RequestEfficiencyMode() {
    // Looked up at run time: the call is missing before Windows 8.
    using SetInfoFn = BOOL(WINAPI*)(HANDLE, PROCESS_INFORMATION_CLASS, LPVOID, DWORD);
    // kernel32 is loaded in every Win32 process, so a lookup without LoadLibrary is enough and
    // there is no reference to release.
    HMODULE k32 = GetModuleHandleW(L"kernel32.dll");
    auto fn = k32 ? reinterpret_cast<SetInfoFn>(
                        reinterpret_cast<void*>(GetProcAddress(k32, "SetProcessInformation")))
                  : nullptr;
    if (!fn) {
        Report(ReportLevel::Warn, ReportArea::Desktop, u"SetProcessInformation is not available",
               ResultFromWin32(GetLastError()));
        return false;
    }
    PROCESS_POWER_THROTTLING_STATE state{};
    state.Version = PROCESS_POWER_THROTTLING_CURRENT_VERSION;
    // ControlMask selects the throttle to control and StateMask switches it on; the same bit in
    // ControlMask alone would switch it off.
    state.ControlMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
    state.StateMask = PROCESS_POWER_THROTTLING_EXECUTION_SPEED;
    if (!fn(GetCurrentProcess(), ProcessPowerThrottling, &state, sizeof(state))) {
        Report(ReportLevel::Warn, ReportArea::Desktop, u"efficiency mode refused",
               ResultFromWin32(GetLastError()));
        return false;
    }
    return true;
}

std::optional<u32> LastInputTick() {
    LASTINPUTINFO li{};
    // GetLastInputInfo fails unless the size is set beforehand.
    li.cbSize = sizeof(li);
    if (!GetLastInputInfo(&li)) {
        ReportOnce(gInputReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"GetLastInputInfo failed", ResultFromWin32(GetLastError()));
        return std::nullopt;
    }
    return static_cast<u32>(li.dwTime);
}

bool UserAwayNow(bool sessionLocked) {
    if (sessionLocked) return true;
    const std::optional<u32> last = LastInputTick();
    if (!last) return false;
    // The last input is read before the current tick. In the other order, input arriving between
    // the two reads could make the unsigned difference wrap to about 4.29 billion ms and count a
    // present user as away. GetTickCount is the 32-bit counter that dwTime uses.
    return IsUserAway(false, static_cast<u32>(GetTickCount()), *last);
}

bool RegisterSessionNotices(HWND window) {
    if (WTSRegisterSessionNotification(window, NOTIFY_FOR_THIS_SESSION)) return true;
    Report(ReportLevel::Warn, ReportArea::Desktop, u"WTSRegisterSessionNotification failed",
           ResultFromWin32(GetLastError()));
    return false;
}

void UnregisterSessionNotices(HWND window) { (void)WTSUnRegisterSessionNotification(window); }

HPOWERNOTIFY RegisterDisplayStateNotices(HWND window) {
    HPOWERNOTIFY h =
        RegisterPowerSettingNotification(window, &kConsoleDisplayState, DEVICE_NOTIFY_WINDOW_HANDLE);
    if (!h)
        Report(ReportLevel::Warn, ReportArea::Desktop, u"RegisterPowerSettingNotification failed",
               ResultFromWin32(GetLastError()));
    return h;
}

// Accepts the null handle of a refused registration, so Stop needs no check.
void UnregisterDisplayStateNotices(HPOWERNOTIFY handle) {
    if (handle) (void)UnregisterPowerSettingNotification(handle);
}

// lParam is the address of the broadcast record; the answer is worked out at once and no pointer
// into the record is kept.
std::optional<bool> DisplayOffFromBroadcast(LPARAM lParam) {
    const auto* s = reinterpret_cast<const POWERBROADCAST_SETTING*>(lParam);
    if (!s) return std::nullopt;
    return DisplayOffAfter(ToGuid16(s->PowerSetting), s->DataLength, s->Data);
}

// The window is remembered only if its registration succeeded, so Stop undoes just what was done.
// Call Stop before starting again, or the earlier display handle is overwritten and can no longer
// be unregistered.
void PowerNotices::Start(HWND window, AwarenessState& awareness) {
    if (RegisterSessionNotices(window)) sessionWindow_ = window;
    displayNotify_ = RegisterDisplayStateNotices(window);
    awareness.lowPower = ReadLowPower();
}

// Both members are cleared, so a second call does nothing.
void PowerNotices::Stop() {
    if (sessionWindow_) UnregisterSessionNotices(sessionWindow_);
    sessionWindow_ = nullptr;
    UnregisterDisplayStateNotices(displayNotify_);
    displayNotify_ = nullptr;
}

// A power status change is answered by reading the whole status again. A setting record that
// yields no change leaves displayOff as it was.
std::optional<i64> OnPowerBroadcast(AwarenessState& awareness, const WindowMessage& m) {
    if (m.wParam == PBT_APMPOWERSTATUSCHANGE) {
        awareness.lowPower = ReadLowPower();
    } else if (m.wParam == PBT_POWERSETTINGCHANGE) {
        if (const std::optional<bool> off = DisplayOffFromBroadcast(static_cast<LPARAM>(m.lParam)))
            awareness.displayOff = *off;
    }
    return 1;
}

std::optional<i64> OnSessionChange(AwarenessState& awareness, const WindowMessage& m) {
    ApplySessionChange(awareness, static_cast<u32>(m.wParam));
    return 0;
}

ForegroundFacts ForegroundReader::Read(HWND mainWindow, const HWND* viewWindows, size_t viewCount) {
    return ReadWindow(GetForegroundWindow(), mainWindow, viewWindows, viewCount);
}

// The returned className points into className_, so the next read through the same reader changes
// the text behind earlier facts. A null window gives the default facts with exists false.
ForegroundFacts ForegroundReader::ReadWindow(HWND h, HWND mainWindow, const HWND* viewWindows,
                                             size_t viewCount) {
    ForegroundFacts f;
    className_[0] = 0;
    if (!h) return f;
    f.exists = true;
    f.isMainWindow = mainWindow && h == mainWindow;
    for (size_t i = 0; i < viewCount; ++i)
        if (viewWindows[i] && viewWindows[i] == h) f.isViewWindow = true;
    const int n = WindowClassName(h, className_);
    // The cast relies on wchar_t being 16 bits wide, as it is on Windows.
    f.className = std::u16string_view(reinterpret_cast<const char16_t*>(className_),
                                      static_cast<size_t>(n));
    RECT r{};
    if (GetWindowRect(h, &r)) f.rect = ToRectI(r);
    return f;
}

}  // namespace bw
