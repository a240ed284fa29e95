/*
 * Pure functions over monitor lists, rectangles and DPI values; none keeps state between calls.
 * ChooseMonitors yields indexes, LayoutKey joins ids into a string, and SameLayout compares two
 * such strings. The rest derive window geometry, with fallbacks for degenerate input.
 */
#include "gfx/view_layout.h"

#include <algorithm>

namespace bw {

LayoutChoice ChooseMonitors(const std::vector<MonitorInfo>& monitors, std::u16string_view setting) {
    LayoutChoice c;
    // With one monitor, "all" goes on to the id comparison like any other setting.
    c.allMonitors = setting == u"all" && monitors.size() >= 2;
    if (c.allMonitors) {
        for (size_t i = 0; i < monitors.size(); ++i) c.chosen.push_back(i);
        return c;
    }
    if (!setting.empty()) {
        for (size_t i = 0; i < monitors.size(); ++i) {
            if (monitors[i].id == setting) {
                c.chosen.push_back(i);
                return c;
            }
        }
    }
    return c;
}

std::u16string LayoutKey(bool allMonitors, const std::vector<std::u16string>& ids) {
    std::u16string key = allMonitors ? u"all:" : u"";
    for (size_t i = 0; i < ids.size(); ++i) {
        if (i > 0) key += u',';
        key += ids[i];
    }
    return key;
}

bool SameLayout(std::u16string_view oldKey, std::u16string_view newKey, size_t viewCount,
                size_t chosenCount) {
    // The count catches views out of step with an unchanged key, such as one view for two chosen
    // monitors.
    return !oldKey.empty() && oldKey == newKey && viewCount == chosenCount;
}

RectI ViewWindowRect(const RectI& workArea, const RectI& strip) {
    RectI r = workArea;
    if (strip.top < strip.bottom && strip.bottom > r.bottom) r.bottom = strip.bottom;
    return r;
}

RectI WorkAreaWithin(const RectI& workArea, const RectI& monitor) {
    if (monitor.Empty()) return workArea;
    // Without overlap the edges meet or cross: work 1920..3840 on monitor 0..1920 gives left 1920,
    // right 1920.
    const RectI r{std::max(workArea.left, monitor.left), std::max(workArea.top, monitor.top),
                  std::min(workArea.right, monitor.right), std::min(workArea.bottom, monitor.bottom)};
    return r.Empty() ? monitor : r;
}

float ViewDpiScale(bool hasWindow, u32 dpi) {
    return hasWindow && dpi ? static_cast<float>(dpi) / 96.0f : 1.0f;
}

u32 BufferExtent(i32 windowExtent) {
    // Compared while still signed, so -5 gives 1 instead of wrapping to a huge extent.
    return windowExtent < 2 ? 1u : static_cast<u32>(windowExtent);
}

}  // namespace bw
