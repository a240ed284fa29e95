/*
 * Keeps one overlay window per chosen monitor in step with the desktop: which monitors are shown,
 * where each window lies and how large its drawing buffers are. Window messages just raise a
 * request flag on the Overlay; ResizeGraphics does the work later, in the order rebuild, strips,
 * buffers. RebuildViews compares layout keys to tell a mere move from a change of monitors, and
 * PlaceViews derives the final rectangles and passes them to the tank. View 0 borrows the main
 * window, which is not destroyed here, while the later views own windows made and destroyed by
 * this code.
 */
#include "gfx/views_win.h"

#include <shellapi.h>

#include "base/messages.h"
#include "base/win_util.h"
#include "gfx/graphics_win.h"
#include "desktop/monitors_win.h"
#include "diag/diagfile_win.h"
#include "gfx/presenter_win.h"
#include "gfx/view_layout.h"
#include "save/records.h"
#include "tank/tank.h"

namespace bw {

namespace {

constexpr wchar_t kSubOverlayClass[] = L"BrinewickSubOverlay";
constexpr DWORD kOverlayExStyle = WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW |
                                  WS_EX_LAYERED | WS_EX_NOREDIRECTIONBITMAP | WS_EX_NOACTIVATE;
// The sum, flag by flag: 0x8 topmost, 0x20 transparent, 0x80 tool window, 0x80000 layered,
// 0x200000 no redirection bitmap, 0x8000000 no activation.
static_assert(kOverlayExStyle == 0x082800A8, "overlay window styles");

// Without a window the DPI query is skipped and ViewDpiScale gets false and 0, so it decides the
// scale for that case.
float DpiScaleOf(HWND hwnd) {
    return ViewDpiScale(hwnd != nullptr, hwnd ? GetDpiForWindow(hwnd) : 0);
}

RectI WorkAreaOf(HMONITOR monitor, const RectI& fallback) {
    MONITORINFO mi{};
    // GetMonitorInfoW fails unless the size is filled in before the call.
    mi.cbSize = sizeof(mi);
    if (!monitor || !GetMonitorInfoW(monitor, &mi)) return fallback;
    return WorkAreaWithin(ToRectI(mi.rcWork), ToRectI(mi.rcMonitor));
}

// The program's own toolbar calls make the shell send these too; they are ignored then.
void DebouncedRebuild(Overlay& o, const wchar_t* what) {
    // The flag is raised but not lowered here, so an ignored notice cannot cancel a request that
    // is still waiting for the frame loop.
    const bool rebuild = o.strips.NoticeRebuilds();
    if (rebuild) o.viewsRebuildRequest = true;
    DiagLine(L"%ls: %ls", what, rebuild ? L"rebuild" : L"ignored (own toolbar call)");
}

// A view window answers only the toolbars-moved notification, for the overlay it was made
// with (its creation parameter, kept in the window's user data).
LRESULT CALLBACK SubOverlayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    Overlay* o = WindowOwner<Overlay>(hwnd, msg, lp);
    if (msg == kMsgStripNotify && wp == ABN_POSCHANGED) {
        if (o) DebouncedRebuild(*o, L"strip notice");
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The single chosen monitor when no enumerated one matched: the primary as the system
// reports it.
MonitorInfo PrimaryMonitor() {
    MonitorInfo m;
    HMONITOR h = MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY);
    if (!h || !ReadMonitor(h, m)) m = MonitorInfo{};
    // Stored after the possible reset, which would wipe it: even when the monitor's details could
    // not be read, PlaceViews can still query it by handle.
    m.handle = FromHmonitor(h);
    return m;
}

// The result points into the View itself (strip rectangle and registered flag), so it must not be
// kept across a resize or reallocation of o.views.
ViewStrip StripOf(View& v) {
    return {v.hwnd, v.monitor, v.monitorRect, v.dpiScale, &v.stripRect, &v.appBarRegistered};
}

std::vector<ViewStrip> StripsOf(Overlay& o) {
    std::vector<ViewStrip> strips;
    strips.reserve(o.views.size());
    for (View& v : o.views) strips.push_back(StripOf(v));
    return strips;
}

// Reads the id of view 0, so RebuildViews calls it after the views have taken their new ids.
void SetEffectiveMonitor(Overlay& o, bool allMonitors) {
    o.effectiveMonitor = allMonitors ? u"all" : (o.views.empty() ? u"" : o.views[0].id);
}

}  // namespace

void ReleaseViewGraphics(Overlay& o, View& v) {
    o.presenters.Get().ReleaseViewGraphics(v);
    // Cleared together with the buffers, so that ResizeGraphics does not compare new extents with
    // the sizes of buffers that are gone.
    v.bufferWidth = v.bufferHeight = 0;
}

DWORD OverlayExStyle(PresenterChoice& presenters) {
    // A layered window that is shown with UpdateLayeredWindow needs its redirection surface.
    return presenters.Kind() == PresenterKind::Composition
               ? kOverlayExStyle
               : (kOverlayExStyle & ~static_cast<DWORD>(WS_EX_NOREDIRECTIONBITMAP));
}

// A layered window stays invisible until it is given attributes or layered content. Alpha 255
// shows it at full strength and leaves transparency to the pixels composed into it.
void PrepareOverlayWindow(PresenterChoice& presenters, HWND hwnd) {
    // SetLayeredWindowAttributes would stop UpdateLayeredWindow from working on the window.
    if (hwnd && presenters.Kind() == PresenterKind::Composition)
        SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
}

HWND CreateOverlayWindow(Overlay& o, HINSTANCE instance, const wchar_t* windowClass, const RectI& r,
                         void* createParam) {
    HWND hwnd =
        CreateWindowExW(OverlayExStyle(o.presenters), windowClass, L"Brinewick", WS_POPUP, r.left,
                        r.top, r.Width(), r.Height(), nullptr, nullptr, instance, createParam);
    if (hwnd) PrepareOverlayWindow(o.presenters, hwnd);
    return hwnd;
}

// The window receives the address of the Overlay as its creation parameter, so the Overlay must
// stay in place and outlive the window. Showing it without activation leaves the user's focus
// alone.
HWND CreateSecondaryWindow(Overlay& o, const RectI& r) {
    HINSTANCE instance = o.env.instance;
    // A window class is registered once per process, whichever overlay needs it first.
    static bool registered = false;
    // A failed registration leaves the flag false, so the next call tries again.
    if (!registered) registered = RegisterWindowClass(instance, kSubOverlayClass, SubOverlayProc);
    if (!registered) return nullptr;
    HWND hwnd = CreateOverlayWindow(o, instance, kSubOverlayClass, r, &o);
    if (hwnd) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

// Runs down one of two paths. With an unchanged layout the existing views are refreshed in place
// and keep their graphics; otherwise strips and secondary windows are torn down and the list is
// built again around the main window. Both end in PlaceViews.
void RebuildViews(Overlay& o) {
    std::vector<MonitorInfo> monitors;
    EnumerateMonitors(monitors, MonitorNames::Skip);
    const std::u16string setting = o.env.records ? o.env.records->settings.monitor : u"";
    const LayoutChoice choice = ChooseMonitors(monitors, setting);
    std::vector<MonitorInfo> chosen;
    for (size_t i : choice.chosen) chosen.push_back(monitors[i]);
    // Guarantees at least one view, which the first-view logic below and PlaceViews' use of view 0
    // rely on.
    if (chosen.empty()) chosen.push_back(PrimaryMonitor());

    std::vector<std::u16string> ids;
    for (const MonitorInfo& m : chosen) ids.push_back(m.id);
    const std::u16string key = LayoutKey(choice.allMonitors, ids);
    HWND mainWindow = o.env.mainWindow;

    if (SameLayout(o.layoutKey, key, o.views.size(), chosen.size())) {
        for (size_t i = 0; i < chosen.size(); ++i) {
            View& v = o.views[i];
            v.id = chosen[i].id;
            // Handles and bounds are taken afresh even in an unchanged layout, since a display
            // change can alter both for the same monitor id.
            v.monitor = ToHmonitor(chosen[i].handle);
            v.monitorRect = chosen[i].bounds;
            v.windowRect = WorkAreaOf(v.monitor, chosen[i].bounds);
            // Fills in a window that could not be made in an earlier pass.
            if (!v.hwnd && mainWindow)
                v.hwnd = i == 0 ? mainWindow : CreateSecondaryWindow(o, v.windowRect);
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        SetEffectiveMonitor(o, choice.allMonitors);
        PlaceViews(o);
        return;
    }

    // An empty key means this is the first layout: there is no earlier population to reset and no
    // strip to remove.
    if (!o.layoutKey.empty()) {
        o.tankResetRequest = true;
        // Strips go while the old views still exist, because their removal needs the old windows,
        // rectangles and flags.
        RemoveStrips(o);
    }
    o.layoutKey = key;
    DestroySecondaryViews(o);
    View first;
    const bool hadFirst = !o.views.empty();
    if (hadFirst) first = std::move(o.views[0]);
    o.views.clear();

    for (size_t i = 0; i < chosen.size(); ++i) {
        View v;
        if (i == 0 && hadFirst && first.hwnd) {
            // The main window keeps its swap chain across layout changes.
            v = std::move(first);
        }
        v.id = chosen[i].id;
        v.monitor = ToHmonitor(chosen[i].handle);
        v.monitorRect = chosen[i].bounds;
        v.windowRect = WorkAreaOf(v.monitor, chosen[i].bounds);
        if (i == 0) {
            v.hwnd = mainWindow;
            v.dpiScale = DpiScaleOf(mainWindow);
        } else if (mainWindow) {
            v.hwnd = CreateSecondaryWindow(o, v.windowRect);
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        o.views.push_back(std::move(v));
    }
    // A first view without a window is discarded (one that was moved has no graphics left).
    if (hadFirst && !first.hwnd) ReleaseViewGraphics(o, first);
    SetEffectiveMonitor(o, choice.allMonitors);
    PlaceViews(o);
}

// Settles every window rectangle from fresh monitor data, then moves windows. Run it after any
// change to monitors or strips; running it again with nothing changed moves no window.
void PlaceViews(Overlay& o) {
    if (o.views.empty()) return;
    RectI bounds;
    for (View& v : o.views) {
        MONITORINFO mi{};
        mi.cbSize = sizeof(mi);
        if (v.monitor && GetMonitorInfoW(v.monitor, &mi)) {
            v.monitorRect = ToRectI(mi.rcMonitor);
            v.windowRect = ViewWindowRect(WorkAreaWithin(ToRectI(mi.rcWork), v.monitorRect), v.stripRect);
        } else {
            v.windowRect = ViewWindowRect(v.windowRect, v.stripRect);
        }
        if (v.hwnd) {
            RECT cur{};
            // A window already in place is not touched, which spares it needless move and size
            // messages.
            if (!GetWindowRect(v.hwnd, &cur) || !(ToRectI(cur) == v.windowRect)) {
                SetWindowPos(v.hwnd, HWND_TOPMOST, v.windowRect.left, v.windowRect.top,
                             v.windowRect.Width(), v.windowRect.Height(), SWP_NOACTIVATE);
            }
            // Read after the move, as the window may now lie on a monitor with another DPI.
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        bounds = UnionRect(bounds, v.windowRect);
    }
    o.overlayBounds = bounds;
    // View 0 stands for the whole overlay in these three values, so they follow the first chosen
    // monitor, which need not be the system's primary.
    o.primaryMonitorRect = o.views[0].monitorRect;
    o.primaryStripRect = o.views[0].stripRect;
    o.displayScale = o.views[0].dpiScale;
    GiveTankViews(o);
}

void DestroySecondaryViews(Overlay& o) {
    for (size_t i = 1; i < o.views.size(); ++i) {
        View& v = o.views[i];
        // Strip, graphics, window, in that order: the first two are tied to the window handle, so
        // it must still be valid when they are released.
        o.strips.Remove(StripOf(v));
        ReleaseViewGraphics(o, v);
        if (v.hwnd) DestroyWindow(v.hwnd);
        v.hwnd = nullptr;
    }
    if (o.views.size() > 1) o.views.resize(1);
}

void GiveTankViews(Overlay& o) {
    if (!o.env.tank) return;
    std::vector<ViewGeom> geoms;
    geoms.reserve(o.views.size());
    for (const View& v : o.views)
        geoms.push_back({v.windowRect, v.stripRect, v.monitorRect, v.dpiScale});
    SetTankViews(*o.env.tank, geoms);
}

void RegisterStrips(Overlay& o) {
    const int stripHeight = o.env.records ? o.env.records->settings.stripHeight : 110;
    o.strips.Register(StripsOf(o), stripHeight);
    // Registration is handed pointers to the views' strip rectangles, so the windows are fitted to
    // them afterwards.
    PlaceViews(o);
}

// Does not move any window itself: ResizeGraphics calls PlaceViews right after it, and
// RebuildViews reaches PlaceViews at its end.
void RemoveStrips(Overlay& o) {
    o.strips.RemoveAll(StripsOf(o));
    o.primaryStripRect = {};
}

void RemoveAllStrips(Overlay& o) {
    RemoveStrips(o);
    o.strips.RemoveEverything();
}

std::optional<i64> OnDisplayChange(Overlay& o, const WindowMessage&) {
    // Asks unconditionally, unlike the two notices below, which pass through DebouncedRebuild.
    o.viewsRebuildRequest = true;
    DiagLine(L"display change: rebuild");
    return 0;
}

std::optional<i64> OnStripNotify(Overlay& o, const WindowMessage& m) {
    if (m.wParam == ABN_POSCHANGED) DebouncedRebuild(o, L"strip notice");
    return 0;
}

std::optional<i64> OnWorkAreaChange(Overlay& o, const WindowMessage& m) {
    // An empty result leaves other settings changes unanswered, whereas 0 is an answer to the
    // message.
    if (m.wParam != SPI_SETWORKAREA) return std::nullopt;
    DebouncedRebuild(o, L"work area change");
    return 0;
}

std::optional<i64> OnMouseActivate(Overlay&, const WindowMessage&) {
    // The click does not activate the window, but the mouse message itself is not discarded.
    return MA_NOACTIVATE;
}

// The strips must be settled before the buffers are looked at, since they change the window sizes
// from which the buffer extents are computed.
ResizeReport ResizeGraphics(Overlay& o, bool withStrips) {
    RebuildViews(o);
    if (withStrips) {
        RegisterStrips(o);
    } else if (o.strips.AnyRegistered()) {
        RemoveStrips(o);
        PlaceViews(o);  // the windows no longer reach over a strip
    }
    ResizeReport report;
    report.viewCount = o.views.size();
    Presenter& p = o.presenters.Get();
    // Before the presenter has started, the views are still laid out; the report then says that no
    // graphics were running.
    if (!p.Started()) return report;
    report.graphicsRunning = true;

    bool anyResized = false;
    for (size_t i = 0; i < o.views.size(); ++i) {
        View& v = o.views[i];
        const u32 w = BufferExtent(v.windowRect.Width());
        const u32 h = BufferExtent(v.windowRect.Height());
        const bool hasBuffers = p.HasBuffers(v);
        // A view that merely moved keeps its buffers. For instance, one of three views changing
        // size leads to one resize and two skips.
        if (hasBuffers && w == v.bufferWidth && h == v.bufferHeight) continue;
        if (hasBuffers) {
            (void)p.ResizeViewGraphics(v, w, h);
        } else {
            (void)p.CreateViewGraphics(v, i == 0);
        }
        anyResized = true;
    }
    report.anyResized = anyResized;
    if (!anyResized) return report;
    // One commit after the loop covers every changed view, and the scene hears of the new sizes
    // last.
    p.Commit(o.views);
    if (o.env.scene) o.env.scene->ViewsResized();
    return report;
}

}  // namespace bw
