// The notification-area icon: its record for the shell, the balloons, the menu and the
// icon's callback. The program's only permanent presence the user can click. UI thread.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <optional>
#include <string_view>
#include "base/message_table.h"
#include "shell/tray_menu.h"

namespace bw {

constexpr UINT kTrayIconId = 1;

// The icon of one main window; the program owns one. What the menu's commands act on and
// its check marks read is the context it is built with. UI thread only.
class Tray {
public:
    explicit Tray(const TrayCommandContext& commands) : commands_(commands) {}
    Tray(const Tray&) = delete;
    Tray& operator=(const Tray&) = delete;

    // Start-up step 18 and its undo: the icon on the main window, with the "running"
    // balloon or without it; canSave as in the context. A failed add leaves the program
    // without an icon until the shell restarts.
    void Start(HWND window, bool withBalloon, bool canSave);
    void Stop();

    // NIM_ADD again (the shell restarted): without balloon.
    bool AddIcon(bool withBalloon);
    // The tip in the current language (after a language change).
    void UpdateTip();
    // A balloon from the icon: title cut to 63 characters, text to 255.
    void ShowBalloon(std::u16string_view title, std::u16string_view text);
    void ShowAchievementBalloon(std::u16string_view achievementTitle);
    void ShowNewsBalloon(std::u16string_view newsText);
    void ShowUpdateBalloon();

    // Builds the menu from the state of this moment, tracks it at the cursor and performs
    // the chosen command (none when dismissed); then an open settings page is refreshed.
    void ShowMenu();
    // The left button: the settings window.
    void OpenSettings() { commands_.host.OpenSettings(); }

    // The icon chosen for the window's DPI (loaded once per run and kept).
    HICON IconImage();

private:
    NOTIFYICONDATAW BaseRecord() const;
    TrayMenuState CurrentMenuState() const;
    void NoteCommand(int command) const;

    TrayCommandContext commands_;
    HWND window_ = nullptr;
    HICON icon_ = nullptr;
};

// The main window's rows: the icon's callback (left button up opens the settings, right
// button up shows the menu, anything else is ignored; answered 0), and the shell's
// taskbar re-creation (the icon again, without balloon; answered 0).
std::optional<i64> OnTrayCallback(Tray& tray, const WindowMessage& message);
std::optional<i64> OnTaskbarCreated(Tray& tray, const WindowMessage& message);

// The menu handle as built for a state (the caller destroys it); exposed for tests.
HMENU BuildTrayMenuHandle(const TrayMenuState& state);
// The small-icon size at a DPI, and resource 1 loaded at that size (the caller destroys
// it; null when the resource is missing).
SIZE SmallIconSize(UINT dpi);
HICON LoadProgramIcon(SIZE size);

}  // namespace bw
