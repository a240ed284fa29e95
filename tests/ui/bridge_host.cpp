// The settings bridge and the economy over an in-memory tank, spoken to on stdin and stdout:
// one page message per input line, and per line one output line holding the state the
// window would post (an empty line when it would post nothing). The page tests in
// Chromium wire the page's webview object to this program.
//
//   bridge_host [--coins N] [--fish SPECIES[:MEALS[:LOVE[:NAME]]],...] [--welcome-done]
//               [--monitors N] [--dump FILE] [--lang 0|1|2] [--event ID] [--update-available]
//               [--update-ready] [--manifest VERSION:NOTICE_ID:NOTICE_JA:NOTICE_EN:COIN_MULTIPLIER]
//               [--site URL] [--no-progress]
//
// An update is available while it downloads and stays available once ready (staged); the
// program itself ends on updateNow, so the host only counts the calls.
//
// --dump rewrites FILE after every save: the records the program would save, one
// "key=value" per line (fish as fish.N=species,meals,love,shiny,name).
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "base/text.h"
#include "game/economy.h"
#include "settings_ui/bridge.h"
#include "tank/fish.h"

namespace bw {
namespace {

std::vector<std::string> Split(const std::string& s, char sep) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t p = s.find(sep, start);
        out.push_back(s.substr(start, p - start));
        if (p == std::string::npos) break;
        start = p + 1;
    }
    return out;
}

struct Host final : EconomyHost, settings_ui::BridgeHost {
    Records rec;
    Tank tank;
    AwarenessState awareness;
    Economy economy{tank.rng};
    std::string dumpPath;
    int monitorCount = 1;
    bool autostart = false;
    settings_ui::ManifestFacts manifest;
    std::u16string event;
    bool updateAvailable = false, updateReady = false;
    int updatesStarted = 0, updatesPostponed = 0;
    int saves = 0;

    void Dump() {
        if (dumpPath.empty()) return;
        std::ofstream out(dumpPath, std::ios::trunc);
        const Settings& s = rec.settings;
        const Progress& p = rec.progress;
        out << "saves=" << saves << "\nupdatesStarted=" << updatesStarted
            << "\nupdatesPostponed=" << updatesPostponed << "\n";
        for (size_t i = 0; i < opened.size(); ++i)
            out << "opened." << i << "=" << opened[i] << "\n";
        out << "strip=" << s.strip << "\nstripHeight=" << s.stripHeight
            << "\ndayNight=" << s.dayNight << "\nfeedHotkey=" << s.feedHotkey
            << "\nfishCount=" << s.fishCount << "\ncrabCount=" << s.crabCount
            << "\nsound=" << s.sound << "\nsoundVolume=" << s.soundVolume
            << "\ntypingReact=" << s.typingReact << "\nlanguage=" << s.language
            << "\ntelemetry=" << s.telemetry << "\nmonitor=" << Utf16ToUtf8(s.monitor) << "\n";
        char coins[64];
        std::snprintf(coins, sizeof coins, "%.2f", p.coins);
        out << "coins=" << coins << "\nwelcomeDone=" << p.welcomeDone
            << "\nfishBought=" << p.fishBought
            << "\nachievements=" << Utf16ToUtf8(p.achievements)
            << "\ndismissedNotice=" << Utf16ToUtf8(p.dismissedNotice) << "\n";
        for (size_t i = 0; i < rec.fish.size(); ++i) {
            const FishRecord& f = rec.fish[i];
            out << "fish." << i << "=" << Utf16ToUtf8(f.species) << "," << f.meals << ","
                << f.love << "," << f.shiny << "," << Utf16ToUtf8(f.name) << "\n";
        }
        for (const auto& [id, state] : rec.decor.states) out << "decor." << Utf16ToUtf8(id) << "=" << state << "\n";
    }

    // EconomyHost
    void Save() override {
        ++saves;
        Dump();
    }
    void RefreshSettingsPage() override {}
    int TodayKey() const override { return DayKey(2026, 12, 30); }
    bool UserActive() const override { return false; }
    float TankCentreX() const override { return 960; }
    void PlaySound(sound::Sfx, float, float) override {}
    void ShowReward(Vec2, std::u16string_view) override {}
    void FishAppended(const FishRecord& f) override {
        Fish& fish = SpawnFish(tank, &SpeciesOrFallback(f.species), f.meals, f.shiny);
        fish.name = f.name;
    }
    void FishRemoved(size_t i) override {
        if (i < tank.fish.size()) tank.fish.erase(tank.fish.begin() + static_cast<long>(i));
    }
    void FishRenamed(size_t i, std::u16string_view name) override {
        if (i < tank.fish.size()) tank.fish[i].name = std::u16string(name);
    }
    void FishCalled(size_t i) override { CallFish(tank, i); }
    void AchievementUnlocked(const AchievementInfo&) override {}

