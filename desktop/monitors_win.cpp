#include "desktop/monitors_win.h"

#include <shellapi.h>

#include "base/report.h"
#include "desktop/desktop_win.h"

namespace bw {
namespace {

std::u16string U16(const wchar_t* s) { return std::u16string(reinterpret_cast<const char16_t*>(s)); }

struct Collect {
    std::vector<MonitorInfo>* out;
};

BOOL CALLBACK VisitMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    MonitorInfo info;
    if (ReadMonitor(monitor, info)) reinterpret_cast<Collect*>(data)->out->push_back(std::move(info));
    return TRUE;
}

// Said once per process: every enumeration of the run would fail the same way.
bool gDisplayConfigReported = false;

void ReadFriendlyNames(FriendlyNames& names) {
    UINT32 pathCount = 0, modeCount = 0;
    LONG rc = GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &pathCount, &modeCount);
    if (rc != ERROR_SUCCESS) {
        ReportOnce(gDisplayConfigReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"GetDisplayConfigBufferSizes failed", ResultFromWin32(static_cast<u32>(rc)));
        return;
    }
    std::vector<DISPLAYCONFIG_PATH_INFO> paths(pathCount);
    std::vector<DISPLAYCONFIG_MODE_INFO> modes(modeCount);
    rc = QueryDisplayConfig(QDC_ONLY_ACTIVE_PATHS, &pathCount, paths.data(), &modeCount,
                            modes.data(), nullptr);
    if (rc != ERROR_SUCCESS) {
        ReportOnce(gDisplayConfigReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"QueryDisplayConfig failed", ResultFromWin32(static_cast<u32>(rc)));
        return;
    }
    paths.resize(pathCount);
    for (const DISPLAYCONFIG_PATH_INFO& p : paths) {
        DISPLAYCONFIG_SOURCE_DEVICE_NAME source{};
        source.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_SOURCE_NAME;
        source.header.size = sizeof(source);
        source.header.adapterId = p.sourceInfo.adapterId;
        source.header.id = p.sourceInfo.id;
        if (DisplayConfigGetDeviceInfo(&source.header) != ERROR_SUCCESS) continue;
        DISPLAYCONFIG_TARGET_DEVICE_NAME target{};
        target.header.type = DISPLAYCONFIG_DEVICE_INFO_GET_TARGET_NAME;
        target.header.size = sizeof(target);
        target.header.adapterId = p.targetInfo.adapterId;
        target.header.id = p.targetInfo.id;
        if (DisplayConfigGetDeviceInfo(&target.header) != ERROR_SUCCESS) continue;
        // Both names are fixed arrays; make sure they end.
        source.viewGdiDeviceName[CCHDEVICENAME - 1] = 0;
        target.monitorFriendlyDeviceName[63] = 0;
        names.Add(U16(source.viewGdiDeviceName), U16(target.monitorFriendlyDeviceName));
    }
}

APPBARDATA BarData(WindowHandle window) {
    APPBARDATA d{};
    d.cbSize = sizeof(d);
    d.hWnd = ToHwnd(window);
    d.uEdge = ABE_BOTTOM;
    return d;
}

StripTarget TargetOf(const ViewStrip& v) {
    return {FromHwnd(v.window), FromHmonitor(v.monitor), v.monitorRect, v.dpiScale};
}

}  // namespace

bool ReadMonitor(HMONITOR monitor, MonitorInfo& out) {
    MONITORINFOEXW mi{};
    mi.cbSize = sizeof(mi);
    if (!monitor || !GetMonitorInfoW(monitor, &mi)) return false;
    mi.szDevice[CCHDEVICENAME - 1] = 0;
    out.id = U16(mi.szDevice);
    out.name.clear();
    out.bounds = ToRectI(mi.rcMonitor);
    out.primary = (mi.dwFlags & MONITORINFOF_PRIMARY) != 0;
    out.handle = FromHmonitor(monitor);
    return true;
}

bool ReadMonitorAreas(HMONITOR monitor, RectI& workArea, RectI& bounds) {
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    if (!monitor || !GetMonitorInfoW(monitor, &mi)) return false;
    workArea = ToRectI(mi.rcWork);
    bounds = ToRectI(mi.rcMonitor);
    return true;
}

void EnumerateMonitors(std::vector<MonitorInfo>& out, MonitorNames which) {
    out.clear();
    Collect c{&out};
    if (!EnumDisplayMonitors(nullptr, nullptr, &VisitMonitor, reinterpret_cast<LPARAM>(&c)))
        Report(ReportLevel::Warn, ReportArea::Desktop, u"EnumDisplayMonitors failed",
               ResultFromWin32(GetLastError()));
    FriendlyNames names;
    if (which == MonitorNames::Read) ReadFriendlyNames(names);
    ApplyFriendlyNames(out, names);
    SortMonitors(out);
}

// --- The shell's desktop-toolbar messages --------------------------------------------------

bool WinAppBarShell::New(WindowHandle window, u32 callbackMessage) {
    APPBARDATA d = BarData(window);
    d.uCallbackMessage = callbackMessage;
    const UINT_PTR ok = SHAppBarMessage(ABM_NEW, &d);
    // The shell answers FALSE and gives no error code.
    if (!ok)
        Report(ReportLevel::Warn, ReportArea::Desktop, u"SHAppBarMessage ABM_NEW refused",
               kNoResultCode);
    return ok != 0;
}

RectI WinAppBarShell::QueryPos(WindowHandle window, const RectI& proposed) {
    APPBARDATA d = BarData(window);
    d.rc = ToRECT(proposed);
    (void)SHAppBarMessage(ABM_QUERYPOS, &d);
    return ToRectI(d.rc);
}

RectI WinAppBarShell::SetPos(WindowHandle window, const RectI& rect) {
    APPBARDATA d = BarData(window);
    d.rc = ToRECT(rect);
    (void)SHAppBarMessage(ABM_SETPOS, &d);
    return ToRectI(d.rc);
}

void WinAppBarShell::Remove(WindowHandle window) {
    APPBARDATA d = BarData(window);
    (void)SHAppBarMessage(ABM_REMOVE, &d);
}

bool WinAppBarShell::WorkArea(MonitorHandle monitor, RectI& out) {
    RectI bounds;
    return ReadMonitorAreas(ToHmonitor(monitor), out, bounds);
}

u64 WinAppBarShell::TickMs() {
    return GetTickCount64();
}

// --- The strips ------------------------------------------------------------------------------

void ViewStrips::Register(const std::vector<ViewStrip>& views, int stripHeight) {
    guard_.anyAppBar = false;
    for (const ViewStrip& v : views) {
        if (!v.window) continue;
        RegisterStrip(shell_, guard_, TargetOf(v), stripHeight, *v.stripRect, *v.appBarRegistered);
    }
}

void ViewStrips::Remove(const ViewStrip& v) {
    if (v.window)
        RemoveStrip(shell_, guard_, FromHwnd(v.window), *v.stripRect, *v.appBarRegistered);
}

void ViewStrips::RemoveAll(const std::vector<ViewStrip>& views) {
    for (const ViewStrip& v : views) Remove(v);
    guard_.anyAppBar = false;
}

void ViewStrips::RemoveEverything() {
    RemoveAllRegisteredStrips(shell_, guard_);
}

}  // namespace bw
