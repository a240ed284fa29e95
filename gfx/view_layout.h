// The decisions of the overlay layout that need no window: which monitors get a view, the
// key that tells whether the layout changed, a view's rectangle and its buffer size.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "base/geom.h"
#include "desktop/monitors.h"

namespace bw {

struct LayoutChoice {
    bool allMonitors = false;
    // Indexes into the enumerated list; empty means "use the primary monitor as reported
    // by the system" (no match, or the list was empty).
    std::vector<size_t> chosen;
};

// "all" with two or more monitors takes every monitor; otherwise the monitor whose id
// equals the setting exactly, else none (the caller falls back to the primary).
LayoutChoice ChooseMonitors(const std::vector<MonitorInfo>& monitors, std::u16string_view setting);

// "all:" followed by the ids joined by ",", or the single id alone.
std::u16string LayoutKey(bool allMonitors, const std::vector<std::u16string>& ids);

// Same layout: a key was built before, it is unchanged and the view count matches.
bool SameLayout(std::u16string_view oldKey, std::u16string_view newKey, size_t viewCount,
                size_t chosenCount);

// The view window: the work area, reaching down to the strip's bottom when there is one.
RectI ViewWindowRect(const RectI& workArea, const RectI& strip);

// The part of a monitor's work area that lies on the monitor. Right after the display
// changes size the system can still report the old work area, which may reach past the
// new edge; a work area wholly off the monitor (or empty) gives the whole monitor.
RectI WorkAreaWithin(const RectI& workArea, const RectI& monitor);

// A view's scale: its window's DPI over 96, each view its own (monitors may differ). A view
// without a window, or a DPI the system did not give (0), has scale 1.
float ViewDpiScale(bool hasWindow, u32 dpi);

// A swap-chain extent from a window extent: below 2 becomes 1, so a collapsed work area
// still gets a valid buffer.
u32 BufferExtent(i32 windowExtent);

}  // namespace bw
