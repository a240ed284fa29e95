#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include "base/rng.h"
#include "tank/tank.h"

namespace bw {
namespace {

ViewGeom View(RectI window, float scale = 1.0f, int stripHeight = 0) {
    ViewGeom v;
    v.window = window;
    v.monitor = window;
    v.scale = scale;
    if (stripHeight > 0) v.strip = {window.left, window.bottom - stripHeight, window.right, window.bottom};
    return v;
}

struct TankFixture : ::testing::Test {
    Tank tank;
    Records records;
    ScriptedDesktop desktop;
    void SetUp() override {
        TheRng().Seed(7);
        tank.env.records = &records;
        tank.env.desktop = &desktop;
        SetTankViews(tank, {View({0, 0, 1920, 1080}, 1.0f, 110)});
    }
};

TEST_F(TankFixture, EveryOtherFishLivesInTheStrip) {
    for (int i = 0; i < 5; ++i) SpawnFish(tank, nullptr, 0, false);
    const ViewGeom& v = tank.views[0];
    for (size_t i = 0; i < tank.fish.size(); ++i) {
        const Fish& f = tank.fish[i];
        EXPECT_EQ(i % 2 == 0, f.resident) << i;
        if (f.resident) {
            EXPECT_GE(f.position.y, v.strip.top + 30.0f);
            EXPECT_LT(f.position.y, v.Floor() - 25.0f);
        }
        EXPECT_GE(f.position.x, 100.0f);
        EXPECT_LT(f.position.x, 1820.0f);
        EXPECT_LT(SpeciesIndex(*f.species), kStarterSpeciesCount);
        EXPECT_EQ(std::cos(f.heading) >= 0 ? 1.0f : -1.0f, f.facing);
        EXPECT_EQ(f.heading, f.wanderAngle);
    }
}

TEST_F(TankFixture, WithoutAStripNoFishIsResident) {
    SetTankViews(tank, {View({0, 0, 1280, 720})});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(SpawnFish(tank, nullptr, 0, false).resident);
}

TEST_F(TankFixture, SpawnDrawsInTheListedOrder) {
    // species, view, x, y, (resident y), heading, orbit, swim phase
    std::mt19937 ref(11);
    TheRng().Seed(11);
    SetTankViews(tank, {View({0, 0, 1280, 720})});
    const Fish& f = SpawnFish(tank, nullptr, 20, false);
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    const u32 species = ref() % 6;
    ref();  // view
    const float x = 100 + u() * (1180 - 100.0f);
    const float y = 100 + u() * ((720 - 12) - 100 - 100.0f);
    const float heading = u() * kTwoPi;
    const float orbit = u() * kTwoPi;
    const float phase = u() * 6.28f;
    EXPECT_EQ(species, u32(SpeciesIndex(*f.species)));
    EXPECT_FLOAT_EQ(x, f.position.x);
    EXPECT_FLOAT_EQ(y, f.position.y);
    EXPECT_FLOAT_EQ(heading, f.heading);
    EXPECT_FLOAT_EQ(orbit, f.orbitAngle);
    EXPECT_FLOAT_EQ(phase, f.swimPhase);
    EXPECT_EQ(FishSizeFor(*f.species, 20), f.size);
}

TEST_F(TankFixture, CrabsDropInFromTheTop) {
    const Crab& c = SpawnCrab(tank);
    EXPECT_TRUE(c.airborne);
    EXPECT_EQ(20.0f, c.position.y);
    EXPECT_GE(c.walkSpeed, 20.0f);
    EXPECT_LT(c.walkSpeed, 36.0f);
    EXPECT_GE(c.size, 0.85f);
    EXPECT_LT(c.size, 1.15f);
    EXPECT_EQ(-1, c.riderOf);
    EXPECT_EQ(1, c.waveSide);
}

TEST_F(TankFixture, PopulationFollowsFishCountWhenProgressIsNotRecorded) {
    records.settings.fishCount = 5;
    records.settings.crabCount = 2;
    records.fish.resize(12);  // ignored: not the user's tank
    SyncPopulation(tank);
    EXPECT_EQ(5u, tank.fish.size());
    EXPECT_EQ(2u, tank.crabs.size());
    for (const Fish& f : tank.fish) EXPECT_EQ(20, f.meals);
    records.settings.fishCount = 3;
    records.settings.crabCount = 0;
    SyncPopulation(tank);
    EXPECT_EQ(3u, tank.fish.size());
    EXPECT_EQ(0u, tank.crabs.size());
}

TEST_F(TankFixture, PopulationIsTheUsersFishListWhenRecorded) {
    tank.env.progressRecorded = true;
    records.fish = {{u"sky", 3, u"Aoi", 12, false},
                    {u"removed_species", 25, u"", 0, true},
                    {u"moon", 0, u"", 2, true}};
    SyncPopulation(tank);
    ASSERT_EQ(3u, tank.fish.size());
    EXPECT_EQ(u"sky", std::u16string(tank.fish[0].species->id));
    EXPECT_EQ(u"Aoi", tank.fish[0].name);
    EXPECT_EQ(12, tank.fish[0].love);
    EXPECT_EQ(&SpeciesAt(0), tank.fish[1].species);         // shown as a tangerine
    EXPECT_EQ(u"removed_species", records.fish[1].species);  // stored id kept
    EXPECT_EQ(u"removed_species,moon", records.progress.shinySpecies);
    records.fish.pop_back();
    SyncPopulation(tank);
    EXPECT_EQ(2u, tank.fish.size());
    EXPECT_EQ(u"Aoi", tank.fish[0].name);  // dropped from the end only
}

TEST_F(TankFixture, ViewAtXPicksTheSpanningOrNearestView) {
    SetTankViews(tank, {View({0, 0, 1920, 1080}), View({1920, 0, 3840, 1080}, 1.5f),
                        View({-1280, 0, 0, 1024}, 1.25f)});
    EXPECT_EQ(&tank.views[0], &ViewAtX(tank, 100));
    EXPECT_EQ(&tank.views[0], &ViewAtX(tank, 1920));  // shared edge: the first in order
    EXPECT_EQ(&tank.views[1], &ViewAtX(tank, 1921));
    EXPECT_EQ(&tank.views[2], &ViewAtX(tank, -5000));
    EXPECT_EQ(&tank.views[1], &ViewAtX(tank, 99999));
    EXPECT_EQ((RectI{-1280, 0, 3840, 1080}), tank.unionRect);
}

TEST_F(TankFixture, FrameTimeZeroSamplesTheCursorWithoutDividingByZero) {
    desktop.cursor = {500, 500};
    UpdateTank(tank, 0.0f);
    desktop.cursor = {501, 500};
    UpdateTank(tank, 0.0f);
    EXPECT_TRUE(std::isfinite(tank.cursorVelocity.x));
    EXPECT_FLOAT_EQ(0.5f * 1000.0f, tank.cursorVelocity.x);  // 1 px in at least 0.001 s
    UpdateTank(tank, std::nanf(""));
    EXPECT_TRUE(std::isfinite(tank.runTime));
}

TEST_F(TankFixture, FirstCursorSampleOnlySetsThePosition) {
    SpawnFish(tank, nullptr, 20, false).position = {820, 600};
    desktop.cursor = {800, 600};
    UpdateTank(tank, 0.05f);
    EXPECT_EQ(Vec2(800, 600), tank.cursorPos);
    EXPECT_EQ(Vec2(0, 0), tank.cursorVelocity);  // no jump from (0, 0)
    EXPECT_EQ(0.0f, tank.fish[0].fleeTime);      // so nothing near the pointer flees
    EXPECT_FLOAT_EQ(0.05f, tank.cursorRestTime);
    desktop.cursor = {810, 600};
    UpdateTank(tank, 0.05f);
    EXPECT_FLOAT_EQ(0.5f * 10 / 0.05f, tank.cursorVelocity.x);  // later samples measure
}

TEST_F(TankFixture, BrokenOrAbsurdFrameTimesCountAsZero) {
    const float bad[] = {INFINITY, -INFINITY, std::nanf(""), 1e30f, 2.0f, kMaxTankStep * 1.001f,
                         -0.05f};
    for (float dt : bad) {
        SCOPED_TRACE(dt);
        Tank t;
        t.env = tank.env;
        SetTankViews(t, tank.views);
        t.runTime = 100;
        t.eatComboTime = 1;
        t.eatComboStep = 2;
        t.coinBubbleTime = 30;
        t.seaweed.push_back({300, 80, 0, 3, {0, 0, 0, 1}});
        UpdateTank(t, dt);
        EXPECT_EQ(100.0, t.runTime);
        EXPECT_EQ(1.0f, t.eatComboTime);
        EXPECT_EQ(2, t.eatComboStep);
        EXPECT_EQ(30.0f, t.coinBubbleTime);
        EXPECT_EQ(3.0f, t.seaweed[0].bubbleTime);
        EXPECT_EQ(0.0f, t.cursorRestTime);  // the step took no time
        // The clocks are not poisoned: the next ordinary frame counts as it should.
        UpdateTank(t, 0.05f);
        EXPECT_DOUBLE_EQ(100.0 + 0.05f, t.runTime);
        EXPECT_FLOAT_EQ(0.95f, t.eatComboTime);
        EXPECT_FLOAT_EQ(29.95f, t.coinBubbleTime);
        EXPECT_FLOAT_EQ(2.95f, t.seaweed[0].bubbleTime);
        EXPECT_FLOAT_EQ(0.05f, t.cursorRestTime);
    }
    // The longest step allowed still counts in full.
    tank.runTime = 0;
    UpdateTank(tank, kMaxTankStep);
    EXPECT_EQ(double(kMaxTankStep), tank.runTime);
}

TEST_F(TankFixture, TenDaysOnTheRunTimeStillAdvancesBySixtiethsOfASecond) {
    const double tenDays = 10 * 86400.0;
    tank.runTime = tenDays;
    UpdateTank(tank, 1.0f / 60);
    EXPECT_NEAR(1.0 / 60, tank.runTime - tenDays, 1e-9);
    for (int i = 1; i < 600; ++i) UpdateTank(tank, 1.0f / 60);
    EXPECT_NEAR(10.0, tank.runTime - tenDays, 1e-6);  // ten seconds later, not 20 or 0
}

TEST_F(TankFixture, RestingCursorAccumulatesRestTime) {
    desktop.cursor = {500, 500};
    UpdateTank(tank, 0.02f);  // the first sample: no speed, so the cursor rests
    for (int i = 0; i < 10; ++i) UpdateTank(tank, 0.02f);
    EXPECT_NEAR(0.22f, tank.cursorRestTime, 1e-4);
    desktop.cursor = {560, 500};  // 3000 px/s
    UpdateTank(tank, 0.02f);
    EXPECT_EQ(0.0f, tank.cursorRestTime);
}

TEST_F(TankFixture, DesktopIsScannedEveryTenthOfASecondWhileNothingMoves) {
    desktop.windows = {{11, {100, 200, 600, 500}, {}, {}}};
    int scans = 0;
    struct CountingDesktop : ScriptedDesktop {
        int* count;
        void EnumerateWindows(std::vector<WindowInfo>& out) override {
            ++*count;
            ScriptedDesktop::EnumerateWindows(out);
        }
    } counting;
    counting.count = &scans;
    counting.windows = desktop.windows;
    tank.env.desktop = &counting;
    UpdateTank(tank, 0.02f);  // a new foreground value (none -> none) does not count
    const int first = scans;
    // 1/16 s steps add up exactly: a scan once 0.1 s have gathered, i.e. every second frame.
    for (int i = 0; i < 32; ++i) UpdateTank(tank, 0.0625f);
    EXPECT_EQ(16, scans - first);
    // A new foreground window: every frame for half a second.
    counting.foreground = {42, {0, 0, 10, 10}};
    scans = 0;
    for (int i = 0; i < 20; ++i) UpdateTank(tank, 0.02f);
    EXPECT_GE(scans, 20 * 2 / 3);
    ASSERT_EQ(1u, tank.windows.size());
    EXPECT_FALSE(tank.ledges.empty());
}

TEST_F(TankFixture, MovingWindowKeepsScanningAndRaisesActivity) {
    tank.scriptedWindows = std::vector<WindowInfo>{{5, {100, 300, 700, 800}, {}, {}}};
    UpdateTank(tank, 0.02f);
    EXPECT_EQ(0.0f, tank.activityTime);
    (*tank.scriptedWindows)[0].rect = {110, 300, 710, 800};
    UpdateTank(tank, 0.02f);
    EXPECT_EQ(10.0f, tank.windows[0].movement.x);
    EXPECT_FLOAT_EQ(10.0f / 0.02f * 0.4f, tank.windows[0].velocity.x);
    EXPECT_FLOAT_EQ(1.0f - 0.02f, tank.activityTime);  // raised to 1, then this frame's decay
    EXPECT_EQ(0.5f, tank.fastScanTime);
}

TEST_F(TankFixture, CountdownsStopAtZeroAndClearTheirCombos) {
    tank.typingComboTime = 0.03f;
    tank.typingComboCount = 4;
    tank.dropComboTime = 1.0f;
    tank.dropComboCount = 2;
    UpdateTank(tank, 0.05f);
    EXPECT_EQ(0.0f, tank.typingComboTime);
    EXPECT_EQ(0, tank.typingComboCount);
    EXPECT_NEAR(0.95f, tank.dropComboTime, 1e-6);
    EXPECT_EQ(2, tank.dropComboCount);
}

TEST_F(TankFixture, ResetEmptiesCreaturesButNotScenery) {
    records.settings.crabCount = 3;
    SyncPopulation(tank);
    tank.seaweed.push_back({});
    tank.pellets.push_back({});
    ResetTankCreatures(tank);
    EXPECT_TRUE(tank.fish.empty());
    EXPECT_TRUE(tank.crabs.empty());
    EXPECT_TRUE(tank.pellets.empty());
    EXPECT_EQ(1u, tank.seaweed.size());
}

TEST(TankReplay, SameSeedSameScene) {
    auto run = [](u32 seed) {
        TheRng().Seed(seed);
        Tank t;
        Records r;
        ScriptedDesktop d;
        t.env.records = &r;
        t.env.desktop = &d;
        SetTankViews(t, {View({0, 0, 1280, 720}, 1.0f, 110)});
        SyncPopulation(t);
        for (int i = 0; i < 300; ++i) {
            d.cursor = {float(i * 3), float(200 + i)};
            UpdateTank(t, 1.0f / 60);
        }
        std::vector<float> state;
        for (const Fish& f : t.fish) {
            state.push_back(f.position.x);
            state.push_back(f.position.y);
            state.push_back(f.heading);
        }
        for (const Crab& c : t.crabs) state.push_back(c.position.x);
        state.push_back(static_cast<float>(t.runTime));
        return state;
    };
    const std::vector<float> first = run(3);
    const std::vector<float> again = run(3);
    const std::vector<float> other = run(4);
    EXPECT_EQ(first, again);
    EXPECT_NE(first, other);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST_F(TankFixture, CoinBubbleRisesFromTheSandEveryTwoToThreeMinutes) {
    RecordingEffects fx;
    tank.env.effects = &fx;
    SetTankViews(tank, {View({0, 0, 1280, 720}, 1.5f)});
    std::vector<float> times;
    float elapsed = 0;
    for (int i = 0; i < 20 * 60 * 10; ++i) {  // ten minutes at 20 steps a second
        UpdateTank(tank, 0.05f);
        elapsed += 0.05f;
        if (fx.Count(RecordingEffects::Kind::Bubble) > times.size()) times.push_back(elapsed);
    }
    ASSERT_GE(times.size(), 3u);
    EXPECT_NEAR(135.0f, times[0], 0.06f);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 120.0f - 0.06f);
        EXPECT_LT(times[i] - times[i - 1], 180.0f + 0.06f);
    }
    for (const auto& e : fx.events) {
        if (e.kind != RecordingEffects::Kind::Bubble) continue;
        EXPECT_TRUE(e.flag);
        EXPECT_FLOAT_EQ(720 - 12 * 1.5f - 12 * 1.5f, e.position.y);
        EXPECT_GE(e.position.x, 80 * 1.5f);
        EXPECT_LT(e.position.x, 1280 - 80 * 1.5f);
        EXPECT_GE(e.size, 7.5f * 1.5f);
        EXPECT_LT(e.size, 9.5f * 1.5f);
    }
}

TEST_F(TankFixture, SeaweedBreathesBubblesFromItsTip) {
    RecordingEffects fx;
    tank.env.effects = &fx;
    tank.coinBubbleTime = 1e9f;
    tank.seaweed.push_back({300, 80, 0, 0.5f, 0, 0, 0, 1});
    for (int i = 0; i < 9; ++i) UpdateTank(tank, 0.05f);
    EXPECT_EQ(0u, fx.Count(RecordingEffects::Kind::Bubble));
    UpdateTank(tank, 0.05f);
    ASSERT_EQ(1u, fx.Count(RecordingEffects::Kind::Bubble));
    const auto* b = fx.Last(RecordingEffects::Kind::Bubble);
    EXPECT_FALSE(b->flag);
    EXPECT_EQ(300.0f, b->position.x);
    EXPECT_FLOAT_EQ(tank.views[0].Floor() - 80, b->position.y);
    EXPECT_GE(tank.seaweed[0].bubbleTime, 2.0f);
    EXPECT_LT(tank.seaweed[0].bubbleTime, 7.0f);
}

}  // namespace
}  // namespace bw
