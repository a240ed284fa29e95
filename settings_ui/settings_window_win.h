// The settings window: an ordinary top-level window hosting a WebView2 control that shows
// ui\settings.html under the program's private origin, hands the page's messages to the
// bridge and posts it the state. When the WebView2 Runtime is missing it asks whether to
// install it and the aquarium carries on without the window. UI thread only.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "base/message_table.h"
#include "settings_ui/bridge.h"
#include "settings_ui/webview2_abi_win.h"

namespace bw::settings_ui {

inline constexpr wchar_t kWindowClass[] = L"BrinewickSettings";
inline constexpr wchar_t kMessageBoxCaption[] = L"Brinewick Demo";

// What the program asks of its settings window.
class SettingsView {
public:
    // Shows the window (see Open below); sends an open page the current state.
    virtual void Open() = 0;
    virtual void Refresh() = 0;

protected:
    ~SettingsView() = default;
};

struct WindowHooks {
    // The state builder; null: the page never receives state.
    std::u16string (*buildState)(void* ctx) = nullptr;
    void* stateCtx = nullptr;
    // The set and action handlers the page's messages go to.
    PageHooks page;
};

// Once at start-up: the instance for the window class and the three hooks.
void Initialise(HINSTANCE instance, const WindowHooks& hooks);

// Shows the window, creating it (and its web view) when needed; brings an existing one
// forward, restored if minimised.
void Open();
bool IsOpen();
HWND Window();
// Sends the state to the page, once the page has said "ready".
void Refresh();
// Steps 3 to 6 of Open alone: the theme, the class, the placed and shown window, without
// a web view (the Windows tests hand it one through OnControllerCreated).
bool CreateSettingsWindow();
// The controller's completion (also the seam for the Windows tests).
void OnControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);

// The program's settings window.
class SettingsWindow final : public SettingsView {
public:
    void Open() override;
    void Refresh() override;
};

// Whether an installed runtime can be found (the version query of the loader).
bool RuntimeAvailable();

// Opens an address or file in the shell ("open"). With BRINEWICK_TEST_SHELL_LOG set in the
// environment, the target is appended to that file instead, so the end-to-end tests can
// see what would have been opened without anything being opened or fetched.
void ShellOpen(const std::u16string& target);

}  // namespace bw::settings_ui
