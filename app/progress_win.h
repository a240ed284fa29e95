// The user's progress in a normal run: the save file loaded at start-up (progress is
// recorded from then on), the economy connected to the records and the tank, the daily
// and streak steps and the achievement check of the start-up, the saves of the run and
// the last save at exit. UI thread only.
#pragma once

#include "game/catalogue.h"
#include "game/economy.h"
#include "tank/economy_link.h"
#include "tank/progress_iface.h"

namespace bw {

struct Program;

class ProgressRun {
public:
    explicit ProgressRun(Program& program);

    // Start-up step 4: loads save.ini into the live records and sets progress recorded.
    void Start();
    // Its undo, when the main window is destroyed: the save at exit.
    void Stop() { SaveNow(); }

    // Start-up step 22: the first tank when the save had none, the day rollover, the streak.
    void StartDaily();
    // Start-up step 23 and the minute timer: every achievement condition.
    void CheckAchievements();
    // The one-minute housekeeping timer: the day rollover, then the achievement check.
    void MinuteRound();

    // Saves are coalesced: every request made during a frame becomes one write at the end
    // of that frame (the loop calls FlushPendingSave once per pass).
    void RequestSave() { savePending_ = true; }
    void FlushPendingSave();
    // The manifest's live values (shiny rate, coin multiplier) reach the economy; after
    // start-up and after every fetch.
    void FollowLiveValues();

    // The hooks the tank's creatures report to (TankEnv::progress).
    ProgressHooks& TankHooks() { return tankHooks_; }

private:
    // The platform half of the economy's host: the save file, the local clock, the user's
    // input, the tray and the settings page.
    class Host final : public TankEconomyHost {
    public:
        Host(ProgressRun& run, Tank& tank) : TankEconomyHost(tank), run_(run) {}
        void Save() override { run_.RequestSave(); }
        void RefreshSettingsPage() override;
        int TodayKey() const override;
        bool UserActive() const override;
        void AchievementUnlocked(const AchievementInfo& achievement) override;

    private:
        ProgressRun& run_;
    };

    void SaveNow();

    Program& program_;
    Host host_;
    EconomyProgress tankHooks_;
    bool savePending_ = false;
};

}  // namespace bw
