#include "shell/hotkeys_win.h"

#include "base/messages.h"
#include "base/win_util.h"
#include "tank/food.h"

namespace bw {

namespace {

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;

HWND gWindow = nullptr;
Tank* gTank = nullptr;

}  // namespace

void StartHotkeys(HWND window, bool feedHotkey, Tank* tank) {
    gWindow = window;
    gTank = tank;
    RegisterHotKey(window, kHotkeyQuit, kModifiers, 0x51);  // Q
    if (feedHotkey) RegisterHotKey(window, kHotkeyFeed, kModifiers, 0x46);  // F
}

void StopHotkeys() {
    if (!gWindow) return;
    UnregisterHotKey(gWindow, kHotkeyQuit);
    UnregisterHotKey(gWindow, kHotkeyFeed);
    gWindow = nullptr;
}

std::optional<i64> OnHotkey(const WindowMessage& m) {
    if (m.wParam == kHotkeyQuit) {
        DestroyWindow(ToHwnd(m.window));
    } else if (m.wParam == kHotkeyFeed && gTank) {
        POINT pt{};
        if (GetCursorPos(&pt)) FeedAt(*gTank, {static_cast<float>(pt.x), static_cast<float>(pt.y)});
    }
    return 0;
}

}  // namespace bw
