#include "desktop/monitors.h"

#include <algorithm>
#include <cmath>

namespace bw {

void SortMonitors(std::vector<MonitorInfo>& monitors) {
    std::stable_sort(monitors.begin(), monitors.end(),
                     [](const MonitorInfo& a, const MonitorInfo& b) {
                         if (a.primary != b.primary) return a.primary;
                         return a.bounds.left < b.bounds.left;
                     });
}

void FriendlyNames::Add(std::u16string_view device, std::u16string_view friendly) {
    if (friendly.empty() || Find(device)) return;
    entries_.emplace_back(std::u16string(device), std::u16string(friendly));
}

const std::u16string* FriendlyNames::Find(std::u16string_view device) const {
    for (const auto& e : entries_)
        if (e.first == device) return &e.second;
    return nullptr;
}

void ApplyFriendlyNames(std::vector<MonitorInfo>& monitors, const FriendlyNames& names) {
    for (MonitorInfo& m : monitors) {
        const std::u16string* n = names.Find(m.id);
        m.name = n ? *n : m.id;
    }
}

int StripHeightPx(int stripHeight, float scale) {
    if (!(scale > 0 && scale < 64)) scale = 1.0f;
    const double h = static_cast<double>(stripHeight) * static_cast<double>(scale);
    if (!(h > 0)) return 0;
    return static_cast<int>(std::lround(std::min(h, 100000.0)));
}

namespace {

bool Remembered(const StripGuard& g, WindowHandle w) {
    for (size_t i = 0; i < g.registeredCount; ++i)
        if (g.registered[i] == w) return true;
    return false;
}

void Remember(StripGuard& g, WindowHandle w) {
    if (!Remembered(g, w) && g.registeredCount < kMaxViews) g.registered[g.registeredCount++] = w;
}

void Forget(StripGuard& g, WindowHandle w) {
    for (size_t i = 0; i < g.registeredCount; ++i)
        if (g.registered[i] == w) {
            g.registered[i] = g.registered[--g.registeredCount];
            g.registered[g.registeredCount] = 0;
            return;
        }
}

void EndCall(AppBarShell& shell, StripGuard& g) {
    g.inAppBarCall = false;
    g.appBarQuietUntil = shell.TickMs() + kAppBarQuietMs;
}

}  // namespace

void RegisterStrip(AppBarShell& shell, StripGuard& g, const StripTarget& view, int stripHeight,
                   RectI& stripRect, bool& appBarRegistered) {
    if (!view.window) return;
    if (!appBarRegistered) {
        // Only a window the exit paths can find again is registered.
        if (g.registeredCount == kMaxViews) return;
        g.inAppBarCall = true;
        appBarRegistered = shell.New(view.window, kMsgStripNotify);
        EndCall(shell, g);
        if (!appBarRegistered) return;  // tried again at the next resize
        Remember(g, view.window);
    }
    const int h = StripHeightPx(stripHeight, view.dpiScale);
    const RectI& mon = view.monitorRect;
    g.inAppBarCall = true;
    const RectI queried = shell.QueryPos(view.window, {mon.left, mon.bottom - h, mon.right, mon.bottom});
    g.inAppBarCall = false;

    RectI work;
    const bool workRead = shell.WorkArea(view.monitor, work);
    if (!workRead) work = mon;
    // Right after a display shrinks the shell can still report the old, larger work area.
    work.bottom = std::min(work.bottom, mon.bottom);
    // When the work area already ends at our strip, the strip's own bottom is the base;
    // otherwise the strip goes right above whatever ends the work area (the taskbar).
    const i32 base = (!stripRect.Empty() && stripRect.top == work.bottom) ? stripRect.bottom
                                                                          : work.bottom;
    // Whatever the shell keeps on this monitor is outside its work area, so an answer above
    // the work area's bottom counts a toolbar of another monitor (a shell that stacks the
    // bottom toolbars of every monitor answers so): the strip still goes to its own bottom.
    const auto otherMonitors = [&](const RectI& answer) {
        return workRead && answer.bottom < work.bottom;
    };
    const i32 bottom = otherMonitors(queried) ? base : std::min(base, queried.bottom);
    const RectI want{queried.left, bottom - h, queried.right, bottom};
    if (!(want == stripRect)) {
        g.inAppBarCall = true;
        const RectI set = shell.SetPos(view.window, want);
        stripRect = otherMonitors(set) ? want : set;
        EndCall(shell, g);
    }
    g.anyAppBar = true;
}

void RemoveStrip(AppBarShell& shell, StripGuard& g, WindowHandle window, RectI& stripRect,
                 bool& appBarRegistered) {
    if (!appBarRegistered || !window) return;
    if (Remembered(g, window)) {
        g.inAppBarCall = true;
        shell.Remove(window);
        EndCall(shell, g);
        Forget(g, window);
    }
    appBarRegistered = false;
    stripRect = {};
}

void RemoveAllRegisteredStrips(AppBarShell& shell, StripGuard& g) {
    while (g.registeredCount > 0) {
        const WindowHandle w = g.registered[g.registeredCount - 1];
        g.inAppBarCall = true;
        shell.Remove(w);
        EndCall(shell, g);
        Forget(g, w);
    }
    g.anyAppBar = false;
}

}  // namespace bw
