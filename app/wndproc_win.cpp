// The main window is the program's mailbox: hotkeys, notifications and shutdown arrive here.
#include <windows.h>
#include <shellapi.h>
#include <wtsapi32.h>

#include <optional>

#include "app/win_app_win.h"
#include "desktop/monitors_win.h"
#include "desktop/power_win.h"
#include "gfx/views_win.h"
#include "tank/food.h"

namespace bw {

namespace {

void OnDestroy(HWND hwnd) {
    WinApp& win = Win();
    if (win.rawInputRegistered) {
        RAWINPUTDEVICE dev{};
        dev.usUsagePage = 1;
        dev.usUsage = 6;
        dev.dwFlags = RIDEV_REMOVE;
        dev.hwndTarget = nullptr;
        RegisterRawInputDevices(&dev, 1, sizeof(dev));
        win.rawInputRegistered = false;
    }
    RemoveAllStripsAtExit();
    DestroySecondaryViews();
    UnregisterHotKey(hwnd, kHotkeyQuit);
    UnregisterHotKey(hwnd, kHotkeyFeed);
    if (win.sessionNotifyRegistered) {
        UnregisterSessionNotices(hwnd);
        win.sessionNotifyRegistered = false;
    }
    UnregisterDisplayStateNotices(win.displayNotify);
    win.displayNotify = nullptr;
    win.mainWindow = nullptr;
    PostQuitMessage(0);
}

LRESULT OnPowerBroadcast(WPARAM wp, LPARAM lp) {
    if (wp == PBT_APMPOWERSTATUSCHANGE) {
        App().lowPower = ReadLowPower();
    } else if (wp == PBT_POWERSETTINGCHANGE) {
        if (std::optional<bool> off = DisplayOffFromBroadcast(lp)) App().displayOff = *off;
    }
    return 1;
}

// The program's own toolbar calls make the shell send these too; they are ignored then.
void DebouncedRebuild() {
    if (StripNoticeRebuilds()) App().viewsRebuildRequest = true;
}

}  // namespace

LRESULT CALLBACK MainWndProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WinApp& win = Win();
    if (win.taskbarCreatedMessage != 0 && msg == win.taskbarCreatedMessage) return 0;
    if (win.openSettingsMessage != 0 && msg == win.openSettingsMessage) return 0;
    switch (msg) {
        case WM_DESTROY:
            OnDestroy(hwnd);
            return 0;
        case WM_DISPLAYCHANGE:
        case WM_DPICHANGED:
            App().viewsRebuildRequest = true;
            return 0;
        case WM_POWERBROADCAST:
            return OnPowerBroadcast(wp, lp);
        case WM_WTSSESSION_CHANGE:
            if (wp == WTS_SESSION_LOCK || wp == WTS_SESSION_UNLOCK)
                App().sessionLocked = wp == WTS_SESSION_LOCK;
            return 0;
        case WM_HOTKEY:
            if (wp == kHotkeyQuit) {
                DestroyWindow(hwnd);
            } else if (wp == kHotkeyFeed) {
                POINT pt{};
                if (GetCursorPos(&pt))
                    FeedAt(TheTank(), {static_cast<float>(pt.x), static_cast<float>(pt.y)});
            }
            return 0;
        case kMsgStripNotify:
            if (wp == ABN_POSCHANGED) DebouncedRebuild();
            return 0;
        case WM_SETTINGCHANGE:
            if (wp == SPI_SETWORKAREA) {
                DebouncedRebuild();
                return 0;
            }
            break;
        case WM_MOUSEACTIVATE:
            return MA_NOACTIVATE;
        default:
            break;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

}  // namespace bw
