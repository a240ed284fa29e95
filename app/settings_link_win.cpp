#include "app/settings_link_win.h"

#include "update/news_win.h"

#include "app/progress_win.h"
#include "app/raw_input_win.h"
#include "app/win_app_win.h"
#include "base/report.h"
#include "base/sfx.h"
#include "base/win_util.h"
#include "desktop/monitors_win.h"
#include "desktop/power.h"
#include "diag/endpoints.h"
#include "game/economy.h"
#include "gfx/views_win.h"
#include "save/data_folder_win.h"
#include "settings_ui/bridge.h"
#include "settings_ui/settings_window_win.h"
#include "settings_ui/window_rules.h"
#include "shell/autostart_win.h"
#include "shell/hotkeys_win.h"
#include "sound/sound.h"

namespace bw {

namespace {

bool EconomyConnected() { return TheEconomy().records != nullptr && TheEconomy().host != nullptr; }

void MissingEconomy() {
    Report(ReportLevel::Warn, ReportArea::App, u"settings page action without a connected economy", kNoResultCode);
}

class ProgramHost final : public settings_ui::BridgeHost {
public:
    // The shell's own test: a string value of that name exists, however long it is.
    bool AutostartEnabled() override { return bw::AutostartEnabled(); }
    std::u16string EffectiveMonitor() override { return TheOverlay().effectiveMonitor; }
    std::vector<MonitorInfo> Monitors() override {
        std::vector<MonitorInfo> out;
        EnumerateMonitors(out);
        return out;
    }
    bool UpdateAvailable() override { return Links().updateAvailable && Links().updateAvailable(); }
    bool UpdateReady() override { return Links().updateReady && Links().updateReady(); }
    settings_ui::ManifestFacts Manifest() override {
        const bw::Manifest& m = CurrentManifest();
        settings_ui::ManifestFacts f;
        f.loaded = m.valid;
        f.latestVersion = m.latestVersion;
        f.shinyRatePct = LiveShinyRatePct();
        f.coinBonusMul = LiveCoinBonusMul();
        f.noticeId = m.noticeId;
        f.noticeJa = m.noticeJa;
        f.noticeEn = m.noticeEn;
        return f;
    }
    std::u16string CurrentEvent() override { return App().forcedEvent; }
    int DailyBonus() override { return TheEconomy().dailyBonus; }
    int ShinyBuySeq() override { return TheEconomy().shinyBuySeq; }
    std::u16string LastBoughtShiny() override { return TheEconomy().lastBoughtShiny; }
    void RollDailyCounters() override {
        if (EconomyConnected()) RollDayOver(TheEconomy());
    }
    void Save() override {
        if (Links().save) Links().save();
    }
    void LayoutViews() override { TheOverlay().viewsRebuildRequest = true; }
    // Only the feeding hotkey: the quit hotkey stays taken, so no other program can
    // grab Ctrl+Alt+Q in between.
    void SetFeedHotkey(bool on) override { (void)bw::SetFeedHotkey(on); }
    void SetTypingReact(bool on) override {
        StopKeyboardRawInput();
        if (on) StartKeyboardRawInput(Win().mainWindow);
    }
    void SetVolume(float v) override { sound::SetMasterVolume(v); }
    void PlayPreview() override {
        if (!LiveRecords().settings.sound) return;
        const RectI& r = TheTank().unionRect;
        sound::PlayEffect(sound::Sfx::Bloop, (static_cast<float>(r.left) + static_cast<float>(r.right)) / 2, 1.0f, 1.0f);
    }
    void SetAutostart(bool on) override {
        if (Links().setAutostart) Links().setAutostart(on);
    }
    void SetTelemetry(bool on) override {
        if (Links().setTelemetry) Links().setTelemetry(on);
    }
    void LanguageChanged() override {
        SetCurrentLang(ResolveLang(LiveRecords().settings.language, GetUserDefaultUILanguage()));
        if (Links().refreshTrayTip) Links().refreshTrayTip();
    }
    bool Buy(std::u16string_view id) override {
        if (!EconomyConnected()) {
            MissingEconomy();
            return false;
        }
        return bw::Buy(TheEconomy(), id);
    }
    void Release(std::u16string_view id) override {
        if (EconomyConnected()) bw::Release(TheEconomy(), id);
        else MissingEconomy();
    }
    void NameFish(int index, std::u16string_view text) override {
        if (EconomyConnected()) bw::NameFish(TheEconomy(), index, text);
        else MissingEconomy();
    }
    void ToggleDecor(std::u16string_view id) override {
        if (EconomyConnected()) bw::ToggleDecor(TheEconomy(), id);
        else MissingEconomy();
    }
    void BringWhale() override {
        if (Links().bringWhale) Links().bringWhale();
    }
    void OpenUrl(std::u16string_view url) override {
        // Only web pages reach the shell from here, never a file or another scheme.
        if (settings_ui::DecideNavigation(url) == settings_ui::Navigation::OpenInBrowser)
            settings_ui::ShellOpen(std::u16string(url));
    }
    void OpenDataFolder() override { settings_ui::ShellOpen(DataFolderPath()); }
    void StartUpdate() override {
        if (Links().startUpdate) Links().startUpdate();
    }
    void PostponeUpdate() override {
        if (Links().postponeUpdate) Links().postponeUpdate();
    }

private:
    static SettingsLinks& Links() { return TheSettingsLinks(); }
};

ProgramHost& Host() {
    static ProgramHost host;
    return host;
}

settings_ui::BridgeModel& Model() {
    ProgramHost& host = Host();
    static settings_ui::BridgeModel model;
    model.records = &LiveRecords();
    model.tank = &TheTank();
    model.awareness = &Awareness();
    model.host = &host;
    // A setting of the build (BW_PRODUCT_HOST), empty unless the build names one.
    model.productSite = BuiltInProductSite();
    return model;
}

}  // namespace

settings_ui::BridgeHost& TheProgramHost() {
    return Host();
}

SettingsLinks& TheSettingsLinks() {
    static SettingsLinks links;
    return links;
}

void StartSettingsWindow(HINSTANCE instance) {
    settings_ui::WindowHooks hooks;
    hooks.buildState = [](void*) { return settings_ui::BuildState(Model()); };
    hooks.page = settings_ui::HooksFor(Model());
    settings_ui::Initialise(instance, hooks);
    // The economy writes the save file (while progress is recorded) and tells an open page.
    if (!TheSettingsLinks().save) TheSettingsLinks().save = [] { SaveChanges(TheEconomy()); };
    SetSettingsRefresh(settings_ui::Refresh);
}

}  // namespace bw
