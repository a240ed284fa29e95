// Monitors and the tank strip against the real system.
//
// Strip lifecycle for the callers (view code and the main window):
//   register strips:  StripState().anyAppBar = false; then RegisterViewStrip for each view
//                     that has a window, in view order; then place the views.
//   remove strips:    RemoveViewStrip for each view; StripState().anyAppBar = false; empty
//                     primaryStripRect.
//   notifications:    on kMsgStripNotify with ABN_POSCHANGED (any overlay window) and on
//                     WM_SETTINGCHANGE with SPI_SETWORKAREA (main window), set the views
//                     rebuild request only when StripNoticeRebuilds() is true.
//   every exit path:  RemoveAllStripsAtExit() (through the strips' undo step, which every
//                     way out of the program runs, and the crash handler). It is idempotent
//                     and works after the windows are gone; a strip left registered keeps
//                     other programs' work area shrunk.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "desktop/monitors.h"

namespace bw {

inline HMONITOR ToHmonitor(MonitorHandle h) {
    return reinterpret_cast<HMONITOR>(static_cast<std::uintptr_t>(h));
}
inline MonitorHandle FromHmonitor(HMONITOR h) {
    return static_cast<MonitorHandle>(reinterpret_cast<std::uintptr_t>(h));
}

// Every attached monitor with its friendly name, primary first, then by left edge.
// Monitors whose information cannot be read are left out.
void EnumerateMonitors(std::vector<MonitorInfo>& out);

// One monitor from GetMonitorInfoW: id = device name, empty name, bounds, primary flag.
[[nodiscard]] bool ReadMonitor(HMONITOR monitor, MonitorInfo& out);

// The monitor's work area and full rectangle.
[[nodiscard]] bool ReadMonitorAreas(HMONITOR monitor, RectI& workArea, RectI& bounds);

// The process-wide strip state (anyAppBar, the quiet period).
StripGuard& StripState();

// Registers (once) and positions one view's strip; see the header comment for the loop.
void RegisterViewStrip(HWND window, HMONITOR monitor, const RectI& monitorRect, float dpiScale,
                       int stripHeight, RectI& stripRect, bool& appBarRegistered);

// Unregisters one view's strip (when a view is destroyed, or for all at a layout change).
void RemoveViewStrip(HWND window, RectI& stripRect, bool& appBarRegistered);

// The debounced rule: false during the program's own toolbar calls and for 500 ms after.
bool StripNoticeRebuilds();

// Unregisters every window this process registered as a desktop toolbar.
void RemoveAllStripsAtExit();

}  // namespace bw
