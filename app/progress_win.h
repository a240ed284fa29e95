// The user's progress in a normal run: the save file loaded at start-up (progress is
// recorded from then on), the economy connected to the records and the tank, the daily
// and streak steps and the achievement check of the start-up, the saves of the run and
// the last save at exit. UI thread only.
#pragma once

#include "game/catalogue.h"
#include "tank/progress_iface.h"

namespace bw {

// Start-up step 4: loads save.ini into the live records and sets progress recorded.
void StartProgress();
// Its undo, when the main window is destroyed: a pending save, then the save at exit.
void StopProgress();

// Start-up step 22: the first tank when the save had none, the day rollover, the streak.
void StartDailyProgress();
// Start-up step 23 and the minute timer: every achievement condition.
void CheckProgressAchievements();

// The one-minute housekeeping timer: the day rollover, then the achievement check.
void MinuteProgress();

// The hooks the tank's creatures report to (TankEnv::progress).
ProgressHooks& TankProgressHooks();

// Saves are coalesced: every request made during a frame becomes one write at the end of
// that frame (the loop calls FlushPendingSave once per pass).
void RequestSave();
// The manifest's live values (shiny rate, coin multiplier) reach the economy; after
// start-up and after every fetch.
void FollowLiveValues();
void FlushPendingSave();

// Hooks the shell and the settings window connect: the tray balloon of a new achievement,
// and the refresh of an open settings page. Null: nothing happens.
using AchievementBalloonFn = void (*)(const AchievementInfo& achievement);
using SettingsRefreshFn = void (*)();
void SetAchievementBalloon(AchievementBalloonFn fn);
void SetSettingsRefresh(SettingsRefreshFn fn);

}  // namespace bw
