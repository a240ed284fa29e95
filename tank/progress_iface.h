// How the creatures report what counts for the user's progress: coins, lifetime counters,
// daily tasks and achievements. The economy implements it; the tank calls it only while
// progress is recorded, so an implementation need not check that again.
#pragma once

#include <string>
#include <string_view>
#include <vector>
#include "base/geom.h"

namespace bw {

enum class DailyTaskType { Feed, Poke, Crab };
enum class ProgressCounter { Feeds, Pokes, AdultsRaised };

class ProgressHooks {
public:
    virtual ~ProgressHooks() = default;
    // Unlocks the achievement unless it already is.
    virtual void Unlock(std::string_view api) = 0;
    // Adds unrounded coins; with commit the save file is written and the settings page
    // refreshed at once (otherwise the next periodic save stores them).
    virtual void AddCoins(double amount, bool commit) = 0;
    // Adds coins and refreshes an open settings page, without a save of its own.
    virtual void AddCoinsShown(double amount) = 0;
    virtual void Count(ProgressCounter counter) = 0;
    // A daily task event at a screen point (where a reward would show).
    virtual void DailyTask(DailyTaskType type, Vec2 point) = 0;
    // The coin bonus multiplier of the live manifest (1 without one). Also asked while
    // progress is not recorded, since the shown rewards follow it.
    virtual double CoinBonusMultiplier() const = 0;
    // Every simulation step while progress is recorded: active time, active-use coins and
    // the periodic save. A hook without an economy has nothing to keep.
    virtual void Tick(double dt) { (void)dt; }
};

// Remembers every report, for tests.
class RecordingProgress final : public ProgressHooks {
public:
    std::vector<std::string> unlocked;
    double coins = 0;
    int coinCommits = 0;
    int coinRefreshes = 0;  // shown on the page, saved later
    int coinAdds = 0;
    int feeds = 0, pokes = 0, adults = 0;
    struct Daily {
        DailyTaskType type;
        Vec2 point;
    };
    std::vector<Daily> daily;
    double multiplier = 1;
    double ticked = 0;
    int ticks = 0;

    void Unlock(std::string_view api) override { unlocked.emplace_back(api); }
    void AddCoins(double amount, bool commit) override {
        coins += amount;
        ++coinAdds;
        coinCommits += commit ? 1 : 0;
    }
    void AddCoinsShown(double amount) override {
        coins += amount;
        ++coinAdds;
        ++coinRefreshes;
    }
    void Count(ProgressCounter c) override {
        switch (c) {
            case ProgressCounter::Feeds:
                ++feeds;
                break;
            case ProgressCounter::Pokes:
                ++pokes;
                break;
            case ProgressCounter::AdultsRaised:
                ++adults;
                break;
        }
    }
    void DailyTask(DailyTaskType type, Vec2 point) override { daily.push_back({type, point}); }
    double CoinBonusMultiplier() const override { return multiplier; }
    void Tick(double dt) override {
        ticked += dt;
        ++ticks;
    }

    size_t DailyCount(DailyTaskType type) const {
        size_t n = 0;
        for (const Daily& d : daily) n += d.type == type ? 1 : 0;
        return n;
    }
};

}  // namespace bw
