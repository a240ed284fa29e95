// The fixed game data: species, decorations and achievements with both languages' texts.
// Row order is significant: shop listing, starter species and the settings page use indexes.
#pragma once

#include <string_view>
#include "base/platform.h"

namespace bw {

struct SpeciesInfo {
    const char16_t* id;
    const char16_t* ja;
    const char16_t* en;
    const char16_t* descJa;
    const char16_t* descEn;
    i32 price;   // 0: not for sale
    u32 body;    // 0x00RRGGBB
    u32 fin;
    u32 accent;
    float aspect;
    i32 pattern;  // 0..5
    i32 tail;     // 0 ordinary, 1 long flowing
    float finScale;
    float youngSize;
    float adultSize;
    float glow;
};

struct DecorInfo {
    const char16_t* id;
    const char16_t* ja;
    const char16_t* en;
    i32 price;
    float posX;  // fraction of the first view's width
};

struct AchievementInfo {
    const char* api;
    const char16_t* ja;
    const char16_t* en;
    const char16_t* descJa;
    const char16_t* descEn;
    const char* icon;
};

constexpr int kSpeciesCount = 12;
constexpr int kDecorCount = 4;
constexpr int kAchievementCount = 15;
constexpr int kStarterSpeciesCount = 6;
constexpr int kMealsToGrow = 20;
// Where a decoration identifier is unknown it stands in the middle of the floor.
constexpr float kFallbackDecorPosX = 0.5f;

const SpeciesInfo& SpeciesAt(int index);  // index 0..11
const SpeciesInfo* FindSpecies(std::u16string_view id);
int SpeciesIndex(const SpeciesInfo& s);
// The species a stored identifier is shown as: the row, or the first row when unknown.
const SpeciesInfo& SpeciesOrFallback(std::u16string_view id);

const DecorInfo& DecorAt(int index);  // 0..3
const DecorInfo* FindDecor(std::u16string_view id);
float DecorPosX(std::u16string_view id);

const AchievementInfo& AchievementAt(int index);  // 0..14
const AchievementInfo* FindAchievement(std::string_view api);

// youngSize + (adultSize - youngSize) * min(meals / 20, 1), unscaled pixels.
float FishSizeFor(const SpeciesInfo& s, int meals);

}  // namespace bw
