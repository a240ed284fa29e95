// What the program remembers between runs: the user's settings and progress, the fish
// list and the decoration states, with their defaults, ranges and the language choice.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>
#include "base/lang.h"
#include "base/platform.h"

namespace bw {

constexpr int kMaxFish = 30;   // the fishCount range, and the most fish a tank holds
constexpr int kMaxCrabs = 10;  // the crabCount range

struct Settings {
    bool strip = true;
    int stripHeight = 110;   // 60..240
    int dayNight = 0;        // 0 clock, 1 always day, 2 always night
    bool feedHotkey = true;
    int fishCount = 7;       // 1..kMaxFish
    int crabCount = 3;       // 0..kMaxCrabs
    bool sound = true;
    int soundVolume = 50;    // 0..100
    bool typingReact = true;
    int language = 0;        // 0 automatic, 1 Japanese, 2 English
    bool telemetry = true;
    std::u16string monitor;  // empty primary, "all", or a monitor identifier; <= 63 chars
};

struct DailyCounters {
    int day = 0;
    int feeds = 0;
    int pokes = 0;
    int crabs = 0;
    int claimed = 0;  // bits: 1 feeding, 2 poking, 4 crab task
};

struct Progress {
    double coins = 0;
    double activeSeconds = 0;
    int feeds = 0;
    int fishBought = 0;
    int adultsRaised = 0;
    int pokes = 0;
    int lastVisitDay = 0;
    int streakDays = 0;
    bool welcomeDone = false;
    std::u16string seenNotice;       // <= 255
    std::u16string dismissedNotice;  // <= 255
    std::u16string updateTriedFor;   // <= 255
    double updateTriedAt = 0;
    // The highest release version this installation accepted (a signed release staged):
    // a statement for a lower version is refused, so an old release cannot come back.
    std::u16string updateAccepted;   // <= 32
    std::u16string achievements;     // api ids joined by ",", <= 1023
    std::u16string shinySpecies;     // species ids joined by ",", <= 511
    DailyCounters daily;
};

struct FishRecord {
    std::u16string species;
    int meals = 0;
    std::u16string name;  // <= 12 characters
    int love = 0;
    bool shiny = false;
};

constexpr size_t kMaxMonitorIdLength = 63;
constexpr size_t kMaxNoticeLength = 255;
constexpr size_t kMaxVersionLength = 32;
constexpr size_t kMaxAchievementsLength = 1023;
constexpr size_t kMaxShinyLength = 511;
constexpr size_t kMaxFishNameLength = 12;
// Caps far beyond any real use: a counter must survive its next +1, and an amount written
// with "%.3f" must fit the 64-character buffer it is read back through.
constexpr int kMaxCount = 1000000000;
constexpr double kMaxAmount = 1e15;

// Decoration id -> state: 0 (or absent) not owned, 1 owned and shown, 2 owned but hidden.
// Keys are not checked against the catalogue and values are kept as given, so whatever the
// save file holds survives a load and the next save. Sorted by id, the order the file is
// written in; a lookup by string view allocates nothing.
struct DecorStates {
    using Map = std::map<std::u16string, int, std::less<>>;
    Map states;

    int Get(std::u16string_view id) const;  // 0 when absent
    void Set(std::u16string_view id, int value);
    bool Owned(std::u16string_view id) const { return Get(id) != 0; }
};

// Everything the save file holds, as one live copy owned by the UI thread.
struct Records {
    Settings settings;
    Progress progress;
    std::vector<FishRecord> fish;
    DecorStates decor;
    bool fishSectionPresent = false;
};

// Brings every integer setting into its range and truncates the long texts.
void ClampSettings(Settings& s);
// Negative counters become 0; coins and active seconds that are not positive become 0;
// counters above kMaxCount and amounts above kMaxAmount (infinity too) are capped.
void ClampProgress(Progress& p);
void ClampFishRecord(FishRecord& f);

// Comma-list membership: both sides are wrapped in commas, so an empty list holds nothing
// and no entry matches part of another.
bool CommaListContains(std::u16string_view list, std::u16string_view item);
// Appends item unless present; refuses (returns false) when the result would pass maxLen.
bool CommaListAdd(std::u16string& list, std::u16string_view item, size_t maxLen);

// The language setting against the user's default UI language (its LANGID).
Lang ResolveLang(int languageSetting, u16 userUiLanguage);

// Friendship level: how many of 1, 4, 10, 20, 35 the love points reach.
int LoveLevel(int love);

}  // namespace bw
