/*
 * Holds the fixed tables of species, decorations and achievements and answers lookups by index or
 * by identifier. Index lookups clamp and so always return a row; the Find functions return null
 * for an unknown identifier, and SpeciesOrFallback and DecorPosX build on them for callers that
 * need an answer. Results point into constant tables and stay valid for the whole run. The order
 * of species matters: the first is the fallback, the first six are the starters, and the last must
 * be the moon fish because the achievement check looks at the last row.
 */
#include "game/catalogue.h"

#include <algorithm>

namespace bw {

namespace {

// clang-format off
constexpr SpeciesInfo kSpecies[kSpeciesCount] = {
    {u"tangerine", u"みかん", u"Tangerine",
     u"いちばん最初の仲間。元気に水槽を泳ぎ回る。", u"Your very first friend. Always on the move.",
     0, 0xFF8A3D, 0xFF5E1A, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"sky", u"そらいろ", u"Sky",
     u"晴れた日の空の色。ウィンドウの裏がお気に入り。", u"The color of a clear sky. Loves hiding behind windows.",
     60, 0x4FA3FF, 0x2D6FD6, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"lemon", u"レモン", u"Lemon",
     u"明るい黄色。えさを見つけるのがいちばん早い。", u"Bright yellow, and always first to the food.",
     60, 0xFFD23F, 0xF0A500, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"sakura", u"さくら", u"Blossom",
     u"春の花びらの色。のんびり屋さん。", u"Petal pink, and in no hurry at all.",
     90, 0xFF7EB6, 0xE0508F, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"mint", u"ミント", u"Mint",
     u"すっきりした水色。カニと仲がいい。", u"Cool and minty. Gets along well with the crabs.",
     90, 0x3DD6C6, 0x1FA396, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"lavender", u"ラベンダー", u"Lavender",
     u"夕方になると少しだけ色が深くなる。", u"Its color deepens a little in the evening.",
     120, 0xA78BFA, 0x7C5CE0, 0xFFFFFF, 0.56f, 0, 0, 1.0f, 12, 19, 0.6f},
    {u"clown", u"クマノミ", u"Clownfish",
     u"白い帯が 3 本。サンゴのそばで暮らすのが好き。", u"Three white bands. Happiest near coral.",
     300, 0xFF7A1A, 0x1B1B2F, 0xFFFFFF, 0.60f, 1, 0, 0.9f, 11, 17, 0.5f},
    {u"neon", u"ネオンテトラ", u"Neon Tetra",
     u"小さな体に青い光の線。夜はとくによく光る。", u"A tiny fish with a stripe of blue light. Shines brightest at night.",
     400, 0x38BDF8, 0x7DD3FC, 0xEF4444, 0.42f, 3, 0, 0.8f, 8, 12, 1.0f},
    {u"angel", u"エンゼル", u"Angelfish",
     u"背の高いひれで、すべるように泳ぐ。", u"Tall fins and a graceful glide.",
     600, 0xE5E7EB, 0xCBD5E1, 0x1F2937, 0.95f, 4, 0, 1.9f, 13, 20, 0.5f},
    {u"puffer", u"フグ", u"Pufferfish",
     u"まんまる。びっくりすると、ちょっとだけふくらむ。", u"Perfectly round. Puffs up a little when startled.",
     800, 0xFDE68A, 0xF59E0B, 0x92400E, 0.88f, 2, 0, 0.7f, 12, 18, 0.5f},
    {u"goldfish", u"金魚", u"Goldfish",
     u"ひらひらの長い尾びれ。見ているだけで落ち着く。", u"A long, flowing tail that's calming to watch.",
     1000, 0xF0442E, 0xFF8A65, 0xFFFFFF, 0.62f, 5, 1, 1.1f, 13, 21, 0.5f},
    {u"moon", u"月の魚", u"Moonfish",
     u"めったに見られない銀色の魚。昼でもほんのり光っている。", u"A rare silver fish that glows softly, even by day.",
     2000, 0xDCE7F5, 0xA5B8D6, 0xFFFFFF, 0.56f, 5, 1, 1.2f, 14, 22, 1.0f},
};

// Too many rows for kDecorCount do not compile, but too few do, and they leave rows with a null
// identifier that the lookups would then compare. Change the count and the rows together. The
// identifiers are also the keys under which owned decorations are stored.
constexpr DecorInfo kDecor[kDecorCount] = {
    {u"rock", u"岩", u"Rock", 150, 0.14f},
    {u"coral", u"サンゴ", u"Coral", 300, 0.36f},
    {u"chest", u"宝箱", u"Treasure Chest", 600, 0.62f},
    {u"castle", u"お城", u"Castle", 1200, 0.86f},
};

// The first text of a row is what Unlock writes into the saved list, so changing one would lock
// that achievement again for existing saves. The numbers in the descriptions, such as 6 kinds, 100
// meals or 10 hours, repeat limits tested in CheckAchievements and have to be kept equal to them.
constexpr AchievementInfo kAchievements[kAchievementCount] = {
    {"ACH_FIRST_FISH", u"はじめてのお迎え", u"Welcome Home",
     u"ショップで魚をはじめて買う", u"Buy your first fish from the shop", "first_fish"},
    {"ACH_GROWN_UP", u"立派に育った", u"All Grown Up",
     u"稚魚から大人の大きさまで育てる", u"Raise a young fish to full size", "grown_up"},
    {"ACH_COLLECTOR", u"コレクター", u"Collector",
     u"魚を 6 種類集める", u"Collect 6 kinds of fish", "collector"},
    {"ACH_COMPLETE", u"図鑑コンプリート", u"Complete Collection",
     u"魚を全種類集める", u"Collect every kind of fish", "complete"},
    {"ACH_MOONFISH", u"月の魚", u"Moonfish",
     u"めったに見られない月の魚を迎える", u"Welcome the rare Moonfish", "moonfish"},
    {"ACH_FULL_TANK", u"満員御礼", u"Full House",
     u"水槽を魚でいっぱいにする（30 匹）", u"Fill your tank with 30 fish", "full_tank"},
    {"ACH_DECORATOR", u"インテリア上手", u"Interior Designer",
     u"飾りを全部そろえる", u"Collect every decoration", "decorator"},
    {"ACH_MEALS_100", u"食いしん坊たち", u"Big Appetites",
     u"魚たちがえさを 100 回食べる", u"Your fish eat 100 meals", "meals"},
    {"ACH_CRAB_FALL", u"カニ、落ちる", u"Crab Overboard",
     u"ウィンドウを勢いよく振って、カニを振り落とす", u"Shake a window hard enough to send a crab tumbling", "crab"},
    {"ACH_NIGHT", u"夜の水槽", u"Night Aquarium",
     u"夜にやってくるクラゲに出会う", u"Meet the jellyfish that drift in at night", "night"},
    {"ACH_EVENT", u"季節のおくりもの", u"Seasonal Gift",
     u"季節のイベントに立ち会う", u"Be there for a seasonal event", "event"},
    {"ACH_HOURS_10", u"いつもいっしょ", u"Always Together",
     u"水槽と 10 時間すごす", u"Spend 10 hours with your aquarium", "hours10"},
    {"ACH_HOURS_100", u"長いつきあい", u"Old Friends",
     u"水槽と 100 時間すごす", u"Spend 100 hours with your aquarium", "hours100"},
    {"ACH_NAMED", u"名づけ親", u"Name Giver",
     u"魚に名前をつける", u"Give one of your fish a name", "named"},
    {"ACH_BEST_FRIEND", u"大のなかよし", u"Best Friends",
     u"クリックでつついて、1 匹となかよし度を最大にする", u"Max out your friendship with a fish by clicking to say hi", "best_friend"},
};
// clang-format on

}  // namespace

// Index -1 gives row 0 and index 12 gives row 11, so no index reads outside the table.
const SpeciesInfo& SpeciesAt(int index) {
    return kSpecies[std::clamp(index, 0, kSpeciesCount - 1)];
}

// The match is exact, including case; an empty identifier finds nothing, as no row has one.
const SpeciesInfo* FindSpecies(std::u16string_view id) {
    for (const auto& s : kSpecies)
        if (id == s.id) return &s;
    return nullptr;
}

// The argument must refer to a row of kSpecies itself. The index is the distance between two
// addresses, so a copied SpeciesInfo would give a meaningless result.
int SpeciesIndex(const SpeciesInfo& s) { return static_cast<int>(&s - kSpecies); }

const SpeciesInfo& SpeciesOrFallback(std::u16string_view id) {
    const SpeciesInfo* s = FindSpecies(id);
    return s ? *s : kSpecies[0];
}

const DecorInfo& DecorAt(int index) { return kDecor[std::clamp(index, 0, kDecorCount - 1)]; }

const DecorInfo* FindDecor(std::u16string_view id) {
    for (const auto& d : kDecor)
        if (id == d.id) return &d;
    return nullptr;
}

// The chest gives 0.62, an unknown identifier 0.5.
float DecorPosX(std::u16string_view id) {
    const DecorInfo* d = FindDecor(id);
    return d ? d->posX : kFallbackDecorPosX;
}

const AchievementInfo& AchievementAt(int index) {
    return kAchievements[std::clamp(index, 0, kAchievementCount - 1)];
}

const AchievementInfo* FindAchievement(std::string_view api) {
    for (const auto& a : kAchievements)
        if (api == a.api) return &a;
    return nullptr;
}

float FishSizeFor(const SpeciesInfo& s, int meals) {
    // Meals become a float before the division; with integers anything below 20 would give 0.
    // Negative counts act as 0, and growth stops at 1.
    float grown = std::min(static_cast<float>(std::max(meals, 0)) / kMealsToGrow, 1.0f);
    // Tangerine goes from 12 to 19, so 10 meals give 12 + 7 * 0.5 = 15.5, and 20 or more give 19.
    return s.youngSize + (s.adultSize - s.youngSize) * grown;
}

}  // namespace bw
