/*
 * Applies the rules for coins, purchases, achievements, daily tasks and visit streaks to the
 * records an Economy points at. A typical call checks its preconditions, changes the records in
 * memory, saves through the host and then plays a sound or refreshes the page. The host may be
 * null: saves, sounds and notices are then skipped, and the steps that need today's date do
 * nothing. CheckAchievements derives its goals from the records, so it has to run after the change
 * that may have reached one.
 */
#include "game/economy.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>
#include "base/rng.h"

namespace bw {

namespace {

// Coins earned, counters and achievements change only while progress is recorded. The shop
// functions test for records alone, so buying still works in memory when recording is off.
bool Active(const Economy& e) { return e.progressRecorded && e.records; }

void SaveNow(Economy& e) {
    if (e.progressRecorded && e.host) e.host->Save();
}

void Refresh(Economy& e) {
    if (e.host) e.host->RefreshSettingsPage();
}

void Play(Economy& e, sound::Sfx effect, float x, float volume) {
    if (e.host) e.host->PlaySound(effect, x, volume);
}

float CentreX(const Economy& e) { return e.host ? e.host->TankCentreX() : 0.0f; }

void AddBalance(Progress& p, double amount) {
    // Written as a negated comparison so that NaN is refused along with zero and negative amounts.
    // Coins can thus only be added here; purchases subtract on their own after checking the price.
    if (!(amount > 0) || !std::isfinite(amount)) return;
    p.coins = std::min(p.coins + amount, kMaxAmount);
}

void Increment(int& counter) {
    if (counter < kMaxCount) ++counter;
}

bool IsSurrogateHigh(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
bool IsSurrogateLow(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Characters that are invisible or change the direction of the text around them.
bool DroppedFromNames(char16_t c) {
    return c < 0x20 || c == 0x7F || (c >= 0x200B && c <= 0x200F) || (c >= 0x2028 && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0xFEFF;
}

bool TrimmedFromNames(char16_t c) { return c == u' ' || c == 0x3000; }

// Distinct catalogue species among the fish; unknown identifiers count for none.
int DistinctSpecies(const Records& r, bool* hasMoon) {
    bool seen[kSpeciesCount] = {};
    int distinct = 0;
    for (const FishRecord& f : r.fish) {
        const SpeciesInfo* s = FindSpecies(f.species);
        if (!s) continue;
        const int i = SpeciesIndex(*s);
        if (!seen[i]) {
            seen[i] = true;
            ++distinct;
        }
    }
    if (hasMoon) *hasMoon = seen[kSpeciesCount - 1];
    return distinct;
}

bool BuySpecies(Economy& e, const SpeciesInfo& s, bool& shiny) {
    Records& r = *e.records;
    // Both refusals come before the first change, so a failed purchase costs nothing.
    if (s.price < 1 || static_cast<double>(s.price) > r.progress.coins) return false;
    if (r.fish.size() >= static_cast<size_t>(kFishMax)) return false;
    r.progress.coins -= s.price;
    const int rate = std::clamp(e.shinyRatePct, 1, 50);
    // The remainder is 0 to 99, so a rate of 5 makes 0 to 4 shiny, which is 5 values in 100.
    shiny = static_cast<int>(e.rng.Next() % 100u) < rate;
    FishRecord fish;
    fish.species = s.id;
    fish.shiny = shiny;
    r.fish.push_back(fish);
    if (shiny) {
        if (e.progressRecorded) CommaListAdd(r.progress.shinySpecies, s.id, kMaxShinyLength);
        ++e.shinyBuySeq;
        e.lastBoughtShiny = s.id;
    }
    Increment(r.progress.fishBought);
    if (e.host) e.host->FishAppended(r.fish.back());
    return true;
}

bool BuyDecor(Economy& e, const DecorInfo& d) {
    Records& r = *e.records;
    // State 0 means not owned, so a decoration can be bought once. 1 and 2 are the owned states
    // that ToggleDecor switches between.
    if (r.decor.Get(d.id) != 0 || static_cast<double>(d.price) > r.progress.coins) return false;
    r.progress.coins -= d.price;
    r.decor.Set(d.id, 1);
    return true;
}

struct DailyRule {
    int DailyCounters::*counter;
    int goal;
    int bit;
};

DailyRule RuleFor(DailyTask task) {
    switch (task) {
        case DailyTask::Feed: return {&DailyCounters::feeds, 5, 1};
        case DailyTask::Poke: return {&DailyCounters::pokes, 3, 2};
        case DailyTask::Crab: break;
    }
    return {&DailyCounters::crabs, 1, 4};
}

}  // namespace

// --- Coins and counters ----------------------------------------------------------------

void AddCoins(Economy& e, double amount, bool commit) {
    if (!Active(e)) return;
    AddBalance(e.records->progress, amount);
    // Without commit the coins are only in memory until some later save.
    if (commit) {
        SaveNow(e);
        Refresh(e);
    }
}

void AddCoinsShown(Economy& e, double amount) {
    if (!Active(e)) return;
    AddBalance(e.records->progress, amount);
    Refresh(e);
}

void CountProgress(Economy& e, Counter counter) {
    if (!Active(e)) return;
    Progress& p = e.records->progress;
    switch (counter) {
        case Counter::Feeds: Increment(p.feeds); break;
        case Counter::Pokes: Increment(p.pokes); break;
        case Counter::AdultsRaised: Increment(p.adultsRaised); break;
    }
}

void SaveChanges(Economy& e) { SaveNow(e); }

// --- Shop and collection ---------------------------------------------------------------

bool Buy(Economy& e, std::u16string_view id) {
    if (!e.records) return false;
    bool shiny = false;
    if (const SpeciesInfo* s = FindSpecies(id)) {
        if (!BuySpecies(e, *s, shiny)) return false;
    } else if (const DecorInfo* d = FindDecor(id)) {
        if (!BuyDecor(e, *d)) return false;
    } else {
        return false;
    }
    SaveNow(e);
    const float x = CentreX(e);
    if (shiny) {
        Play(e, sound::Sfx::Fanfare, x, 0.75f);
        Play(e, sound::Sfx::Sparkle, x, 0.7f);
    } else {
        Play(e, sound::Sfx::Coin, x, 0.7f);
    }
    // Runs after the purchase is stored, so the new fish or decoration counts.
    CheckAchievements(e);
    return true;
}

void Release(Economy& e, std::u16string_view species) {
    if (!e.records || !FindSpecies(species)) return;
    std::vector<FishRecord>& fish = e.records->fish;
    if (fish.size() < 2) return;  // the last fish stays
    size_t chosen = fish.size();
    for (size_t i = 0; i < fish.size(); ++i) {
        const FishRecord& f = fish[i];
        if (f.species != species) continue;
        if (chosen == fish.size()) {
            chosen = i;
            continue;
        }
        const FishRecord& c = fish[chosen];
        // Plain before shiny, unnamed before named, then the least loved; on a full tie
        // the later fish goes.
        const auto key = [](const FishRecord& r) {
            return std::make_tuple(r.shiny, !r.name.empty(), r.love);
        };
        // false sorts before true, so a plain fish with love 30 is let go before a shiny one with
        // love 0.
        if (key(f) <= key(c)) chosen = i;
    }
    if (chosen == fish.size()) return;
    fish.erase(fish.begin() + static_cast<std::ptrdiff_t>(chosen));
    // The index is the place the fish had before the erase, but the host hears of it when the list
    // is already shorter.
    if (e.host) e.host->FishRemoved(chosen);
    SaveNow(e);
}

std::u16string CleanFishName(std::u16string_view text) {
    std::u16string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (IsSurrogateHigh(c)) {
            // A pair is one character; half a pair is not a character at all.
            if (i + 1 < text.size() && IsSurrogateLow(text[i + 1])) {
                kept.push_back(c);
                kept.push_back(text[++i]);
            }
            continue;
        }
        if (IsSurrogateLow(c) || DroppedFromNames(c)) continue;
        kept.push_back(c);
    }
    // Trimming comes after the filter, so a space that stood behind an invisible character is
    // removed as well.
    size_t begin = 0;
    size_t end = kept.size();
    while (begin < end && TrimmedFromNames(kept[begin])) ++begin;
    while (end > begin && TrimmedFromNames(kept[end - 1])) --end;
    std::u16string out;
    size_t characters = 0;
    for (size_t i = begin; i < end && characters < kMaxFishNameLength; ++characters) {
        // The first pass kept high surrogates only with their partner, so taking two units cannot
        // run past the end. The limit counts characters, not units.
        const size_t n = IsSurrogateHigh(kept[i]) ? 2 : 1;
        out.append(kept, i, n);
        i += n;
    }
    return out;
}

void NameFish(Economy& e, int index, std::u16string_view text) {
    if (!e.records || index < 0 || static_cast<size_t>(index) >= e.records->fish.size()) return;
    FishRecord& f = e.records->fish[static_cast<size_t>(index)];
    f.name = CleanFishName(text);
    if (e.host) e.host->FishRenamed(static_cast<size_t>(index), f.name);
    if (!f.name.empty()) Unlock(e, "ACH_NAMED");
    SaveNow(e);
}

void ToggleDecor(Economy& e, std::u16string_view id) {
    if (!e.records || !FindDecor(id)) return;
    DecorStates& d = e.records->decor;
    const int state = d.Get(id);
    if (state == 1)
        d.Set(id, 2);
    else if (state == 2)
        d.Set(id, 1);
    SaveNow(e);
}

void CallFish(Economy& e, int index) {
    if (!e.records || index < 0 || static_cast<size_t>(index) >= e.records->fish.size()) return;
    if (e.host) e.host->FishCalled(static_cast<size_t>(index));
}

CollectionFigures CollectionFor(const Records& r, std::u16string_view species) {
    CollectionFigures c;
    for (const FishRecord& f : r.fish) {
        if (f.species != species) continue;
        ++c.owned;
        // The same as 20 meals or more, the point where FishSizeFor reaches the adult size.
        if (f.meals > kMealsToGrow - 1) ++c.adults;
    }
    // Read from progress and not from the fish, so it stays true after the shiny fish is released.
    c.shinyFound = CommaListContains(r.progress.shinySpecies, species);
    return c;
}

// --- Achievements, daily tasks, streak ---------------------------------------------------

void Unlock(Economy& e, std::string_view api) {
    if (!Active(e)) return;
    const AchievementInfo* a = FindAchievement(api);
    if (!a) return;
    Progress& p = e.records->progress;
    const std::u16string id(api.begin(), api.end());  // the identifiers are ASCII
    // Makes repeated calls harmless: sound, notice and save happen only when the achievement is
    // new to the list.
    if (CommaListContains(p.achievements, id)) return;
    if (!CommaListAdd(p.achievements, id, kMaxAchievementsLength)) return;
    SaveNow(e);
    Play(e, sound::Sfx::Fanfare, CentreX(e), 0.7f);
    if (e.host) e.host->AchievementUnlocked(*a);
    Refresh(e);
}

void CheckAchievements(Economy& e) {
    if (!Active(e)) return;
    const Records& r = *e.records;
    const Progress& p = r.progress;
    bool hasMoon = false;
    const int distinct = DistinctSpecies(r, &hasMoon);
    int decorOwned = 0;
    // Keys of the file that name no decoration count for none.
    for (const auto& [id, state] : r.decor.states)
        decorOwned += state != 0 && FindDecor(id) ? 1 : 0;
    bool named = false;
    bool bestFriend = false;
    for (const FishRecord& f : r.fish) {
        named = named || !f.name.empty();
        bestFriend = bestFriend || f.love >= 35;
    }
    // Rebuilt from the records at each call, so a goal reached without a check is found at the
    // next one. The hour goals are in seconds: 36000 is 10 hours. Species are those in the tank
    // now, not those ever owned.
    const struct {
        const char* api;
        bool holds;
    } rows[] = {
        {"ACH_FIRST_FISH", p.fishBought > 0},
        {"ACH_GROWN_UP", p.adultsRaised > 0},
        {"ACH_COLLECTOR", distinct >= 6},
        {"ACH_COMPLETE", distinct >= kSpeciesCount},
        {"ACH_MOONFISH", hasMoon},
        {"ACH_FULL_TANK", r.fish.size() >= static_cast<size_t>(kFishMax)},
        {"ACH_DECORATOR", decorOwned >= kDecorCount},
        {"ACH_MEALS_100", p.feeds >= 100},
        {"ACH_HOURS_10", p.activeSeconds >= 36000},
        {"ACH_HOURS_100", p.activeSeconds >= 360000},
        {"ACH_NAMED", named},
        {"ACH_BEST_FRIEND", bestFriend},
    };
    for (const auto& row : rows)
        if (row.holds) Unlock(e, row.api);
}

void RollDayOver(Economy& e) {
    if (!Active(e) || !e.host) return;
    const int today = e.host->TodayKey();
    DailyCounters& d = e.records->progress.daily;
    // Any difference counts, not just a later date, so a clock set back also starts a new day.
    if (today == d.day) return;
    d = DailyCounters{};
    d.day = today;
    SaveNow(e);
}

void DailyTaskEvent(Economy& e, DailyTask task, Vec2 point) {
    if (!Active(e)) return;
    // Comes first, so that an event after midnight counts for the new day instead of being added
    // to the old counters.
    RollDayOver(e);
    DailyCounters& d = e.records->progress.daily;
    const DailyRule rule = RuleFor(task);
    int& counter = d.*rule.counter;
    Increment(counter);
    // For Feed the fifth event passes and sets bit 1; the sixth reaches the goal too but is
    // stopped by the bit.
    if (counter < rule.goal || (d.claimed & rule.bit) != 0) return;
    d.claimed |= rule.bit;
    AddBalance(e.records->progress, kDailyTaskReward);
    Play(e, sound::Sfx::Fanfare, point.x, 0.65f);
    // The text is fixed, so it has to be changed together with kDailyTaskReward.
    if (e.host) e.host->ShowReward(point, u"+20 \u2605");
    SaveNow(e);
    Refresh(e);
}

void UpdateVisitStreak(Economy& e) {
    if (!Active(e) || !e.host) return;
    Progress& p = e.records->progress;
    const int today = e.host->TodayKey();
    if (today == p.lastVisitDay) return;
    // Day numbers are subtracted, not keys: from day 29 of month 2 to day 1 of month 3 the keys
    // differ by 72, the day numbers by 1. The test for more than 0 keeps a first visit from being
    // compared.
    if (p.lastVisitDay > 0 && DayNumber(today) - DayNumber(p.lastVisitDay) == 1)
        Increment(p.streakDays);
    else
        p.streakDays = 1;
    p.lastVisitDay = today;
    e.dailyBonus = VisitBonus(p.streakDays);
    AddBalance(p, e.dailyBonus);
    SaveNow(e);
}

void TickProgress(Economy& e, double dt) {
    if (!Active(e) || !(dt > 0) || !std::isfinite(dt)) return;
    Progress& p = e.records->progress;
    p.activeSeconds = std::min(p.activeSeconds + dt, kMaxAmount);
    if (e.host && e.host->UserActive()) {
        e.activeCoinTimer += dt;
        if (e.activeCoinTimer >= kActiveCoinSeconds) {
            // Subtracting keeps the time past the mark for the next coin. At most one payment is
            // made per call, however long dt is.
            e.activeCoinTimer -= kActiveCoinSeconds;
            AddBalance(p, e.coinBonusMul);
        }
    }
    e.saveTimer += dt;
    if (e.saveTimer > kPeriodicSaveSeconds) {
        e.saveTimer = 0;
        SaveNow(e);
    }
}

void SeedFirstTank(Economy& e) {
    if (!Active(e)) return;
    Records& r = *e.records;
    if (r.fishSectionPresent) return;
    // Set before the fish are added and then saved, so the tank is seeded once even if it is
    // called again.
    r.fishSectionPresent = true;
    if (r.progress.activeSeconds > 0) {
        // A save from before the fish list: grown fish of the starter species in turn.
        const int n = std::clamp(r.settings.fishCount, 1, kMaxFish);
        for (int i = 0; i < n; ++i) {
            FishRecord f;
            // The remainder keeps the index within the starter rows: the seventh fish is the first
            // species again.
            f.species = SpeciesAt(i % kStarterSpeciesCount).id;
            f.meals = kMealsToGrow;
            r.fish.push_back(f);
        }
    } else {
        r.fish.clear();
        for (const auto& [species, meals] :
             {std::pair{u"tangerine", 20}, std::pair{u"tangerine", 8}, std::pair{u"sky", 4}}) {
            FishRecord f;
            f.species = species;
            f.meals = meals;
            r.fish.push_back(f);
        }
        // Raises a smaller balance to 60, the price of the cheapest species on sale, and leaves a
        // larger one alone.
        r.progress.coins = std::max(r.progress.coins, 60.0);
    }
    SaveNow(e);
}

int DayKey(int year, int month, int day) { return year * 10000 + month * 100 + day; }

int DayNumber(int key) {
    i64 y = key / 10000;
    i64 m = key / 100 % 100;
    const i64 d = key % 100;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year.
    if (m <= 2) {
        m += 12;
        y -= 1;
    }
    // The term with 153 gives the days before the month, counted from March: month 3 gives 2 / 5 =
    // 0, month 4 gives 155 / 5 = 31, month 5 gives 308 / 5 = 61. Callers use only the difference
    // of two results.
    return static_cast<int>(365 * y + y / 4 - y / 100 + y / 400 + (153 * m - 457) / 5 + d);
}

int VisitBonus(int streakDays) {
    // Day 1 gives 15, day 7 gives 45 and day 8 reaches 50. Returning early also keeps a huge
    // streak from overflowing the multiplication.
    if (streakDays >= 8) return 50;
    return std::min(5 * std::max(streakDays, 0) + 10, 50);
}

}  // namespace bw
