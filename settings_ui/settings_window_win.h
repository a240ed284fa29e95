// The settings window: an ordinary top-level window hosting a WebView2 control that shows
// ui\settings.html under the program's private origin, hands the page's messages to the
// bridge and posts it the state. When the WebView2 Runtime is missing it asks whether to
// install it and the aquarium carries on without the window. UI thread only.
#pragma once

#include <windows.h>

#include <memory>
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

// What the window asks of the program: the page's state, and where the page's settings
// and actions go.
class WindowHost {
public:
    virtual std::u16string BuildPageState() = 0;
    virtual void ApplyPageSetting(std::u16string_view key, std::u16string_view value) = 0;
    virtual void DoPageAction(std::u16string_view name, std::u16string_view id,
                              std::u16string_view value) = 0;

protected:
    ~WindowHost() = default;
};

// The program's settings window, built with the instance for its class and its host. Its
// window procedure and the web view's completion handlers reach it through the window's
// user data and the handler objects.
class SettingsWindow final : public SettingsView {
public:
    SettingsWindow(HINSTANCE instance, WindowHost& host);
    ~SettingsWindow();
    SettingsWindow(const SettingsWindow&) = delete;
    SettingsWindow& operator=(const SettingsWindow&) = delete;

    // Shows the window, creating it (and its web view) when needed; brings an existing one
    // forward, restored if minimised.
    void Open() override;
    // Sends the state to the page, once the page has said "ready".
    void Refresh() override;
    bool IsOpen() const;
    HWND Window() const;
    // Steps 3 to 6 of Open alone: the theme, the class, the placed and shown window,
    // without a web view (the Windows tests hand it one through OnControllerCreated).
    bool CreateSettingsWindow();
    // The controller's completion (also the seam for the Windows tests).
    void OnControllerCreated(HRESULT result, webview2::ICoreWebView2Controller* controller);

    struct State;  // the window, its web view and the page's readiness (in the .cpp)

private:
    std::unique_ptr<State> s_;
};

// Whether an installed runtime can be found (the version query of the loader).
bool RuntimeAvailable();

// Opens an address or file in the shell ("open"). With BRINEWICK_TEST_SHELL_LOG set in the
// environment, the target is appended to that file instead, so the end-to-end tests can
// see what would have been opened without anything being opened or fetched.
void ShellOpen(const std::u16string& target);

}  // namespace bw::settings_ui
