#include "desktop/desktop_win.h"

#include <dwmapi.h>

#include <cmath>
#include <string_view>

#include "base/report.h"
#include "desktop/window_rules.h"

namespace bw {
namespace {

// DWM attribute numbers, as documented (older SDK headers lack the cloaked one).
constexpr DWORD kDwmExtendedFrameBounds = 9;
constexpr DWORD kDwmCloaked = 14;

// Said once per process, not per scan or per desktop: the log wants the fault, not a line a
// frame.
bool gCloakReported = false;
bool gFrameReported = false;

std::u16string_view AsU16(const wchar_t* s, int n) {
    static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide strings are UTF-16");
    return {reinterpret_cast<const char16_t*>(s), static_cast<size_t>(n > 0 ? n : 0)};
}

bool IsCloaked(HWND hwnd) {
    DWORD cloaked = 0;
    const HRESULT hr = DwmGetWindowAttribute(hwnd, kDwmCloaked, &cloaked, sizeof(cloaked));
    if (FAILED(hr)) {
        ReportOnce(gCloakReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"DwmGetWindowAttribute DWMWA_CLOAKED failed", hr);
        return false;
    }
    return cloaked != 0;
}

RectI VisibleFrame(HWND hwnd, const RectI& windowRect) {
    RECT r{};
    const HRESULT hr = DwmGetWindowAttribute(hwnd, kDwmExtendedFrameBounds, &r, sizeof(r));
    if (FAILED(hr)) {
        ReportOnce(gFrameReported, ReportLevel::Warn, ReportArea::Desktop,
                   u"DwmGetWindowAttribute DWMWA_EXTENDED_FRAME_BOUNDS failed", hr);
        return windowRect;
    }
    return ToRectI(r);
}

LONG ToCoord(float v) {
    if (!(v == v)) return 0;  // NaN
    if (v > 1.0e9f) return 1000000000;
    if (v < -1.0e9f) return -1000000000;
    return static_cast<LONG>(std::lround(v));
}

}  // namespace

int WindowClassName(HWND hwnd, wchar_t (&buffer)[65]) {
    const int n = GetClassNameW(hwnd, buffer, 65);
    if (n <= 0) buffer[0] = 0;
    return n > 0 ? n : 0;
}

void WinDesktop::EnumerateWindows(std::vector<WindowInfo>& out) {
    out.clear();
    scanMonitor_ = monitor_;
    if (scanMonitor_.Empty())
        scanMonitor_ = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    out_ = &out;
    // EnumWindows reports failure also when the callback stopped it; the list holds what
    // was seen either way.
    (void)EnumWindows(&WinDesktop::Visit, reinterpret_cast<LPARAM>(this));
    out_ = nullptr;
}

BOOL CALLBACK WinDesktop::Visit(HWND hwnd, LPARAM self) {
    return reinterpret_cast<WinDesktop*>(self)->VisitOne(hwnd) ? TRUE : FALSE;
}

bool WinDesktop::VisitOne(HWND hwnd) {
    WindowFacts f;
    f.isOverlay = overlay_ && hwnd == overlay_;
    f.visible = IsWindowVisible(hwnd) != FALSE;
    f.iconic = IsIconic(hwnd) != FALSE;
    // Most top-level windows are hidden: decide them before any further call.
    if (SkippedBeforeClass(f)) return true;

    wchar_t cls[65];
    f.className = AsU16(cls, WindowClassName(hwnd, cls));
    RECT wr{};
    if (!GetWindowRect(hwnd, &wr)) return true;  // gone while we looked
    f.windowRect = ToRectI(wr);
    f.exStyle = static_cast<u32>(GetWindowLongPtrW(hwnd, GWL_EXSTYLE));
    // The cheap rules first: the DWM reads are only for windows that could still count.
    WindowFacts early = f;
    early.titleLength = 1;
    early.frame = {0, 0, kMinRockSize, kMinRockSize};
    const ScanVerdict first = JudgeWindow(early, scanMonitor_);
    if (first == ScanVerdict::Stop) return false;
    if (first == ScanVerdict::Skip) return true;

    f.cloaked = IsCloaked(hwnd);
    f.titleLength = GetWindowTextLengthW(hwnd);
    f.frame = f.cloaked ? f.windowRect : VisibleFrame(hwnd, f.windowRect);
    switch (JudgeWindow(f, scanMonitor_)) {
    case ScanVerdict::Stop:
        return false;
    case ScanVerdict::Skip:
        return true;
    case ScanVerdict::Count:
        break;
    }
    WindowInfo w;
    w.window = FromHwnd(hwnd);
    w.rect = f.frame;
    out_->push_back(w);
    return true;
}

ForegroundInfo WinDesktop::Foreground() {
    ForegroundInfo fg;
    HWND h = GetForegroundWindow();
    if (!h) return fg;
    fg.window = FromHwnd(h);
    RECT r{};
    if (GetWindowRect(h, &r)) fg.rect = ToRectI(r);
    return fg;
}

Vec2 WinDesktop::CursorPos() {
    POINT p{};
    // Fails on the secure desktop; the last position is the best answer then.
    if (GetCursorPos(&p)) lastCursor_ = {static_cast<float>(p.x), static_cast<float>(p.y)};
    return lastCursor_;
}

bool WinDesktop::PrimaryButtonDown() {
    const int vk = GetSystemMetrics(SM_SWAPBUTTON) ? VK_RBUTTON : VK_LBUTTON;
    return (GetAsyncKeyState(vk) & 0x8000) != 0;
}

bool WinDesktop::IsDesktopAt(Vec2 p) {
    const POINT pt{ToCoord(p.x), ToCoord(p.y)};
    HWND h = WindowFromPoint(pt);
    if (!h) return false;
    // Without a shell (explorer not running, Wine) the bare desktop window is what lies
    // under an empty spot; a click there is a desktop click too.
    if (h == GetDesktopWindow()) return true;
    if (HWND root = GetAncestor(h, GA_ROOT)) h = root;
    wchar_t cls[65];
    return IsDesktopClass(AsU16(cls, WindowClassName(h, cls)));
}

}  // namespace bw
