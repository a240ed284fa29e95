#include <gtest/gtest.h>

#include "game/economy.h"
#include "tank/economy_link.h"
#include "tank/food.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using test::Scene;

// The platform half scripted: a fixed day, an active user, saves counted.
class ScriptedHost final : public TankEconomyHost {
public:
    using TankEconomyHost::TankEconomyHost;
    int saves = 0;
    std::vector<std::string> balloons;
    void Save() override { ++saves; }
    void RefreshSettingsPage() override {}
    int TodayKey() const override { return 20261230; }
    bool UserActive() const override { return true; }
    void AchievementUnlocked(const AchievementInfo& a) override { balloons.emplace_back(a.api); }
};

// A tank whose progress hooks are the economy's.
struct Linked {
    Scene sc;
    ScriptedHost host{sc.t};
    Economy e{sc.t.rng};
    EconomyProgress progress{e};
    explicit Linked(float scale = 1.5f) : sc(true, scale, 7) {
        e.records = &sc.records;
        e.host = &host;
        e.progressRecorded = true;
        sc.records.fishSectionPresent = true;
        sc.t.env.progress = &progress;
        sc.Record(true);
    }
};

TEST(EconomyLink, FeedingPokesAndTicksLandInProgress) {
    Linked l;
    l.sc.AddFish(u"sky", {500, 500});
    for (int i = 0; i < 5; ++i) FeedAt(l.sc.t, {600, 300});
    const Progress& p = l.sc.records.progress;
    EXPECT_EQ(p.daily.day, 20261230);
    EXPECT_EQ(p.daily.feeds, 5);
    EXPECT_EQ(p.daily.claimed, 1);
    EXPECT_EQ(p.coins, 20);
    // The reward shows at the feeding point: gold sparkles, the text 18 scaled px above.
    const auto* popup = l.sc.fx.Last(RecordingEffects::Kind::TextPopup);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->text, u"+20 \u2605");
    EXPECT_TRUE(popup->flag);
    EXPECT_EQ(popup->colour, Rgb(0xFFD84D));
    const auto* sparkles = l.sc.fx.Last(RecordingEffects::Kind::Sparkles);
    ASSERT_NE(sparkles, nullptr);
    EXPECT_EQ(sparkles->colour, Rgb(0xFFE066));
    EXPECT_EQ(sparkles->number, 12);
    EXPECT_FLOAT_EQ(popup->position.y, sparkles->position.y - 18.0f * 1.5f);

    // The tank's update ticks the active time: 61 s at 20 frames a second.
    const double before = p.activeSeconds;
    l.sc.Run(61, 0.05f);
    EXPECT_NEAR(p.activeSeconds - before, 61, 1e-3);
    EXPECT_GE(l.host.saves, 1);
    // A meal pays through the same hooks.
    const double coins = p.coins;
    const int feeds = p.feeds;
    EXPECT_GE(feeds, 1);  // the fish ate while the minute ran
    l.progress.AddCoins(2, false);
    l.progress.Count(ProgressCounter::Feeds);
    EXPECT_EQ(p.coins, coins + 2);
    EXPECT_EQ(p.feeds, feeds + 1);
    l.progress.Unlock("ACH_CRAB_FALL");
    EXPECT_EQ(l.host.balloons, std::vector<std::string>{"ACH_CRAB_FALL"});
}

TEST(EconomyLink, NotRecordedMeansNoTick) {
    Linked l;
    l.sc.Record(false);
    l.sc.Run(5);
    EXPECT_EQ(l.sc.records.progress.activeSeconds, 0);
}

TEST(EconomyLink, ShopChangesReachTheLiveFish) {
    Linked l;
    l.sc.AddFish(u"sky", {500, 500});
    l.sc.AddFish(u"lemon", {700, 500});
    l.sc.AddFish(u"sky", {900, 500});
    l.sc.records.fish[2].love = 9;  // the first sky goes on release
    l.sc.records.progress.coins = 1000;
    ASSERT_TRUE(Buy(l.e, u"goldfish"));
    ASSERT_EQ(l.sc.t.fish.size(), 4u);
    EXPECT_EQ(l.sc.t.fish[3].species, FindSpecies(u"goldfish"));
    EXPECT_EQ(l.sc.t.fish[3].meals, 0);
    EXPECT_EQ(l.sc.t.fish[3].shiny, l.sc.records.fish[3].shiny);
    const auto* sound = l.sc.fx.Last(RecordingEffects::Kind::Sound);
    ASSERT_NE(sound, nullptr);
    EXPECT_FLOAT_EQ(sound->position.x, 1440.0f);  // the middle of 2880 px at scale 1.5
    EXPECT_FLOAT_EQ(sound->extra, 1.0f);           // pitch

    Release(l.e, u"sky");
    ASSERT_EQ(l.sc.t.fish.size(), 3u);
    EXPECT_EQ(l.sc.records.fish.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(l.sc.t.fish[i].species, FindSpecies(l.sc.records.fish[i].species)) << i;
    EXPECT_EQ(l.sc.t.fish[0].position.x, 700);  // the fish behind moved up

    // A plain lemon in the middle goes; the goldfish behind it moves up.
    l.sc.records.fish.insert(l.sc.records.fish.begin(), FishRecord{u"lemon", 0, u"Al", 50, true});
    Fish first = l.sc.t.fish[0];
    first.position.x = 111;
    l.sc.t.fish.insert(l.sc.t.fish.begin(), first);
    Release(l.e, u"lemon");
    ASSERT_EQ(l.sc.t.fish.size(), 3u);
    EXPECT_EQ(l.sc.t.fish[0].position.x, 111);
    EXPECT_EQ(l.sc.t.fish[1].species, FindSpecies(u"sky"));
    EXPECT_EQ(l.sc.t.fish[2].species, FindSpecies(u"goldfish"));
    // Indexes past the live list change nothing.
    l.host.FishRemoved(3);
    l.host.FishRenamed(3, u"x");
    EXPECT_EQ(l.sc.t.fish.size(), 3u);

    NameFish(l.e, 1, u"Nemo");
    EXPECT_EQ(l.sc.t.fish[1].name, u"Nemo");
    EXPECT_FLOAT_EQ(l.sc.t.fish[1].happyTime, 3.0f);
    CallFish(l.e, 2);
    EXPECT_FLOAT_EQ(l.sc.t.fish[2].callTime, 8.0f);
    CallFish(l.e, 3);  // past the end: nothing
}

}  // namespace
}  // namespace bw
