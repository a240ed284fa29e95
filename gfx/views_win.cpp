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

Overlay gOverlay;

constexpr wchar_t kSubOverlayClass[] = L"BrinewickSubOverlay";
constexpr DWORD kOverlayExStyle = WS_EX_TOPMOST | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW |
                                  WS_EX_LAYERED | WS_EX_NOREDIRECTIONBITMAP | WS_EX_NOACTIVATE;
static_assert(kOverlayExStyle == 0x082800A8, "overlay window styles");

float DpiScaleOf(HWND hwnd) {
    return ViewDpiScale(hwnd != nullptr, hwnd ? GetDpiForWindow(hwnd) : 0);
}

RectI WorkAreaOf(HMONITOR monitor, const RectI& fallback) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!monitor || !GetMonitorInfoW(monitor, &mi)) return fallback;
    return WorkAreaWithin(ToRectI(mi.rcWork), ToRectI(mi.rcMonitor));
}

// The program's own toolbar calls make the shell send these too; they are ignored then.
void DebouncedRebuild(const wchar_t* what) {
    const bool rebuild = StripNoticeRebuilds();
    if (rebuild) gOverlay.viewsRebuildRequest = true;
    DiagLine(L"%ls: %ls", what, rebuild ? L"rebuild" : L"ignored (own toolbar call)");
}

// A view window answers only the toolbars-moved notification.
LRESULT CALLBACK SubOverlayProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == kMsgStripNotify && wp == ABN_POSCHANGED) {
        DebouncedRebuild(L"strip notice");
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
    m.handle = FromHmonitor(h);
    return m;
}

void SetEffectiveMonitor(bool allMonitors) {
    gOverlay.effectiveMonitor =
        allMonitors ? u"all" : (gOverlay.views.empty() ? u"" : gOverlay.views[0].id);
}

}  // namespace

void View::ReleaseGraphics() {
    floorBitmap.Reset();
    ThePresenter().ReleaseViewGraphics(*this);
    bufferWidth = bufferHeight = 0;
}

Overlay& TheOverlay() {
    return gOverlay;
}

DWORD OverlayExStyle() {
    // A layered window that is shown with UpdateLayeredWindow needs its redirection surface.
    return ChoosePresenter() == PresenterKind::Composition
               ? kOverlayExStyle
               : (kOverlayExStyle & ~static_cast<DWORD>(WS_EX_NOREDIRECTIONBITMAP));
}

void PrepareOverlayWindow(HWND hwnd) {
    // SetLayeredWindowAttributes would stop UpdateLayeredWindow from working on the window.
    if (hwnd && ChoosePresenter() == PresenterKind::Composition)
        SetLayeredWindowAttributes(hwnd, 0, 255, LWA_ALPHA);
}

HWND CreateOverlayWindow(HINSTANCE instance, const wchar_t* windowClass, const RectI& r) {
    HWND hwnd = CreateWindowExW(OverlayExStyle(), windowClass, L"Brinewick", WS_POPUP, r.left,
                                r.top, r.Width(), r.Height(), nullptr, nullptr, instance, nullptr);
    if (hwnd) PrepareOverlayWindow(hwnd);
    return hwnd;
}

HWND CreateSecondaryWindow(HINSTANCE instance, const RectI& r) {
    static bool registered = false;  // once, the first time a secondary window is needed
    if (!registered) registered = RegisterWindowClass(instance, kSubOverlayClass, SubOverlayProc);
    if (!registered) return nullptr;
    HWND hwnd = CreateOverlayWindow(instance, kSubOverlayClass, r);
    if (hwnd) ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    return hwnd;
}

void RebuildViews() {
    Overlay& o = gOverlay;
    static std::vector<MonitorInfo> monitors;
    EnumerateMonitors(monitors);
    const std::u16string setting = o.env.records ? o.env.records->settings.monitor : u"";
    const LayoutChoice choice = ChooseMonitors(monitors, setting);
    std::vector<MonitorInfo> chosen;
    for (size_t i : choice.chosen) chosen.push_back(monitors[i]);
    if (chosen.empty()) chosen.push_back(PrimaryMonitor());

    std::vector<std::u16string> ids;
    for (const MonitorInfo& m : chosen) ids.push_back(m.id);
    const std::u16string key = LayoutKey(choice.allMonitors, ids);
    HWND mainWindow = o.env.mainWindow;

    if (SameLayout(o.layoutKey, key, o.views.size(), chosen.size())) {
        for (size_t i = 0; i < chosen.size(); ++i) {
            View& v = o.views[i];
            v.id = chosen[i].id;
            v.monitor = ToHmonitor(chosen[i].handle);
            v.monitorRect = chosen[i].bounds;
            v.windowRect = WorkAreaOf(v.monitor, chosen[i].bounds);
            if (!v.hwnd && mainWindow)
                v.hwnd = i == 0 ? mainWindow : CreateSecondaryWindow(o.env.instance, v.windowRect);
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        SetEffectiveMonitor(choice.allMonitors);
        PlaceViews();
        return;
    }

    if (!o.layoutKey.empty()) {
        o.tankResetRequest = true;
        RemoveStrips();
    }
    o.layoutKey = key;
    DestroySecondaryViews();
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
            v.hwnd = CreateSecondaryWindow(o.env.instance, v.windowRect);
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        o.views.push_back(std::move(v));
    }
    first.ReleaseGraphics();  // a first view without a window is discarded
    SetEffectiveMonitor(choice.allMonitors);
    PlaceViews();
}

