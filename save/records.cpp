#include "save/records.h"

#include <algorithm>

namespace bw {

int DecorStates::Get(std::u16string_view id) const {
    const auto it = states.find(id);
    return it == states.end() ? 0 : it->second;
}

void DecorStates::Set(std::u16string_view id, int value) {
    const auto it = states.find(id);
    if (it != states.end())
        it->second = value;
    else
        states.emplace(std::u16string(id), value);
}

namespace {
void Truncate(std::u16string& s, size_t max) {
    if (s.size() <= max) return;
    // Never cut a surrogate pair in half.
    size_t n = max;
    if (n > 0 && s[n - 1] >= 0xD800 && s[n - 1] <= 0xDBFF) --n;
    s.resize(n);
}
}  // namespace

void ClampSettings(Settings& s) {
    s.stripHeight = std::clamp(s.stripHeight, 60, 240);
    s.dayNight = std::clamp(s.dayNight, 0, 2);
    s.fishCount = std::clamp(s.fishCount, 1, kMaxFish);
    s.crabCount = std::clamp(s.crabCount, 0, kMaxCrabs);
    s.soundVolume = std::clamp(s.soundVolume, 0, 100);
    s.language = std::clamp(s.language, 0, 2);
    Truncate(s.monitor, kMaxMonitorIdLength);
}

void ClampProgress(Progress& p) {
    // NaN compares false with everything, so "not positive" is written as !(x > 0).
    if (!(p.coins > 0)) p.coins = 0;
    if (!(p.activeSeconds > 0)) p.activeSeconds = 0;
    if (!(p.updateTriedAt >= 0)) p.updateTriedAt = 0;
    for (double* v : {&p.coins, &p.activeSeconds, &p.updateTriedAt}) *v = std::min(*v, kMaxAmount);
    for (int* v : {&p.feeds, &p.fishBought, &p.adultsRaised, &p.pokes, &p.lastVisitDay,
                   &p.streakDays, &p.daily.day, &p.daily.feeds, &p.daily.pokes,
                   &p.daily.crabs, &p.daily.claimed})
        *v = std::clamp(*v, 0, kMaxCount);
    p.daily.claimed &= 7;
    Truncate(p.seenNotice, kMaxNoticeLength);
    Truncate(p.dismissedNotice, kMaxNoticeLength);
    Truncate(p.updateTriedFor, kMaxNoticeLength);
    Truncate(p.updateAccepted, kMaxVersionLength);
    Truncate(p.achievements, kMaxAchievementsLength);
    Truncate(p.shinySpecies, kMaxShinyLength);
}

void ClampFishRecord(FishRecord& f) {
    f.meals = std::max(f.meals, 0);
    f.love = std::max(f.love, 0);
    Truncate(f.name, kMaxFishNameLength);
}

bool CommaListContains(std::u16string_view list, std::u16string_view item) {
    if (item.empty() || list.empty()) return false;
    // Search without building the wrapped strings: a match must start at 0 or after a
    // comma and end at the end or before a comma.
    size_t pos = 0;
    while ((pos = list.find(item, pos)) != std::u16string_view::npos) {
        bool startOk = pos == 0 || list[pos - 1] == u',';
        size_t end = pos + item.size();
        bool endOk = end == list.size() || list[end] == u',';
        if (startOk && endOk) return true;
        ++pos;
    }
    return false;
}

bool CommaListAdd(std::u16string& list, std::u16string_view item, size_t maxLen) {
    if (item.empty() || item.find(u',') != std::u16string_view::npos) return false;
    if (CommaListContains(list, item)) return true;
    size_t newLen = list.size() + (list.empty() ? 0 : 1) + item.size();
    if (newLen > maxLen) return false;
    if (!list.empty()) list.push_back(u',');
    list.append(item);
    return true;
}

Lang ResolveLang(int languageSetting, u16 userUiLanguage) {
    if (languageSetting == 1) return Lang::Japanese;
    if (languageSetting == 2) return Lang::English;
    constexpr u16 kLangJapanese = 0x11;
    return (userUiLanguage & 0x3FF) == kLangJapanese ? Lang::Japanese : Lang::English;
}

int LoveLevel(int love) {
    int level = 0;
    for (int t : {1, 4, 10, 20, 35})
        if (love >= t) ++level;
    return level;
}

}  // namespace bw
