/*
 * Carries what the settings page asks for into the running program. The window requests the page's
 * state or passes on a setting or an action; each goes to a settings_ui function together with
 * model_, whose host pointer leads back to the methods here. Purchases, releases, fish names and
 * decor go through the economy, and are dropped with a warning while it lacks its records or its
 * host.
 */
#include "app/settings_link_win.h"

#include "update/news_win.h"
#include "update/update_win.h"

#include "app/program_win.h"
#include "base/report.h"
#include "base/sfx.h"
#include "base/win_util.h"
#include "desktop/monitors_win.h"
#include "desktop/power.h"
#include "diag/endpoints.h"
#include "diag/telemetry_win.h"
#include "game/economy.h"
#include "gfx/views_win.h"
#include "save/data_folder_win.h"
#include "settings_ui/bridge.h"
#include "settings_ui/settings_window_win.h"
#include "settings_ui/window_rules.h"
#include "shell/autostart_win.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"
#include "sound/sound.h"
#include "tank/whale.h"

namespace bw {

namespace {

bool EconomyConnected(const Economy& e) {
    return e.records != nullptr && e.host != nullptr;
}

void MissingEconomy() {
    Report(ReportLevel::Warn, ReportArea::App, u"settings page action without a connected economy", kNoResultCode);
}

}  // namespace

ProgramHost::ProgramHost(Program& program) : p_(program) {
    model_.records = &p_.records;
    model_.tank = &p_.tank;
    model_.awareness = &p_.awareness;
    // The model points at this object and into Program, so it must outlive neither, and a copy of
    // this object would still lead back to the first one.
    model_.host = this;
    // A setting of the build (BW_PRODUCT_HOST), empty unless the build names one.
    model_.productSite = BuiltInProductSite();
}

// The shell's own test: a string value of that name exists, however long it is.
void ProgramHost::PageStateChanged() {
    p_.settings->Refresh();
}

bool ProgramHost::AutostartEnabled() {
    // The bw:: is needed: the bare name would find this method, which would then call itself
    // without end. SetAutostart below has the same need.
    return bw::AutostartEnabled();
}
std::u16string ProgramHost::EffectiveMonitor() {
    return p_.overlay.effectiveMonitor;
}
std::vector<MonitorInfo> ProgramHost::Monitors() {
    // Asked anew on each call, so a monitor plugged in since the last one is listed.
    std::vector<MonitorInfo> out;
    EnumerateMonitors(out);
    return out;
}
bool ProgramHost::UpdateAvailable() {
    return p_.update.available;
}
bool ProgramHost::UpdateReady() {
    return p_.update.ready;
}
settings_ui::ManifestFacts ProgramHost::Manifest() {
    const bw::Manifest& m = p_.news.current;
    settings_ui::ManifestFacts f;
    f.loaded = m.valid;
    f.latestVersion = m.latestVersion;
    // The same two functions feed the economy in FollowLiveValues, so the page shows the rates by
    // the same rule as the game applies them.
    f.shinyRatePct = LiveShinyRatePct(p_.news);
    f.coinBonusMul = LiveCoinBonusMul(p_.news);
    f.noticeId = m.noticeId;
    f.noticeJa = m.noticeJa;
    f.noticeEn = m.noticeEn;
    return f;
}
std::u16string ProgramHost::CurrentEvent() {
    // In a normal run the start-up overwrites this with the news manifest's current event, so it
    // is not just a value given on the command line.
    return p_.state.forcedEvent;
}
int ProgramHost::DailyBonus() {
    return p_.economy.dailyBonus;
}
int ProgramHost::ShinyBuySeq() {
    return p_.economy.shinyBuySeq;
}
std::u16string ProgramHost::LastBoughtShiny() {
    return p_.economy.lastBoughtShiny;
}
void ProgramHost::RollDailyCounters() {
    // Skipped without a warning, unlike the page's actions: here the user has asked for nothing
    // that could be lost.
    if (EconomyConnected(p_.economy)) RollDayOver(p_.economy);
}
// The economy writes the save file (while progress is recorded) and tells an open page.
void ProgramHost::Save() {
    SaveChanges(p_.economy);
}
void ProgramHost::LayoutViews() {
    // Only raises a request. The views are not rebuilt inside this call, so the caller's view of
    // the overlay stays as it was until it returns.
    p_.overlay.viewsRebuildRequest = true;
}
// Only the feeding hotkey: the quit hotkey stays taken, so no other program can grab
// Ctrl+Alt+Q in between.
void ProgramHost::SetFeedHotkey(bool on) {
    (void)p_.hotkeys.SetFeed(on);
}
void ProgramHost::SetTypingReact(bool on) {
    // Stopping first serves both cases: off ends here, and on starts from a clean state even when
    // the keyboard was already registered.
    p_.keyboard.Stop();
    if (on) p_.keyboard.Start(p_.mainWindow);
}
void ProgramHost::SetVolume(float v) {
    // Takes the scale the start-up uses, where a stored soundVolume of 50 is passed as 0.5.
    p_.sound.SetMasterVolume(v);
}
void ProgramHost::PlayPreview() {
    if (!p_.records.settings.sound) return;
    const RectI& r = p_.tank.unionRect;
    // The sound is placed at the middle of the tank's whole width: edges at -1920 and 2560 give
    // 320. The edges become floats before the addition, so the sum cannot overflow an int.
    p_.sound.PlayEffect(sound::Sfx::Bloop,
                        (static_cast<float>(r.left) + static_cast<float>(r.right)) / 2, 1.0f, 1.0f);
}
void ProgramHost::SetAutostart(bool on) {
    bw::SetAutostart(on);
}
void ProgramHost::SetTelemetry(bool on) {
    SetTelemetryEnabled(on);
}
void ProgramHost::LanguageChanged() {
    // The language is switched before the tip is refreshed, so that text chosen by CurrentLang
    // comes out in the new one.
    SetCurrentLang(ResolveLang(p_.records.settings.language, GetUserDefaultUILanguage()));
    p_.tray.UpdateTip();
}
bool ProgramHost::Buy(std::u16string_view id) {
    if (!EconomyConnected(p_.economy)) {
        MissingEconomy();
        // To the caller a missing economy looks like a purchase that did not go through.
        return false;
    }
    return bw::Buy(p_.economy, id);
}
void ProgramHost::Release(std::u16string_view id) {
    if (EconomyConnected(p_.economy))
        bw::Release(p_.economy, id);
    else
        MissingEconomy();
}
void ProgramHost::NameFish(int index, std::u16string_view text) {
    if (EconomyConnected(p_.economy))
        bw::NameFish(p_.economy, index, text);
    else
        MissingEconomy();
}
void ProgramHost::ToggleDecor(std::u16string_view id) {
    if (EconomyConnected(p_.economy))
        bw::ToggleDecor(p_.economy, id);
    else
        MissingEconomy();
}
void ProgramHost::BringWhale() {
    (void)SummonWhale(p_.tank);
}
void ProgramHost::OpenUrl(std::u16string_view url) {
    // Only web pages reach the shell from here, never a file or another scheme.
    if (settings_ui::DecideNavigation(url) == settings_ui::Navigation::OpenInBrowser)
        settings_ui::ShellOpen(std::u16string(url));
}
void ProgramHost::OpenDataFolder() {
    settings_ui::ShellOpen(DataFolderPath());
}
void ProgramHost::StartUpdate() {
    TryUpdateNow(p_.update, p_.mainWindow);
}
void ProgramHost::PostponeUpdate() {
    UpdateLater(p_.update);
}

std::u16string ProgramHost::BuildPageState() {
    // Built from the live model on each call with nothing kept here, so the page gets the values
    // of this moment.
    return settings_ui::BuildState(model_);
}
void ProgramHost::ApplyPageSetting(std::u16string_view key, std::u16string_view value) {
    settings_ui::ApplySetting(model_, key, value);
}
void ProgramHost::DoPageAction(std::u16string_view name, std::u16string_view id,
                               std::u16string_view value) {
    settings_ui::DoAction(model_, name, id, value);
}

}  // namespace bw
