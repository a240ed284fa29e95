#include "shell/hotkeys_win.h"

#include "base/messages.h"
#include "base/win_util.h"
#include "diag/diagfile_win.h"
#include "tank/food.h"

namespace bw {

namespace {

constexpr UINT kModifiers = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;
static_assert(kModifiers == 0x4003, "Ctrl + Alt, no auto-repeat");
constexpr UINT kKeyQ = 0x51;
constexpr UINT kKeyF = 0x46;

HWND gWindow = nullptr;
Tank* gTank = nullptr;
bool gFeedOn = false;

// The developer modes note what a feeding dropped, so a test can check where food went
// before food is drawn.
void NoteFeeding(const Tank& t, POINT at, size_t before) {
    const size_t added = t.pellets.size() - before;
    double sumX = 0, sumY = 0;
    for (size_t i = before; i < t.pellets.size(); ++i) {
        sumX += t.pellets[i].position.x;
        sumY += t.pellets[i].position.y;
    }
    const double n = added ? static_cast<double>(added) : 1.0;
    DiagLine(L"feed at (%ld,%ld): %zu pellets around (%.0f,%.0f), %zu in the tank", at.x, at.y,
             added, sumX / n, sumY / n, t.pellets.size());
}

}  // namespace

void StartHotkeys(HWND window, bool feedHotkey, Tank* tank) {
    gWindow = window;
    gTank = tank;
    RegisterHotKey(window, kHotkeyQuit, kModifiers, kKeyQ);
    gFeedOn = false;
    SetFeedHotkey(feedHotkey);
}

bool SetFeedHotkey(bool on) {
    if (!gWindow) return false;
    UnregisterHotKey(gWindow, kHotkeyFeed);
    gFeedOn = on && RegisterHotKey(gWindow, kHotkeyFeed, kModifiers, kKeyF) != FALSE;
    return gFeedOn;
}

bool FeedHotkeyRegistered() { return gFeedOn; }

void StopHotkeys() {
    if (!gWindow) return;
    UnregisterHotKey(gWindow, kHotkeyQuit);
    UnregisterHotKey(gWindow, kHotkeyFeed);
    gFeedOn = false;
    gWindow = nullptr;
}

std::optional<i64> OnHotkey(const WindowMessage& m) {
    if (m.wParam == kHotkeyQuit) {
        DestroyWindow(ToHwnd(m.window));
    } else if (m.wParam == kHotkeyFeed && gTank) {
        POINT pt{};
        if (GetCursorPos(&pt)) {
            const size_t before = gTank->pellets.size();
            FeedAt(*gTank, {static_cast<float>(pt.x), static_cast<float>(pt.y)});
            NoteFeeding(*gTank, pt, before);
        }
    }
    return 0;
}

}  // namespace bw
