// The program's own window messages, its hotkey and timer ids, and the limits several
// folders share. Plain numbers, so portable code (and its tests) can use them; the Windows
// side checks them against the system headers (base/win_util.h).
#pragma once

#include <cstddef>
#include "base/platform.h"

namespace bw {

constexpr u32 kWmApp = 0x8000;  // WM_APP

// Private messages of the main window (a view window sees only the strip notification).
constexpr u32 kMsgTrayCallback = kWmApp + 1;    // the tray icon's callback
constexpr u32 kMsgStripNotify = kWmApp + 2;     // the shell's desktop-toolbar callback
constexpr u32 kMsgManifestResult = kWmApp + 3;  // a fetched manifest (heap record in lParam)
constexpr u32 kMsgUpdateReady = kWmApp + 4;     // a finished download (heap record in lParam)

// Global hotkeys (Ctrl+Alt+Q, Ctrl+Alt+F).
constexpr int kHotkeyQuit = 1;
constexpr int kHotkeyFeed = 2;

// Window timers of the main window.
constexpr u32 kTimerWelcome = 1;       // first run: open the settings window once
constexpr u32 kTimerManifest = 2;      // fetch the news manifest
constexpr u32 kTimerHousekeeping = 3;  // the one-minute round

// Overlay views (one per shown monitor) the program keeps track of: strip registrations
// and the loop's list of its own windows are sized by it.
constexpr size_t kMaxViews = 16;

}  // namespace bw
