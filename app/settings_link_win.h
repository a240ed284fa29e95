// The settings window joined to the running program: the bridge's host over the live
// records, tank, views, sound and shell, and the window's start at start-up.
#pragma once

#include <windows.h>

#include "settings_ui/bridge.h"
#include "settings_ui/settings_window_win.h"
#include "tank/tank.h"

namespace bw {

struct Program;

// What the settings page's settings and actions call in the running program; the settings
// window's host (the page's state and messages on the model); it also hears of the tank's
// changes that an open page shows.
class ProgramHost final : public settings_ui::BridgeHost,
                          public settings_ui::WindowHost,
                          public TankWatcher {
public:
    explicit ProgramHost(Program& program);

    std::u16string BuildPageState() override;
    void ApplyPageSetting(std::u16string_view key, std::u16string_view value) override;
    void DoPageAction(std::u16string_view name, std::u16string_view id,
                      std::u16string_view value) override;

    void PageStateChanged() override;

    bool AutostartEnabled() override;
    std::u16string EffectiveMonitor() override;
    std::vector<MonitorInfo> Monitors() override;
    bool UpdateAvailable() override;
    bool UpdateReady() override;
    settings_ui::ManifestFacts Manifest() override;
    std::u16string CurrentEvent() override;
    int DailyBonus() override;
    int ShinyBuySeq() override;
    std::u16string LastBoughtShiny() override;
    void RollDailyCounters() override;
    void Save() override;
    void LayoutViews() override;
    void SetFeedHotkey(bool on) override;
    void SetTypingReact(bool on) override;
    void SetVolume(float v) override;
    void PlayPreview() override;
    void SetAutostart(bool on) override;
    void SetTelemetry(bool on) override;
    void LanguageChanged() override;
    bool Buy(std::u16string_view id) override;
    void Release(std::u16string_view id) override;
    void NameFish(int index, std::u16string_view text) override;
    void ToggleDecor(std::u16string_view id) override;
    void BringWhale() override;
    void OpenUrl(std::u16string_view url) override;
    void OpenDataFolder() override;
    void StartUpdate() override;
    void PostponeUpdate() override;

    // The model the page's state is built from and its messages act on.
    settings_ui::BridgeModel& Model() { return model_; }

private:
    Program& p_;
    settings_ui::BridgeModel model_;
};

}  // namespace bw
