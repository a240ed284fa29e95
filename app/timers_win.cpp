#include "app/timers_win.h"

#include <ctime>
#include "app/housekeeping.h"
#include "app/program_win.h"
#include "base/messages.h"
#include "base/win_util.h"
#include "desktop/power_win.h"
#include "tank/season.h"
#include "update/news_win.h"

namespace bw {

namespace {

constexpr UINT kWelcomeDelayMs = 1500;
constexpr UINT kHousekeepingMs = 60000;

void OnWelcome(Program& program, HWND window) {
    KillTimer(window, kTimerWelcome);
    program.settings->Open();
}

void OnManifestTimer(HWND window) {
    (void)FetchManifest(window, kMsgManifestResult);
    // From now on at the period, five minutes unless [dev] shortens it (SetTimer on the
    // same id replaces the period, so each fetch starts the next wait afresh).
    SetTimer(window, kTimerManifest, ManifestFetchEveryMs(), nullptr);
}

}  // namespace

void StartWelcomeTimer(HWND window) { SetTimer(window, kTimerWelcome, kWelcomeDelayMs, nullptr); }

void StartHousekeepingTimers(HWND window) {
    SetTimer(window, kTimerManifest, ManifestFirstFetchMs(), nullptr);
    SetTimer(window, kTimerHousekeeping, kHousekeepingMs, nullptr);
}

void RunHousekeeping(Program& program) {
    AppState& app = program.state;
    // 1-2. The day's counters, then the achievements they may complete.
    program.progress.MinuteRound();

    // 3. An update on offer installs itself while the user is away.
    const Progress& p = program.records.progress;
    AutoUpdateFacts f;
    f.updateAvailable = program.update.available;
    f.progressRecorded = app.progressRecorded;
    f.offeredVersion = program.news.current.latestVersion;
    f.triedFor = p.updateTriedFor;
    f.triedAt = p.updateTriedAt;
    f.now = static_cast<double>(std::time(nullptr));
    f.userAway = f.updateAvailable && UserAwayNow(program.awareness.sessionLocked);
    if (AutoUpdateDue(f)) (void)TryUpdateNow(program.update, program.mainWindow);

    // 4. The seasonal event follows the manifest; without one in force, none is.
    if (FollowManifestEvent(app.forcedEvent, program.news.derived.currentEvent)) {
        program.tank.env.event = SeasonEventFromId(app.forcedEvent);
        program.settings->Refresh();
    }
}

std::optional<i64> OnTimer(Program& program, const WindowMessage& m) {
    HWND window = ToHwnd(m.window);
    switch (m.wParam) {
        case kTimerWelcome:
            OnWelcome(program, window);
            break;
        case kTimerManifest: OnManifestTimer(window); break;
        case kTimerHousekeeping:
            RunHousekeeping(program);
            break;
        default: break;  // not ours: nothing to do
    }
    return 0;
}

}  // namespace bw
