// Monitors and the tank strips against the real system.
//
// The strips are one object (`ViewStrips`), owned with the views: it registers every
// view's strip in view order, removes one or all of them, answers the debounced notice
// rule, and removes whatever this process still has registered on every exit path (the
// strips' undo step, which every way out of the program runs). The callers place the views
// after registering or removing.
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
// Monitors whose information cannot be read are left out. The layout, which needs no
// names, asks without them: reading the display configuration costs milliseconds on
// every rebuild (each `name` is then the `id`).
enum class MonitorNames { Read, Skip };
void EnumerateMonitors(std::vector<MonitorInfo>& out, MonitorNames names = MonitorNames::Read);

// One monitor from GetMonitorInfoW: id = device name, empty name, bounds, primary flag.
[[nodiscard]] bool ReadMonitor(HMONITOR monitor, MonitorInfo& out);

// The monitor's work area and full rectangle.
[[nodiscard]] bool ReadMonitorAreas(HMONITOR monitor, RectI& workArea, RectI& bounds);

// One view as the strips see it: its window (null: none), monitor, rectangles and scale, and
// the view's own strip fields, which the strips fill.
struct ViewStrip {
    HWND window = nullptr;
    HMONITOR monitor = nullptr;
    RectI monitorRect;
    float dpiScale = 1.0f;
    RectI* stripRect = nullptr;
    bool* appBarRegistered = nullptr;
};

// The shell's desktop-toolbar messages on this system.
class WinAppBarShell final : public AppBarShell {
public:
    bool New(WindowHandle window, u32 callbackMessage) override;
    RectI QueryPos(WindowHandle window, const RectI& proposed) override;
    RectI SetPos(WindowHandle window, const RectI& rect) override;
    void Remove(WindowHandle window) override;
    bool WorkArea(MonitorHandle monitor, RectI& out) override;
    u64 TickMs() override;
};

// The tank strips of a set of views: whether any is registered, the quiet period after the
// program's own toolbar calls, and every window registered, so each exit path can undo them.
class ViewStrips {
public:
    // Every view's strip, in view order: each view with a window is registered (once) and
    // positioned; afterwards AnyRegistered says whether one of them is.
    void Register(const std::vector<ViewStrip>& views, int stripHeight);
    // One view's strip goes (when the view is destroyed).
    void Remove(const ViewStrip& view);
    // Every view's strip goes (at a layout change, or the strip turned off).
    void RemoveAll(const std::vector<ViewStrip>& views);
    // Every window this process still has registered, whatever the views say: the undo on
    // every exit path. Idempotent, and works after the windows are gone.
    void RemoveEverything();

    bool AnyRegistered() const { return guard_.anyAppBar; }
    // The debounced rule for toolbar and work-area notices: false during the program's own
    // toolbar calls and for 500 ms after.
    bool NoticeRebuilds() { return guard_.NoticeRebuilds(shell_.TickMs()); }

    // What the strips hold, for the tests.
    StripGuard& Guard() { return guard_; }

private:
    WinAppBarShell shell_;
    StripGuard guard_;
};

}  // namespace bw