    // BridgeHost
    bool AutostartEnabled() override { return autostart; }
    std::u16string EffectiveMonitor() override {
        if (rec.settings.monitor == u"all" || monitorCount < 2) return u"all";
        for (const MonitorInfo& m : Monitors())
            if (m.id == rec.settings.monitor) return m.id;
        return Monitors()[0].id;
    }
    std::vector<MonitorInfo> Monitors() override {
        std::vector<MonitorInfo> out;
        for (int i = 0; i < monitorCount; ++i) {
            MonitorInfo m;
            m.id = Ascii16("\\\\.\\DISPLAY" + std::to_string(i + 1));
            m.name = i == 0 ? u"Built-in display" : Ascii16("Monitor " + std::to_string(i + 1));
            m.bounds = {i * 1920, 0, i * 1920 + 1920, 1080};
            m.primary = i == 0;
            out.push_back(m);
        }
        return out;
    }
    bool UpdateAvailable() override { return updateAvailable; }
    bool UpdateReady() override { return updateReady; }
    settings_ui::ManifestFacts Manifest() override { return manifest; }
    std::u16string CurrentEvent() override { return event; }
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
    void LanguageChanged() override {
        // 0x0411: a Japanese user interface stands for "automatic" here.
        SetCurrentLang(ResolveLang(rec.settings.language, 0x0411));
    }
    bool Buy(std::u16string_view id) override { return bw::Buy(economy, id); }
    void Release(std::u16string_view id) override { bw::Release(economy, id); }
    void NameFish(int i, std::u16string_view text) override { bw::NameFish(economy, i, text); }
    void ToggleDecor(std::u16string_view id) override { bw::ToggleDecor(economy, id); }
    void BringWhale() override { tank.whale.active = true; }
    std::vector<std::string> opened;
    void OpenUrl(std::u16string_view url) override {
        opened.push_back(Utf16ToUtf8(url));
        Dump();
    }
    void OpenDataFolder() override {}
    void StartUpdate() override {
        ++updatesStarted;
        Dump();
    }
    void PostponeUpdate() override {
        ++updatesPostponed;
        Dump();
    }
};

int Run(int argc, char** argv) {
    static Host h;
    h.rec.settings.language = 2;
    std::u16string site;
    bool progress = true;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        std::string next = i + 1 < argc ? argv[i + 1] : "";
        if (a == "--coins") {
            h.rec.progress.coins = std::stod(next);
            ++i;
        } else if (a == "--fish") {
            for (const std::string& f : Split(next, ',')) {
                auto parts = Split(f, ':');
                FishRecord r;
                r.species = Utf8ToUtf16(parts[0]);
                if (parts.size() > 1) r.meals = std::stoi(parts[1]);
                if (parts.size() > 2) r.love = std::stoi(parts[2]);
                if (parts.size() > 3) r.name = Utf8ToUtf16(parts[3]);
                h.rec.fish.push_back(r);
            }
            ++i;
        } else if (a == "--welcome-done") {
            h.rec.progress.welcomeDone = true;
        } else if (a == "--monitors") {
            h.monitorCount = std::max(1, std::stoi(next));
            ++i;
        } else if (a == "--dump") {
            h.dumpPath = next;
            ++i;
        } else if (a == "--manifest") {
            // VERSION:NOTICE_ID:NOTICE_JA:NOTICE_EN:COIN_MULTIPLIER
            auto parts = Split(next, ':');
            parts.resize(5);
            h.manifest.loaded = true;
            h.manifest.latestVersion = Utf8ToUtf16(parts[0]);
            h.manifest.noticeId = Utf8ToUtf16(parts[1]);
            h.manifest.noticeJa = Utf8ToUtf16(parts[2]);
            h.manifest.noticeEn = Utf8ToUtf16(parts[3]);
            h.manifest.coinBonusMul = parts[4].empty() ? 1.0 : std::stod(parts[4]);
            ++i;
        } else if (a == "--update-available") {
            h.updateAvailable = true;
        } else if (a == "--update-ready") {
            h.updateAvailable = true;
            h.updateReady = true;
        } else if (a == "--site") {
            site = Utf8ToUtf16(next);
            ++i;
        } else if (a == "--no-progress") {
            progress = false;
        } else if (a == "--event") {
            h.event = Utf8ToUtf16(next);
            ++i;
        } else if (a == "--lang") {
            h.rec.settings.language = std::stoi(next);
            ++i;
        } else {
            std::cerr << "unknown option " << a << "\n";
            return 2;
        }
    }
    h.tank.env.records = &h.rec;
    h.tank.env.progressRecorded = progress;
    ViewGeom v;
    v.window = {0, 0, 1920, 1080};
    v.monitor = v.window;
    v.strip = {0, 970, 1920, 1080};
    SetTankViews(h.tank, {v});
    SyncPopulation(h.tank);
    h.economy.records = &h.rec;
    h.economy.host = &h;
    h.economy.progressRecorded = true;
    h.LanguageChanged();
    h.Dump();

    settings_ui::BridgeModel model;
    model.records = &h.rec;
    model.tank = &h.tank;
    model.awareness = &h.awareness;
    model.host = &h;
    model.productSite = site;
    const settings_ui::PageHooks hooks = settings_ui::HooksFor(model);
    bool ready = false;
    std::string line;
    while (std::getline(std::cin, line)) {
        const bool answer = settings_ui::HandlePageMessage(Utf8ToUtf16(line), hooks, ready);
        if (answer && ready) std::cout << Utf16ToUtf8(settings_ui::BuildState(model));
        std::cout << "\n" << std::flush;
    }
    return 0;
}

}  // namespace
}  // namespace bw

int main(int argc, char** argv) { return bw::Run(argc, argv); }
