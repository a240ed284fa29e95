#include "desktop/window_rules.h"

namespace bw {

bool IsDesktopClass(std::u16string_view c) { return c == u"Progman" || c == u"WorkerW"; }

bool IsShellClass(std::u16string_view c) {
    return IsDesktopClass(c) || c == u"Shell_TrayWnd" || c == u"Shell_SecondaryTrayWnd";
}

bool SkippedBeforeClass(const WindowFacts& f) { return f.isOverlay || !f.visible || f.iconic; }

ScanVerdict JudgeWindow(const WindowFacts& f, const RectI& desktopMonitor) {
    if (SkippedBeforeClass(f)) return ScanVerdict::Skip;
    // A desktop window over the whole first monitor ends the scan; a smaller one (a
    // WorkerW used for a wallpaper slide, say) is only skipped below.
    if (IsDesktopClass(f.className) && f.windowRect.ContainsRect(desktopMonitor))
        return ScanVerdict::Stop;
    if (f.exStyle & kExToolWindow) return ScanVerdict::Skip;
    if ((f.exStyle & kExLayered) && (f.exStyle & kExTransparent)) return ScanVerdict::Skip;
    if (f.cloaked) return ScanVerdict::Skip;
    if (IsShellClass(f.className)) return ScanVerdict::Skip;
    if (f.titleLength <= 0 && !(f.exStyle & kExAppWindow)) return ScanVerdict::Skip;
    // 64-bit sizes: an inverted rectangle with huge coordinates must not wrap to a big size.
    const i64 w = i64(f.frame.right) - f.frame.left;
    const i64 h = i64(f.frame.bottom) - f.frame.top;
    if (w < kMinRockSize || h < kMinRockSize) return ScanVerdict::Skip;
    return ScanVerdict::Count;
}

}  // namespace bw
