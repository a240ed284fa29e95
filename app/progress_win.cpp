#include "app/progress_win.h"

#include "update/news_win.h"

#include <windows.h>

#include "app/app_state.h"
#include "app/win_app_win.h"
#include "game/economy.h"
#include "save/save_file_win.h"
#include "tank/economy_link.h"

namespace bw {

namespace {

AchievementBalloonFn gBalloon = nullptr;
SettingsRefreshFn gRefresh = nullptr;
bool gSavePending = false;

// The platform half of the economy's host: the save file, the local clock, the user's
// input, the tray and the settings page.
class AppEconomyHost final : public TankEconomyHost {
public:
    using TankEconomyHost::TankEconomyHost;
    void Save() override { RequestSave(); }
    void RefreshSettingsPage() override {
        if (gRefresh) gRefresh();
    }
    int TodayKey() const override {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        return DayKey(now.wYear, now.wMonth, now.wDay);
    }
    bool UserActive() const override {
        LASTINPUTINFO last{};
        last.cbSize = sizeof(last);
        if (!GetLastInputInfo(&last)) return false;
        // Unsigned difference: right across the 49.7-day wrap of the tick count.
        return GetTickCount() - last.dwTime < static_cast<DWORD>(kActiveInputWindowMs);
    }
    void AchievementUnlocked(const AchievementInfo& achievement) override {
        if (gBalloon) gBalloon(achievement);
    }
};

AppEconomyHost& Host() {
    static AppEconomyHost host(TheTank());
    return host;
}

void SaveNow() {
    gSavePending = false;
    if (!App().progressRecorded) return;
    // The path is built each time, so a data folder removed while running comes back.
    (void)WriteSaveFile(SaveFilePath(), LiveRecords());
}

}  // namespace

ProgressHooks& TankProgressHooks() {
    static EconomyProgress hooks(TheEconomy());
    return hooks;
}

void StartProgress() {
    Records& records = LiveRecords();
    records = LoadSaveFile(SaveFilePath());
    App().progressRecorded = true;
    Economy& e = TheEconomy();
    e.records = &records;
    e.host = &Host();
    e.progressRecorded = true;
}

void StopProgress() { SaveNow(); }

void FollowLiveValues() {
    TheEconomy().coinBonusMul = LiveCoinBonusMul();
    TheEconomy().shinyRatePct = LiveShinyRatePct();
}

void StartDailyProgress() {
    Economy& e = TheEconomy();
    SeedFirstTank(e);
    RollDayOver(e);
    UpdateVisitStreak(e);
}

void CheckProgressAchievements() { CheckAchievements(TheEconomy()); }

void MinuteProgress() {
    RollDayOver(TheEconomy());
    CheckAchievements(TheEconomy());
}

void RequestSave() { gSavePending = true; }

void FlushPendingSave() {
    if (gSavePending) SaveNow();
}

void SetAchievementBalloon(AchievementBalloonFn fn) { gBalloon = fn; }
void SetSettingsRefresh(SettingsRefreshFn fn) { gRefresh = fn; }

}  // namespace bw
