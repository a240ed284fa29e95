/*
 * Pins the catalogue of species, decorations and achievements against a second copy typed into the
 * test, so a changed price, colour, text or row order fails until both sides agree. The expected
 * rows are walked by index beside the getters, after an assertion that both tables have the same
 * length. Lookups by identifier are then tied back to the same rows by address. Separate tests
 * cover what lies outside the tables: unknown identifiers, indices past either end and meal counts
 * below 0 or above 20. The tests share constants but no changing state, so their order does not
 * matter.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include "game/catalogue.h"

namespace bw {
namespace {

// Checks three routes to a row against each other: index to identifier, row to index and
// identifier to row. Inserting or moving a species breaks it, and other tests rely on the
// positions, such as 0 for tangerine and 11 for moon.
TEST(Catalogue, SpeciesRowsInOrder) {
    const char16_t* ids[] = {u"tangerine", u"sky",  u"lemon", u"sakura", u"mint",     u"lavender",
                             u"clown",     u"neon", u"angel", u"puffer", u"goldfish", u"moon"};
    for (int i = 0; i < kSpeciesCount; ++i) {
        EXPECT_EQ(std::u16string(ids[i]), SpeciesAt(i).id);
        EXPECT_EQ(i, SpeciesIndex(SpeciesAt(i)));
        // Equal addresses show that the lookup hands out the table's own row and not an
        // equal-looking copy.
        EXPECT_EQ(&SpeciesAt(i), FindSpecies(ids[i]));
    }
}

// A match needs the whole identifier in the same case: a prefix such as tang, a longer word such
// as tangerines and the empty string give null.
TEST(Catalogue, LookupsAreExactAndCaseSensitive) {
    EXPECT_EQ(nullptr, FindSpecies(u"Tangerine"));
    EXPECT_EQ(nullptr, FindSpecies(u"tang"));
    EXPECT_EQ(nullptr, FindSpecies(u"tangerines"));
    EXPECT_EQ(nullptr, FindSpecies(u""));
    EXPECT_EQ(nullptr, FindDecor(u"ROCK"));
    EXPECT_NE(nullptr, FindDecor(u"rock"));
    // ACH_EVEN is ACH_EVENT without its last letter, so a lookup that compared only a prefix would
    // find a row here.
    EXPECT_EQ(nullptr, FindAchievement("ACH_EVEN"));
    EXPECT_EQ(&AchievementAt(14), FindAchievement("ACH_BEST_FRIEND"));
}

TEST(Catalogue, UnknownSpeciesFallsBackToTheFirstRow) {
    // Where FindSpecies gives null for an unknown name, this lookup still gives a usable row:
    // unicorn ends at row 0, while moon, a known name, keeps its own row 11.
    EXPECT_EQ(&SpeciesAt(0), &SpeciesOrFallback(u"unicorn"));
    EXPECT_EQ(&SpeciesAt(11), &SpeciesOrFallback(u"moon"));
    // An index out of range is held at the nearest row, never read past the table.
    EXPECT_EQ(&SpeciesAt(11), &SpeciesAt(12));
    // With twelve species the valid indices are 0 to 11, so 12 above is held at 11 and -1 here at
    // 0. Decorations stop at 3 and achievements at 14 in the same way.
    EXPECT_EQ(&SpeciesAt(0), &SpeciesAt(-1));
    EXPECT_EQ(&DecorAt(3), &DecorAt(4));
    EXPECT_EQ(&AchievementAt(14), &AchievementAt(15));
}

// The tables as the game is designed, every field of every row, typed in from the design
// tables rather than from the code. Colours are written as the settings page prints them.
struct SpeciesRow {
    // The field order must match the initialisers below, since the rows are filled by position;
    // two swapped strings would still compile.
    const char16_t *id, *ja, *en, *descJa, *descEn;
    i32 price;
    // Text in the form #RRGGBB with capital hex digits, because it is compared with the output of
    // Hex character by character.
    const char *body, *fin, *accent;
    float aspect;
    i32 pattern, tail;
    float finScale, youngSize, adultSize, glow;
};
struct DecorRow {
    const char16_t *id, *ja, *en;
    i32 price;
    float posX;
};
struct AchievementRow {
    const char* api;
    const char16_t *ja, *en, *descJa, *descEn;
    const char* icon;
};

// clang-format off
const SpeciesRow kSpeciesRows[] = {
    {u"tangerine", u"みかん", u"Tangerine",
     u"いちばん最初の仲間。元気に水槽を泳ぎ回る。",
     u"Your very first friend. Always on the move.",
     0, "#FF8A3D", "#FF5E1A", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"sky", u"そらいろ", u"Sky",
     u"晴れた日の空の色。ウィンドウの裏がお気に入り。",
     u"The color of a clear sky. Loves hiding behind windows.",
     60, "#4FA3FF", "#2D6FD6", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"lemon", u"レモン", u"Lemon",
     u"明るい黄色。えさを見つけるのがいちばん早い。",
     u"Bright yellow, and always first to the food.",
     60, "#FFD23F", "#F0A500", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"sakura", u"さくら", u"Blossom",
     u"春の花びらの色。のんびり屋さん。",
     u"Petal pink, and in no hurry at all.",
     90, "#FF7EB6", "#E0508F", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"mint", u"ミント", u"Mint",
     u"すっきりした水色。カニと仲がいい。",
     u"Cool and minty. Gets along well with the crabs.",
     90, "#3DD6C6", "#1FA396", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"lavender", u"ラベンダー", u"Lavender",
     u"夕方になると少しだけ色が深くなる。",
     u"Its color deepens a little in the evening.",
     120, "#A78BFA", "#7C5CE0", "#FFFFFF", 0.56f, 0, 0, 1.0f, 12.0f, 19.0f, 0.6f},
    {u"clown", u"クマノミ", u"Clownfish",
     u"白い帯が 3 本。サンゴのそばで暮らすのが好き。",
     u"Three white bands. Happiest near coral.",
     300, "#FF7A1A", "#1B1B2F", "#FFFFFF", 0.60f, 1, 0, 0.9f, 11.0f, 17.0f, 0.5f},
    {u"neon", u"ネオンテトラ", u"Neon Tetra",
     u"小さな体に青い光の線。夜はとくによく光る。",
     u"A tiny fish with a stripe of blue light. Shines brightest at night.",
     400, "#38BDF8", "#7DD3FC", "#EF4444", 0.42f, 3, 0, 0.8f, 8.0f, 12.0f, 1.0f},
    {u"angel", u"エンゼル", u"Angelfish",
     u"背の高いひれで、すべるように泳ぐ。",
     u"Tall fins and a graceful glide.",
     600, "#E5E7EB", "#CBD5E1", "#1F2937", 0.95f, 4, 0, 1.9f, 13.0f, 20.0f, 0.5f},
    {u"puffer", u"フグ", u"Pufferfish",
     u"まんまる。びっくりすると、ちょっとだけふくらむ。",
     u"Perfectly round. Puffs up a little when startled.",
     800, "#FDE68A", "#F59E0B", "#92400E", 0.88f, 2, 0, 0.7f, 12.0f, 18.0f, 0.5f},
    {u"goldfish", u"金魚", u"Goldfish",
     u"ひらひらの長い尾びれ。見ているだけで落ち着く。",
     u"A long, flowing tail that's calming to watch.",
     1000, "#F0442E", "#FF8A65", "#FFFFFF", 0.62f, 5, 1, 1.1f, 13.0f, 21.0f, 0.5f},
    {u"moon", u"月の魚", u"Moonfish",
     u"めったに見られない銀色の魚。昼でもほんのり光っている。",
     u"A rare silver fish that glows softly, even by day.",
     2000, "#DCE7F5", "#A5B8D6", "#FFFFFF", 0.56f, 5, 1, 1.2f, 14.0f, 22.0f, 1.0f},
};
const DecorRow kDecorRows[] = {
    {u"rock", u"岩", u"Rock", 150, 0.14f},
    {u"coral", u"サンゴ", u"Coral", 300, 0.36f},
    {u"chest", u"宝箱", u"Treasure Chest", 600, 0.62f},
    {u"castle", u"お城", u"Castle", 1200, 0.86f},
};
const AchievementRow kAchievementRows[] = {
    {"ACH_FIRST_FISH", u"はじめてのお迎え", u"Welcome Home",
     u"ショップで魚をはじめて買う",
     u"Buy your first fish from the shop", "first_fish"},
    {"ACH_GROWN_UP", u"立派に育った", u"All Grown Up",
     u"稚魚から大人の大きさまで育てる",
     u"Raise a young fish to full size", "grown_up"},
    {"ACH_COLLECTOR", u"コレクター", u"Collector",
     u"魚を 6 種類集める",
     u"Collect 6 kinds of fish", "collector"},
    {"ACH_COMPLETE", u"図鑑コンプリート", u"Complete Collection",
     u"魚を全種類集める",
     u"Collect every kind of fish", "complete"},
    {"ACH_MOONFISH", u"月の魚", u"Moonfish",
     u"めったに見られない月の魚を迎える",
     u"Welcome the rare Moonfish", "moonfish"},
    {"ACH_FULL_TANK", u"満員御礼", u"Full House",
     u"水槽を魚でいっぱいにする（30 匹）",
     u"Fill your tank with 30 fish", "full_tank"},
    {"ACH_DECORATOR", u"インテリア上手", u"Interior Designer",
     u"飾りを全部そろえる",
     u"Collect every decoration", "decorator"},
    {"ACH_MEALS_100", u"食いしん坊たち", u"Big Appetites",
     u"魚たちがえさを 100 回食べる",
     u"Your fish eat 100 meals", "meals"},
    {"ACH_CRAB_FALL", u"カニ、落ちる", u"Crab Overboard",
     u"ウィンドウを勢いよく振って、カニを振り落とす",
     u"Shake a window hard enough to send a crab tumbling", "crab"},
    {"ACH_NIGHT", u"夜の水槽", u"Night Aquarium",
     u"夜にやってくるクラゲに出会う",
     u"Meet the jellyfish that drift in at night", "night"},
    {"ACH_EVENT", u"季節のおくりもの", u"Seasonal Gift",
     u"季節のイベントに立ち会う",
     u"Be there for a seasonal event", "event"},
    {"ACH_HOURS_10", u"いつもいっしょ", u"Always Together",
     u"水槽と 10 時間すごす",
     u"Spend 10 hours with your aquarium", "hours10"},
    {"ACH_HOURS_100", u"長いつきあい", u"Old Friends",
     u"水槽と 100 時間すごす",
     u"Spend 100 hours with your aquarium", "hours100"},
    {"ACH_NAMED", u"名づけ親", u"Name Giver",
     u"魚に名前をつける",
     u"Give one of your fish a name", "named"},
    {"ACH_BEST_FRIEND", u"大のなかよし", u"Best Friends",
     u"クリックでつついて、1 匹となかよし度を最大にする",
     u"Max out your friendship with a fish by clicking to say hi", "best_friend"},
};
// clang-format on

std::string Hex(u32 rgb) {
    // A hash sign, six digits and the closing zero take 8 of the 16 bytes. The mask removes the
    // top byte before printing, so bits above the colour do not show here and the table test looks
    // at them separately.
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%06X", rgb & 0xFFFFFFu);
    return buf;
}

TEST(Catalogue, SpeciesTableIsExactlyAsGiven) {
    // A fatal check, since the loop indexes kSpeciesRows up to kSpeciesCount and would read past
    // the array if the catalogue alone had grown.
    ASSERT_EQ(std::size(kSpeciesRows), size_t(kSpeciesCount));
    for (int i = 0; i < kSpeciesCount; ++i) {
        const SpeciesRow& want = kSpeciesRows[i];
        const SpeciesInfo& got = SpeciesAt(i);
        // Adds the row index to a failure message below, as the field checks themselves do not say
        // which row they belong to.
        SCOPED_TRACE(i);
        // One side is made a string so that characters are compared; two bare char16_t pointers
        // would be compared by address.
        EXPECT_EQ(std::u16string(want.id), got.id);
        EXPECT_EQ(std::u16string(want.ja), got.ja);
        EXPECT_EQ(std::u16string(want.en), got.en);
        EXPECT_EQ(std::u16string(want.descJa), got.descJa);
        EXPECT_EQ(std::u16string(want.descEn), got.descEn);
        EXPECT_EQ(want.price, got.price);
        EXPECT_EQ(want.body, Hex(got.body));
        EXPECT_EQ(want.fin, Hex(got.fin));
        EXPECT_EQ(want.accent, Hex(got.accent));
        EXPECT_EQ(0u, (got.body | got.fin | got.accent) >> 24);  // the top byte stays 0
        // No tolerance is given for the floats: the expected value is a plain constant and the
        // catalogue has to hold the very same one.
        EXPECT_EQ(want.aspect, got.aspect);
        EXPECT_EQ(want.pattern, got.pattern);
        EXPECT_EQ(want.tail, got.tail);
        EXPECT_EQ(want.finScale, got.finScale);
        EXPECT_EQ(want.youngSize, got.youngSize);
        EXPECT_EQ(want.adultSize, got.adultSize);
        EXPECT_EQ(want.glow, got.glow);
    }
}

TEST(Catalogue, DecorationAndAchievementTablesAreExactlyAsGiven) {
    ASSERT_EQ(std::size(kDecorRows), size_t(kDecorCount));
    for (int i = 0; i < kDecorCount; ++i) {
        const DecorRow& want = kDecorRows[i];
        const DecorInfo& got = DecorAt(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(std::u16string(want.id), got.id);
        EXPECT_EQ(std::u16string(want.ja), got.ja);
        EXPECT_EQ(std::u16string(want.en), got.en);
        EXPECT_EQ(want.price, got.price);
        EXPECT_EQ(want.posX, got.posX);
        // The row reached by identifier must be the one reached by index, which also fails if two
        // rows carry the same identifier.
        EXPECT_EQ(&got, FindDecor(want.id));
        EXPECT_EQ(want.posX, DecorPosX(want.id));
    }
    ASSERT_EQ(std::size(kAchievementRows), size_t(kAchievementCount));
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementRow& want = kAchievementRows[i];
        const AchievementInfo& got = AchievementAt(i);
        SCOPED_TRACE(i);
        // Compares the characters of two C strings, where EXPECT_EQ would compare the pointers.
        EXPECT_STREQ(want.api, got.api);
        EXPECT_EQ(std::u16string(want.ja), got.ja);
        EXPECT_EQ(std::u16string(want.en), got.en);
        EXPECT_EQ(std::u16string(want.descJa), got.descJa);
        EXPECT_EQ(std::u16string(want.descEn), got.descEn);
        EXPECT_STREQ(want.icon, got.icon);
        EXPECT_EQ(&got, FindAchievement(want.api));
    }
}

// Size starts at youngSize, is halfway at 10 meals, reaches adultSize at 20 and is held at both
// ends. For tangerine 10 meals give 12 + (19 - 12) * 10 / 20 = 15.5; 500 meals stay at 19 and -3
// count as 0.
TEST(Catalogue, FishGrowsOverTwentyMeals) {
    const SpeciesInfo& t = SpeciesAt(0);  // 12 -> 19
    EXPECT_EQ(12.0f, FishSizeFor(t, 0));
    EXPECT_FLOAT_EQ(15.5f, FishSizeFor(t, 10));
    EXPECT_EQ(19.0f, FishSizeFor(t, 20));
    EXPECT_EQ(19.0f, FishSizeFor(t, 500));
    EXPECT_EQ(12.0f, FishSizeFor(t, -3));
    // The neon row runs from 8 to 12, so the result has to come from the species' own sizes and
    // not from a shared scale.
    const SpeciesInfo& neon = *FindSpecies(u"neon");
    EXPECT_EQ(12.0f, FishSizeFor(neon, 20));
}

TEST(Catalogue, DecorationsAndAchievements) {
    EXPECT_EQ(u"castle", std::u16string(DecorAt(3).id));
    EXPECT_EQ(1200, DecorAt(3).price);
    EXPECT_EQ(0.14f, DecorPosX(u"rock"));
    // An unknown decoration gets the position 0.5 instead of an error.
    EXPECT_EQ(0.5f, DecorPosX(u"volcano"));
    std::set<std::string> icons;
    for (int i = 0; i < kAchievementCount; ++i) {
        const AchievementInfo& a = AchievementAt(i);
        // Searching backwards from position 0 can match only at the very start, so 0 means the
        // prefix is there.
        EXPECT_EQ(0, std::string(a.api).rfind("ACH_", 0)) << a.api;
        icons.insert(a.icon);
    }
    // The set drops repeats, so its size falls below the achievement count as soon as two rows
    // name the same icon.
    EXPECT_EQ(size_t(kAchievementCount), icons.size());  // one file per achievement
    // The Moonfish achievement shares the species' names.
    EXPECT_EQ(std::u16string(FindSpecies(u"moon")->en), AchievementAt(4).en);
    EXPECT_EQ(std::u16string(FindSpecies(u"moon")->ja), AchievementAt(4).ja);
}

}  // namespace
}  // namespace bw
