// Runs the real desktop scan and reports what it saw, for the window-scan tests and for
// looking at a desktop by hand.
//
//   windowscan.exe <command file> <output file>
//   scan:  one scan (movement measured against the previous scan) and the ledges over the
//          monitors' work areas at scale 1
//   probe: which platform facilities answer (monitors, DWM attributes, desktop toolbar,
//          power), one "fact" line each
//   click <x> <y>: the desktop click test at that point
//   quit
#include <windows.h>

#include <shellapi.h>

#include <dwmapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "base/report.h"
#include "desktop/desktop_win.h"
#include "desktop/monitors_win.h"
#include "desktop/power_win.h"
#include "tank/terrain.h"
#include "tests/helpers/helper_io.h"

namespace {

using namespace bw;
using namespace bw::helper;

std::string Rect(const RectI& r) {
    char b[96];
    std::snprintf(b, sizeof(b), "%d,%d,%d,%d", r.left, r.top, r.right, r.bottom);
    return b;
}

std::string Title(WindowHandle w) {
    wchar_t t[256];
    const int n = GetWindowTextW(ToHwnd(w), t, 256);
    return Utf8(t, n);
}

std::string ClassOf(WindowHandle w) {
    wchar_t c[65];
    return Utf8(c, WindowClassName(ToHwnd(w), c));
}

std::vector<ViewGeom> Views() {
    std::vector<MonitorInfo> mons;
    EnumerateMonitors(mons);
    std::vector<ViewGeom> views;
    for (const MonitorInfo& m : mons) {
        ViewGeom v;
        RectI bounds;
        if (!ReadMonitorAreas(ToHmonitor(m.handle), v.window, bounds)) v.window = m.bounds;
        v.monitor = m.bounds;
        views.push_back(v);
    }
    return views;
}

struct Scanner {
    WinDesktop desktop;
    MovementMemory memory;
    std::vector<WindowInfo> windows;
    std::vector<Ledge> ledges;
    LARGE_INTEGER freq{}, last{};
    int count = 0;

    void Scan(const std::wstring& out) {
        std::vector<ViewGeom> views = Views();
        if (!views.empty()) desktop.SetDesktopMonitor(views[0].monitor);
        LARGE_INTEGER now;
        QueryPerformanceCounter(&now);
        const float dt = last.QuadPart ? float(double(now.QuadPart - last.QuadPart) / double(freq.QuadPart)) : 0.1f;
        last = now;
        desktop.EnumerateWindows(windows);
        MeasureMovement(windows, memory, dt);
        BuildLedges(windows, views, ledges);
        char b[512];
        std::snprintf(b, sizeof(b), "scan %d dt=%.6f windows=%zu", ++count, dt, windows.size());
        AppendLine(out, b);
        for (size_t i = 0; i < windows.size(); ++i) {
            const WindowInfo& w = windows[i];
            std::snprintf(b, sizeof(b), "window %zu move=%g,%g vel=%g,%g rect=%s class=%s title=%s", i,
                          w.movement.x, w.movement.y, w.velocity.x, w.velocity.y,
                          Rect(w.rect).c_str(), ClassOf(w.window).c_str(), Title(w.window).c_str());
            AppendLine(out, b);
        }
        for (const Ledge& l : ledges) {
            std::snprintf(b, sizeof(b), "ledge %g %g %g title=%s", l.left, l.right, l.height,
                          l.window ? Title(l.window).c_str() : "");
            AppendLine(out, b);
        }
        AppendLine(out, "end " + std::to_string(count));
    }
};

std::wstring gOut;

// Reports become "log" lines of the output, so a test can count them.
// The caller's last error survives, so a probe line can still show it.
void LogToOutput(void*, const ReportEntry& entry) {
    const DWORD lastError = GetLastError();
    char16_t line[512];
    const size_t n = FormatReportLine(entry, line, 512);
    AppendLine(gOut, "log " + Utf8(reinterpret_cast<const wchar_t*>(line), static_cast<int>(n)));
    SetLastError(lastError);
}

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

void Fact(const std::wstring& out, const std::string& line) { AppendLine(out, "fact " + line); }

void Probe(HINSTANCE inst, const std::wstring& out) {
    char b[512];
    std::vector<MonitorInfo> mons;
    EnumerateMonitors(mons);
    for (const MonitorInfo& m : mons) {
        RectI work, bounds;
        const bool ok = ReadMonitorAreas(ToHmonitor(m.handle), work, bounds);
        std::snprintf(b, sizeof(b), "monitor id=%s name=%s bounds=%s work=%s primary=%d",
                      Utf8(reinterpret_cast<const wchar_t*>(m.id.c_str())).c_str(),
                      Utf8(reinterpret_cast<const wchar_t*>(m.name.c_str())).c_str(),
                      Rect(m.bounds).c_str(), ok ? Rect(work).c_str() : "?", m.primary ? 1 : 0);
        Fact(out, b);
    }
    UINT32 paths = 0, modes = 0;
    const LONG sizes = GetDisplayConfigBufferSizes(QDC_ONLY_ACTIVE_PATHS, &paths, &modes);
    std::snprintf(b, sizeof(b), "displayconfig sizes=%ld paths=%u", sizes, paths);
    Fact(out, b);

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.lpszClassName = L"BrinewickScanProbe";
    RegisterClassW(&wc);
    HWND plain = CreateWindowExW(0, wc.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 50, 60, 300, 200, nullptr, nullptr, inst, nullptr);
    DWORD cloaked = 7;
    RECT frame{};
    const HRESULT hc = DwmGetWindowAttribute(plain, 14, &cloaked, sizeof(cloaked));
    const HRESULT hf = DwmGetWindowAttribute(plain, 9, &frame, sizeof(frame));
    RECT wr{};
    GetWindowRect(plain, &wr);
    std::snprintf(b, sizeof(b), "dwm cloaked_hr=0x%08lX cloaked=%lu frame_hr=0x%08lX frame=%s window=%s",
                  static_cast<unsigned long>(hc), cloaked, static_cast<unsigned long>(hf),
                  Rect(ToRectI(frame)).c_str(), Rect(ToRectI(wr)).c_str());
    Fact(out, b);
    DestroyWindow(plain);

    // A desktop toolbar on the primary monitor, as the overlay registers it.
    HWND bar = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, wc.lpszClassName, L"Brinewick",
                               WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, inst, nullptr);
    HMONITOR mon = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    RectI workBefore, bounds, workAfter, workRemoved;
    (void)ReadMonitorAreas(mon, workBefore, bounds);
    RectI strip;
    bool registered = false;
    ViewStrips strips;
    const ViewStrip view{bar, mon, bounds, 1.0f, &strip, &registered};
    strips.Register({view}, 110);
    const RectI stripSet = strip;
    const bool wasRegistered = registered;
    PumpFor(100);
    (void)ReadMonitorAreas(mon, workAfter, bounds);
    const bool quietAfterOwnCall = !strips.NoticeRebuilds();
    strips.Remove(view);
    PumpFor(100);
    (void)ReadMonitorAreas(mon, workRemoved, bounds);
    std::snprintf(b, sizeof(b),
                  "appbar registered=%d strip=%s work_changed=%d work_before=%s work_with_strip=%s "
                  "work_removed=%s quiet=%d",
                  wasRegistered ? 1 : 0, Rect(stripSet).c_str(), workAfter == workBefore ? 0 : 1,
                  Rect(workBefore).c_str(), Rect(workAfter).c_str(), Rect(workRemoved).c_str(),
                  quietAfterOwnCall ? 1 : 0);
    Fact(out, b);
    strips.RemoveEverything();
    DestroyWindow(bar);

