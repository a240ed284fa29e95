// A full tank for timing and reliability runs: 30 named, loved fish (some shiny), every
// decoration, every achievement, the daily counters and the long texts set.
#pragma once

#include <string>
#include "game/catalogue.h"
#include "save/records.h"

namespace bw::test {

// generation shows in the coins, the counters and every name, so a reader can tell one
// save's content from another's.
inline Records FullTankRecords(int generation = 0) {
    Records r;
    r.fishSectionPresent = true;
    r.settings.monitor = u"\\\\.\\DISPLAY1";
    Progress& p = r.progress;
    p.coins = 1000 + generation;
    p.activeSeconds = 3600.5 + generation;
    p.feeds = generation;
    p.fishBought = 30;
    p.lastVisitDay = 20261230;
    p.streakDays = 4;
    p.seenNotice = u"notice-2026-12";
    p.updateTriedFor = u"1.4.0";
    p.updateTriedAt = 1767000000;
    for (int i = 0; i < kAchievementCount; ++i) {
        const char* api = AchievementAt(i).api;
        if (!p.achievements.empty()) p.achievements += u",";
        while (*api) p.achievements += static_cast<char16_t>(*api++);
    }
    p.shinySpecies = u"moon,sky,lemon";
    p.daily = {20261230, 3, 2, 1, 4};
    const std::u16string g = std::u16string(u"#") + std::u16string(1, u'0' + generation % 10);
    for (int i = 0; i < kMaxFish; ++i) {
        FishRecord f;
        f.species = SpeciesAt(i % kSpeciesCount).id;
        f.meals = 20 + i;
        f.name = (i % 2 ? u"みかん" : u"Bubbles") + g;
        f.love = i + 1;
        f.shiny = i % 5 == 0;
        r.fish.push_back(f);
    }
    for (int i = 0; i < kDecorCount; ++i) r.decor.Set(DecorAt(i).id, 1 + i % 2);
    return r;
}

}  // namespace bw::test
