// Monitors and the tank strip: the ordered monitor list with friendly names, and the
// strip each view reserves at the bottom of its monitor as a desktop toolbar. The rules
// live here; monitors_win.h runs them against the shell.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/geom.h"
#include "base/messages.h"

namespace bw {

using MonitorHandle = u64;  // the HMONITOR value

struct MonitorInfo {
    std::u16string id;    // GDI device name, such as \\.\DISPLAY1
    std::u16string name;  // friendly name, or id when none is known
    RectI bounds;
    bool primary = false;
    MonitorHandle handle = 0;
};

// Primary monitors first, then by left edge.
void SortMonitors(std::vector<MonitorInfo>& monitors);

// GDI device name -> friendly monitor name. The first entry for a device wins; empty
// friendly names are not kept.
class FriendlyNames {
public:
    void Add(std::u16string_view device, std::u16string_view friendly);
    const std::u16string* Find(std::u16string_view device) const;
    size_t Size() const { return entries_.size(); }

private:
    std::vector<std::pair<std::u16string, std::u16string>> entries_;
};

// name = the friendly name for the monitor's id, else the id.
void ApplyFriendlyNames(std::vector<MonitorInfo>& monitors, const FriendlyNames& names);

// --- Tank strip --------------------------------------------------------------------------

// The toolbar callback is kMsgStripNotify (base/messages.h); its wParam when toolbars moved:
constexpr u32 kAbnPosChanged = 1;
constexpr u64 kAppBarQuietMs = 500;

// Strip height in physical pixels: stripHeight (device-independent) times the scale,
// rounded to the nearest integer. A scale that is not a sane positive number counts as 1.
int StripHeightPx(int stripHeight, float scale);

// The process-wide strip state.
struct StripGuard {
    bool anyAppBar = false;     // at least one view is registered
    bool inAppBarCall = false;  // the program itself is talking to the shell right now
    u64 appBarQuietUntil = 0;   // notifications before this tick are our own echo
    // Every window registered and not yet removed, so any exit path can undo them all. This
    // list, not a view's flag, says what the shell holds: a view beyond it gets no strip.
    WindowHandle registered[kMaxViews] = {};
    size_t registeredCount = 0;

    // The debounced rule for toolbar and work-area notifications.
    bool NoticeRebuilds(u64 nowMs) const { return !inAppBarCall && nowMs >= appBarQuietUntil; }
};

// The shell's desktop-toolbar messages, and what the strip code reads around them.
class AppBarShell {
public:
    virtual ~AppBarShell() = default;
    virtual bool New(WindowHandle window, u32 callbackMessage) = 0;
    virtual RectI QueryPos(WindowHandle window, const RectI& proposed) = 0;  // bottom edge
    virtual RectI SetPos(WindowHandle window, const RectI& rect) = 0;        // bottom edge
    virtual void Remove(WindowHandle window) = 0;
    virtual bool WorkArea(MonitorHandle monitor, RectI& out) = 0;
    virtual u64 TickMs() = 0;
};

// One view as the strip code sees it; the strip fields stay the view's own.
struct StripTarget {
    WindowHandle window = 0;
    MonitorHandle monitor = 0;
    RectI monitorRect;
    float dpiScale = 1.0f;
};

// Registers the view's window as a bottom toolbar (once) and positions its strip.
// Sets guard.anyAppBar when the view is registered afterwards.
void RegisterStrip(AppBarShell& shell, StripGuard& guard, const StripTarget& view,
                   int stripHeight, RectI& stripRect, bool& appBarRegistered);

// Unregisters one view's strip (nothing when it is not registered). A view whose strip an
// exit path removed already only has its flag and strip cleared.
void RemoveStrip(AppBarShell& shell, StripGuard& guard, WindowHandle window, RectI& stripRect,
                 bool& appBarRegistered);

// Removes every window still registered, whatever the views say; clears anyAppBar.
// Safe to call more than once and after the views are gone.
void RemoveAllRegisteredStrips(AppBarShell& shell, StripGuard& guard);

}  // namespace bw
