/*
 * Runs the economy rules against a scripted host and checks both what changes in the records and
 * what is asked of the host. A Scene ties fresh records, a recording host and a seeded random
 * source to one Economy; a test prepares the records, calls the rule and then reads coins, fish
 * and achievements beside the recorded sounds, saves and callbacks. Time comes in through the
 * host's day key and the steps passed to TickProgress, so no test waits or depends on the real
 * clock. Save and refresh counts are compared exactly in many places, so an extra or missing
 * request fails as well as a wrong balance.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "base/rng.h"
#include "game/economy.h"

namespace bw {
namespace {

// One recorded PlaySound call; the position in the host's list is the order of playing.
struct Sound {
    sound::Sfx effect;
    float x;
    float volume;
};

// Answers the economy's questions from fields a test may change at any moment and records its
// requests without acting on them. Nothing here reaches back into the records, so a change seen
// there was made by the economy itself.
class FakeHost final : public EconomyHost {
public:
    int saves = 0;
    int refreshes = 0;
    // 15 March 2026 as a day key: 2026 * 10000 + 3 * 100 + 15.
    int today = 20260315;
    bool active = true;
    std::vector<Sound> sounds;
    std::vector<std::u16string> rewards;
    std::vector<Vec2> rewardPoints;
    std::vector<std::u16string> appended;
    std::vector<size_t> removed;
    std::vector<std::pair<size_t, std::u16string>> renamed;
    std::vector<size_t> called;
    std::vector<std::string> balloons;

    void Save() override { ++saves; }
    void RefreshSettingsPage() override { ++refreshes; }
    int TodayKey() const override { return today; }
    bool UserActive() const override { return active; }
    // A fixed value that the tests expect as the x of shop and unlock sounds, which sets them
    // apart from sounds placed at an event's own point.
    float TankCentreX() const override { return 960.0f; }
    void PlaySound(sound::Sfx effect, float x, float volume) override {
        sounds.push_back({effect, x, volume});
    }
    void ShowReward(Vec2 p, std::u16string_view text) override {
        rewards.emplace_back(text);
        rewardPoints.push_back(p);
    }
    void FishAppended(const FishRecord& f) override { appended.push_back(f.species); }
    void FishRemoved(size_t i) override { removed.push_back(i); }
    void FishRenamed(size_t i, std::u16string_view n) override { renamed.emplace_back(i, n); }
    void FishCalled(size_t i) override { called.push_back(i); }
    void AchievementUnlocked(const AchievementInfo& a) override { balloons.emplace_back(a.api); }
};

// The economy keeps a reference to rng, so rng has to be declared first: members are built in the
// order of declaration. The Economy also points at its sibling members, so a copied Scene would
// still work on the original's records and host.
struct Scene {
    Records records;
    FakeHost host;
    Rng rng{1234u};
    Economy e{rng};
    Scene() {
        e.records = &records;
        e.host = &host;
        // Without this the rules earn, count and save nothing, which one test below checks by
        // switching it off again.
        e.progressRecorded = true;
        // Marks the fish list as loaded, so SeedFirstTank leaves the scene alone unless a test
        // clears the flag.
        records.fishSectionPresent = true;
    }
    // Writes straight into the fish list and bypasses Buy: no coins are taken, no purchase is
    // counted and the host hears nothing. That keeps the host's lists empty until the rule under
    // test runs.
    void AddFish(const char16_t* species, int meals = 0, bool shiny = false,
                 const char16_t* name = u"", int love = 0) {
        FishRecord f;
        f.species = species;
        f.meals = meals;
        f.shiny = shiny;
        f.name = name;
        f.love = love;
        records.fish.push_back(f);
    }
};

// The shiny roll draws r from the shared source: r mod 100 below the rate is shiny. The
// outputs of the seed are recorded here, so a roll is predictable.
std::vector<u32> Outputs(u32 seed, int n) {
    // A generator of its own, so looking at the outputs in advance does not advance the one in the
    // scene.
    Rng r(seed);
    std::vector<u32> out;
    for (int i = 0; i < n; ++i) out.push_back(r.Next());
    return out;
}

// Walks the conditions of a purchase at their edges: a balance equal to the price is enough and
// 59.999 for a price of 60 is not, 29 fish leave room for one more and 30 do not. The free
// tangerine is refused even with a million coins.
TEST(Economy, BuyingFishFollowsPriceLimitAndBalance) {
    struct Case {
        const char16_t* id;
        double coins;
        int fishBefore;
        bool bought;
        double coinsAfter;
    } cases[] = {
        {u"sky", 60, 3, true, 0},          // exactly the price
        {u"sky", 59.999, 3, false, 59.999},
        {u"moon", 5000, 3, true, 3000},
        {u"tangerine", 1e6, 3, false, 1e6},  // not for sale
        {u"lemon", 1000, 30, false, 1000},   // full tank
        {u"lemon", 1000, 29, true, 940},
        {u"Sky", 1000, 3, false, 1000},      // identifiers are case-sensitive
        {u"nothing", 1000, 3, false, 1000},
        {u"", 1000, 3, false, 1000},
    };
    for (const Case& c : cases) {
        Scene s;
        s.records.progress.coins = c.coins;
        for (int i = 0; i < c.fishBefore; ++i) s.AddFish(u"tangerine");
        EXPECT_EQ(Buy(s.e, c.id), c.bought) << std::string(c.id, c.id + 3);
        EXPECT_DOUBLE_EQ(s.records.progress.coins, c.coinsAfter);
        EXPECT_EQ(s.records.fish.size(), static_cast<size_t>(c.fishBefore + (c.bought ? 1 : 0)));
        // A new scene starts at 0 purchases, so the counter shows whether this one call was
        // counted.
        EXPECT_EQ(s.records.progress.fishBought, c.bought ? 1 : 0);
        EXPECT_EQ(s.host.appended.size(), c.bought ? 1u : 0u);
        // A refusal changes nothing, plays nothing, saves nothing.
        if (!c.bought) {
            EXPECT_TRUE(s.host.sounds.empty());
            EXPECT_EQ(s.host.saves, 0);
        } else {
            EXPECT_EQ(s.records.fish.back().species, c.id);
            EXPECT_EQ(s.records.fish.back().meals, 0);
            // Not an exact count, because the first purchase also unlocks ACH_FIRST_FISH and an
            // unlock saves by itself.
            EXPECT_GE(s.host.saves, 1);
        }
    }
}

// Predicts the roll from a second generator with the same seed and then buys with rates on both
// sides of it. The comparison is strict: with a roll of 1 to 49, a rate equal to the roll gives a
// plain fish and a rate one higher gives a shiny one.
TEST(Economy, ShinyRollUsesRateClampedAndTheNextOutput) {
    const std::vector<u32> out = Outputs(77u, 1);
    const int roll = static_cast<int>(out[0] % 100);
    // Rates around the roll, and rates outside 1..50 that clamp.
    for (const int rate : {roll, roll + 1, 0, -3, 1, 50, 51, 100}) {
        Scene s;
        // Buy has to take its shiny roll from the first output after this seeding. A draw added
        // ahead of the roll would shift the sequence and break the prediction.
        s.rng.Seed(77u);
        s.e.shinyRatePct = rate;
        s.records.progress.coins = 100;
        s.AddFish(u"tangerine");
        ASSERT_TRUE(Buy(s.e, u"sky"));
        // The rate is held within 1 to 50 per cent: 0 and -3 act as 1, while 51 and 100 act as 50.
        // Shiny fish can therefore be neither switched off nor made certain.
        const int effective = std::clamp(rate, 1, 50);
        const bool shiny = roll < effective;
        EXPECT_EQ(s.records.fish.back().shiny, shiny) << "rate " << rate << " roll " << roll;
        // The sequence number and the species of the last shiny purchase move together; a plain
        // purchase leaves them at 0 and empty.
        EXPECT_EQ(s.e.shinyBuySeq, shiny ? 1 : 0);
        EXPECT_EQ(s.e.lastBoughtShiny, shiny ? u"sky" : u"");
        EXPECT_EQ(s.records.progress.shinySpecies, shiny ? u"sky" : u"");
        ASSERT_FALSE(s.host.sounds.empty());
        if (shiny) {
            // Fatal, since the elements are read by index below. The order is fanfare and sparkle
            // for the shiny fish, then the fanfare of ACH_FIRST_FISH.
            ASSERT_EQ(s.host.sounds.size(), 3u);  // the first-fish fanfare follows
            EXPECT_EQ(s.host.sounds[0].effect, sound::Sfx::Fanfare);
            EXPECT_FLOAT_EQ(s.host.sounds[0].volume, 0.75f);
            EXPECT_EQ(s.host.sounds[1].effect, sound::Sfx::Sparkle);
            EXPECT_FLOAT_EQ(s.host.sounds[1].volume, 0.7f);
        } else {
            // The coin sound takes the place of the fanfare and sparkle; the unlock fanfare that
            // follows it is not looked at here.
            EXPECT_EQ(s.host.sounds[0].effect, sound::Sfx::Coin);
            EXPECT_FLOAT_EQ(s.host.sounds[0].volume, 0.7f);
        }
        EXPECT_FLOAT_EQ(s.host.sounds[0].x, 960.0f);
    }
}

// Counts shiny fish over 2000 purchases at a low rate and at the upper limit. The seed is fixed,
// so the outcome repeats exactly and the test cannot fail now and then by chance.
TEST(Economy, ShinyChanceOverManyPurchasesMatchesTheRate) {
    for (const int rate : {5, 50}) {
        Scene s;
        s.rng.Seed(4242u);
        s.e.shinyRatePct = rate;
        int shiny = 0;
        for (int i = 0; i < 2000; ++i) {
            // Puts the tank back to one fish on each pass; otherwise it would reach the limit of
            // 30 and Buy would refuse. The coins are likewise set back to the exact price.
            s.records.fish.assign(1, FishRecord{u"tangerine", 0, u"", 0, false});
            s.records.progress.coins = 60;
            ASSERT_TRUE(Buy(s.e, u"sky"));
            shiny += s.records.fish.back().shiny ? 1 : 0;
        }
        // The allowed difference is 3 percentage points, so at a rate of 5 a share from 2 to 8 per
        // cent passes.
        EXPECT_NEAR(shiny / 2000.0, rate / 100.0, 0.03) << rate;
    }
}

TEST(Economy, ShinySpeciesListGrowsOnceAndOnlyWhileRecorded) {
    Scene s;
    s.e.shinyRatePct = 50;
    s.records.progress.coins = 1e6;
    // Starting with another species shows that the new one is added behind a comma and the
    // existing entry stays.
    s.records.progress.shinySpecies = u"lemon";
    int shinySky = 0;
    for (int i = 0; i < 20; ++i) {
        ASSERT_TRUE(Buy(s.e, u"sky"));
        shinySky += s.records.fish.back().shiny ? 1 : 0;
        // Keeps the tank from filling up. The first pass releases nothing, as the only fish has to
        // stay; after that each purchase makes two and one goes. The shiny flag is read before
        // this call because the fish just bought may be the one removed.
        Release(s.e, u"sky");
    }
    // At least two shiny sky are needed, or the check for a single list entry would prove nothing
    // about repeats.
    ASSERT_GT(shinySky, 1);
    EXPECT_EQ(s.records.progress.shinySpecies, u"lemon,sky");
    // Unlike the species list, the sequence number rises with each shiny purchase, including a
    // species already found.
    EXPECT_EQ(s.e.shinyBuySeq, shinySky);
}

// A decoration's state is 0 when not owned, 1 when shown and 2 when hidden. Buying goes from 0 to
// 1 and toggling swaps 1 and 2. The coins run 1000 - 300 = 700 for the coral and 700 - 600 = 100
// for the chest, with refusals costing nothing in between.
TEST(Economy, DecorationsAreBoughtOnceAndToggled) {
    Scene s;
    s.records.progress.coins = 1000;
    EXPECT_TRUE(Buy(s.e, u"coral"));
    EXPECT_EQ(s.records.progress.coins, 700);
    EXPECT_EQ(s.records.decor.Get(u"coral"), 1);
    // Checked access: with no sound recorded this throws and fails the test instead of reading an
    // empty list.
    EXPECT_EQ(s.host.sounds.at(0).effect, sound::Sfx::Coin);
    // Owned, shown or hidden: refused and nothing changes.
    EXPECT_FALSE(Buy(s.e, u"coral"));
    ToggleDecor(s.e, u"coral");
    EXPECT_EQ(s.records.decor.Get(u"coral"), 2);
    EXPECT_FALSE(Buy(s.e, u"coral"));
    EXPECT_EQ(s.records.progress.coins, 700);
    ToggleDecor(s.e, u"coral");
    EXPECT_EQ(s.records.decor.Get(u"coral"), 1);
    // Not owned, or a state the program does not know: left alone.
    ToggleDecor(s.e, u"castle");
    EXPECT_EQ(s.records.decor.Get(u"castle"), 0);
    s.records.decor.Set(u"rock", 7);
    ToggleDecor(s.e, u"rock");
    EXPECT_EQ(s.records.decor.Get(u"rock"), 7);
    EXPECT_FALSE(Buy(s.e, u"castle"));  // 1200 > 700
    EXPECT_TRUE(Buy(s.e, u"chest"));
    EXPECT_EQ(s.records.progress.coins, 100);
    // The decoration purchases must not add a fish, although they go through the same Buy as a
    // species.
    EXPECT_EQ(s.records.fish.size(), 0u);
}

// Unknown identifiers can sit in the records without being acted on. They stay as they are, and
// neither Release nor ToggleDecor changes them or asks for a save.
TEST(Economy, IdentifiersInNeitherTableChangeNothing) {
    Scene s;
    // Names the save file may hold although no catalogue has them.
    s.AddFish(u"bogus", 0, false, u"", 0);
    s.AddFish(u"bogus", 0, false, u"", 0);
    // With three fish, two of them bogus, the rule about the last fish cannot be what stops the
    // release; the unknown identifier has to be.
    s.AddFish(u"sky", 0, false, u"", 0);
    s.records.decor.Set(u"statue", 1);
    Release(s.e, u"bogus");
    EXPECT_EQ(s.records.fish.size(), 3u);
    EXPECT_TRUE(s.host.removed.empty());
    ToggleDecor(s.e, u"statue");
    EXPECT_EQ(s.records.decor.Get(u"statue"), 1);
    EXPECT_EQ(s.host.saves, 0);
    // Three of the four decorations and an unknown one are not all four.
    s.records.decor.Set(u"coral", 1);
    // A hidden decoration counts as owned for the achievement. With the statue there are now four
    // owned entries but only three known ones, so a plain count of entries would unlock too early.
    s.records.decor.Set(u"castle", 2);
    s.records.decor.Set(u"chest", 1);
    CheckAchievements(s.e);
    EXPECT_EQ(s.records.progress.achievements.find(u"ACH_DECORATOR"), std::u16string::npos);
    s.records.decor.Set(u"rock", 1);
    CheckAchievements(s.e);
    EXPECT_NE(s.records.progress.achievements.find(u"ACH_DECORATOR"), std::u16string::npos);
}

// Release picks within the species in steps: a plain fish before a shiny one, an unnamed before a
// named one, then the lowest love and, when still equal, the later index. Each step outranks the
// ones after it, so the unnamed fish with love 30 goes before Bo with love 0.
TEST(Economy, ReleaseChoosesPlainUnnamedLeastLovedLater) {
    struct F {
        const char16_t* species;
        bool shiny;
        const char16_t* name;
        int love;
    };
    struct Case {
        std::vector<F> fish;
        const char16_t* release;
        int removed;  // -1: nothing
    } cases[] = {
        {{{u"sky", true, u"", 0}, {u"sky", false, u"", 9}}, u"sky", 1},
        {{{u"sky", false, u"", 3}, {u"sky", false, u"", 7}}, u"sky", 0},
        {{{u"sky", false, u"", 7}, {u"sky", false, u"", 3}}, u"sky", 1},
        {{{u"sky", false, u"", 2}, {u"sky", false, u"", 2}}, u"sky", 1},
        {{{u"sky", false, u"Bo", 0}, {u"sky", false, u"", 30}}, u"sky", 1},
        {{{u"sky", false, u"", 0}, {u"lemon", false, u"", 0}, {u"sky", true, u"", 0}}, u"sky", 0},
        {{{u"sky", false, u"", 0}}, u"sky", -1},  // the last fish stays
        {{{u"sky", false, u"", 0}, {u"lemon", false, u"", 0}}, u"mint", -1},
    };
    for (const Case& c : cases) {
        Scene s;
        for (const F& f : c.fish) s.AddFish(f.species, 0, f.shiny, f.name, f.love);
        // A full copy taken before the call, from which the expected list is built afterwards.
        const Records before = s.records;
        Release(s.e, c.release);
        if (c.removed < 0) {
            EXPECT_EQ(s.records.fish.size(), before.fish.size());
            EXPECT_TRUE(s.host.removed.empty());
            EXPECT_EQ(s.host.saves, 0);
            continue;
        }
        // One callback with the index the fish had before removal; the host needs that index to
        // drop the matching live fish.
        ASSERT_EQ(s.host.removed, std::vector<size_t>{static_cast<size_t>(c.removed)});
        ASSERT_EQ(s.records.fish.size(), before.fish.size() - 1);
        std::vector<FishRecord> expected = before.fish;
        // Removing the same index from the copy shows that the remaining fish keep their order as
        // well as their data.
        expected.erase(expected.begin() + c.removed);
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_EQ(s.records.fish[i].love, expected[i].love);
            EXPECT_EQ(s.records.fish[i].shiny, expected[i].shiny);
            EXPECT_EQ(s.records.fish[i].name, expected[i].name);
        }
        // Exactly one save also shows that a release does not run the achievement check: with Bo
        // in the tank, ACH_NAMED would unlock and save a second time.
        EXPECT_EQ(s.host.saves, 1);
    }
}

// The limit looks at the current number of fish, so one release from 30 makes room at once. The
// final 940 is 1000 - 60, which shows that the refused attempt took no coins.
TEST(Economy, FullTankRefusesUntilOneIsReleased) {
    Scene s;
    s.records.progress.coins = 1000;
    for (int i = 0; i < 30; ++i) s.AddFish(u"lemon");
    EXPECT_FALSE(Buy(s.e, u"sky"));
    Release(s.e, u"lemon");
    EXPECT_TRUE(Buy(s.e, u"sky"));
    EXPECT_EQ(s.records.progress.coins, 940);
}

// Unwanted characters are dropped first and the ends trimmed afterwards, so a zero-width space
// between two spaces leaves an empty name. The limit counts characters, not code units: a fish
// emoji followed by a to k is 12 characters in 13 units and is kept whole, and the cut never
// splits a pair.
TEST(Economy, FishNamesAreCleaned) {
    struct Case {
        std::u16string in, out;
    } cases[] = {
        {u"Bubbles", u"Bubbles"},
        {u"abcdefghijklmno", u"abcdefghijkl"},
        {u"     ", u""},
        {u"\u3000 Mika \u3000", u"Mika"},
        {u"ab\u202Ecd", u"abcd"},                                   // right-to-left override
        {u"\u200Bz\u200Fe\u2028r\u2066o\u2069\uFEFF", u"zero"},
        {u"a\tb\nc\x7f" u"d\x1f", u"abcd"},
        {u"\U0001F41Fabcdefghijklm", u"\U0001F41Fabcdefghijk"},  // the emoji is one character
        {u"abcdefghijk\U0001F41F\U0001F41F", u"abcdefghijk\U0001F41F"},
        {std::u16string(1, char16_t(0xD83D)) + u"ab" + char16_t(0xDC1F), u"ab"},                                 // halves of pairs go
        {u"みかんちゃん", u"みかんちゃん"},
        {u" \u200B ", u""},                                          // dropped, then trimmed
        {std::u16string(1, char16_t(0xDC00)) + u"a" + char16_t(0xDFFF), u"a"},  // lone low halves
        {u"\U0010FFFFz", u"\U0010FFFFz"},                             // 0xDBFF 0xDFFF is a pair
        {u"a  b", u"a  b"},
    };
    for (const Case& c : cases) EXPECT_EQ(CleanFishName(c.in), c.out);
}

TEST(Economy, NamingStoresTellsTheTankUnlocksAndSaves) {
    Scene s;
    s.AddFish(u"sky");
    s.AddFish(u"lemon");
    // The stored name, the host and the achievement all get the cleaned text's effect; the spaces
    // around Pip must not reach the records or the tag.
    NameFish(s.e, 1, u"  Pip  ");
    EXPECT_EQ(s.records.fish[1].name, u"Pip");
    ASSERT_EQ(s.host.renamed.size(), 1u);
    EXPECT_EQ(s.host.renamed[0].first, 1u);
    EXPECT_EQ(s.host.renamed[0].second, u"Pip");
    EXPECT_EQ(s.records.progress.achievements, u"ACH_NAMED");
    EXPECT_EQ(s.host.balloons, std::vector<std::string>{"ACH_NAMED"});
    EXPECT_EQ(s.host.saves, 2);  // the unlock and the name
    // Only spaces, so the cleaned name is empty and the old one is removed. The host is still
    // told, so the tag can go, and the unlocked achievement stays.
    NameFish(s.e, 1, u"   ");
    EXPECT_EQ(s.records.fish[1].name, u"");
    EXPECT_EQ(s.host.balloons.size(), 1u);
    NameFish(s.e, 0, u"Zed");
    EXPECT_EQ(s.records.fish[0].name, u"Zed");
    // With two fish, 2 is the first index past the end. The bad indices must leave no trace in the
    // counts below.
    for (const int bad : {-1, 2, 1000}) NameFish(s.e, bad, u"x");
    EXPECT_EQ(s.host.renamed.size(), 3u);
    // Two saves from the first naming, one from clearing the name and one from Zed, which unlocks
    // nothing new.
    EXPECT_EQ(s.host.saves, 4);
    CallFish(s.e, 1);
    CallFish(s.e, 0);
    CallFish(s.e, 2);
    CallFish(s.e, -1);
    // The valid requests arrive in the order made; 2 and -1 are dropped before the host is asked.
    EXPECT_EQ(s.host.called, (std::vector<size_t>{1, 0}));
}

// Adults are a part of owned, not a separate group: of the two sky, the one with 20 meals is an
// adult and the one with 19 is not.
TEST(Economy, CollectionFigures) {
    Scene s;
    s.AddFish(u"sky", 19);
    s.AddFish(u"sky", 20);
    s.AddFish(u"lemon", 100);
    // The entry skyline begins with sky, so a plain text search would report a shiny sky; the list
    // has to be compared entry by entry.
    s.records.progress.shinySpecies = u"lemon,skyline";
    const CollectionFigures sky = CollectionFor(s.records, u"sky");
    EXPECT_EQ(sky.owned, 2);
    EXPECT_EQ(sky.adults, 1);
    EXPECT_FALSE(sky.shinyFound);
    const CollectionFigures lemon = CollectionFor(s.records, u"lemon");
    EXPECT_EQ(lemon.owned, 1);
    EXPECT_EQ(lemon.adults, 1);
    EXPECT_TRUE(lemon.shinyFound);
    EXPECT_EQ(CollectionFor(s.records, u"moon").owned, 0);
}

// A successful unlock adds the identifier to the list, plays the fanfare, raises the balloon,
// saves and refreshes, once each. A repeat or an unknown identifier does none of it, so callers
// may report the same event again without checking first.
TEST(Economy, UnlockOnceWithSoundBalloonSaveAndRefresh) {
    Scene s;
    Unlock(s.e, "ACH_NIGHT");
    EXPECT_EQ(s.records.progress.achievements, u"ACH_NIGHT");
    ASSERT_EQ(s.host.sounds.size(), 1u);
    EXPECT_EQ(s.host.sounds[0].effect, sound::Sfx::Fanfare);
    EXPECT_FLOAT_EQ(s.host.sounds[0].volume, 0.7f);
    EXPECT_FLOAT_EQ(s.host.sounds[0].x, 960.0f);
    EXPECT_EQ(s.host.saves, 1);
    EXPECT_EQ(s.host.refreshes, 1);
    Unlock(s.e, "ACH_EVENT");
    EXPECT_EQ(s.records.progress.achievements, u"ACH_NIGHT,ACH_EVENT");
    // Already there, or not an achievement: nothing at all.
    for (const char* api : {"ACH_NIGHT", "ACH_EVENT", "ACH_NOPE", "ACH_EV", ""}) Unlock(s.e, api);
    EXPECT_EQ(s.host.sounds.size(), 2u);
    EXPECT_EQ(s.host.saves, 2);
    EXPECT_EQ(s.host.balloons, (std::vector<std::string>{"ACH_NIGHT", "ACH_EVENT"}));
}

// Calls each rule with input that would have an effect if progress were recorded, and expects the
// records and the host untouched.
TEST(Economy, NothingRunsWhileProgressIsNotRecorded) {
    Scene s;
    s.e.progressRecorded = false;
    // Cleared so that SeedFirstTank would otherwise fill the tank and only the recording flag
    // holds it back.
    s.records.fishSectionPresent = false;
    Unlock(s.e, "ACH_NIGHT");
    AddCoins(s.e, 5, true);
    CountProgress(s.e, Counter::Feeds);
    // The crab task has a goal of 1, so this single event would pay at once if it counted.
    DailyTaskEvent(s.e, DailyTask::Crab, {1, 2});
    RollDayOver(s.e);
    UpdateVisitStreak(s.e);
    // Two minutes are past both the active coin and the periodic save, which fall due after 60
    // seconds.
    TickProgress(s.e, 120);
    SeedFirstTank(s.e);
    CheckAchievements(s.e);
    EXPECT_EQ(s.records.progress.achievements, u"");
    EXPECT_EQ(s.records.progress.coins, 0);
    EXPECT_EQ(s.records.progress.feeds, 0);
    EXPECT_EQ(s.records.progress.activeSeconds, 0);
    EXPECT_EQ(s.records.progress.daily.day, 0);
    EXPECT_EQ(s.records.progress.lastVisitDay, 0);
    EXPECT_TRUE(s.records.fish.empty());
    EXPECT_EQ(s.host.saves, 0);
    EXPECT_TRUE(s.host.sounds.empty());
}

// Gives each condition a state that just meets it and one that just misses it, such as 100 and 99
// feeds or love 35 and 34. The full tank is tried with the unknown species x, so it counts fish
// and not kinds.
TEST(Economy, AchievementCheckFollowsEveryCondition) {
    struct Case {
        const char* api;
        // Lambdas without captures convert to these plain function pointers; the scene they
        // prepare comes in as the argument.
        void (*setUp)(Scene&);
        void (*justShort)(Scene&);
    };
    const Case cases[] = {
        {"ACH_FIRST_FISH", [](Scene& s) { s.records.progress.fishBought = 1; },
         [](Scene& s) { s.records.progress.fishBought = 0; }},
        {"ACH_GROWN_UP", [](Scene& s) { s.records.progress.adultsRaised = 1; },
         [](Scene&) {}},
        {"ACH_COLLECTOR",
         [](Scene& s) {
             for (const char16_t* id : {u"sky", u"lemon", u"sakura", u"mint", u"lavender", u"moon"})
                 s.AddFish(id);
         },
         [](Scene& s) {
             // Seven fish but five known kinds: the second sky repeats one and unknown is in no
             // catalogue, so neither may count towards the six.
             for (const char16_t* id : {u"sky", u"lemon", u"sakura", u"mint", u"lavender",
                                        u"sky", u"unknown"})
                 s.AddFish(id);
         }},
        {"ACH_COMPLETE",
         [](Scene& s) {
             for (int i = 0; i < kSpeciesCount; ++i) s.AddFish(SpeciesAt(i).id);
         },
         [](Scene& s) {
             // Stops one short of the species count and so leaves out moon, the last row.
             for (int i = 0; i < kSpeciesCount - 1; ++i) s.AddFish(SpeciesAt(i).id);
         }},
        {"ACH_MOONFISH", [](Scene& s) { s.AddFish(u"moon"); },
         [](Scene& s) { s.AddFish(u"moonfish"); }},
        {"ACH_FULL_TANK", [](Scene& s) { for (int i = 0; i < 30; ++i) s.AddFish(u"x"); },
         [](Scene& s) { for (int i = 0; i < 29; ++i) s.AddFish(u"x"); }},
        {"ACH_DECORATOR",
         [](Scene& s) {
             // State 2 means hidden; owning the decorations is enough and they need not be on
             // show.
             for (const char16_t* id : {u"rock", u"coral", u"chest", u"castle"})
                 s.records.decor.Set(id, 2);
         },
         [](Scene& s) {
             for (const char16_t* id : {u"rock", u"coral", u"chest"}) s.records.decor.Set(id, 1);
             // An entry with state 0 is present in the records but not owned, so finding the key
             // must not be enough.
             s.records.decor.Set(u"castle", 0);
         }},
        {"ACH_MEALS_100", [](Scene& s) { s.records.progress.feeds = 100; },
         [](Scene& s) { s.records.progress.feeds = 99; }},
        {"ACH_HOURS_10", [](Scene& s) { s.records.progress.activeSeconds = 36000; },
         [](Scene& s) { s.records.progress.activeSeconds = 35999.9; }},
        {"ACH_HOURS_100", [](Scene& s) { s.records.progress.activeSeconds = 360000; },
         [](Scene& s) { s.records.progress.activeSeconds = 359999.9; }},
        {"ACH_NAMED", [](Scene& s) { s.AddFish(u"sky", 0, false, u"Q"); },
         [](Scene& s) { s.AddFish(u"sky"); }},
        {"ACH_BEST_FRIEND", [](Scene& s) { s.AddFish(u"sky", 0, false, u"", 35); },
         [](Scene& s) { s.AddFish(u"sky", 0, false, u"", 34); }},
    };
    for (const Case& c : cases) {
        // A new scene for each half, so nothing unlocked by one case can make another pass.
        Scene on;
        c.setUp(on);
        CheckAchievements(on.e);
        // Looks for this one entry and ignores the rest, because a state may meet several
        // conditions: a tank with all species also completes the collector and moonfish rows. The
        // identifier is widened character by character, which is right for plain ASCII.
        EXPECT_TRUE(CommaListContains(on.records.progress.achievements,
                                      std::u16string(c.api, c.api + std::string(c.api).size())))
            << c.api << " " << std::string(on.records.progress.achievements.begin(),
                                           on.records.progress.achievements.end());
        Scene off;
        c.justShort(off);
        CheckAchievements(off.e);
        EXPECT_FALSE(CommaListContains(off.records.progress.achievements,
                                       std::u16string(c.api, c.api + std::string(c.api).size())))
            << c.api;
    }
    // Several at once are unlocked in the table's order.
    Scene s;
    s.records.progress.feeds = 100;
    s.records.progress.fishBought = 2;
    // Meets three conditions with one fish: the species moon, a name, and love 40 against the
    // needed 35.
    s.AddFish(u"moon", 0, false, u"Luna", 40);
    CheckAchievements(s.e);
    EXPECT_EQ(s.records.progress.achievements,
              u"ACH_FIRST_FISH,ACH_MOONFISH,ACH_MEALS_100,ACH_NAMED,ACH_BEST_FRIEND");
    // Direct-only achievements are never given by the check.
    EXPECT_FALSE(CommaListContains(s.records.progress.achievements, u"ACH_CRAB_FALL"));
}

// The check has to run after the fish is added and the purchase counted, or one of the two
// achievements would be missing until a later check.
TEST(Economy, PurchaseRunsTheCheck) {
    Scene s;
    s.records.progress.coins = 2000;
    s.AddFish(u"sky");
    ASSERT_TRUE(Buy(s.e, u"moon"));
    EXPECT_EQ(s.records.progress.achievements, u"ACH_FIRST_FISH,ACH_MOONFISH");
}

// Feeding pays at 5 events, poking at 3 and the crab at 1. Each task sets its own bit in claimed,
// 1, 2 or 4, so paying one does not block the others.
TEST(Economy, DailyTasksPayOncePerDayAtTheirGoals) {
    struct Case {
        DailyTask task;
        int goal;
        int bit;
    } cases[] = {{DailyTask::Feed, 5, 1}, {DailyTask::Poke, 3, 2}, {DailyTask::Crab, 1, 4}};
    for (const Case& c : cases) {
        Scene s;
        // Goes two events past the goal to show that the balance stays at 20 and the task is not
        // paid again.
        for (int i = 1; i <= c.goal + 2; ++i) {
            DailyTaskEvent(s.e, c.task, {300, 400});
            const bool paid = i >= c.goal;
            EXPECT_EQ(s.records.progress.coins, paid ? 20 : 0) << i;
            EXPECT_EQ(s.records.progress.daily.claimed, paid ? c.bit : 0);
        }
        EXPECT_EQ(s.records.progress.daily.day, 20260315);
        ASSERT_EQ(s.host.rewards.size(), 1u);
        EXPECT_EQ(s.host.rewards[0], u"+20 \u2605");
        EXPECT_EQ(s.host.rewardPoints[0], Vec2(300, 400));
        ASSERT_EQ(s.host.sounds.size(), 1u);
        EXPECT_EQ(s.host.sounds[0].effect, sound::Sfx::Fanfare);
        // The sound comes from the point of the event, not from the tank's centre at 960.
        EXPECT_FLOAT_EQ(s.host.sounds[0].x, 300.0f);
        EXPECT_FLOAT_EQ(s.host.sounds[0].volume, 0.65f);
        EXPECT_EQ(s.host.saves, 2);  // the new day, the reward
        // After midnight the counters start again once the rollover runs.
        s.host.today = 20260316;
        // No separate rollover call is needed: the event itself notices the new day and clears the
        // counters before it counts.
        DailyTaskEvent(s.e, c.task, {0, 0});
        EXPECT_EQ(s.records.progress.daily.day, 20260316);
        // The first event of the new day already meets the crab's goal of 1, giving 20 + 20 = 40.
        // The other tasks stand at 1 of 5 or 1 of 3 and stay at 20.
        EXPECT_EQ(s.records.progress.coins, c.goal == 1 ? 40 : 20);
    }
    Scene s;
    for (int i = 0; i < 5; ++i) DailyTaskEvent(s.e, DailyTask::Feed, {});
    EXPECT_EQ(s.records.progress.daily.feeds, 5);
    EXPECT_EQ(s.records.progress.daily.pokes, 0);
    EXPECT_EQ(s.records.progress.daily.crabs, 0);
}

TEST(Economy, DayRolloverClearsCountersOnlyOnANewDay) {
    Scene s;
    // Starts with values other than 0 throughout, so a field the rollover forgot would show in the
    // sum below.
    s.records.progress.daily = {20260315, 4, 2, 1, 5};
    RollDayOver(s.e);
    EXPECT_EQ(s.records.progress.daily.feeds, 4);
    EXPECT_EQ(s.host.saves, 0);
    // More than two weeks ahead and in another month; what matters is a different day, not the
    // next one.
    s.host.today = 20260401;
    RollDayOver(s.e);
    const DailyCounters& d = s.records.progress.daily;
    EXPECT_EQ(d.day, 20260401);
    EXPECT_EQ(d.feeds + d.pokes + d.crabs + d.claimed, 0);
    EXPECT_EQ(s.host.saves, 1);
}

TEST(Economy, DayNumbersAreConsecutiveAcrossMonthsYearsAndLeapDays) {
    struct Case {
        int a, b, difference;
    } cases[] = {
        {20260228, 20260301, 1},  // common year
        {20240228, 20240301, 2},  // leap year
        {20240228, 20240229, 1},
        {20240229, 20240301, 1},
        {20251231, 20260101, 1},
        {20260131, 20260201, 1},
        {20260430, 20260501, 1},
        {20000228, 20000301, 2},  // 2000 is a leap year
        {21000228, 21000301, 1},  // 2100 is not
        {20260101, 20270101, 365},
        {20240101, 20250101, 366},
    };
    // Differences are checked because the streak depends on them. In the pinned value below the
    // division is a whole-number one, 2 / 5 = 0, which leaves 739490 + 506 - 20 + 5 + 0 + 15 =
    // 739996.
    for (const Case& c : cases) EXPECT_EQ(DayNumber(c.b) - DayNumber(c.a), c.difference) << c.a;
    // A pinned value, 2026-03-15: 365 * 2026 + 506 - 20 + 5 + (153 * 3 - 457) / 5 + 15.
    EXPECT_EQ(DayNumber(20260315), 739996);
    EXPECT_EQ(DayKey(2026, 3, 15), 20260315);
}

// Plays a series of start-ups through one scene, so each visit builds on the day and streak stored
// by the one before.
TEST(Economy, VisitStreakAndBonus) {
    struct Visit {
        int day;
        int streak;
        int bonus;  // 0: nothing granted
    };
    // The bonus is 5 * streak + 10, at most 50: day 1 gives 15, day 8 reaches 50 and day 9 is held
    // there instead of 55. The second visit on the first day grants nothing, and skipping the 10th
    // brings the streak back to 1.
    const Visit visits[] = {
        {20260301, 1, 15}, {20260301, 1, 0},  {20260302, 2, 20}, {20260303, 3, 25},
        {20260304, 4, 30}, {20260305, 5, 35}, {20260306, 6, 40}, {20260307, 7, 45},
        {20260308, 8, 50}, {20260309, 9, 50}, {20260311, 1, 15}, {20260312, 2, 20},
    };
    Scene s;
    double coins = 0;
    for (const Visit& v : visits) {
        s.host.today = v.day;
        // Cleared by the test, so that a repeated visit shows 0 and not the bonus left from the
        // visit before.
        s.e.dailyBonus = 0;
        const int saves = s.host.saves;
        UpdateVisitStreak(s.e);
        coins += v.bonus;
        EXPECT_EQ(s.records.progress.streakDays, v.streak) << v.day;
        EXPECT_EQ(s.records.progress.lastVisitDay, v.day);
        EXPECT_EQ(s.e.dailyBonus, v.bonus);
        EXPECT_EQ(s.records.progress.coins, coins);
        EXPECT_EQ(s.host.saves, saves + (v.bonus ? 1 : 0));
    }
    // Across the end of February.
    for (const auto& [last, today, streak] :
         {std::tuple{20260228, 20260301, 4}, std::tuple{20240228, 20240301, 1}}) {
        // 1 March follows 28 February directly in 2026, so a streak of 3 becomes 4. In 2024 the
        // 29th lies between them, the day was missed and the streak restarts at 1.
        Scene f;
        f.records.progress.lastVisitDay = last;
        f.records.progress.streakDays = 3;
        f.host.today = today;
        UpdateVisitStreak(f.e);
        EXPECT_EQ(f.records.progress.streakDays, streak) << today;
    }
    EXPECT_EQ(VisitBonus(0), 10);
    // 5 * 1000000000 + 10 does not fit in a 32-bit int, so a large stored streak must reach the
    // cap without the product overflowing.
    EXPECT_EQ(VisitBonus(1000000000), 50);
}

// Three ways to add coins: shown refreshes the page only, without commit neither refreshes nor
// saves, and with commit does both. The amounts 3, 2 and 5 add up to the 10 at the end.
TEST(Economy, CoinsShownRefreshThePageWithoutASave) {
    Scene s;
    AddCoinsShown(s.e, 3);
    EXPECT_EQ(s.records.progress.coins, 3);
    EXPECT_EQ(s.host.refreshes, 1);
    EXPECT_EQ(s.host.saves, 0);
    AddCoins(s.e, 2, false);
    EXPECT_EQ(s.host.refreshes, 1);
    AddCoins(s.e, 5, true);
    EXPECT_EQ(s.host.refreshes, 2);
    EXPECT_EQ(s.host.saves, 1);
    EXPECT_EQ(s.records.progress.coins, 10);
    s.e.progressRecorded = false;  // nothing without recorded progress
    AddCoinsShown(s.e, 3);
    EXPECT_EQ(s.records.progress.coins, 10);
    EXPECT_EQ(s.host.refreshes, 2);
}

TEST(Economy, TickCountsActiveTimeCoinsAndThePeriodicSave) {
    Scene s;
    s.e.coinBonusMul = 2;
    // 61 seconds in steps of 1/60: one active coin (times 2), one periodic save.
    for (int i = 0; i < 61 * 60; ++i) TickProgress(s.e, 1.0 / 60);
    // The tolerance allows for rounding, as 1/60 has no exact binary form and is added 3660 times.
    // For the same reason the run lasts a second beyond the minute, so the coin does not hang on
    // the last step.
    EXPECT_NEAR(s.records.progress.activeSeconds, 61, 1e-6);
    EXPECT_EQ(s.records.progress.coins, 2);
    EXPECT_EQ(s.host.saves, 1);
    // Idle: time still grows, no coins.
    s.host.active = false;
    // Three idle minutes would bring three more payments if the user were active. Active seconds
    // still go from 61 to 241.
    for (int i = 0; i < 180; ++i) TickProgress(s.e, 1);
    EXPECT_NEAR(s.records.progress.activeSeconds, 241, 1e-6);
    EXPECT_EQ(s.records.progress.coins, 2);
    EXPECT_EQ(s.host.saves, 3);  // the timer held 0.98 s: saves at 60.98 s and 61 s later
    // Whole seconds: the 60th pays at once.
    s.host.active = true;
    // Drops the time left over from the first part. From zero, sixty steps of exactly 1 add up to
    // 60 without rounding, so the sixtieth has to pay.
    s.e.activeCoinTimer = 0;
    for (int i = 0; i < 60; ++i) TickProgress(s.e, 1);
    EXPECT_EQ(s.records.progress.coins, 4);
    s.host.active = false;
    // The paid minute above moved the total on, so it is set back to a known value before the
    // broken steps.
    s.records.progress.activeSeconds = 241;
    // Broken steps count as nothing.
    for (const double bad : {-1.0, std::nan(""), 1.0 / 0.0}) TickProgress(s.e, bad);
    EXPECT_NEAR(s.records.progress.activeSeconds, 241, 1e-6);
}

TEST(Economy, CoinsAndCountersAreCapped) {
    Scene s;
    // One below the cap, so adding 100 has to stop at kMaxAmount and not pass it.
    s.records.progress.coins = kMaxAmount - 1;
    AddCoins(s.e, 100, false);
    EXPECT_EQ(s.records.progress.coins, kMaxAmount);
    // A negative, undefined or infinite amount leaves the balance at 10; a single NaN stored there
    // would spoil each later sum and price comparison.
    for (const double bad : {-5.0, std::nan(""), 1.0 / 0.0}) {
        s.records.progress.coins = 10;
        AddCoins(s.e, bad, false);
        EXPECT_EQ(s.records.progress.coins, 10);
    }
    s.records.progress.feeds = kMaxCount;
    // A counter at its limit stays there instead of wrapping round.
    CountProgress(s.e, Counter::Feeds);
    EXPECT_EQ(s.records.progress.feeds, kMaxCount);
    CountProgress(s.e, Counter::Pokes);
    CountProgress(s.e, Counter::AdultsRaised);
    EXPECT_EQ(s.records.progress.pokes, 1);
    EXPECT_EQ(s.records.progress.adultsRaised, 1);
    // Counting and adding without commit ask for no save; the values wait for the next one.
    EXPECT_EQ(s.host.saves, 0);
    AddCoins(s.e, 3, true);
    EXPECT_EQ(s.host.saves, 1);
    EXPECT_EQ(s.host.refreshes, 1);
    SaveChanges(s.e);
    EXPECT_EQ(s.host.saves, 2);
    s.e.progressRecorded = false;
    SaveChanges(s.e);
    EXPECT_EQ(s.host.saves, 2);
}

TEST(Economy, FirstTankSeeding) {
    {
        Scene s;  // a new user
        s.records.fishSectionPresent = false;
        // Below 60, so the new tank has to raise the balance to 60 and not add 60 to it.
        s.records.progress.coins = 12;
        SeedFirstTank(s.e);
        ASSERT_EQ(s.records.fish.size(), 3u);
        const std::pair<std::u16string, int> expected[] = {
            {u"tangerine", 20}, {u"tangerine", 8}, {u"sky", 4}};
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(s.records.fish[i].species, expected[i].first);
            EXPECT_EQ(s.records.fish[i].meals, expected[i].second);
            EXPECT_EQ(s.records.fish[i].name, u"");
            EXPECT_FALSE(s.records.fish[i].shiny);
        }
        EXPECT_EQ(s.records.progress.coins, 60);
        EXPECT_TRUE(s.records.fishSectionPresent);
        EXPECT_EQ(s.host.saves, 1);
        // The first call set fishSectionPresent, and that flag stops this one even if a user's
        // tank were changed meanwhile.
        SeedFirstTank(s.e);  // once only
        EXPECT_EQ(s.records.fish.size(), 3u);
        EXPECT_EQ(s.host.saves, 1);
    }
    {
        Scene s;
        s.records.fishSectionPresent = false;
        // Already above 60, so the balance is kept, fraction included.
        s.records.progress.coins = 75.5;
        SeedFirstTank(s.e);
        EXPECT_EQ(s.records.progress.coins, 75.5);
    }
    // The stored count is held within 1 to 30: 7 stays, 0 becomes 1 and 99 becomes 30.
    for (const auto& [fishCount, n] : {std::pair{7, 7}, std::pair{0, 1}, std::pair{99, 30}}) {
        Scene s;  // an old save without a fish list
        s.records.fishSectionPresent = false;
        // Recorded active time means the user has run the program before, so the tank is rebuilt
        // from the old fish count and not from the three starter fish.
        s.records.progress.activeSeconds = 10;
        s.records.progress.coins = 3;
        s.records.settings.fishCount = fishCount;
        SeedFirstTank(s.e);
        ASSERT_EQ(s.records.fish.size(), static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            // The first six species repeat in turn, so with 7 fish the last one, index 6, is a
            // tangerine again. All are given 20 meals and so start as adults.
            EXPECT_EQ(s.records.fish[i].species, SpeciesAt(i % 6).id);
            EXPECT_EQ(s.records.fish[i].meals, 20);
        }
        // The lift to 60 coins is for new users; an old save keeps its 3.
        EXPECT_EQ(s.records.progress.coins, 3);
    }
}

}  // namespace
}  // namespace bw
