/*
 * Runs the desktop code against the live system, with real windows, monitors and the shell's
 * taskbar. Most tests create windows through Window, pump messages so the system catches up, and
 * compare the answers of WinDesktop, ForegroundReader or ViewStrips with what Windows itself
 * reports. The results therefore depend on the session they run in, including what else is on the
 * screen. The power broadcast test is the exception and feeds in a record built by hand.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <dwmapi.h>

#include <cstddef>
#include <cstring>
#include <algorithm>
#include <set>
#include <vector>

#include "desktop/desktop_win.h"
#include "desktop/monitors_win.h"
#include "desktop/power_win.h"

namespace bw {
namespace {

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcW(h, m, w, l); }

// The static initializer registers the class on the first call only, since registering the same
// name twice fails. The foreground test expects this name literally, so change both together.
const wchar_t* TestClass() {
    static const wchar_t* name = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"BrinewickDesktopWinTest";
        RegisterClassW(&wc);
        return wc.lpszClassName;
    }();
    return name;
}

// Five rounds with 10 ms pauses, so messages that arrive only after an earlier round are handled
// too.
void Pump() {
    MSG msg;
    for (int i = 0; i < 5; ++i) {
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
        Sleep(10);
    }
}

struct Window {
    HWND h = nullptr;
    // Popups by default: Wine waits up to 2 s for a framed window to be unmapped.
    Window(const wchar_t* title, RECT r, DWORD exStyle = 0, DWORD style = WS_POPUP) {
        // The rectangle holds edges while CreateWindowExW wants a size: {100, 100, 500, 400}
        // becomes 400 by 300 at (100, 100).
        h = CreateWindowExW(exStyle, TestClass(), title, style, r.left, r.top, r.right - r.left,
                            r.bottom - r.top, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
        ShowWindow(h, SW_SHOWNOACTIVATE);
        Pump();
    }
    ~Window() { DestroyWindow(h); }
    // A copy would destroy the same window twice.
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
};

// The result points into the list, so it must not be used after the list is filled again.
const WindowInfo* Find(const std::vector<WindowInfo>& list, HWND h) {
    for (const WindowInfo& w : list)
        if (w.window == FromHwnd(h)) return &w;
    return nullptr;
}

// A window that is not listed gets the list's size, which places it behind all listed ones. In the
// z-order check a missing front window therefore fails the comparison.
size_t IndexOf(const std::vector<WindowInfo>& list, HWND h) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].window == FromHwnd(h)) return i;
    return list.size();
}

TEST(DesktopWin, MonitorsPrimaryFirstWithNames) {
    std::vector<MonitorInfo> mons;
    EnumerateMonitors(mons);
    ASSERT_FALSE(mons.empty());
    EXPECT_TRUE(mons[0].primary);
    std::set<std::u16string> ids;
    for (const MonitorInfo& m : mons) {
        EXPECT_FALSE(m.name.empty());
        EXPECT_FALSE(m.bounds.Empty());
        // insert reports false for an id already in the set, so this checks that no two monitors
        // share one.
        EXPECT_TRUE(ids.insert(m.id).second);
        MonitorInfo again;
        ASSERT_TRUE(ReadMonitor(ToHmonitor(m.handle), again));
        EXPECT_EQ(m.id, again.id);
        EXPECT_EQ(m.bounds, again.bounds);
        RectI work, bounds;
        ASSERT_TRUE(ReadMonitorAreas(ToHmonitor(m.handle), work, bounds));
        EXPECT_TRUE(bounds.ContainsRect(work));
    }
    MonitorInfo none;
    EXPECT_FALSE(ReadMonitor(nullptr, none));
}

TEST(DesktopWin, ScanCountsTitledWindowsInZOrderAndSkipsTheRest) {
    Window rock(L"wt rock", {100, 100, 500, 400});
    Window untitled(L"", {150, 150, 450, 350});
    Window overlay(L"wt overlay", {0, 0, 800, 600}, WS_EX_LAYERED | WS_EX_TRANSPARENT);
    // A layered window is not shown until its attributes are set. Full opacity makes it really
    // visible, so the scan has to leave it out for another reason.
    SetLayeredWindowAttributes(overlay.h, 0, 255, LWA_ALPHA);
    Window tool(L"wt tool", {200, 200, 600, 500}, WS_EX_TOOLWINDOW);
    // Without a title, but WS_EX_APPWINDOW makes it count all the same.
    Window appUntitled(L"", {600, 100, 900, 400}, WS_EX_APPWINDOW);
    Window front(L"wt front", {300, 300, 700, 600});
    SetWindowPos(front.h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();

    WinDesktop d;
    std::vector<WindowInfo> list;
    d.EnumerateWindows(list);
    const WindowInfo* r = Find(list, rock.h);
    ASSERT_NE(nullptr, r);
    RECT wr;
    GetWindowRect(rock.h, &wr);
    RECT frame;
    // The visible frame where the system reports one, else the window rectangle.
    if (FAILED(DwmGetWindowAttribute(rock.h, DWMWA_EXTENDED_FRAME_BOUNDS, &frame, sizeof(frame))))
        frame = wr;
    EXPECT_EQ(ToRectI(frame), r->rect);
    // This is the desktop's first scan, so there is no earlier position to have moved from.
    EXPECT_EQ(Vec2(0, 0), r->movement);
    EXPECT_EQ(nullptr, Find(list, untitled.h));
    EXPECT_EQ(nullptr, Find(list, overlay.h));
    EXPECT_EQ(nullptr, Find(list, tool.h));
    EXPECT_NE(nullptr, Find(list, appUntitled.h));
    EXPECT_LT(IndexOf(list, front.h), IndexOf(list, rock.h));

    // The window named as the overlay is left out of the scan although it is otherwise listed.
    // Clearing it afterwards matters, because the last check expects rock to be back.
    d.SetOverlayWindow(rock.h);
    d.EnumerateWindows(list);
    EXPECT_EQ(nullptr, Find(list, rock.h));
    d.SetOverlayWindow(nullptr);

    // One window is hidden and the other minimized; both must drop out of the next scan.
    ShowWindow(front.h, SW_HIDE);
    ShowWindow(appUntitled.h, SW_SHOWMINNOACTIVE);
    Pump();
    d.EnumerateWindows(list);
    EXPECT_EQ(nullptr, Find(list, front.h));
    EXPECT_EQ(nullptr, Find(list, appUntitled.h));
    EXPECT_NE(nullptr, Find(list, rock.h));
}

TEST(DesktopWin, ClickOnAWindowIsNoDesktopClick) {
    Window w(L"wt click", {100, 100, 500, 400});
    // Topmost, so that ordinary windows already on the screen do not cover the clicked point.
    SetWindowPos(w.h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    WinDesktop d;
    EXPECT_FALSE(d.IsDesktopAt({300, 250}));
    (void)d.IsDesktopAt({NAN, 1e30f});  // odd input must not crash
}

TEST(DesktopWin, ClickThroughTheOverlayReachesTheDesktop) {
    // A click-through overlay like the program's views over an empty part of the screen.
    Window overlay(L"Brinewick", {1000, 600, 1400, 900},
                   WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW);
    SetLayeredWindowAttributes(overlay.h, 0, 255, LWA_ALPHA);
    Pump();
    WinDesktop d;
    // The point is the centre of the overlay. This expects no other window of the session to lie
    // there.
    EXPECT_TRUE(d.IsDesktopAt({1200, 750}));
    Window w(L"wt under", {1100, 650, 1300, 850});
    // The overlay goes back above the new window, so the answer has to look through the overlay
    // and find the window beneath it.
    SetWindowPos(overlay.h, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    Pump();
    EXPECT_FALSE(d.IsDesktopAt({1200, 750}));
}

TEST(DesktopWin, ForegroundFactsNameTheWindowAndItsClass) {
    Window w(L"wt foreground", {0, 0, 640, 480});
    // Windows may refuse this request, so the checks that follow pass the handle to ReadWindow and
    // do not depend on it.
    SetForegroundWindow(w.h);
    Pump();
    ForegroundReader reader;
    ForegroundFacts f = reader.ReadWindow(w.h, w.h, nullptr, 0);
    EXPECT_TRUE(f.exists);
    EXPECT_TRUE(f.isMainWindow);
    EXPECT_FALSE(f.isViewWindow);
    EXPECT_EQ(u"BrinewickDesktopWinTest", f.className);
    RECT r;
    GetWindowRect(w.h, &r);
    EXPECT_EQ(ToRectI(r), f.rect);
    // The null entry must be passed over and the match found behind it.
    HWND views[2] = {nullptr, w.h};
    f = reader.ReadWindow(w.h, nullptr, views, 2);
    EXPECT_FALSE(f.isMainWindow);
    EXPECT_TRUE(f.isViewWindow);
    EXPECT_FALSE(reader.ReadWindow(nullptr, w.h, views, 2).exists);

    // Whichever window the system put in front, the loop's reader and the simulation's
    // desktop both name that one.
    const HWND front = GetForegroundWindow();
    // A second reader is needed because className points into the reader's own buffer. With a
    // single reader both facts would show the same text, and comparing them would prove nothing.
    ForegroundReader other;
    const ForegroundFacts expected = other.ReadWindow(front, w.h, nullptr, 0);
    const ForegroundFacts now = reader.Read(w.h, nullptr, 0);
    EXPECT_EQ(expected.exists, now.exists);
    EXPECT_EQ(expected.isMainWindow, now.isMainWindow);
    EXPECT_EQ(expected.className, now.className);
    EXPECT_EQ(expected.rect, now.rect);
    WinDesktop d;
    EXPECT_EQ(FromHwnd(front), d.Foreground().window);
}

TEST(DesktopWin, StripRegistersOncePositionsAndIsRemovedOnEveryPath) {
    Window bar(L"Brinewick", {0, 0, 10, 10}, WS_EX_TOOLWINDOW, WS_POPUP);
    HMONITOR mon = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    RectI workBefore, bounds;
    ASSERT_TRUE(ReadMonitorAreas(mon, workBefore, bounds));
    RectI strip;
    bool registered = false;
    ViewStrips strips;
    // The view carries pointers to strip and registered, so Register and Remove report through
    // these two locals.
    const ViewStrip view{bar.h, mon, bounds, 1.25f, &strip, &registered};
    strips.Register({view}, 110);
    ASSERT_TRUE(registered);
    EXPECT_TRUE(strips.AnyRegistered());
    // 110 at a scale of 1.25 is 137.5 pixels, rounded up to 138.
    EXPECT_EQ(138, strip.Height());
    EXPECT_LE(strip.bottom, bounds.bottom);
    EXPECT_GE(strip.top, bounds.top);
    EXPECT_EQ(1u, strips.Guard().registeredCount);
    EXPECT_FALSE(strips.NoticeRebuilds());  // our own call just happened

    // Unchanged sizes: no new position, so the quiet time is not extended.
    const u64 quiet = strips.Guard().appBarQuietUntil;
    const RectI first = strip;
    // Lets the tick counter move on, so a quiet time that was wrongly extended would differ from
    // the saved one.
    Sleep(20);
    strips.Register({view}, 110);
    EXPECT_EQ(first, strip);
    EXPECT_EQ(quiet, strips.Guard().appBarQuietUntil);

    strips.Remove(view);
    EXPECT_FALSE(registered);
    EXPECT_TRUE(strip.Empty());
    EXPECT_EQ(0u, strips.Guard().registeredCount);

    // The copy keeps the pointers to strip and registered, so the same locals follow the second
    // registration.
    ViewStrip unscaled = view;
    unscaled.dpiScale = 1.0f;
    strips.Register({unscaled}, 110);
    ASSERT_TRUE(registered);
    strips.RemoveEverything();
    EXPECT_EQ(0u, strips.Guard().registeredCount);
    EXPECT_FALSE(strips.AnyRegistered());
    strips.RemoveEverything();  // a second exit path is harmless
    // Gives the shell time to restore the work area before it is measured.
    Pump();
    RectI workAfter;
    ASSERT_TRUE(ReadMonitorAreas(mon, workAfter, bounds));
    EXPECT_EQ(workBefore, workAfter);  // nothing stays reserved
}

TEST(DesktopWin, DisplayStateFromAPowerBroadcastRecord) {
    // Spelled out: the GUID symbols need a library the program does not link.
    const GUID consoleDisplayState = {0x6fe69556, 0x704a, 0x47a0,
                                      {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    const GUID acDcPowerSource = {0x5d3e9a59, 0xe9d5, 0x4b00,
                                  {0xa6, 0xbd, 0xff, 0x34, 0xff, 0x51, 0x65, 0x48}};
    // POWERBROADCAST_SETTING declares just one data byte, so extra room is added for the 32-bit
    // value. The zeroed buffer already holds the value 0, display off.
    alignas(8) BYTE buf[sizeof(POWERBROADCAST_SETTING) + 8] = {};
    auto* rec = reinterpret_cast<POWERBROADCAST_SETTING*>(buf);
    rec->PowerSetting = consoleDisplayState;
    rec->DataLength = 4;
    BYTE* data = buf + offsetof(POWERBROADCAST_SETTING, Data);
    const LPARAM lp = reinterpret_cast<LPARAM>(buf);
    EXPECT_EQ(std::optional<bool>(true), DisplayOffFromBroadcast(lp));
    data[0] = 2;  // dimmed
    EXPECT_EQ(std::optional<bool>(false), DisplayOffFromBroadcast(lp));
    data[0] = 0;
    // The value is now 0x01000000; reading the first byte alone would give 0 and wrongly report
    // the display as off.
    data[3] = 1;  // the whole 32-bit value counts
    EXPECT_EQ(std::optional<bool>(false), DisplayOffFromBroadcast(lp));
    data[3] = 0;
    // One byte short of the 32-bit value, so the record means no change even though its bytes are
    // all zero.
    rec->DataLength = 3;
    EXPECT_EQ(std::nullopt, DisplayOffFromBroadcast(lp));
    rec->DataLength = 4;
    // Long enough again and still zero, so only the different setting can be why it is ignored.
    rec->PowerSetting = acDcPowerSource;
    EXPECT_EQ(std::nullopt, DisplayOffFromBroadcast(lp));
    EXPECT_EQ(std::nullopt, DisplayOffFromBroadcast(0));
    // Locked counts as away without the last input being read, so the result does not depend on
    // recent input.
    EXPECT_TRUE(UserAwayNow(true));
}

}  // namespace
}  // namespace bw
