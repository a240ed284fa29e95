/*
 * Runs a Tank through spawning, population syncing and update frames, using a scripted desktop,
 * records, clock and effects, and checks the state left behind. The fixture seeds the tank's
 * generator and installs one view with a strip, and a test that needs another seed or layout
 * replaces it before acting. Tests of random results seed a second generator alike and repeat the
 * draws in the order the tank must make them, so an added, dropped or reordered draw shows up as a
 * wrong value. Timer tests set a countdown close to its end and step one or more frames across it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include "base/rng.h"
#include "tank/tank.h"

namespace bw {
namespace {

// The monitor is set equal to the window, and the strip hangs from the window's bottom edge: 1920
// x 1080 with a height of 110 gives a strip from y 970 to 1080. With a height of zero the strip
// keeps its default, which the tests below treat as having no strip.
ViewGeom View(RectI window, float scale = 1.0f, int stripHeight = 0) {
    ViewGeom v;
    v.window = window;
    v.monitor = window;
    v.scale = scale;
    if (stripHeight > 0) v.strip = {window.left, window.bottom - stripHeight, window.right, window.bottom};
    return v;
}

// tank.env holds raw pointers to the sibling members, so they must live as long as the tank is
// updated. GoogleTest builds a new fixture for each test, so neither the seed nor the population
// carries over.
struct TankFixture : ::testing::Test {
    Tank tank;
    Records records;
    ScriptedDesktop desktop;
    void SetUp() override {
        tank.rng.Seed(7);
        tank.env.records = &records;
        tank.env.desktop = &desktop;
        SetTankViews(tank, {View({0, 0, 1920, 1080}, 1.0f, 110)});
    }
};

TEST_F(TankFixture, EveryOtherFishLivesInTheStrip) {
    for (int i = 0; i < 5; ++i) SpawnFish(tank, nullptr, 0, false);
    const ViewGeom& v = tank.views[0];
    // Whether a fish is resident depends on its index being even, so the test needs several fish
    // in a row from an empty tank.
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
        // A cosine of exactly zero counts as facing right, so facing is 1 or -1 and not 0.
        EXPECT_EQ(std::cos(f.heading) >= 0 ? 1.0f : -1.0f, f.facing);
        EXPECT_EQ(f.heading, f.wanderAngle);
    }
}

TEST_F(TankFixture, WithoutAStripNoFishIsResident) {
    // Index 0 and 2 would be residents in the fixture's view; replacing it with a view that has no
    // strip must turn that off.
    SetTankViews(tank, {View({0, 0, 1280, 720})});
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(SpawnFish(tank, nullptr, 0, false).resident);
}

TEST_F(TankFixture, SpawnDrawsInTheListedOrder) {
    // species, view, x, y, (resident y), heading, orbit, swim phase
    std::mt19937 ref(11);
    // The seed is set before the views are replaced, so SetTankViews must not draw from the
    // generator, or the reference below would be out of step.
    tank.rng.Seed(11);
    SetTankViews(tank, {View({0, 0, 1280, 720})});
    const Fish& f = SpawnFish(tank, nullptr, 20, false);
    // The upper 24 bits divided by 2^24 fit a float exactly, so the result runs from 0 up to but
    // never reaching 1.
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    // The species index is the raw output modulo 6, not a scaled float, so it uses one whole draw.
    const u32 species = ref() % 6;
    // The view is drawn even when there is a single one to choose from; skipping this draw would
    // shift each value after it.
    ref();  // view
    const float x = 100 + u() * (1180 - 100.0f);
    // The floor line is 708, and 100 px are kept free above it and below the top, so y falls
    // between 100 and 608.
    const float y = 100 + u() * ((720 - 12) - 100 - 100.0f);
    const float heading = u() * kTwoPi;
    const float orbit = u() * kTwoPi;
    // The phase is scaled by 6.28 and not by kTwoPi. The two differ by about 0.05 percent, far
    // more than the four units in the last place that EXPECT_FLOAT_EQ lets pass.
    const float phase = u() * 6.28f;
    EXPECT_EQ(species, u32(SpeciesIndex(*f.species)));
    EXPECT_FLOAT_EQ(x, f.position.x);
    EXPECT_FLOAT_EQ(y, f.position.y);
    EXPECT_FLOAT_EQ(heading, f.heading);
    EXPECT_FLOAT_EQ(orbit, f.orbitAngle);
    EXPECT_FLOAT_EQ(phase, f.swimPhase);
    EXPECT_EQ(FishSizeFor(*f.species, 20), f.size);
    EXPECT_EQ(20, f.meals);
    EXPECT_FALSE(f.resident);

    // A strip dweller at scale 1.5 (strip 165 px, floor line 1602): its height is drawn
    // again, within the strip's scaled margins; a given species draws no species.
    SetTankViews(tank, {View({0, 0, 2880, 1620}, 1.5f, 165)});
    // Emptying the list makes the next fish number 0, and an even index is what makes it a
    // resident. It also ends the life of the fish that f refers to, so f must not be used from
    // here on.
    tank.fish.clear();
    tank.rng.Seed(12);
    ref.seed(12);
    const Fish& g = SpawnFish(tank, FindSpecies(u"moon"), 0, true);
    ref();  // view
    EXPECT_FLOAT_EQ(100 + u() * (2780 - 100.0f), g.position.x);
    u();  // the open-water height, replaced
    // The strip's top is 1620 - 165 = 1455, so the height lies between 1455 + 45 = 1500 and 1602 -
    // 37.5 = 1564.5.
    EXPECT_FLOAT_EQ(1455 + 30 * 1.5f + u() * ((1602 - 25 * 1.5f) - (1455 + 30 * 1.5f)), g.position.y);
    EXPECT_FLOAT_EQ(u() * kTwoPi, g.heading);
    EXPECT_TRUE(g.resident);
    EXPECT_TRUE(g.shiny);
    EXPECT_EQ(0, g.meals);
    EXPECT_EQ(FindSpecies(u"moon")->youngSize, g.size);
    // A negative meal count is raised to zero instead of being stored.
    EXPECT_EQ(0, SpawnFish(tank, nullptr, -3, false).meals);
}

TEST_F(TankFixture, CrabsDropInFromTheTop) {
    // Draws: view, x, direction, walk speed, size; the margins are not scaled.
    SetTankViews(tank, {View({0, 100, 2880, 1620}, 1.5f, 165)});
    for (u32 seed : {5u, 6u, 8u, 9u}) {
        tank.rng.Seed(seed);
        std::mt19937 ref(seed);
        auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
        // The crab made in the last pass is dropped, so each seed starts from an empty list.
        tank.crabs.clear();
        const Crab& c = SpawnCrab(tank);
        ref();  // view
        // Each expectation that calls u() uses up one draw, so the order of these statements is
        // the order of the draws and they cannot be swapped.
        EXPECT_FLOAT_EQ(80 + u() * (2800 - 80.0f), c.position.x);
        // The view's top is at 100 and the crab starts 20 px below it; a margin scaled by 1.5
        // would give 130.
        EXPECT_EQ(120.0f, c.position.y);
        EXPECT_EQ(u() < 0.5f ? 1.0f : -1.0f, c.direction);
        // The walk speed lies from 20 up to 36, and the size drawn after it from 0.85 up to 1.15.
        EXPECT_FLOAT_EQ(20 + u() * 16, c.walkSpeed);
        EXPECT_FLOAT_EQ(0.85f + u() * 0.3f, c.size);
        EXPECT_TRUE(c.airborne);
        EXPECT_EQ(-1, c.riderOf);
        EXPECT_EQ(1, c.waveSide);
    }
}

TEST_F(TankFixture, PopulationFollowsFishCountWhenProgressIsNotRecorded) {
    records.settings.fishCount = 5;
    records.settings.crabCount = 2;
    records.fish.resize(12);  // ignored: not the user's tank
    SyncPopulation(tank);
    EXPECT_EQ(5u, tank.fish.size());
    EXPECT_EQ(2u, tank.crabs.size());
    for (const Fish& f : tank.fish) {
        // Without recorded progress each fish is made with 20 meals and is not shiny, whatever the
        // records' own fish list holds.
        EXPECT_EQ(20, f.meals);
        EXPECT_FALSE(f.shiny);
    }
    records.settings.fishCount = 3;
    records.settings.crabCount = 0;
    // Crabs may drop to none, while the fish count has a lower limit of one, as the last step
    // shows.
    SyncPopulation(tank);
    EXPECT_EQ(3u, tank.fish.size());
    EXPECT_EQ(0u, tank.crabs.size());
    records.settings.fishCount = 1;
    SyncPopulation(tank);
    EXPECT_EQ(1u, tank.fish.size());
    records.settings.fishCount = 0;  // out of range: held at one
    SyncPopulation(tank);
    EXPECT_EQ(1u, tank.fish.size());
}

TEST_F(TankFixture, PopulationIsTheUsersFishListWhenRecorded) {
    tank.env.progressRecorded = true;
    records.fish = {{u"sky", 3, u"Aoi", 12, false},
                    {u"removed_species", 25, u"", 0, true},
                    {u"moon", 0, u"", 2, true}};
    SyncPopulation(tank);
    // A fatal assertion, because the lines below index the list and would read past its end if
    // fish were missing.
    ASSERT_EQ(3u, tank.fish.size());
    EXPECT_EQ(u"sky", std::u16string(tank.fish[0].species->id));
    EXPECT_EQ(u"Aoi", tank.fish[0].name);
    EXPECT_EQ(12, tank.fish[0].love);
    EXPECT_EQ(&SpeciesAt(0), tank.fish[1].species);         // shown as a tangerine
    EXPECT_EQ(u"removed_species", records.fish[1].species);  // stored id kept
    // Shiny entries are noted under their stored ids in list order, joined by commas. The second
    // one therefore appears as removed_species even though the fish on show is of another species.
    EXPECT_EQ(u"removed_species,moon", records.progress.shinySpecies);
    records.fish.pop_back();
    SyncPopulation(tank);
    EXPECT_EQ(2u, tank.fish.size());
    EXPECT_EQ(u"Aoi", tank.fish[0].name);  // dropped from the end only
}

TEST_F(TankFixture, ViewAtXPicksTheSpanningOrNearestView) {
    // The views are listed as middle, right, left, so an index does not follow the position from
    // left to right.
    SetTankViews(tank, {View({0, 0, 1920, 1080}), View({1920, 0, 3840, 1080}, 1.5f),
                        View({-1280, 0, 0, 1024}, 1.25f)});
    // Addresses are compared, so the function has to return a reference into tank.views and not a
    // copy.
    EXPECT_EQ(&tank.views[0], &ViewAtX(tank, 100));
    EXPECT_EQ(&tank.views[0], &ViewAtX(tank, 1920));  // shared edge: the first in order
    EXPECT_EQ(&tank.views[1], &ViewAtX(tank, 1921));
    EXPECT_EQ(&tank.views[2], &ViewAtX(tank, -5000));
    EXPECT_EQ(&tank.views[1], &ViewAtX(tank, 99999));
    // The union takes the outermost edges: left from the third view, right from the second, and
    // bottom 1080 because the third view ends earlier, at 1024.
    EXPECT_EQ((RectI{-1280, 0, 3840, 1080}), tank.unionRect);
    EXPECT_EQ(&tank.views[0], &ViewAtIndex(tank, 0));
    EXPECT_EQ(&tank.views[1], &ViewAtIndex(tank, 1));
    EXPECT_EQ(&tank.views[2], &ViewAtIndex(tank, 7));  // past the end: the last
    // Scale0 gives the first view's scale, whatever the later ones have.
    EXPECT_EQ(1.0f, Scale0(tank));
}

TEST_F(TankFixture, FrameTimeZeroSamplesTheCursorWithoutDividingByZero) {
    desktop.cursor = {500, 500};
    UpdateTank(tank, 0.0f);
    desktop.cursor = {501, 500};
    UpdateTank(tank, 0.0f);
    EXPECT_TRUE(std::isfinite(tank.cursorVelocity.x));
    // 1 px over the smallest divisor of 0.001 s is 1000 px/s, and half of a new measurement enters
    // the smoothed velocity, which leaves 500.
    EXPECT_FLOAT_EQ(0.5f * 1000.0f, tank.cursorVelocity.x);  // 1 px in at least 0.001 s
    UpdateTank(tank, std::nanf(""));
    EXPECT_TRUE(std::isfinite(tank.runTime));
}

TEST_F(TankFixture, FirstCursorSampleOnlySetsThePosition) {
    // The fish is put 20 px from the pointer, so it would be near enough to matter if the first
    // sample were taken for a fast move.
    SpawnFish(tank, nullptr, 20, false).position = {820, 600};
    desktop.cursor = {800, 600};
    UpdateTank(tank, 0.05f);
    EXPECT_EQ(Vec2(800, 600), tank.cursorPos);
    // Measured from (0, 0), the first sample would be a jump of 1000 px in 0.05 s, or 20000 px/s.
    EXPECT_EQ(Vec2(0, 0), tank.cursorVelocity);  // no jump from (0, 0)
    EXPECT_EQ(0.0f, tank.fish[0].fleeTime);      // so nothing near the pointer flees
    EXPECT_FLOAT_EQ(0.05f, tank.cursorRestTime);
    desktop.cursor = {810, 600};
    UpdateTank(tank, 0.05f);
    // 10 px in 0.05 s is 200 px/s, of which half is taken over from a velocity of zero, giving
    // 100.
    EXPECT_FLOAT_EQ(0.5f * 10 / 0.05f, tank.cursorVelocity.x);  // later samples measure
}

TEST_F(TankFixture, BrokenOrAbsurdFrameTimesCountAsZero) {
    // The list holds both infinities, a value that is not a number, steps above the limit, one of
    // them by a thousandth, and a negative step.
    const float bad[] = {INFINITY, -INFINITY, std::nanf(""), 1e30f, 2.0f, kMaxTankStep * 1.001f,
                         -0.05f};
    for (float dt : bad) {
        SCOPED_TRACE(dt);
        // A new tank for each value, so that a clock spoiled by one bad step cannot hide or cause
        // a failure in the next.
        Tank t;
        t.env = tank.env;
        SetTankViews(t, tank.views);
        t.runTime = 100;
        t.eatComboTime = 1;
        t.eatComboStep = 2;
        t.coinBubbleTime = 30;
        // The fourth value is bubbleTime. Like the other clocks it starts well above 0.05, so the
        // ordinary step that follows does not make it run out and be drawn anew.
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
        // The step is a float widened to double, so the expected sum adds 0.05f. Adding 0.05 would
        // be off by about 7e-10, more than EXPECT_DOUBLE_EQ allows near 100.
        EXPECT_DOUBLE_EQ(100.0 + 0.05f, t.runTime);
        EXPECT_FLOAT_EQ(0.95f, t.eatComboTime);
        EXPECT_FLOAT_EQ(29.95f, t.coinBubbleTime);
        EXPECT_FLOAT_EQ(2.95f, t.seaweed[0].bubbleTime);
        EXPECT_FLOAT_EQ(0.05f, t.cursorRestTime);
    }
    // The longest step allowed still counts in full.
    tank.runTime = 0;
    // The limit itself is still a valid step, so the range check must include it.
    UpdateTank(tank, kMaxTankStep);
    EXPECT_EQ(double(kMaxTankStep), tank.runTime);
}

TEST_F(TankFixture, TenDaysOnTheRunTimeStillAdvancesBySixtiethsOfASecond) {
    // At 864000 a float moves in steps of 0.0625, so adding 1/60 would round back to the same
    // value and time would stand still. The run time has to be kept as a double.
    const double tenDays = 10 * 86400.0;
    tank.runTime = tenDays;
    UpdateTank(tank, 1.0f / 60);
    EXPECT_NEAR(1.0 / 60, tank.runTime - tenDays, 1e-9);
    // Starts at 1 because the first of the 600 frames has already run.
    for (int i = 1; i < 600; ++i) UpdateTank(tank, 1.0f / 60);
    EXPECT_NEAR(10.0, tank.runTime - tenDays, 1e-6);  // ten seconds later, not 20 or 0
}

// At scale 1.5: the cursor rests below 40 px/s (scaled) and counts as fast above 600 px/s
// (scaled) inside the union, which keeps the tank busy for half a second.
TEST_F(TankFixture, CursorSpeedThresholdsFollowTheScale) {
    // At scale 1.5 the limits become 60 and 900 px/s, so the speeds of 50, 70, 850 and 950 lie
    // just on either side of them.
    struct Case {
        float speed;  // px/s, straight right
        Vec2 start;
        bool resting, busy;
    };
    const Case cases[] = {
        {50, {500, 500}, true, false},    {70, {500, 500}, false, false},
        {850, {500, 500}, false, false},  {950, {500, 500}, false, true},
        {950, {500, -900}, false, false},  // above the union: not over the tank
    };
    for (const Case& c : cases) {
        Tank t;
        t.env.desktop = &desktop;
        SetTankViews(t, {View({0, 0, 2880, 1620}, 1.5f, 165)});
        desktop.cursor = c.start;
        t.cursorPos = c.start;
        // Twenty frames of 0.05 s last one second, enough for the smoothed velocity to settle
        // close to the real speed. The fastest pointer ends at x = 500 + 950 = 1450, still inside
        // the view.
        for (int i = 1; i <= 20; ++i) {
            desktop.cursor = {c.start.x + c.speed * 0.05f * float(i), c.start.y};
            UpdateTank(t, 0.05f);
        }
        SCOPED_TRACE(testing::Message() << "speed " << c.speed << " y " << c.start.y);
        // A pointer that rested throughout has gathered about one second. One that moves too fast
        // may count as resting for the first few frames while the smoothed speed climbs, then
        // starts again from zero.
        EXPECT_EQ(c.resting, t.cursorRestTime > 0.9f);
        // The full 0.5 is expected, not 0.45, so this frame's decay must not come after the raise
        // made by the cursor.
        EXPECT_EQ(c.busy ? 0.5f : 0.0f, t.activityTime);
    }
}

TEST_F(TankFixture, RestingCursorAccumulatesRestTime) {
    desktop.cursor = {500, 500};
    UpdateTank(tank, 0.02f);  // the first sample: no speed, so the cursor rests
    for (int i = 0; i < 10; ++i) UpdateTank(tank, 0.02f);
    // The first sample adds 0.02 and the ten frames after it add 0.2.
    EXPECT_NEAR(0.22f, tank.cursorRestTime, 1e-4);
    desktop.cursor = {560, 500};  // 3000 px/s
    UpdateTank(tank, 0.02f);
    EXPECT_EQ(0.0f, tank.cursorRestTime);
}

TEST_F(TankFixture, DesktopIsScannedEveryTenthOfASecondWhileNothingMoves) {
    desktop.windows = {{11, {100, 200, 600, 500}, {}, {}}};
    int scans = 0;
    // Counts the calls and then hands over to the scripted list, so the tank sees the same windows
    // as without counting.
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
    // Two steps gather 0.125 s and set off a scan, which then starts again from zero. If the extra
    // 0.025 s were carried over, the two seconds would hold more than 16 scans.
    EXPECT_EQ(16, scans - first);
    // A new foreground window: every frame for half a second.
    counting.foreground = {42, {0, 0, 10, 10}};
    scans = 0;
    for (int i = 0; i < 20; ++i) UpdateTank(tank, 0.02f);
    // Twenty frames last 0.4 s, inside the half second of fast scanning. The integer division
    // gives 13, which leaves room for a few frames without a scan.
    EXPECT_GE(scans, 20 * 2 / 3);
    ASSERT_EQ(1u, tank.windows.size());
    EXPECT_FALSE(tank.ledges.empty());
}

TEST_F(TankFixture, MovingWindowKeepsScanningAndRaisesActivity) {
    tank.scriptedWindows = std::vector<WindowInfo>{{5, {100, 300, 700, 800}, {}, {}}};
    UpdateTank(tank, 0.02f);
    // A window seen for the first time has not moved, so it does not make the tank busy.
    EXPECT_EQ(0.0f, tank.activityTime);
    (*tank.scriptedWindows)[0].rect = {110, 300, 710, 800};
    UpdateTank(tank, 0.02f);
    EXPECT_EQ(10.0f, tank.windows[0].movement.x);
    // 10 px in 0.02 s is 500 px/s, and 40 percent of it enters the velocity in one scan: 200 px/s.
    EXPECT_FLOAT_EQ(10.0f / 0.02f * 0.4f, tank.windows[0].velocity.x);
    EXPECT_FLOAT_EQ(1.0f - 0.02f, tank.activityTime);  // raised to 1, then this frame's decay
    EXPECT_EQ(0.5f, tank.fastScanTime);
}

TEST_F(TankFixture, CountdownsStopAtZeroAndClearTheirCombos) {
    // Pairs each countdown with the counter it guards, through member pointers, so the same checks
    // run on three combos.
    struct Combo {
        float Tank::* time;
        int Tank::* count;
    };
    const Combo combos[] = {{&Tank::eatComboTime, &Tank::eatComboStep},
                            {&Tank::typingComboTime, &Tank::typingComboCount},
                            {&Tank::dropComboTime, &Tank::dropComboCount}};
    for (const Combo& c : combos) {
        // Running out clears the count; half a second left keeps it.
        for (float left : {0.03f, 0.55f}) {
            // This tank is given no desktop, records or views, so UpdateTank must be able to step
            // without them.
            Tank t;
            t.*c.time = left;
            t.*c.count = 2;
            UpdateTank(t, 0.05f);
            // 0.03 s runs out within the 0.05 s step and must stop at 0, not at -0.02; 0.55 s
            // leaves 0.5 and the count stays 2.
            const bool over = left < 0.05f;
            EXPECT_NEAR(over ? 0.0f : left - 0.05f, t.*c.time, 1e-6);
            EXPECT_EQ(over ? 0 : 2, t.*c.count) << left;
        }
    }
    for (float Tank::* timer : {&Tank::keystrokeCooldown, &Tank::typingBonusCooldown,
                                &Tank::dropBonusCooldown}) {
        Tank t;
        t.*timer = 0.03f;
        UpdateTank(t, 0.05f);
        EXPECT_EQ(0.0f, t.*timer);
    }
}

TEST_F(TankFixture, AnHourOverrideOfMidnightIsNotTheClock) {
    ScriptedClock clock;
    clock.now.hour = 12;
    tank.env.clock = &clock;
    tank.env.hourOverride = 0;
    // The night value moves gradually towards its goal, so five seconds of frames are run before
    // it is compared.
    for (int i = 0; i < 100; ++i) UpdateTank(tank, 0.05f);
    // An override of 0 must be told from no override by its sign; a test for non-zero would fall
    // back to the clock's noon and give day.
    EXPECT_GT(tank.night, 0.99f);
    tank.env.hourOverride = -1;  // negative: the clock's noon
    for (int i = 0; i < 100; ++i) UpdateTank(tank, 0.05f);
    EXPECT_LT(tank.night, 0.01f);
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

// Seven fish and three crabs over 300 frames at scale 1.5, with the cursor drifting across.
std::vector<float> PlayTank(u32 seed) {
    Tank t;
    t.rng.Seed(seed);
    Records r;
    ScriptedDesktop d;
    t.env.records = &r;
    t.env.desktop = &d;
    SetTankViews(t, {View({0, 0, 1920, 1080}, 1.5f, 165)});
    SyncPopulation(t);
    // This equals the cursor of frame 0, and the sample is marked as taken, so the first frame
    // measures a speed of zero instead of setting the position.
    t.cursorPos = {0, 200};
    t.cursorSampled = true;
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
    // The order of the values is part of the recording below: three for each fish, one for each
    // crab, then the run time.
    for (const Crab& c : t.crabs) state.push_back(c.position.x);
    state.push_back(static_cast<float>(t.runTime));
    return state;
}

TEST(TankReplay, SameSeedSameScene) {
    const std::vector<float> first = PlayTank(3);
    // Two runs with one seed must agree to the last bit; the tolerance further down applies only
    // to the recorded numbers.
    EXPECT_EQ(first, PlayTank(3));
    EXPECT_NE(first, PlayTank(4));
    // As recorded once (crabs walking): x, y and heading of each fish, the crabs' x, the run
    // time.
    const float recorded[] = {
        1577.4546f, 1000.7740f, -1.5379f,  1833.4067f, 267.0828f, 3.1391f,  659.1552f,
        1005.0543f, -0.0688f,   204.9608f, 501.1004f,  2.7723f,   493.1204f, 948.8591f,
        -0.1909f,   380.5049f,  176.6817f, -2.4535f,   992.0141f, 953.2834f, 0.1565f,
        294.7196f,  47.9565f,   1492.5959f, 5.0f};
    // Seven fish with three values, three crabs and the run time make 25. A change to the motion
    // or to the order of draws moves these numbers, and the recording then has to be renewed.
    ASSERT_EQ(std::size(recorded), first.size());
    for (size_t i = 0; i < first.size(); ++i) EXPECT_NEAR(recorded[i], first[i], 0.01f) << i;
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
        size_t coins = 0;  // the whale's trail (from 540 s) brings bubbles of its own
        // The flag tells a coin bubble from an ordinary one. The whole event list is counted again
        // in each frame, and a higher count marks the moment a new one appeared.
        for (const auto& e : fx.events) coins += e.kind == RecordingEffects::Kind::Bubble && e.flag;
        if (coins > times.size()) times.push_back(elapsed);
    }
    // The first comes at 135 s and the next two at most 180 s apart, so three fit by 495 s, within
    // the ten minutes.
    ASSERT_GE(times.size(), 3u);
    // The first wait is a fixed start value; the later ones are drawn between 120 and 180 s. The
    // tolerance is a little more than one 0.05 s step.
    EXPECT_NEAR(135.0f, times[0], 0.06f);
    for (size_t i = 1; i < times.size(); ++i) {
        EXPECT_GE(times[i] - times[i - 1], 120.0f - 0.06f);
        EXPECT_LT(times[i] - times[i - 1], 180.0f + 0.06f);
    }
    for (const auto& e : fx.events) {
        if (e.kind != RecordingEffects::Kind::Bubble || !e.flag) continue;
        // The bubble starts 12 scaled px above the floor line: 720 - 18 - 18 = 684.
        EXPECT_FLOAT_EQ(720 - 12 * 1.5f - 12 * 1.5f, e.position.y);
        EXPECT_GE(e.position.x, 80 * 1.5f);
        EXPECT_LT(e.position.x, 1280 - 80 * 1.5f);
        EXPECT_GE(e.size, 7.5f * 1.5f);
        EXPECT_LT(e.size, 9.5f * 1.5f);
    }
}

// The draws of one coin bubble, in their order: time, view, x, radius. Two views of
// scales 1 and 1.5 so the margins are seen scaled.
TEST_F(TankFixture, CoinBubbleDrawsItsTimeViewPlaceAndSize) {
    RecordingEffects fx;
    tank.env.effects = &fx;
    const std::vector<ViewGeom> views = {View({0, 0, 1920, 1080}),
                                         View({1920, 0, 4800, 1620}, 1.5f, 165)};
    SetTankViews(tank, views);
    int picked[2] = {0, 0};
    for (u32 seed = 1; seed <= 8; ++seed) {
        fx.events.clear();
        // Less than one step is left, so the bubble is due in the very next frame.
        tank.coinBubbleTime = 0.01f;
        // Seeded right before the update, so the timer's new value has to be the first draw of
        // that frame.
        tank.rng.Seed(seed);
        UpdateTank(tank, 0.05f);
        ASSERT_EQ(1u, fx.Count(RecordingEffects::Kind::Bubble)) << seed;
        const auto* b = fx.Last(RecordingEffects::Kind::Bubble);
        Rng ref(seed);
        // The new wait is exactly the drawn value; the 0.04 s by which the step overshot is not
        // taken off.
        EXPECT_FLOAT_EQ(ref.Uniform(120, 180), tank.coinBubbleTime);
        const size_t i = ref.Next() % 2;
        ++picked[i];
        const ViewGeom& v = views[i];
        const float s = v.scale;
        const float left = static_cast<float>(v.window.left) + 80 * s;
        const float right = static_cast<float>(v.window.right) - 80 * s;
        EXPECT_FLOAT_EQ(ref.Uniform(left, right), b->position.x) << seed;
        EXPECT_FLOAT_EQ(ref.Uniform(7.5f, 9.5f) * s, b->size) << seed;
        // The height takes no draw. In the second view it is 1620 - 36 = 1584.
        EXPECT_FLOAT_EQ(static_cast<float>(v.window.bottom) - 24 * s, b->position.y) << seed;
        EXPECT_TRUE(b->flag);
    }
    // Both views must have come up among the eight seeds, or the margins would have been checked
    // at one scale alone.
    EXPECT_GT(picked[0], 0);
    EXPECT_GT(picked[1], 0);
}

TEST_F(TankFixture, SeaweedBreathesBubblesFromItsTip) {
    RecordingEffects fx;
    tank.env.effects = &fx;
    // Puts the coin bubble far out of reach, so the counts below see the strand's bubbles alone.
    tank.coinBubbleTime = 1e9f;
    // The strand stands in the second view, at scale 1.5: its tip is 80 px (scaled) up.
    SetTankViews(tank, {View({0, 0, 1920, 1080}), View({1920, 0, 4800, 1620}, 1.5f, 165)});
    tank.seaweed.push_back({3000, 80, 0, 0.5f, 0, 0, 0, 1});
    // Nine steps use up 0.45 of the 0.5 s; the tenth, after the new seed, releases the bubble.
    for (int i = 0; i < 9; ++i) UpdateTank(tank, 0.05f);
    EXPECT_EQ(0u, fx.Count(RecordingEffects::Kind::Bubble));
    tank.rng.Seed(17);
    UpdateTank(tank, 0.05f);
    ASSERT_EQ(1u, fx.Count(RecordingEffects::Kind::Bubble));
    const auto* b = fx.Last(RecordingEffects::Kind::Bubble);
    Rng ref(17);
    EXPECT_FLOAT_EQ(ref.Uniform(2, 7), tank.seaweed[0].bubbleTime);
    EXPECT_FLOAT_EQ(ref.Uniform(2.5f, 5) * 1.5f, b->size);
    EXPECT_FALSE(b->flag);
    EXPECT_EQ(3000.0f, b->position.x);
    // The strand grows from the second view's floor line at 1602, so its tip is at 1602 - 120 =
    // 1482.
    EXPECT_FLOAT_EQ(1602 - 80 * 1.5f, b->position.y);
}

}  // namespace
}  // namespace bw
