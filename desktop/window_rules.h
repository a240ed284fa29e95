// Which top-level windows count as rocks, decided from facts the window scan reads. The
// Windows side gathers the facts; the decisions stay here where a table can test them.
#pragma once

#include <string_view>
#include "base/geom.h"

namespace bw {

// Extended window styles the rules look at (values as documented for Win32).
constexpr u32 kExToolWindow = 0x00000080;
constexpr u32 kExTransparent = 0x00000020;
constexpr u32 kExAppWindow = 0x00040000;
constexpr u32 kExLayered = 0x00080000;

// Windows narrower or lower than this are not counted.
constexpr i32 kMinRockSize = 40;

// The desktop itself: "Progman" or "WorkerW".
bool IsDesktopClass(std::u16string_view className);
// The desktop or a taskbar.
bool IsShellClass(std::u16string_view className);

// What the scan knows about one top-level window.
struct WindowFacts {
    bool isOverlay = false;  // the program's main overlay window
    bool visible = false;
    bool iconic = false;
    std::u16string_view className;
    RectI windowRect;  // GetWindowRect
    u32 exStyle = 0;
    bool cloaked = false;
    int titleLength = 0;
    RectI frame;  // the visible frame (extended frame bounds, else windowRect)
};

enum class ScanVerdict {
    Count,  // a rock
    Skip,
    Stop,  // the desktop: every window after it lies behind it
};

// Step one only (overlay, hidden, minimised), so the scan can skip the rest of the reads.
bool SkippedBeforeClass(const WindowFacts& f);

// All rules in order. desktopMonitor is view 0's monitor rectangle.
ScanVerdict JudgeWindow(const WindowFacts& f, const RectI& desktopMonitor);

}  // namespace bw