void PlaceViews() {
    Overlay& o = gOverlay;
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
            if (!GetWindowRect(v.hwnd, &cur) || !(ToRectI(cur) == v.windowRect)) {
                SetWindowPos(v.hwnd, HWND_TOPMOST, v.windowRect.left, v.windowRect.top,
                             v.windowRect.Width(), v.windowRect.Height(), SWP_NOACTIVATE);
            }
            v.dpiScale = DpiScaleOf(v.hwnd);
        }
        bounds = UnionRect(bounds, v.windowRect);
    }
    o.overlayBounds = bounds;
    o.primaryMonitorRect = o.views[0].monitorRect;
    o.primaryStripRect = o.views[0].stripRect;
    o.displayScale = o.views[0].dpiScale;
    GiveTankViews();
}

void DestroySecondaryViews() {
    Overlay& o = gOverlay;
    for (size_t i = 1; i < o.views.size(); ++i) {
        View& v = o.views[i];
        if (v.hwnd) RemoveViewStrip(v.hwnd, v.stripRect, v.appBarRegistered);
        v.ReleaseGraphics();
        if (v.hwnd) DestroyWindow(v.hwnd);
        v.hwnd = nullptr;
    }
    if (o.views.size() > 1) o.views.resize(1);
}

void GiveTankViews() {
    Overlay& o = gOverlay;
    if (!o.env.tank) return;
    std::vector<ViewGeom> geoms;
    geoms.reserve(o.views.size());
    for (const View& v : o.views)
        geoms.push_back({v.windowRect, v.stripRect, v.monitorRect, v.dpiScale});
    SetTankViews(*o.env.tank, geoms);
}

void RegisterStrips() {
    Overlay& o = gOverlay;
    const int stripHeight = o.env.records ? o.env.records->settings.stripHeight : 110;
    StripState().anyAppBar = false;
    for (View& v : o.views) {
        if (!v.hwnd) continue;
        RegisterViewStrip(v.hwnd, v.monitor, v.monitorRect, v.dpiScale, stripHeight, v.stripRect,
                          v.appBarRegistered);
    }
    PlaceViews();
}

void RemoveStrips() {
    Overlay& o = gOverlay;
    for (View& v : o.views)
        if (v.hwnd) RemoveViewStrip(v.hwnd, v.stripRect, v.appBarRegistered);
    StripState().anyAppBar = false;
    o.primaryStripRect = {};
}

void RemoveAllStrips() {
    RemoveStrips();
    RemoveAllStripsAtExit();
}

std::optional<i64> OnDisplayChange(const WindowMessage&) {
    gOverlay.viewsRebuildRequest = true;
    DiagLine(L"display change: rebuild");
    return 0;
}

std::optional<i64> OnStripNotify(const WindowMessage& m) {
    if (m.wParam == ABN_POSCHANGED) DebouncedRebuild(L"strip notice");
    return 0;
}

std::optional<i64> OnWorkAreaChange(const WindowMessage& m) {
    if (m.wParam != SPI_SETWORKAREA) return std::nullopt;
    DebouncedRebuild(L"work area change");
    return 0;
}

std::optional<i64> OnMouseActivate(const WindowMessage&) {
    return MA_NOACTIVATE;
}

ResizeReport ResizeGraphics(bool withStrips) {
    Overlay& o = gOverlay;
    Graphics& g = Gfx();
    RebuildViews();
    if (withStrips) {
        RegisterStrips();
    } else if (StripState().anyAppBar) {
        RemoveStrips();
        PlaceViews();  // the windows no longer reach over a strip
    }
    ResizeReport report;
    report.viewCount = o.views.size();
    Presenter& p = ThePresenter();
    if (!p.Started()) return report;
    report.graphicsRunning = true;

    bool anyResized = false;
    for (size_t i = 0; i < o.views.size(); ++i) {
        View& v = o.views[i];
        const u32 w = BufferExtent(v.windowRect.Width());
        const u32 h = BufferExtent(v.windowRect.Height());
        const bool hasBuffers = p.HasBuffers(v);
        if (hasBuffers && w == v.bufferWidth && h == v.bufferHeight) continue;
        if (g.dc) g.dc->SetTarget(nullptr);
        g.primaryTarget.Reset();
        v.floorBitmap.Reset();
        v.targetBitmap.Reset();
        if (hasBuffers) {
            (void)p.ResizeViewGraphics(v, w, h);
        } else {
            (void)p.CreateViewGraphics(v, i == 0);
        }
        anyResized = true;
    }
    report.anyResized = anyResized;
    if (!anyResized) return report;
    if (!o.views.empty()) {
        g.primarySwapChain = o.views[0].swapChain;
        g.primaryTarget = o.views[0].targetBitmap;
    }
    if (g.dc) g.dc->SetTarget(g.primaryTarget.Get());
    p.Commit();
    if (o.env.rebuildScenery) o.env.rebuildScenery();
    return report;
}

}  // namespace bw
