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

void Hotkeys::Start(HWND window, bool feedHotkey) {
    window_ = window;
    RegisterHotKey(window, kHotkeyQuit, kModifiers, kKeyQ);
    feedOn_ = false;
    SetFeed(feedHotkey);
}

bool Hotkeys::SetFeed(bool on) {
    if (!window_) return false;
    UnregisterHotKey(window_, kHotkeyFeed);
    feedOn_ = on && RegisterHotKey(window_, kHotkeyFeed, kModifiers, kKeyF) != FALSE;
    return feedOn_;
}

void Hotkeys::Stop() {
    if (!window_) return;
    UnregisterHotKey(window_, kHotkeyQuit);
    UnregisterHotKey(window_, kHotkeyFeed);
    feedOn_ = false;
    window_ = nullptr;
}

void Hotkeys::Feed() {
    POINT pt{};
    if (!GetCursorPos(&pt)) return;
    const size_t before = tank_.pellets.size();
    FeedAt(tank_, {static_cast<float>(pt.x), static_cast<float>(pt.y)});
    NoteFeeding(tank_, pt, before);
}

std::optional<i64> OnHotkey(Hotkeys& hotkeys, const WindowMessage& m) {
    if (m.wParam == kHotkeyQuit) {
        DestroyWindow(ToHwnd(m.window));
    } else if (m.wParam == kHotkeyFeed) {
        hotkeys.Feed();
    }
    return 0;
}

}  // namespace bw
