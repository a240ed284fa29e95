/*
 * Exercises the rules that decide whether a top-level window counts as a rock, is skipped or ends
 * the scan. The main test starts each row from one ordinary window that passes every rule, changes
 * a few facts and compares the verdict, so a failure points at the rule those facts touch. The
 * second test checks the class name helpers that the verdict relies on.
 */
#include <gtest/gtest.h>

#include <climits>

#include "desktop/window_rules.h"

namespace bw {
namespace {

// Stands in for the monitor of view 0. A desktop window gives Stop only when its rectangle
// contains all of this one, so a right edge of 1919 is already too short.
const RectI kMonitor{0, 0, 1920, 1080};

// Every rule must let this window through, or rows expecting Skip could pass for the wrong reason.
// The frame is 786 x 593, well above the minimum of 40, and the style bits stay 0.
WindowFacts Plain() {
    WindowFacts f;
    f.visible = true;
    f.className = u"Notepad";
    f.windowRect = {100, 100, 900, 700};
    f.frame = {107, 100, 893, 693};
    f.titleLength = 8;
    return f;
}

TEST(WindowRules, TableInRuleOrder) {
    struct Case {
        const char* name;
        // A plain function pointer is enough because the lambdas capture nothing; kMonitor is
        // reachable from them as a namespace-scope constant.
        void (*change)(WindowFacts&);
        ScanVerdict verdict;
    };
    // Rows that break two rules at once pin the order: Progman with the tool window style must
    // give Stop, so the desktop rule has to come before the style rule, while a hidden Progman
    // must give Skip. The huge frame is 4294967295 wide in 64 bits; in 32 bits that would wrap to
    // -1 and be skipped.
    const Case cases[] = {
        {"ordinary titled window", [](WindowFacts&) {}, ScanVerdict::Count},
        {"our own overlay", [](WindowFacts& f) { f.isOverlay = true; }, ScanVerdict::Skip},
        {"hidden", [](WindowFacts& f) { f.visible = false; }, ScanVerdict::Skip},
        {"minimised", [](WindowFacts& f) { f.iconic = true; }, ScanVerdict::Skip},
        {"desktop over the monitor stops",
         [](WindowFacts& f) { f.className = u"Progman"; f.windowRect = kMonitor; },
         ScanVerdict::Stop},
        {"WorkerW larger than the monitor stops",
         [](WindowFacts& f) { f.className = u"WorkerW"; f.windowRect = {-5, -5, 4000, 1200}; },
         ScanVerdict::Stop},
        {"WorkerW one pixel short is only skipped",
         [](WindowFacts& f) { f.className = u"WorkerW"; f.windowRect = {0, 0, 1919, 1080}; },
         ScanVerdict::Skip},
        {"hidden desktop does not stop",
         [](WindowFacts& f) { f.className = u"Progman"; f.windowRect = kMonitor; f.visible = false; },
         ScanVerdict::Skip},
        {"a tool window covering the monitor with class Progman still stops",
         [](WindowFacts& f) { f.className = u"Progman"; f.windowRect = kMonitor; f.exStyle = kExToolWindow; },
         ScanVerdict::Stop},
        {"class names compare exactly",
         [](WindowFacts& f) { f.className = u"progman"; f.windowRect = kMonitor; },
         ScanVerdict::Count},
        {"tool window", [](WindowFacts& f) { f.exStyle = kExToolWindow; }, ScanVerdict::Skip},
        {"click-through overlay",
         [](WindowFacts& f) { f.exStyle = kExLayered | kExTransparent; }, ScanVerdict::Skip},
        {"layered alone is a rock", [](WindowFacts& f) { f.exStyle = kExLayered; },
         ScanVerdict::Count},
        {"transparent alone is a rock", [](WindowFacts& f) { f.exStyle = kExTransparent; },
         ScanVerdict::Count},
        {"cloaked", [](WindowFacts& f) { f.cloaked = true; }, ScanVerdict::Skip},
        {"taskbar", [](WindowFacts& f) { f.className = u"Shell_TrayWnd"; }, ScanVerdict::Skip},
        {"second taskbar", [](WindowFacts& f) { f.className = u"Shell_SecondaryTrayWnd"; },
         ScanVerdict::Skip},
        {"small WorkerW", [](WindowFacts& f) { f.className = u"WorkerW"; }, ScanVerdict::Skip},
        {"untitled", [](WindowFacts& f) { f.titleLength = 0; }, ScanVerdict::Skip},
        {"untitled app window",
         [](WindowFacts& f) { f.titleLength = 0; f.exStyle = kExAppWindow; }, ScanVerdict::Count},
        {"30 x 300 is too narrow", [](WindowFacts& f) { f.frame = {0, 0, 30, 300}; },
         ScanVerdict::Skip},
        {"39 high is too low", [](WindowFacts& f) { f.frame = {0, 0, 300, 39}; },
         ScanVerdict::Skip},
        {"40 x 40 counts", [](WindowFacts& f) { f.frame = {10, 10, 50, 50}; },
         ScanVerdict::Count},
        {"the frame decides the size, not the window rectangle",
         [](WindowFacts& f) { f.windowRect = {0, 0, 45, 45}; f.frame = {3, 0, 42, 45}; },
         ScanVerdict::Skip},
        {"inverted huge frame is not huge",
         [](WindowFacts& f) { f.frame = {INT_MAX, INT_MAX, INT_MIN, INT_MIN}; },
         ScanVerdict::Skip},
        {"huge frame counts",
         [](WindowFacts& f) { f.frame = {INT_MIN, INT_MIN, INT_MAX, INT_MAX}; },
         ScanVerdict::Count},
    };
    for (const Case& c : cases) {
        // A fresh copy for each row keeps one row's changes from leaking into the next.
        WindowFacts f = Plain();
        c.change(f);
        EXPECT_EQ(c.verdict, JudgeWindow(f, kMonitor)) << c.name;
    }
}

TEST(WindowRules, ShellClasses) {
    for (std::u16string_view c : {u"Progman", u"WorkerW"}) {
        EXPECT_TRUE(IsDesktopClass(c));
        EXPECT_TRUE(IsShellClass(c));
    }
    // Taskbars belong to the shell but not to the desktop, so they are skipped and can't end the
    // scan, even when they cover the monitor.
    for (std::u16string_view c : {u"Shell_TrayWnd", u"Shell_SecondaryTrayWnd"}) {
        EXPECT_FALSE(IsDesktopClass(c));
        EXPECT_TRUE(IsShellClass(c));
    }
    // Near misses: the empty default, a trailing space and a bare prefix show that the whole name
    // has to match.
    for (std::u16string_view c : {u"", u"Progman ", u"Worker", u"CabinetWClass"}) {
        EXPECT_FALSE(IsDesktopClass(c));
        EXPECT_FALSE(IsShellClass(c));
    }
}

}  // namespace
}  // namespace bw
