// The economy and the long-term progress: coins, the shop and the collection, the daily
// tasks, the visit streak and the achievements. It changes the records; what it needs from
// the running program (the live fish, sounds and effects, the save file, the clock and the
// input state, the tray and the settings page) it asks of its host, so every rule here runs
// in a test with a scripted host. UI thread only.
#pragma once

#include <string>
#include <string_view>
#include "base/geom.h"
#include "base/platform.h"
#include "base/sfx.h"
#include "game/catalogue.h"
#include "save/records.h"

namespace bw {

class Rng;

constexpr int kFishMax = kMaxFish;  // the most fish the shop lets a tank hold
constexpr int kDefaultShinyRatePct = 5;
constexpr double kDailyTaskReward = 20;
constexpr int kActiveInputWindowMs = 300000;  // input this recent counts as active use
constexpr double kActiveCoinSeconds = 60;
constexpr double kPeriodicSaveSeconds = 60;

enum class DailyTask { Feed, Poke, Crab };

// What the economy asks of the running program. Every call is made on the UI thread.
class EconomyHost {
public:
    virtual ~EconomyHost() = default;
    // Writes the save file (a full save; the host may coalesce the requests of a frame).
    virtual void Save() = 0;
    // The settings page, when open, is sent the new state.
    virtual void RefreshSettingsPage() = 0;
    // Local calendar day as year * 10000 + month * 100 + day.
    virtual int TodayKey() const = 0;
    // Keyboard or mouse input within the last kActiveInputWindowMs.
    virtual bool UserActive() const = 0;
    // The horizontal centre of the tank's screen rectangle, where shop sounds are placed.
    virtual float TankCentreX() const = 0;
    virtual void PlaySound(sound::Sfx effect, float x, float volume) = 0;
    // A sparkle and a pop-up text at a screen point (the daily task reward).
    virtual void ShowReward(Vec2 point, std::u16string_view text) = 0;
    // The live fish follow the fish list: a fish appended, removed at an index (those
    // behind move up) or renamed (a non-empty name shows its tag).
    virtual void FishAppended(const FishRecord& fish) = 0;
    virtual void FishRemoved(size_t index) = 0;
    virtual void FishRenamed(size_t index, std::u16string_view name) = 0;
    virtual void FishCalled(size_t index) = 0;
    // A new achievement: the tray balloon (the shell connects it).
    virtual void AchievementUnlocked(const AchievementInfo& achievement) = 0;
};

struct Economy {
    explicit Economy(Rng& random) : rng(random) {}

    Records* records = nullptr;
    EconomyHost* host = nullptr;
    Rng& rng;  // the shiny rolls (the program's is the tank's, so a seeded run replays)
    // Nothing is earned, counted or saved until the save file has been loaded.
    bool progressRecorded = false;
    // From the live manifest; 1 and 5 without one.
    double coinBonusMul = 1;
    int shinyRatePct = kDefaultShinyRatePct;

    // Run-time values, not saved.
    int shinyBuySeq = 0;
    std::u16string lastBoughtShiny;
    int dailyBonus = 0;
    double activeCoinTimer = 0;
    double saveTimer = 0;
};

// --- Coins and counters ----------------------------------------------------------------

// Adds unrounded coins; with commit the file is saved and the settings page refreshed.
void AddCoins(Economy& e, double amount, bool commit);
// Adds unrounded coins and refreshes the settings page; the next save stores them.
void AddCoinsShown(Economy& e, double amount);
enum class Counter { Feeds, Pokes, AdultsRaised };
void CountProgress(Economy& e, Counter counter);

// A setting, a notice or another record changed outside the economy (settings page, tray
// menu, news): the save file is written, while progress is recorded.
void SaveChanges(Economy& e);

// --- Shop and collection ---------------------------------------------------------------

// A species or a decoration by identifier; false (and nothing changed) when refused.
bool Buy(Economy& e, std::u16string_view id);
// Removes one fish of the species (never the last fish of the tank).
void Release(Economy& e, std::u16string_view species);
void NameFish(Economy& e, int index, std::u16string_view text);
// Shown <-> hidden; a decoration not owned is left alone.
void ToggleDecor(Economy& e, std::u16string_view id);
// Asks fish index to come into view; a bad index does nothing.
void CallFish(Economy& e, int index);

// Drops control, invisible and direction-changing characters, trims spaces and
// ideographic spaces, keeps at most 12 characters (a surrogate pair counts as one).
std::u16string CleanFishName(std::u16string_view text);

struct CollectionFigures {
    int owned = 0;
    int adults = 0;  // more than 19 meals
    bool shinyFound = false;
};
CollectionFigures CollectionFor(const Records& r, std::u16string_view species);

// --- Achievements, daily tasks, streak ---------------------------------------------------

void Unlock(Economy& e, std::string_view api);
// Every condition row in catalogue order; unlocks each that holds.
void CheckAchievements(Economy& e);
void DailyTaskEvent(Economy& e, DailyTask task, Vec2 point);
// A new local day clears the daily counters.
void RollDayOver(Economy& e);
// Once at start-up: the streak and the daily visit bonus.
void UpdateVisitStreak(Economy& e);
// Every simulation step: active time, active coins, the periodic save.
void TickProgress(Economy& e, double dt);
// Once at start-up after loading: the first tank of a new user, or one from an old save.
void SeedFirstTank(Economy& e);

// Day arithmetic on keys year * 10000 + month * 100 + day.
int DayKey(int year, int month, int day);
// A day count in which consecutive calendar days differ by exactly 1.
int DayNumber(int key);
int VisitBonus(int streakDays);  // min(5 * streak + 10, 50)

}  // namespace bw
