/*
 * Joins the economy to the save file, the local clock and the user's input. Start loads the
 * records and switches recording on; until then SaveNow writes nothing. After that the economy
 * asks for saves through its host, which only sets a flag, and FlushPendingSave turns however many
 * requests came in into one write. Stop writes whether or not a save is pending.
 */
#include "app/progress_win.h"

#include <windows.h>

#include "app/program_win.h"
#include "save/save_file_win.h"
#include "settings_ui/settings_window_win.h"
#include "shell/tray_win.h"
#include "update/news_win.h"

namespace bw {

ProgressRun::ProgressRun(Program& program)
    : program_(program), host_(*this, program.tank), tankHooks_(program.economy) {}

void ProgressRun::Host::RefreshSettingsPage() {
    run_.program_.settings->Refresh();
}

int ProgressRun::Host::TodayKey() const {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return DayKey(now.wYear, now.wMonth, now.wDay);
}

bool ProgressRun::Host::UserActive() const {
    LASTINPUTINFO last{};
    last.cbSize = sizeof(last);
    // If the system gives no answer, the user counts as away.
    if (!GetLastInputInfo(&last)) return false;
    // Unsigned difference: right across the 49.7-day wrap of the tick count.
    return GetTickCount() - last.dwTime < static_cast<DWORD>(kActiveInputWindowMs);
}

void ProgressRun::Host::AchievementUnlocked(const AchievementInfo& a) {
    run_.program_.tray.ShowAchievementBalloon(CurrentLang() == Lang::Japanese ? a.ja : a.en);
}

void ProgressRun::SaveNow() {
    savePending_ = false;
    // Without this check a run that never loaded the file, such as a probe, could write its
    // default records over the user's save.
    if (!program_.state.progressRecorded) return;
    // The path is built each time, so a data folder removed while running comes back.
    (void)WriteSaveFile(SaveFilePath(), program_.records);
}

void ProgressRun::Start() {
    Records& records = program_.records;
    records = LoadSaveFile(SaveFilePath());
    program_.state.progressRecorded = true;
    Economy& e = program_.economy;
    e.records = &records;
    e.host = &host_;
    e.progressRecorded = true;
}

void ProgressRun::FollowLiveValues() {
    // Plain copies: the economy keeps these values until the next call, whatever the news does
    // meanwhile.
    program_.economy.coinBonusMul = LiveCoinBonusMul(program_.news);
    program_.economy.shinyRatePct = LiveShinyRatePct(program_.news);
}

void ProgressRun::StartDaily() {
    Economy& e = program_.economy;
    SeedFirstTank(e);
    RollDayOver(e);
    UpdateVisitStreak(e);
}

void ProgressRun::CheckAchievements() {
    bw::CheckAchievements(program_.economy);
}

void ProgressRun::MinuteRound() {
    RollDayOver(program_.economy);
    bw::CheckAchievements(program_.economy);
}

void ProgressRun::FlushPendingSave() {
    if (savePending_) SaveNow();
}

}  // namespace bw
