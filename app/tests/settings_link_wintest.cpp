// The running program's answers to the settings page's switches, and the steps around them
// that the start-up and the loop own.
#include <gtest/gtest.h>

#include <windows.h>

#include <memory>

#include "app/raw_input_win.h"
#include "app/settings_link_win.h"
#include "app/program_win.h"
#include "gfx/views_win.h"
#include "settings_ui/settings_window_win.h"
#include "shell/hotkeys_win.h"

namespace bw {
namespace {

constexpr UINT kMods = MOD_CONTROL | MOD_ALT | MOD_NOREPEAT;

class SettingsLinkTest : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                             nullptr);
        other_ = CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 nullptr, nullptr);
        ASSERT_TRUE(w_ && other_);
        p_ = std::make_unique<Program>();
        p_->mainWindow = w_;
    }
    void TearDown() override {
        DestroyWindow(w_);
        DestroyWindow(other_);
    }
    HWND w_ = nullptr, other_ = nullptr;
    std::unique_ptr<Program> p_;
};

UINT RegisteredKeyboards() {
    RAWINPUTDEVICE devices[8];
    UINT n = 8;
    const UINT got = GetRegisteredRawInputDevices(devices, &n, sizeof(RAWINPUTDEVICE));
    if (got == static_cast<UINT>(-1)) return 0;
    UINT keyboards = 0;
    for (UINT i = 0; i < got; ++i)
        keyboards += devices[i].usUsagePage == 1 && devices[i].usUsage == 6 ? 1 : 0;
    return keyboards;
}

TEST_F(SettingsLinkTest, TheFeedingSwitchLeavesTheQuitHotkeyAlone) {
    p_->hotkeys.Start(w_, true);
    ASSERT_TRUE(p_->hotkeys.FeedRegistered());
    // Hotkey 1 moved to another key: if the switch touched hotkey 1, it would come back on Q
    // and the other key would be free again.
    ASSERT_TRUE(UnregisterHotKey(w_, 1));
    ASSERT_TRUE(RegisterHotKey(w_, 1, kMods, VK_F12));
    p_->settingsHost.SetFeedHotkey(false);
    EXPECT_FALSE(p_->hotkeys.FeedRegistered());
    EXPECT_TRUE(RegisterHotKey(other_, 5, kMods, 'F'));  // the feeding key is free
    UnregisterHotKey(other_, 5);
    p_->settingsHost.SetFeedHotkey(true);
    EXPECT_TRUE(p_->hotkeys.FeedRegistered());
    EXPECT_FALSE(RegisterHotKey(other_, 6, kMods, 'F'));
    EXPECT_FALSE(RegisterHotKey(other_, 7, kMods, VK_F12)) << "hotkey 1 was registered again";
    UnregisterHotKey(other_, 7);
    p_->hotkeys.Stop();
    EXPECT_TRUE(RegisterHotKey(other_, 8, kMods, 'F'));
    UnregisterHotKey(other_, 8);
}

TEST_F(SettingsLinkTest, TypingTurnedOnFromThePageIsRemovedWithTheWindow) {
    StopSteps& stops = p_->stops;
    ASSERT_EQ(0u, stops.Pending());
    p_->keyboard.StartTyping(w_, false, stops);
    EXPECT_EQ(0u, RegisteredKeyboards());
    p_->settingsHost.SetTypingReact(true);
    EXPECT_EQ(1u, RegisteredKeyboards());
    stops.Run(StopSteps::Stage::Window);
    EXPECT_EQ(0u, RegisteredKeyboards());
    EXPECT_EQ(0u, stops.Pending());
}

struct RecordingView final : settings_ui::SettingsView {
    int opened = 0, refreshes = 0;
    void Open() override { ++opened; }
    void Refresh() override { ++refreshes; }
};

TEST_F(SettingsLinkTest, AViewsRebuildRefreshesAnOpenPage) {
    RecordingView view;
    p_->settings = &view;
    p_->overlay.viewsRebuildRequest = false;
    ServeViewsRebuild(*p_);
    EXPECT_EQ(0, view.refreshes);
    p_->overlay.viewsRebuildRequest = true;
    ServeViewsRebuild(*p_);
    EXPECT_EQ(1, view.refreshes);
    EXPECT_EQ(0, view.opened);
    EXPECT_FALSE(p_->overlay.viewsRebuildRequest);
}

}  // namespace
}  // namespace bw
