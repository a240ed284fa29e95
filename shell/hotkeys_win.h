// The global hotkeys on the main window: Ctrl+Alt+Q quits from any application, Ctrl+Alt+F
// (when `feedHotkey` is on) feeds at the mouse pointer.
#pragma once

#include <windows.h>

#include <optional>
#include "base/message_table.h"

namespace bw {

struct Tank;

// The program owns one; the tank is the one the feed hotkey feeds. UI thread only.
class Hotkeys {
public:
    explicit Hotkeys(Tank& tank) : tank_(tank) {}

    // Start-up step 19 and its undo. Each registration is tried once; one that fails (the
    // keys are taken) leaves that hotkey out.
    void Start(HWND window, bool feedHotkey);
    void Stop();

    // The feeding hotkey follows the `feedHotkey` setting: unregistered, then registered
    // again when on, so there is never more than one registration. True when it is
    // registered now.
    bool SetFeed(bool on);
    bool FeedRegistered() const { return feedOn_; }

    // A feeding at the cursor.
    void Feed();

private:
    Tank& tank_;
    HWND window_ = nullptr;
    bool feedOn_ = false;
};

// The main window's row for WM_HOTKEY (answered 0): quit destroys the window, feed drops
// food at the cursor.
std::optional<i64> OnHotkey(Hotkeys& hotkeys, const WindowMessage& message);

}  // namespace bw