    // What lies under an empty spot of the desktop, for the desktop click test.
    {
        WinDesktop d;
        HWND under = WindowFromPoint({5, 5});
        HWND root = under ? GetAncestor(under, GA_ROOT) : nullptr;
        HWND progman = FindWindowW(L"Progman", nullptr);
        std::snprintf(b, sizeof(b), "desktop under=%s root=%s progman=%s progman_visible=%d click_is_desktop=%d",
                      under ? ClassOf(FromHwnd(under)).c_str() : "-",
                      root ? ClassOf(FromHwnd(root)).c_str() : "-", progman ? "yes" : "no",
                      progman && IsWindowVisible(progman) ? 1 : 0, d.IsDesktopAt({5, 5}) ? 1 : 0);
        Fact(out, b);
    }
    const std::optional<u32> last = LastInputTick();
    SetLastError(0);
    const bool efficiency = RequestEfficiencyMode();
    const DWORD efficiencyError = GetLastError();
    std::snprintf(b, sizeof(b), "power low=%d efficiency=%d efficiency_error=%lu lastinput=%s away=%d",
                  ReadLowPower() ? 1 : 0, efficiency ? 1 : 0, efficiencyError,
                  last ? "ok" : "failed", UserAwayNow(false) ? 1 : 0);
    Fact(out, b);
    AppendLine(out, "end probe");
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
    SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    CommandFile commands(argv[1]);
    const std::wstring out = argv[2];
    gOut = out;
    SetReportSink({&LogToOutput, nullptr});
    Scanner s;
    QueryPerformanceFrequency(&s.freq);
    AppendLine(out, "ready");
    for (;;) {
        if (!PumpFor(20)) return 0;
        std::string line;
        while (commands.Next(line)) {
            if (line == "quit") return 0;
            if (line == "scan") s.Scan(out);
            else if (line == "probe") Probe(inst, out);
            else if (line.rfind("click ", 0) == 0) {
                float x = 0, y = 0;
                std::sscanf(line.c_str() + 6, "%f %f", &x, &y);
                AppendLine(out, line + " desktop=" + (s.desktop.IsDesktopAt({x, y}) ? "1" : "0"));
            }
            else AppendLine(out, "bad " + line);
        }
    }
}
