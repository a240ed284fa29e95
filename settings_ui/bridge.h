// The settings page's protocol: the state object the page renders, and the page's "ready",
// "set" and "action" messages with what each setting key and action does. Portable: what
// lies outside the model (views, registry, sound engine, shell, manifest, economy) is
// reached through BridgeHost, which the program and the test host implement.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "desktop/monitors.h"
#include "desktop/power.h"
#include "save/records.h"
#include "tank/tank.h"

namespace bw::settings_ui {

inline constexpr char16_t kVersion[] = u"0.3.0";

// The manifest values the state shows; loaded is false without a manifest.
struct ManifestFacts {
    bool loaded = false;
    std::u16string latestVersion;
    int shinyRatePct = 5;
    double coinBonusMul = 1.0;
    std::u16string noticeId;
    std::u16string noticeJa;
    std::u16string noticeEn;
};

class BridgeHost {
public:
    virtual ~BridgeHost() = default;

    // Facts for the state.
    virtual bool AutostartEnabled() = 0;
    virtual std::u16string EffectiveMonitor() = 0;  // "all" or the first view's monitor id
    virtual std::vector<MonitorInfo> Monitors() = 0;
    virtual bool UpdateAvailable() = 0;
    virtual bool UpdateReady() = 0;
    virtual ManifestFacts Manifest() = 0;
    virtual std::u16string CurrentEvent() = 0;  // the seasonal event running, or empty
    virtual int DailyBonus() = 0;               // coins of this run's streak update
    virtual int ShinyBuySeq() = 0;
    virtual std::u16string LastBoughtShiny() = 0;
    virtual void RollDailyCounters() = 0;  // the day rollover check

    // What a setting changes outside the records.
    virtual void Save() = 0;  // writes the save file while progress is recorded
    virtual void LayoutViews() = 0;
    virtual void SetFeedHotkey(bool on) = 0;
    virtual void SetTypingReact(bool on) = 0;
    virtual void SetVolume(float volume) = 0;  // 0..1
    virtual void PlayPreview() = 0;
    virtual void SetAutostart(bool on) = 0;
    virtual void SetTelemetry(bool on) = 0;
    virtual void LanguageChanged() = 0;  // resolve the language again, tray tooltip

    // Actions.
    virtual bool Buy(std::u16string_view id) = 0;
    virtual void Release(std::u16string_view speciesId) = 0;
    virtual void NameFish(int index, std::u16string_view text) = 0;
    virtual void ToggleDecor(std::u16string_view id) = 0;
    virtual void BringWhale() = 0;
    virtual void OpenUrl(std::u16string_view httpsUrl) = 0;
    virtual void OpenDataFolder() = 0;
    virtual void StartUpdate() = 0;
    virtual void PostponeUpdate() = 0;
};

// The model the bridge reads and changes; all owned elsewhere, UI thread only.
struct BridgeModel {
    Records* records = nullptr;
    Tank* tank = nullptr;
    AwarenessState* awareness = nullptr;
    BridgeHost* host = nullptr;
    // The product's web site (openStore, openSupport); a setting of the build, empty
    // unless the build names one.
    std::u16string productSite;
};

// The whole state object, keys in their fixed order, with no blanks between tokens.
std::u16string BuildState(BridgeModel& m);

// Friendship progress toward the next level, 0..1 (1 at the top level).
double LoveProgress(int lovePoints);

void ApplySetting(BridgeModel& m, std::u16string_view key, std::u16string_view value);
void DoAction(BridgeModel& m, std::u16string_view name, std::u16string_view id,
              std::u16string_view value);

// The hooks a page message goes to; a null hook is skipped.
struct PageHooks {
    void (*applySetting)(void* ctx, std::u16string_view key, std::u16string_view value) = nullptr;
    void (*doAction)(void* ctx, std::u16string_view name, std::u16string_view id,
                     std::u16string_view value) = nullptr;
    void* ctx = nullptr;
};

// Handles one page message. Text that is not a flat JSON object changes nothing and
// returns false (no answer). Otherwise "ready" sets pageReady, "set" and "action" go to
// their hooks, any other type is ignored, and the result is true: answer with the state.
bool HandlePageMessage(std::u16string_view json, const PageHooks& hooks, bool& pageReady);

// PageHooks calling ApplySetting and DoAction on a model.
PageHooks HooksFor(BridgeModel& m);

}  // namespace bw::settings_ui
