// An in-memory program for the fuzz targets: records, a tank on one 1920 x 1080 view, the
// economy and the settings bridge's host, with nothing outside (no files, sound or shell).
#pragma once

#include <string>
#include <vector>

#include "base/rng.h"
#include "base/text.h"
#include "game/economy.h"
#include "settings_ui/bridge.h"
#include "tank/fish.h"
#include "tank/tank.h"

namespace bw::fuzz {

// Joins the economy and the settings page's bridge to one set of records, so that a fuzz target
// can drive both. The caller fills rec first and then calls Start, which hands the tank and the
// economy pointers to rec, and the economy one to the Host itself; from then on the object has to
// stay where it is. Fish events from the economy are repeated in the tank by the callbacks, while
// the bridge's shop calls go on to the economy's functions.
struct Host final : EconomyHost, settings_ui::BridgeHost {
    Records rec;
    Tank tank;
    AwarenessState awareness;
    Rng rng{7};
    // Built from rng, so rng has to stay declared above it: members are initialised in the order
    // they are declared.
    Economy economy{rng};
    settings_ui::ManifestFacts manifest;
    bool autostart = false, updateAvailable = false, updateReady = false;
    int saves = 0;

    // Connects the parts over the records already in rec and fills the tank from them.
    void Start() {
        tank.rng.Seed(7);  // the same input takes the same path every time
        tank.env.records = &rec;
        tank.env.progressRecorded = true;
        ViewGeom v;
        v.window = {0, 0, 1920, 1080};
        v.monitor = v.window;
        // The bottom 110 pixels of the view, from 970 down to 1080.
        v.strip = {0, 970, 1920, 1080};
        SetTankViews(tank, {v});
        SyncPopulation(tank);
        economy.records = &rec;
        economy.host = this;
        economy.progressRecorded = true;
    }

    // EconomyHost
    void Save() override { ++saves; }
    void RefreshSettingsPage() override {}
    // A constant day, so a result does not depend on the date of the run and the day cannot change
    // halfway through it.
    int TodayKey() const override { return DayKey(2026, 12, 30); }
    bool UserActive() const override { return false; }
    float TankCentreX() const override { return 960; }
    void PlaySound(sound::Sfx, float, float) override {}
    void ShowReward(Vec2, std::u16string_view) override {}
    void FishAppended(const FishRecord& f) override {
        // The name is not among SpawnFish's arguments, so it is set afterwards on the fish that
        // comes back.
        Fish& fish = SpawnFish(tank, &SpeciesOrFallback(f.species), f.meals, f.shiny);
        fish.name = f.name;
    }
    void FishRemoved(size_t i) override {
        // Erasing moves the later fish down by one: with three fish, removing 1 makes fish 2 the
        // new fish 1. An index past the end changes nothing.
        if (i < tank.fish.size()) tank.fish.erase(tank.fish.begin() + static_cast<long>(i));
    }
    void FishRenamed(size_t i, std::u16string_view name) override {
        if (i < tank.fish.size()) tank.fish[i].name = std::u16string(name);
    }
    void FishCalled(size_t i) override { CallFish(tank, i); }
    void AchievementUnlocked(const AchievementInfo&) override {}

    // BridgeHost
    bool AutostartEnabled() override { return autostart; }
    std::u16string EffectiveMonitor() override { return u"all"; }
    std::vector<MonitorInfo> Monitors() override {
        MonitorInfo m;
        m.id = u"\\\\.\\DISPLAY1";
        m.name = u"Built-in display";
        m.bounds = {0, 0, 1920, 1080};
        m.primary = true;
        return {m};
    }
    bool UpdateAvailable() override { return updateAvailable; }
    bool UpdateReady() override { return updateReady; }
    settings_ui::ManifestFacts Manifest() override { return manifest; }
    std::u16string CurrentEvent() override { return {}; }
    int DailyBonus() override { return economy.dailyBonus; }
    int ShinyBuySeq() override { return economy.shinyBuySeq; }
    std::u16string LastBoughtShiny() override { return economy.lastBoughtShiny; }
    void RollDailyCounters() override { RollDayOver(economy); }
    void LayoutViews() override {}
    void SetFeedHotkey(bool) override {}
    void SetTypingReact(bool) override {}
    void SetVolume(float) override {}
    void PlayPreview() override {}
    void SetAutostart(bool on) override { autostart = on; }
    void SetTelemetry(bool) override {}
    void LanguageChanged() override { SetCurrentLang(ResolveLang(rec.settings.language, 0x0409)); }
    // The bw:: is needed: inside the struct a plain Buy would find this member and not the
    // economy's function. The same goes for the three calls below.
    bool Buy(std::u16string_view id) override { return bw::Buy(economy, id); }
    void Release(std::u16string_view id) override { bw::Release(economy, id); }
    void NameFish(int i, std::u16string_view text) override { bw::NameFish(economy, i, text); }
    void ToggleDecor(std::u16string_view id) override { bw::ToggleDecor(economy, id); }
    void BringWhale() override { tank.whale.active = true; }
    void OpenUrl(std::u16string_view) override {}
    void OpenDataFolder() override {}
    void StartUpdate() override {
        // The update is ready at once, with no download in between, and is no longer offered as
        // available.
        updateAvailable = false;
        updateReady = true;
    }
    void PostponeUpdate() override {}
};

}  // namespace bw::fuzz
