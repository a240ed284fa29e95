/*
 * Checks how crabs land, walk, ride windows, get shaken off, climb on each other and answer key
 * presses. Each test builds a CrabScene, a tank with a scripted desktop, and places its crabs by
 * hand. It then runs whole frames through UpdateTank or calls one step directly, such as
 * ShakeOffCrab or UpdateCrab, when exact numbers matter. Effects land in a recording sink, or in
 * the tank's own lists after UseTankEffects, with sounds still recorded. Several tests run a
 * std::mt19937 seeded like the tank beside it, so they fix the order of the random draws as well
 * as the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include "tank/crab.h"
#include "tank/effects.h"
#include "tank/food.h"
#include "tank/tests/fish_scene.h"
#include "tank/typing.h"

namespace bw {
namespace {

using test::MakeWindow;
using test::Scene;
using Kind = RecordingEffects::Kind;

// Any non-zero handle would do; 0 is taken, since a ledgeWindow of 0 means the sand.
constexpr WindowHandle kWin = 0x51;

// A scene whose desktop is scripted frame by frame (scanned every frame), optionally with
// the tank's own effects instead of the recording sink.
// The tank's own effects, with the sounds kept by the recording sink (as the program hands
// them to the sound engine).
struct TankFxHeard final : TankEffects {
    // Not owned: the sink must live as long as this object.
    RecordingEffects& heard;
    TankFxHeard(Tank& tank, RecordingEffects& rec) : TankEffects(tank), heard(rec) {}
    // Forwarding to the recording sink lets a test count sounds with sc.fx even when popups,
    // bubbles and the rest go to the tank's lists.
    void PlaySound(sound::Sfx e, float x, float volume, float pitch) override {
        heard.PlaySound(e, x, volume, pitch);
    }
};

// The base Scene is built first, so t and fx exist before real takes references to them. Tests
// describe the desktop in wins, front window first, and a change there reaches the tank at the
// next Frame.
struct CrabScene : Scene {
    TankFxHeard real{t, fx};
    std::vector<WindowInfo> wins;

    explicit CrabScene(float scale = 1.5f, bool strip = false, u32 seed = 1)
        : Scene(strip, scale, seed) {
        // Frame assigns through the optional, so it must hold a list from the start, even an empty
        // one. It also keeps the scan away from a real desktop and the cursor from being read.
        t.scriptedWindows.emplace();
    }
    void UseTankEffects() { t.env.effects = &real; }
    float S() const { return ViewAtIndex(t, 0).scale; }
    float Floor() const { return ViewAtIndex(t, 0).Floor(); }
    // Steps the tank by dt after copying wins into the script. Window speed comes from the
    // difference between two scans, so a test that moves a window runs one Frame first; a window
    // seen for the first time counts as standing still.
    void Frame(float dt = 1.0f / 60) {
        *t.scriptedWindows = wins;
        UpdateTank(t, dt);
    }
    void Frames(int n, float dt = 1.0f / 60) {
        for (int i = 0; i < n; ++i) Frame(dt);
    }
    // A standing crab on the given window (0: the sand).
    Crab& Stand(float x, float y, WindowHandle w, float pause = 0) {
        // The reference returned below points into t.crabs, and the next push_back may move the
        // storage. Set up one crab fully before standing the next, and read it again from the list
        // afterwards. Speed 28 and size 1 are the base of later sums such as -28 * l.
        Crab c;
        c.position = {x, y};
        c.ledgeWindow = w;
        c.size = 1;
        c.walkSpeed = 28;
        c.pauseTime = pause;
        t.crabs.push_back(c);
        return t.crabs.back();
    }
    // Shifts all four edges, so the size stays the same and the shift is exactly the movement the
    // next scan measures: 3 px a frame at 60 frames per second is 180 px/s.
    void MoveWindow(size_t i, int dx, int dy) {
        RectI& r = wins[i].rect;
        r = {r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
    }
};

// Sides and bottom are strict, but a thrown crab may fly up to three tank heights above the top.
// With a union from 0 to 1620 that allows y down to -4860. A NaN or infinite position fails.
bool Inside(const Tank& t, const Crab& c) {
    const RectF u = t.unionRect.ToF();
    return test::Finite(c.position) && c.position.x >= u.left && c.position.x <= u.right &&
           c.position.y <= u.bottom && c.position.y >= u.top - 3 * u.Height();
}

// --- Landing and walking -------------------------------------------------------------

TEST(CrabLanding, DropsOntoTheFirstLedgeBelowOrTheSand) {
    struct Case {
        bool window;  // a window stands under the crab
        float scale;
    };
    for (const Case& k : {Case{true, 1.0f}, Case{true, 1.5f}, Case{false, 1.5f}}) {
        CrabScene sc(k.scale);
        if (k.window) sc.wins = {MakeWindow(kWin, 200, 600, 1800, 1300)};
        Crab& c0 = sc.Stand(1000, 150, 0);
        c0.airborne = true;
        // 90 frames are 1.5 s. At scale 1.5 gravity is 3300 px/s², so a free fall of the 1452 px
        // from 150 to the sand at 1602 takes about 0.94 s.
        sc.Frames(90);
        const Crab& c = sc.t.crabs[0];
        ASSERT_FALSE(c.airborne) << k.scale;
        // An exact comparison: landing puts the crab on the ledge height itself, not where the
        // last step happened to end.
        EXPECT_EQ(k.window ? 600.0f : sc.Floor(), c.position.y);
        EXPECT_EQ(k.window ? kWin : 0u, c.ledgeWindow);
        // The sand raises a puff of dust, a window edge does not.
        EXPECT_EQ(k.window ? 0u : 1u, sc.fx.Count(Kind::DustPuff));
        EXPECT_EQ(0u, sc.fx.CountSound(sound::Sfx::Thud));  // only a thrown crab thuds
    }
}

TEST(CrabWalking, StaysOnItsLedgeOrJumpsOff) {
    // Over a minute a crab on a window ledge is either on that ledge (y = its top, x inside)
    // or has jumped off and landed on the sand; it never stands in the air.
    for (u32 seed : {1u, 2u, 3u, 4u}) {
        // Pauses and jumps are drawn at random, so several seeds give several different walks.
        CrabScene sc(1.5f, false, seed);
        sc.wins = {MakeWindow(kWin, 900, 700, 1300, 1200)};
        sc.Stand(1100, 700, kWin);
        for (int i = 0; i < 3600; ++i) {
            sc.Frame();
            const Crab& c = sc.t.crabs[0];
            // In a jump any height is valid, so those frames are passed over.
            if (c.airborne) continue;
            if (c.ledgeWindow == kWin) {
                ASSERT_EQ(700.0f, c.position.y);
                ASSERT_GE(c.position.x, 900.0f);
                ASSERT_LE(c.position.x, 1300.0f);
            } else {
                // With a single window in the scene, a standing crab that is not on it can only be
                // on the sand.
                ASSERT_EQ(sc.Floor(), c.position.y);
            }
        }
    }
}

TEST(CrabWalking, TurnsAtTheEdgesOfTheSand) {
    CrabScene sc(1.5f);
    // At 28 px/s times 1.5 a frame covers 0.7 px, so 30.5 would become 29.8. That is past the
    // limit of 20 * 1.5 = 30, and the crab is put back on 30 and turned.
    Crab& c = sc.Stand(30.5f, 0, 0);
    c.position.y = sc.Floor();
    c.direction = -1;
    sc.Frame();
    EXPECT_EQ(20 * 1.5f, sc.t.crabs[0].position.x);
    EXPECT_EQ(1.0f, sc.t.crabs[0].direction);
    // The mirror case: 2849.6 plus 0.7 is 2850.3, beyond 2850.
    sc.t.crabs[0].position.x = 2880 - 30.4f;
    sc.t.crabs[0].direction = 1;
    // The frame before may have drawn a pause, which would hold the crab still and keep it from
    // reaching the edge.
    sc.t.crabs[0].pauseTime = 0;
    sc.Frame();
    EXPECT_EQ(2880 - 30.0f, sc.t.crabs[0].position.x);
    EXPECT_EQ(-1.0f, sc.t.crabs[0].direction);
}

// --- Riding, hopping off, shaking ----------------------------------------------------

TEST(CrabRiding, ADraggedWindowCarriesItsCrab) {
    CrabScene sc(1.5f);
    sc.wins = {MakeWindow(kWin, 600, 500, 1400, 1000)};
    sc.Stand(1000, 500, kWin, 100);  // standing still, so only the window moves it
    // Gives the movement memory the window's starting place; without it the first shift below
    // would be measured as zero and the crab left behind.
    sc.Frame();
    for (int i = 0; i < 60; ++i) {  // 180 px/s to the right and 60 px/s up
        sc.MoveWindow(0, 3, -1);
        sc.Frame();
    }
    const Crab& c = sc.t.crabs[0];
    EXPECT_FALSE(c.airborne);
    EXPECT_EQ(kWin, c.ledgeWindow);
    // 60 frames of 3 px carry it from 1000 to 1180, and 60 of -1 px from 500 to 440. The sums are
    // whole pixels, so no drift is allowed.
    EXPECT_EQ(1180.0f, c.position.x);
    EXPECT_EQ(440.0f, c.position.y);
}

TEST(CrabRiding, AMinimisedWindowDropsItsCrabs) {
    CrabScene sc(1.5f);
    sc.wins = {MakeWindow(kWin, 600, 500, 1400, 1000)};
    Crab& a = sc.Stand(800, 500, kWin, 100);
    // A direction and size other than the defaults show that both enter the velocity of the hop
    // checked below.
    a.direction = -1;
    a.size = 0.9f;
    sc.Stand(1200, 500, kWin, 100);
    sc.Frame();
    sc.wins.clear();  // minimised: no longer counted
    sc.Frame();
    const float l = 1.5f * 0.9f;
    const Crab& c = sc.t.crabs[0];
    EXPECT_TRUE(c.airborne);
    EXPECT_EQ(0u, c.ledgeWindow);
    // With l = 1.35 the hop is -37.8 px/s sideways and -108 px/s upwards. Gravity would add 55
    // px/s in one frame, so these values also show that the dropping frame does not yet apply it.
    EXPECT_FLOAT_EQ(-28 * l, c.velocity.x);
    EXPECT_FLOAT_EQ(-80 * l, c.velocity.y);
    EXPECT_FALSE(c.shakenOff);
    sc.Frames(120);
    for (const Crab& d : sc.t.crabs) {
        EXPECT_FALSE(d.airborne);
        EXPECT_EQ(sc.Floor(), d.position.y);
    }
    EXPECT_EQ(2u, sc.fx.Count(Kind::DustPuff));
}

struct ShakeCase {
    float scale;
    // Signed: negative shakes to the left. The measured speed settles at 60 times this.
    int pxPerFrame;  // at 60 frames per second
    bool thrown;
};

TEST(CrabShake, ThrownOffAboveTheThresholdInTheShakesDirection) {
    // Threshold 1700 px/s times the scale; 40 px a frame settles at 2400 px/s.
    const ShakeCase cases[] = {{1.5f, 60, true}, {1.5f, -60, true}, {1.5f, 40, false},
                               {1.0f, 40, true}, {1.0f, -25, false},
                               // 38 px a frame: settles at 2280 px/s, past 1700 on the third
                               {1.0f, -38, true}, {1.5f, 38, false}};
    for (const ShakeCase& k : cases) {
        CrabScene sc(k.scale);
        // The progress hooks are used only while progress is recorded; without this the unlocked
        // list would stay empty.
        sc.Record(true);
        sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
        sc.Stand(1200, 500, kWin, 100);
        sc.Frame();
        bool thrown = false;
        // The measured speed is smoothed, 0.4 new to 0.6 old, so it needs several frames. For 60
        // px (3600 px/s) at scale 1.5 it reads 1440, 2304, then about 2822, passing the threshold
        // of 2550 on the third. After 20 frames it has practically settled, so a crab still
        // standing then stays.
        for (int i = 0; i < 20 && !thrown; ++i) {
            sc.MoveWindow(0, k.pxPerFrame, 0);
            sc.Frame();
            thrown = sc.t.crabs[0].shakenOff;
        }
        EXPECT_EQ(k.thrown, thrown) << k.scale << " " << k.pxPerFrame;
        if (!k.thrown) {
            EXPECT_EQ(kWin, sc.t.crabs[0].ledgeWindow);
            EXPECT_EQ(0u, sc.fx.CountSound(sound::Sfx::Fall));
            continue;
        }
        const Crab& c = sc.t.crabs[0];
        EXPECT_TRUE(c.airborne);
        EXPECT_EQ(k.pxPerFrame > 0, c.velocity.x > 0);
        EXPECT_EQ(k.pxPerFrame > 0, c.spinSpeed > 0);
        EXPECT_GE(std::fabs(c.spinSpeed), 460.0f);
        EXPECT_FLOAT_EQ(-380 * k.scale, c.velocity.y);  // straight up: the shake is sideways
        EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Fall));
        ASSERT_EQ(1u, sc.progress.unlocked.size());
        EXPECT_EQ("ACH_CRAB_FALL", sc.progress.unlocked[0]);
        // An exclamation mark and drops; one crab alone makes no combo text.
        ASSERT_EQ(2u, sc.fx.Count(Kind::IconPop));
        // The two pops are the last things a lone throw records, the exclamation mark (1) before
        // the drops (2), so the mark sits second from the end.
        EXPECT_EQ(1, sc.fx.events[sc.fx.events.size() - 2].number);
        EXPECT_EQ(Rgb(0xFF4B3E), sc.fx.events[sc.fx.events.size() - 2].colour);
        EXPECT_EQ(2, sc.fx.Last(Kind::IconPop)->number);
        EXPECT_EQ(0u, sc.fx.Count(Kind::TextPopup));
        EXPECT_GE(sc.t.activityTime, 1.3f);
        // It lands with a thud and is no longer shaken off.
        sc.Frames(240);
        EXPECT_FALSE(sc.t.crabs[0].shakenOff);
        EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Thud));
        EXPECT_EQ(0.0f, sc.t.crabs[0].spinSpeed);
    }
}

TEST(CrabShake, ThrowVelocityFollowsTheWindow) {
    const float s = 1.5f;
    CrabScene sc(s, false, 21);
    Crab& c0 = sc.Stand(1200, 500, kWin);
    c0.size = 1.1f;
    std::mt19937 ref(21);
    // Mirrors the tank's uniform draw: the top 24 bits of one output over 2^24, which a float
    // holds exactly and which stays below 1.
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    // Called with no frame in between, so the first two outputs of the seed are the sideways
    // jitter and the spin.
    ShakeOffCrab(sc.t, 0, {-3000, 500});
    const Crab& c = sc.t.crabs[0];
    // The crab takes 0.42 of the window's velocity, here -1260, plus a jitter of up to 70 px/s
    // times the scale either way. The jitter does not grow with the crab's size, while the upward
    // kick on the next line does.
    EXPECT_FLOAT_EQ((-70 + u() * 140) * s + 0.42f * -3000, c.velocity.x);
    EXPECT_FLOAT_EQ(-380 * s * 1.1f + 0.42f * 500, c.velocity.y);
    // The spin takes the sign of the window's sideways velocity, so a shake to the left turns it
    // negative; its size lies from 460 up to 680.
    EXPECT_FLOAT_EQ(-(460 + u() * 220), c.spinSpeed);
    EXPECT_EQ(1.45f, c.sparkleTime);
    ASSERT_EQ(3u, sc.fx.events.size());
    EXPECT_EQ(sound::Sfx::Fall, sc.fx.events[0].sfx);
    EXPECT_EQ(0.8f, sc.fx.events[0].size);
    const auto* pop = &sc.fx.events[1];
    ASSERT_EQ(Kind::IconPop, pop->kind);
    EXPECT_EQ(Vec2(1200 - 6 * s * 1.1f, 500 - 30 * s * 1.1f), pop->position);
    EXPECT_EQ(Vec2(-12, -44), pop->velocity);
    EXPECT_FLOAT_EQ(1.05f, pop->extra);
    EXPECT_EQ(Vec2(1200 + 14 * s * 1.1f, 500 - 26 * s * 1.1f), sc.fx.events[2].position);
}

TEST(CrabShake, TwoDropsMakeTheComboAndPayOnce) {
    CrabScene sc(1.5f);
    // The popup must live in the tank's own list here, because the test follows one text that is
    // changed, moved and aged from frame to frame.
    sc.UseTankEffects();
    sc.Record(true);
    for (int i = 0; i < 5; ++i) sc.Stand(400 + 300 * i, sc.Floor(), 0, 100);
    ShakeOffCrab(sc.t, 0, {2000, 0});
    EXPECT_TRUE(sc.t.popups.empty());  // a single crab gives nothing more
    EXPECT_EQ(0.0, sc.progress.coins);
    // One second, inside the 3 s in which a further drop still counts towards the combo.
    sc.Frames(60);
    ShakeOffCrab(sc.t, 1, {2000, 0});
    ASSERT_EQ(1u, sc.t.popups.size());
    EXPECT_EQ(u"2x CRAB DROP! +5", sc.t.popups[0].text);
    EXPECT_TRUE(sc.t.popups[0].coin);
    EXPECT_EQ(Rgb(0xFFD84D), sc.t.popups[0].colour);
    EXPECT_EQ(5.0, sc.progress.coins);
    EXPECT_EQ(1, sc.progress.coinCommits);
    // Within 3 s of the last: the same text is updated, moved to the crab and restarted.
    sc.Frames(30);
    const float movedFrom = sc.t.popups[0].position.y;
    ShakeOffCrab(sc.t, 2, {2000, 0});
    ASSERT_EQ(1u, sc.t.popups.size());
    EXPECT_EQ(u"3x CRAB DROP! +5", sc.t.popups[0].text);
    EXPECT_EQ(0.0f, sc.t.popups[0].age);
    EXPECT_EQ(sc.t.crabs[2].position.x, sc.t.popups[0].position.x);
    // The text had risen for half a second; brought back above a crab on the same sand it lies
    // lower again, and y grows downwards.
    EXPECT_GT(sc.t.popups[0].position.y, movedFrom);
    EXPECT_EQ(5.0, sc.progress.coins);
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Coin));
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::Sound && e.sfx == sound::Sfx::Coin) {
            EXPECT_EQ(0.72f, e.size);
        }
    // Still within 3 s but the text has gone, and the bonus is cooling down: no " +5".
    sc.Frames(170);
    ASSERT_GT(sc.t.dropComboTime, 0.0f);
    ASSERT_TRUE(sc.t.popups.empty());
    ShakeOffCrab(sc.t, 3, {2000, 0});
    ASSERT_EQ(1u, sc.t.popups.size());
    EXPECT_EQ(u"4x CRAB DROP!", sc.t.popups[0].text);
    EXPECT_FALSE(sc.t.popups[0].coin);
    EXPECT_EQ(5.0, sc.progress.coins);
    // More than 3 s later the count starts over.
    sc.Frames(200);
    ShakeOffCrab(sc.t, 4, {2000, 0});
    EXPECT_EQ(1, sc.t.dropComboCount);
}

TEST(CrabShake, TheComboPaysAgainAfterTenSeconds) {
    CrabScene sc(1.0f);
    sc.Record(true);
    for (int i = 0; i < 4; ++i) sc.Stand(400 + 300 * i, sc.Floor(), 0, 100);
    // ShakeOffCrab has no threshold of its own, so even a window velocity of zero throws the crab
    // and counts towards the combo.
    ShakeOffCrab(sc.t, 0, {});
    ShakeOffCrab(sc.t, 1, {});
    EXPECT_EQ(5.0, sc.progress.coins);
    // Long enough for the bonus to be ready again, but the 3 s combo has also ended, so it takes
    // two new drops to be paid a second time.
    sc.Frames(600);  // 10 s
    ShakeOffCrab(sc.t, 2, {});
    ShakeOffCrab(sc.t, 3, {});
    EXPECT_EQ(10.0, sc.progress.coins);
    EXPECT_EQ(2u, sc.fx.CountSound(sound::Sfx::Coin));
    const auto* text = sc.fx.Last(Kind::TextPopup);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(u"2x CRAB DROP! +5", text->text);
    EXPECT_EQ(10u, sc.fx.Last(Kind::Sparkles)->number);
}

TEST(CrabTower, FallsTogetherWhenTheWindowIsShaken) {
    const float s = 1.5f;
    CrabScene sc(s);
    sc.Record(true);
    sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
    sc.Stand(1200, 500, kWin, 100);
    Crab& top = sc.Stand(1200, 500 - 18 * s, kWin);
    // riderOf is an index into t.crabs, not a handle, so 0 is the crab placed first. The ride time
    // of 6 s outlasts the shake, so only the throw can end the ride.
    top.riderOf = 0;
    top.rideTime = 6;
    sc.Frame();
    ASSERT_EQ(0, sc.t.crabs[1].riderOf);
    for (int i = 0; i < 20 && !sc.t.crabs[0].shakenOff; ++i) {
        sc.MoveWindow(0, 60, 0);
        sc.Frame();
    }
    const Crab& below = sc.t.crabs[0];
    const Crab& rider = sc.t.crabs[1];
    ASSERT_TRUE(below.shakenOff);
    EXPECT_TRUE(rider.shakenOff);
    EXPECT_EQ(-1, rider.riderOf);
    EXPECT_EQ(0.0f, rider.rideTime);
    // The rider is thrown as by a window moving at 2.1 times the lower crab's speed.
    const float jitter = rider.velocity.x - 0.42f * 2.1f * below.velocity.x;
    EXPECT_GE(jitter, -70 * s);
    EXPECT_LT(jitter, 70 * s);
    // The lower crab leaves at -570 px/s. The rider adds 0.882 of that to its own -570, about
    // -1073, so it flies higher and the tower comes apart in the air.
    EXPECT_LT(rider.velocity.y, below.velocity.y);
    EXPECT_EQ(2, sc.t.dropComboCount);
    EXPECT_EQ(5.0, sc.progress.coins);
    EXPECT_EQ(u"2x CRAB DROP! +5", sc.fx.Last(Kind::TextPopup)->text);
}

// --- Towers and meetings -------------------------------------------------------------

TEST(CrabMeeting, TwoFreeCrabsClimbOrGreetByTheFirstDraw) {
    const float s = 1.5f;
    int climbs = 0, greets = 0;
    for (u32 seed = 1; seed <= 12; ++seed) {
        CrabScene sc(s, false, seed);
        sc.Stand(1000, 900, kWin);
        // Exactly at the limits of reach, 26 * s across and 8 * s down, which still count as a
        // meeting.
        sc.Stand(1000 + 26 * s, 900 + 8 * s, kWin);
        sc.Stand(1000 + 10 * s, 900, 0);  // on the sand: a different ledge
        // The test must call u() in the order the tank draws: first climb or greet, then the ride
        // time or the kind of icon. An extra draw in the tank before these would break every seed.
        std::mt19937 ref(seed);
        auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
        CrabTowersAndMeetings(sc.t, 1.0f / 60);
        const Crab& a = sc.t.crabs[0];
        const Crab& b = sc.t.crabs[1];
        EXPECT_EQ(0.0f, sc.t.crabs[2].socialCooldown);
        ASSERT_EQ(1u, sc.fx.Count(Kind::IconPop));
        const auto* pop = sc.fx.Last(Kind::IconPop);
        if (u() < 0.48f) {
            ++climbs;
            EXPECT_EQ(0, b.riderOf);
            // A ride lasts from 4.5 s up to 8 s.
            EXPECT_FLOAT_EQ(4.5f + u() * 3.5f, b.rideTime);
            EXPECT_EQ(13.0f, a.socialCooldown);
            EXPECT_EQ(13.0f, b.socialCooldown);
            EXPECT_EQ(0.75f, a.landingSquash);
            EXPECT_EQ(0.65f, b.landingSquash);
            EXPECT_EQ(Vec2(1000, 900 - 18 * s), b.position);
            EXPECT_EQ(Vec2(1000, 900 - 18 * s - 24 * s), pop->position);
            EXPECT_EQ(0, pop->number);
            EXPECT_EQ(Rgb(0xFFD93D), pop->colour);
        } else {
            ++greets;
            for (const Crab* c : {&a, &b}) {
                EXPECT_EQ(0.95f, c->greetTime);
                EXPECT_EQ(6.5f, c->socialCooldown);
                EXPECT_EQ(0.45f, c->pauseTime);
            }
            // A greeting shows a heart (3) or a note (0), chosen by the second draw.
            const bool heart = u() < 0.55f;
            EXPECT_EQ(heart ? 3 : 0, pop->number);
            EXPECT_EQ(heart ? Rgb(0xFF6B9D) : Rgb(0x5AE6FF), pop->colour);
            // The icon stands over the middle of the pair: half of the 26 * s and 8 * s between
            // them, then 32 * s up.
            EXPECT_FLOAT_EQ(1000 + 13 * s, pop->position.x);
            EXPECT_FLOAT_EQ(900 + 4 * s - 32 * s, pop->position.y);
            EXPECT_EQ(Vec2(0, -28), pop->velocity);
        }
    }
    // Guards the test itself: if all twelve seeds went one way, the other branch above would have
    // been checked by nothing.
    EXPECT_GT(climbs, 0);
    EXPECT_GT(greets, 0);
}

TEST(CrabMeeting, NoMeetingBeyondReachOrWhileCooling) {
    const float s = 1.5f;
    struct Case {
        float dx, dy, cooldown;
        bool airborne;
    };
    // Each case breaks one condition alone: half a pixel too far across, half a pixel too far
    // down, one crab still cooling down, one in the air.
    const Case cases[] = {{26 * s + 0.5f, 0, 0, false},
                          {0, 8 * s + 0.5f, 0, false},
                          {10, 0, 0.5f, false},
                          {10, 0, 0, true}};
    for (const Case& k : cases) {
        CrabScene sc(s);
        sc.Stand(1000, 900, kWin);
        Crab& b = sc.Stand(1000 + k.dx, 900 + k.dy, kWin);
        b.socialCooldown = k.cooldown;
        b.airborne = k.airborne;
        // A step of 0 leaves the 0.5 s cooldown as it was set.
        CrabTowersAndMeetings(sc.t, 0);
        EXPECT_EQ(0u, sc.fx.Count(Kind::IconPop)) << k.dx << " " << k.dy;
        EXPECT_EQ(-1, sc.t.crabs[1].riderOf);
    }
}

TEST(CrabTower, TheRiderHopsDownWhenItsTimeRunsOut) {
    const float s = 1.5f;
    CrabScene sc(s, false, 4);
    sc.Stand(1000, sc.Floor(), 0, 100);
    Crab& r = sc.Stand(1000, sc.Floor() - 18 * s, 0);
    r.riderOf = 0;
    r.rideTime = 0.5f;
    r.bounce = 0.5f;
    std::mt19937 ref(4);
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    sc.t.crabs[0].position.x = 1000;
    // 0.1 s leaves 0.4 s of the ride. A bounce of 0.5 is the top of its sine, so the rider sits 27
    // px above the sand line and is lifted 7.5 px more, at 1567.5.
    CrabTowersAndMeetings(sc.t, 0.1f);
    // Riding: on the lower crab, lifted by its own bounce.
    EXPECT_FLOAT_EQ(sc.Floor() - 18 * s - std::sin(kPi * 0.5f) * 5 * s,
                    sc.t.crabs[1].position.y);
    EXPECT_FALSE(sc.t.crabs[1].airborne);
    // 0.45 s is more than the 0.4 s left, so the ride ends in this call. Both crabs then cool down
    // for 9 s, which keeps them from climbing again at once.
    CrabTowersAndMeetings(sc.t, 0.45f);
    const Crab& d = sc.t.crabs[1];
    EXPECT_EQ(-1, d.riderOf);
    EXPECT_TRUE(d.airborne);
    EXPECT_EQ(9.0f, d.socialCooldown);
    EXPECT_EQ(9.0f, sc.t.crabs[0].socialCooldown);
    EXPECT_EQ(0.7f, d.landingSquash);
    EXPECT_EQ((u() < 0.5f ? 65 : -65) * s, d.velocity.x);
    EXPECT_EQ(-210 * s, d.velocity.y);
}

TEST(CrabTower, ARiderOfNoCrabFallsAndARiderOfAJumperJumps) {
    CrabScene sc(1.0f);
    Crab& a = sc.Stand(500, 900, 0);
    // riderOf must name another crab in the list. An index past the end, or the crab's own, has
    // nothing beneath it, so the crab is let go to fall.
    a.riderOf = 7;  // no such crab
    a.rideTime = 3;
    Crab& b = sc.Stand(900, 900, 0);
    b.riderOf = 1;  // itself
    Crab& jumper = sc.Stand(1300, 900, 0);
    jumper.airborne = true;
    jumper.velocity = {30, -300};
    Crab& c = sc.Stand(1300, 882, 0);
    c.riderOf = 2;
    CrabTowersAndMeetings(sc.t, 0.016f);
    EXPECT_TRUE(sc.t.crabs[0].airborne);
    EXPECT_EQ(-1, sc.t.crabs[0].riderOf);
    EXPECT_EQ(0.0f, sc.t.crabs[0].rideTime);
    EXPECT_TRUE(sc.t.crabs[1].airborne);
    EXPECT_EQ(-1, sc.t.crabs[1].riderOf);
    const Crab& r = sc.t.crabs[3];
    EXPECT_TRUE(r.airborne);
    EXPECT_FALSE(r.shakenOff);
    // The rider takes over the jumper's velocity with 140 px/s more lift. It has jumped rather
    // than been thrown, so shakenOff stays false.
    EXPECT_EQ(-300.0f - 140, r.velocity.y);
    std::mt19937 ref(1);  // the scene's seed; this is the only draw
    EXPECT_FLOAT_EQ(30 + (-55 + float(ref() >> 8) / 16777216.0f * 110), r.velocity.x);
}

// --- Typing --------------------------------------------------------------------------

void TypeKeys(CrabScene& sc, int n, float gap = 0.1f) {
    // The gap must exceed the 0.035 s key cooldown, or presses are dropped, and stay below the 2 s
    // combo time, or the count starts over. Both 0.1 and 0.05 s fit.
    for (int i = 0; i < n; ++i) {
        TypingReaction(sc.t, false);
        sc.Frame(gap);
    }
}

TEST(CrabTyping, TwentyFiveKeysMakeTheBigCheerAtMostOncePerFifteenSeconds) {
    CrabScene sc(1.5f);
    sc.Record(true);
    sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
    sc.Stand(1200, 500, kWin, 1000).size = 1.1f;
    sc.Stand(300, sc.Floor(), 0, 1000);
    sc.Frame();
    TypeKeys(sc, 24);
    EXPECT_EQ(0.0, sc.progress.coins);
    EXPECT_EQ(0u, sc.fx.Count(Kind::TextPopup));
    // Taken before the 25th key, so the difference below counts that key's bubbles alone: sixteen
    // for the cheer and at least one for the press itself.
    const size_t bubblesBefore = sc.fx.Count(Kind::Bubble);
    TypeKeys(sc, 1);
    EXPECT_EQ(25, sc.t.typingComboCount);
    EXPECT_EQ(3.0, sc.progress.coins);
    EXPECT_EQ(1, sc.progress.coinCommits);
    ASSERT_EQ(1u, sc.fx.Count(Kind::TextPopup));
    const auto* text = sc.fx.Last(Kind::TextPopup);
    EXPECT_EQ(u"+3", text->text);
    EXPECT_TRUE(text->flag);
    EXPECT_EQ(Rgb(0xFFD84D), text->colour);
    EXPECT_EQ(Vec2(1440, 1620 - 12 * 1.5f - 76 * 1.5f), text->position);  // no strip
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Sparkle));
    EXPECT_GE(sc.fx.Count(Kind::Bubble) - bubblesBefore, 17u);
    // The golden note over the window crab only: the window crabs are the audience.
    size_t golden = 0;
    // The golden note is told from the ordinary ones by its size, 1.15 against 0.95.
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::IconPop && e.size == 1.15f) {
            ++golden;
            EXPECT_FLOAT_EQ(500 - 32 * 1.5f * 1.1f, e.position.y);
            EXPECT_EQ(1200.0f, e.position.x);
        }
    EXPECT_EQ(1u, golden);
    // The next 25 within 15 s cheer again but pay nothing.
    TypeKeys(sc, 25);
    EXPECT_EQ(50, sc.t.typingComboCount);
    EXPECT_EQ(3.0, sc.progress.coins);
    EXPECT_EQ(1u, sc.fx.Count(Kind::TextPopup));
    // After 15 s (and a combo that started over) it pays again.
    sc.Frames(15 * 60);
    TypeKeys(sc, 25);
    EXPECT_EQ(6.0, sc.progress.coins);
}

TEST(CrabTyping, EveryNonAirborneCrabCheers) {
    CrabScene sc(1.0f);
    sc.Stand(500, sc.Floor(), 0, 100);
    Crab& flying = sc.Stand(900, 300, 0);
    flying.airborne = true;
    ASSERT_TRUE(TypingReaction(sc.t, false));
    EXPECT_EQ(0.65f, sc.t.crabs[0].cheerTime);
    // waveSide starts at 1 and each cheer flips it; the airborne crab below keeps its 1 because it
    // does not cheer.
    EXPECT_EQ(-1, sc.t.crabs[0].waveSide);
    EXPECT_EQ(1.0f, sc.t.crabs[0].bounce);
    EXPECT_EQ(0.0f, sc.t.crabs[1].cheerTime);
    EXPECT_EQ(1, sc.t.crabs[1].waveSide);
    EXPECT_EQ(0.035f, sc.t.keystrokeCooldown);
    EXPECT_EQ(2.0f, sc.t.typingComboTime);
    EXPECT_GE(sc.t.activityTime, 0.6f);
    // Longer than the 0.035 s cooldown, so the second press is taken.
    sc.Frame(0.05f);
    ASSERT_TRUE(TypingReaction(sc.t, false));
    EXPECT_EQ(1, sc.t.crabs[0].waveSide);  // flips on each cheer
}

TEST(CrabTyping, WithEveryCrabInTheAirBubblesAndCrumbsButNoNotes) {
    CrabScene sc(1.0f, true);
    for (int i = 0; i < 3; ++i) SpawnCrab(sc.t);
    // Eight keys at 0.05 s take 0.4 s, so the freshly spawned crabs are still in the air
    // throughout.
    TypeKeys(sc, 8, 0.05f);
    EXPECT_GE(sc.fx.Count(Kind::Bubble), 8u);
    EXPECT_GT(UntakenCrumbCount(sc.t), 0u);
    EXPECT_EQ(0u, sc.fx.Count(Kind::IconPop));
}

TEST(CrabTyping, EveryFourthKeyOfAComboGivesANote) {
    CrabScene sc(1.5f, false, 9);
    sc.Stand(800, sc.Floor(), 0, 1000);
    // Counts from 1 to match the combo count, so notes come on the 4th, 8th and 12th key. Twelve
    // keys stay short of the big cheer, whose golden note would upset the count.
    for (int i = 1; i <= 12; ++i) {
        const size_t before = sc.fx.Count(Kind::IconPop);
        TypeKeys(sc, 1, 0.05f);
        if (i % 4 == 0) {
            ASSERT_EQ(before + 1, sc.fx.Count(Kind::IconPop)) << i;
            const auto* note = sc.fx.Last(Kind::IconPop);
            EXPECT_EQ(0, note->number);
            EXPECT_EQ(0.95f, note->size);
            EXPECT_FLOAT_EQ(sc.Floor() - 30 * 1.5f, note->position.y);
            EXPECT_LE(std::fabs(note->position.x - sc.t.crabs[0].position.x), 15.0f);
            EXPECT_EQ(-30.0f, note->velocity.y);
        }
    }
}

struct GateCase {
    bool typingOn, blocked, forced;
    float cooldown;
    bool runs;
};

// The setting, the block and the cooldown each close the gate alone; a forced press passes all
// three at once. A refused press must leave no trace, neither in the combo count nor as a bubble.
TEST(CrabTyping, KeyPressesAreTakenOnlyWhenTheGateIsOpen) {
    const GateCase cases[] = {
        {true, false, false, 0, true},   {false, false, false, 0, false},
        {true, true, false, 0, false},   {true, false, false, 0.01f, false},
        {false, true, true, 0.01f, true},
    };
    for (const GateCase& k : cases) {
        CrabScene sc(1.0f);
        sc.records.settings.typingReact = k.typingOn;
        sc.t.keystrokeCooldown = k.cooldown;
        EXPECT_EQ(k.runs, TypingReaction(sc.t, k.forced, k.blocked));
        EXPECT_EQ(k.runs ? 1 : 0, sc.t.typingComboCount);
        EXPECT_EQ(k.runs, sc.fx.Count(Kind::Bubble) > 0);
    }
}

TEST(CrabTyping, ThePlainEntryKeepsTheCooldown) {
    CrabScene sc(1.0f);
    CreatureReactions reactions;
    sc.t.env.reactions = &reactions;
    // This entry returns true even for a press the cooldown swallows, so the combo count is what
    // shows whether it ran.
    EXPECT_TRUE(RunTypingReaction(sc.t, false));
    EXPECT_TRUE(RunTypingReaction(sc.t, false));  // within 0.035 s: ignored
    EXPECT_EQ(1, sc.t.typingComboCount);
    EXPECT_TRUE(RunTypingReaction(sc.t, true));
    EXPECT_EQ(2, sc.t.typingComboCount);
}

TEST(CrabTyping, AForcedCheerAlwaysDropsACrumbAndPaysOnTheTwentyFifth) {
    CrabScene sc(1.0f, true);
    sc.Record(true);
    // All 25 presses come in the same instant; forced ones do not wait for the key cooldown. No
    // frame runs, so nothing can eat or remove a crumb before they are counted.
    for (int i = 0; i < 25; ++i) ASSERT_TRUE(TypingReaction(sc.t, true));
    EXPECT_EQ(18u, UntakenCrumbCount(sc.t));  // one each until the crumb limit
    EXPECT_EQ(3.0, sc.progress.coins);
    const auto* text = sc.fx.Last(Kind::TextPopup);
    ASSERT_NE(nullptr, text);
    EXPECT_EQ(Vec2(960, 1080 - 110 - 10), text->position);  // 10 px above the strip
    for (int i = 0; i < 25; ++i) TypingReaction(sc.t, true);
    EXPECT_EQ(6.0, sc.progress.coins);  // forced: the cooldown does not hold it back
}

// --- Bad input -----------------------------------------------------------------------

struct BadCase {
    const char* name;
    void (*setUp)(CrabScene&);
    // setUp runs once, each runs before every frame. They are plain function pointers, so the
    // lambdas capture nothing and get the scene as an argument.
    void (*each)(CrabScene&, int frame);
};

TEST(CrabBadInput, NothingCrashesNothingLeavesTheTankLimitsHold) {
    const BadCase cases[] = {
        {"window vanishes between scans",
         [](CrabScene& sc) {
             sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
             sc.Stand(1200, 500, kWin);
         },
         [](CrabScene& sc, int f) {
             // Gone for a single scan, the window is forgotten by the movement memory. When the
             // same handle returns on the next frame it counts as new, with no speed.
             if (f == 3) sc.wins.clear();
             if (f == 4) sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
         }},
        {"window moved 10^6 px in one frame",
         [](CrabScene& sc) {
             sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
             sc.Stand(1200, 500, kWin);
             sc.Stand(1300, 500, kWin);
         },
         [](CrabScene& sc, int f) {
             // A million pixels in 1/60 s reads as 24 million px/s even after smoothing. The crabs
             // must stay within the limits of Inside all the same, also when the window jumps back
             // one frame later.
             if (f == 5) sc.MoveWindow(0, 1000000, -1000000);
             if (f == 6) sc.MoveWindow(0, -1000000, 1000000);
         }},
        {"shake during a tumble",
         [](CrabScene& sc) {
             sc.wins = {MakeWindow(kWin, 900, 500, 1500, 1000)};
             sc.Stand(1200, 500, kWin);
         },
         [](CrabScene& sc, int f) {
             // Swinging 90 px to and fro smooths to at most 0.4 * 5400 = 2160 px/s, under the
             // threshold of 2550. The throws in this case come from the calls on the next line.
             if (f > 0 && f < 40) sc.MoveWindow(0, f % 2 ? 90 : -90, 0);
             // Throws a crab that is already tumbling, again and again. Taken as it is, 1e30 would
             // carry it out of the tank in one step, so the speed must be held somewhere.
             if (f > 10 && f < 30) ShakeOffCrab(sc.t, 0, {1e30f, -1e30f});
         }},
        {"NaN positions",
         [](CrabScene& sc) {
             Crab& c = sc.Stand(NAN, NAN, 0);
             c.velocity = {INFINITY, NAN};
             c.size = NAN;
             Crab& d = sc.Stand(1000, sc.Floor(), 0);
             // Riding on the crab with the NaN position must not hand the NaN on to this one.
             d.riderOf = 0;
         },
         [](CrabScene& sc, int f) {
             // Bad values also turn up in a running tank: a position, a throw velocity and a
             // bubble, ten frames apart.
             if (f == 20) sc.t.crabs[1].position.x = NAN;
             if (f == 30) ShakeOffCrab(sc.t, 1, {NAN, NAN});
             if (f == 40) sc.real.SpawnBubble({NAN, 5}, 3, false, false);
         }},
        {"effect lists at their limits",
         [](CrabScene& sc) {
             for (int i = 0; i < 10; ++i) sc.Stand(300 + 200 * i, sc.Floor(), 0);
         },
         [](CrabScene& sc, int f) {
             // Thirty of each in a frame would overfill every list checked below within five
             // frames; the bubbles, limited to 140, take longest.
             for (int i = 0; i < 30; ++i) {
                 sc.real.SpawnBubble({1000, 900}, 3, false, true);
                 sc.real.SpawnHeart({1000, 900}, 7, 0);
                 sc.real.SpawnRipple({1000, 900}, 30);
                 sc.real.SpawnSparkles({1000, 900}, 12, kWhite);
                 sc.real.SpawnIconPop({1000, 900}, 9, kWhite, 1, {0, -20}, 1);
                 sc.real.SpawnTextPopup({1000, 900}, u"+1", kWhite, false);
             }
             if (f % 2 == 0) ShakeOffCrab(sc.t, static_cast<size_t>(f) % 10, {3000, 0});
             TypingReaction(sc.t, true);
         }},
    };
    for (const BadCase& k : cases) {
        CrabScene sc(1.5f, true, 3);
        sc.UseTankEffects();
        sc.Record(true);
        k.setUp(sc);
        for (int f = 0; f < 600; ++f) {
            k.each(sc, f);
            sc.Frame();
            const Tank& t = sc.t;
            ASSERT_LE(t.bubbles.size(), limits::kBubbles + 2) << k.name;
            ASSERT_LE(t.hearts.size(), limits::kHearts) << k.name;
            ASSERT_LE(t.ripples.size(), limits::kRipples) << k.name;
            ASSERT_LE(t.particles.size(), limits::kParticles) << k.name;
            ASSERT_LE(t.iconPops.size(), limits::kIconPops) << k.name;
            ASSERT_LE(t.popups.size(), limits::kTextPopups) << k.name;
            // Checked after every frame, so a crab that leaves the tank for a moment and comes
            // back is caught too.
            for (const Crab& c : t.crabs) ASSERT_TRUE(Inside(t, c)) << k.name << " " << f;
            for (const Particle& p : t.particles) ASSERT_TRUE(test::Finite(p.position));
        }
        // Two seconds of quiet afterwards: every crab stands on something inside the tank.
        sc.wins.clear();
        sc.Frames(300);
        for (const Crab& c : sc.t.crabs) {
            EXPECT_TRUE(Inside(sc.t, c)) << k.name;
            // A crab may still be in the middle of a jump here. What must not happen is hanging
            // still: airborne, riding nobody and without vertical speed.
            EXPECT_FALSE(c.airborne && c.riderOf < 0 && c.velocity.y == 0) << k.name;
            EXPECT_LE(c.position.y, sc.Floor()) << k.name;
        }
    }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(CrabAir, WallsBounceItBackHalvingItsSpeed) {
    struct Case {
        float x, vx, wantX, wantVx;
    };
    // The walls lie 10 px inside the view, not scaled. From 12 at -400 px/s a step of 0.01 s ends
    // near 8, so the crab is put on 10 and sent back at half speed. A wantX of -1 marks free
    // flight, where only the drag of 0.8% for this step shows.
    const Case cases[] = {{12, -400, 10, 200}, {2870, 300, 2870, -150}, {1000, 300, -1, -1}};
    for (const Case& k : cases) {
        CrabScene sc(1.5f);
        Crab& c = sc.Stand(k.x, 300, 0);
        c.airborne = true;
        c.velocity = {k.vx, 0};
        UpdateCrab(sc.t, 0, 0.01f);
        const Crab& d = sc.t.crabs[0];
        if (k.wantX < 0) {
            EXPECT_FLOAT_EQ(1000 + 300 * (1 - 0.008f) * 0.01f, d.position.x);
            continue;
        }
        EXPECT_EQ(k.wantX, d.position.x);
        EXPECT_FLOAT_EQ(k.wantVx * (1 - 0.008f), d.velocity.x);
        EXPECT_FLOAT_EQ(2200 * 1.5f * 0.01f, d.velocity.y);
    }
}

TEST(CrabAir, LandsOnALedgeAtItsStartingHeight) {
    CrabScene sc(1.0f);
    // UpdateCrab is called without a frame, so no scan builds the ledges and the test supplies one
    // itself.
    sc.t.ledges = {{500, 900, 700, kWin}};
    Crab& c = sc.Stand(600, 700, 0);
    c.airborne = true;
    // Starting exactly on the ledge and falling at 1 px/s: the landing test must include the
    // starting height, or the crab would slip through.
    c.velocity = {0, 1};
    UpdateCrab(sc.t, 0, 0.01f);
    EXPECT_FALSE(sc.t.crabs[0].airborne);
    EXPECT_EQ(kWin, sc.t.crabs[0].ledgeWindow);
    EXPECT_EQ(700.0f, sc.t.crabs[0].position.y);
}

TEST(CrabAir, ATumblingCrabDripsAndSpins) {
    const float s = 1.5f;
    CrabScene sc(s);
    Crab& c = sc.Stand(1000, 300, 0);
    c.size = 1.1f;
    c.airborne = true;
    c.shakenOff = true;
    c.spinSpeed = 600;
    c.spinAngle = 350;
    c.sparkleTime = 0.5f;
    c.velocity = {0, -2000};
    // Copied before the push_back below, which may move the storage and leave c dangling.
    Crab done = c;  // its sparkles are over: it spins on without drops
    done.sparkleTime = 0;
    done.position.x = 2000;
    sc.t.crabs.push_back(done);
    std::mt19937 ref(1);
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    UpdateCrab(sc.t, 0, 0.25f);  // 4.5 x 0.25 > 1: a pop for sure
    UpdateCrab(sc.t, 1, 0.25f);
    const float l = s * 1.1f;
    ASSERT_EQ(1u, sc.fx.Count(Kind::IconPop));
    const auto* pop = sc.fx.Last(Kind::IconPop);
    // The chance always succeeds at this step but still uses up one output. The sideways speed
    // comes next, then the place.
    u();  // the chance
    EXPECT_FLOAT_EQ(-28 + u() * 56, pop->velocity.x);
    EXPECT_FLOAT_EQ(1000 + (-10 + u() * 20) * l, pop->position.x);
    EXPECT_EQ(2, pop->number);
    EXPECT_EQ(0.85f, pop->size);
    EXPECT_EQ(0.65f, pop->extra);
    EXPECT_EQ(-22.0f, pop->velocity.y);
    // Measured from 300, where the crab was before the step, though it rises by hundreds of pixels
    // within it: the drops appear before the crab is moved.
    EXPECT_FLOAT_EQ(300 - 18 * l, pop->position.y);
    EXPECT_LE(std::fabs(pop->position.x - 1000), 10 * l);
    // 600 degrees per second for 0.25 s turns 350 into 500, wrapped to 140.
    EXPECT_FLOAT_EQ(std::fmod(350.0f + 150.0f, 360.0f), sc.t.crabs[0].spinAngle);
    EXPECT_FLOAT_EQ(28 * 0.25f, sc.t.crabs[0].walkPhase);
}

TEST(CrabAir, SplashingIntoTheStrip) {
    const float s = 1.5f;
    for (bool thrown : {true, false}) {
        CrabScene sc(s, true);
        // The water surface lies 14 * s below the top of the 165 px strip, at 1476. The crab
        // starts 1 px above it and falls at least 6 px in the step, so it crosses.
        const float surface = 1620 - 165 + 14 * s;
        Crab& c = sc.Stand(1000, surface - 1, 0);
        c.airborne = true;
        c.shakenOff = thrown;
        c.velocity = {0, 300};
        UpdateCrab(sc.t, 0, 0.02f);
        // A thrown crab makes a second ripple, a wider first one, more drops and a sound; one that
        // merely jumped goes in quietly.
        EXPECT_EQ(thrown ? 2u : 1u, sc.fx.Count(Kind::Ripple));
        EXPECT_EQ(thrown ? 48.0f : 30.0f, sc.fx.events[0].size);
        EXPECT_EQ(Vec2(1000, surface), sc.fx.events[0].position);
        ASSERT_EQ(1u, sc.fx.Count(Kind::Splash));
        EXPECT_EQ(thrown ? 12 : 4, sc.fx.Last(Kind::Splash)->number);
        EXPECT_EQ(thrown ? 1u : 0u, sc.fx.CountSound(sound::Sfx::Plop));
        if (thrown) {
            EXPECT_EQ(0.85f, sc.fx.Last(Kind::Sound)->size);
            EXPECT_EQ(0.72f, sc.fx.Last(Kind::Sound)->extra);
        }
    }
}

TEST(CrabWalking, ACoveredLedgeMakesItWalkOff) {
    const float s = 1.5f;
    CrabScene sc(s);
    sc.wins = {MakeWindow(kWin, 600, 500, 1400, 1000)};
    Crab& c = sc.Stand(1000, 500, kWin, 100);
    c.size = 0.9f;
    c.direction = -1;
    sc.Frame();
    ASSERT_FALSE(sc.t.crabs[0].airborne);
    // The list runs front to back, so the cover has to go in at the beginning. It cuts the ledge
    // at y 500 into 600 to 800 and 1200 to 1400, leaving nothing under the crab at 1000.
    sc.wins.insert(sc.wins.begin(), MakeWindow(0x77, 800, 300, 1200, 900));  // in front
    sc.Frame();
    const Crab& d = sc.t.crabs[0];
    EXPECT_TRUE(d.airborne);
    EXPECT_FLOAT_EQ(-28 * s * 0.9f, d.velocity.x);
    // It steps off level, without the upward hop a crab gets when its window disappears.
    EXPECT_EQ(0.0f, d.velocity.y);
}

TEST(CrabWalking, PausesMoreNearTheShownRock) {
    // dt 1 turns the pause chance into the probability itself: 0.75 by the rock, else 0.25.
    const float s = 1.5f;
    const float rockX = 2880 * DecorPosX(u"rock");
    int differ = 0;
    for (u32 seed = 1; seed <= 40; ++seed) {
        bool paused[2];
        for (int shown = 0; shown < 2; ++shown) {
            CrabScene sc(s, false, seed);
            sc.records.decor.Set(u"rock", shown ? 1 : 2);
            // 54 px (scaled) from the rock, just inside its reach of 55.
            sc.Stand(rockX + 54 * s, sc.Floor(), 0);
            std::mt19937 ref(seed);
            const float u = float(ref() >> 8) / 16777216.0f;
            UpdateCrab(sc.t, 0, 1.0f);
            paused[shown] = sc.t.crabs[0].pauseTime > 0;
            // One draw is held against both chances, so the two runs differ only for draws from
            // 0.25 up to 0.75. That is about half of the seeds, and the count after the loop asks
            // for more than five.
            EXPECT_EQ(u < (shown ? 0.75f : 0.25f), paused[shown]) << seed;
            EXPECT_FLOAT_EQ(11.0f, sc.t.crabs[0].walkPhase);
        }
        differ += paused[0] != paused[1] ? 1 : 0;
    }
    EXPECT_GT(differ, 5);
    // Beyond 55 px (scaled) of the rock the chance is the ordinary one.
    CrabScene far(s, false, 2);
    far.records.decor.Set(u"rock", 1);
    far.Stand(rockX + 56 * s, far.Floor(), 0);
    std::mt19937 ref(2);
    const float u = float(ref() >> 8) / 16777216.0f;
    // The first draw of seed 2 is about 0.436: a pause under the rock's chance of 0.75 but none
    // under 0.25, so this seed tells the two apart.
    UpdateCrab(far.t, 0, 1.0f);
    EXPECT_EQ(u < 0.25f, far.t.crabs[0].pauseTime > 0);
}

TEST(CrabTower, ARiderOfTheIndexJustPastTheEndFalls) {
    CrabScene sc(1.0f);
    sc.Stand(500, 900, 0);
    // Valid indices end below the size of the list; 1 in a list of one crab is the first that is
    // not.
    sc.t.crabs[0].riderOf = 1;
    CrabTowersAndMeetings(sc.t, 0.016f);
    EXPECT_TRUE(sc.t.crabs[0].airborne);
    EXPECT_EQ(-1, sc.t.crabs[0].riderOf);
}

TEST(CrabTyping, TheDrawsOfAKeyPressInOrder) {
    // One view at scale 1.5 with a strip; the recording sink draws nothing itself.
    const float s = 1.5f;
    CrabScene sc(s, true, 17);
    sc.Record(true);
    sc.Stand(900, sc.Floor(), 0, 100);
    // One key short of the big cheer. The combo time must be above 0 as well, or the count would
    // start over instead of reaching 25.
    sc.t.typingComboCount = 24;
    sc.t.typingComboTime = 1;
    std::mt19937 ref(17);
    auto u = [&] { return float(ref() >> 8) / 16777216.0f; };
    auto uab = [&](float a, float b) { return a + u() * (b - a); };
    ASSERT_TRUE(TypingReaction(sc.t, true));
    const float F = 1620 - 12 * s;
    // Choosing the view uses up an output even when there is just one view.
    ref();  // the view
    const float x = uab(60 * s, 2880 - 60 * s);
    const float y = F - uab(10, 24) * s;
    std::vector<RecordingEffects::Event> bubbles;
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::Bubble) bubbles.push_back(e);
    ASSERT_GE(bubbles.size(), 17u);
    EXPECT_FLOAT_EQ(x, bubbles[0].position.x);
    EXPECT_FLOAT_EQ(y, bubbles[0].position.y);
    EXPECT_FLOAT_EQ(uab(2.2f, 4.4f) * s, bubbles[0].size);
    EXPECT_TRUE(bubbles[0].faster);
    size_t next = 1;
    // The chance is always drawn, but the second bubble's size and place only when it comes. The
    // cheer's bubbles therefore start at index 1 or 2, and next remembers which.
    if (u() < 0.45f) {
        EXPECT_FLOAT_EQ(uab(1.8f, 3.4f) * s, bubbles[1].size);
        EXPECT_FLOAT_EQ(x + uab(-18, 18) * s, bubbles[1].position.x);
        EXPECT_FLOAT_EQ(y - 4 * s, bubbles[1].position.y);
        next = 2;
    }
    ASSERT_EQ(17u + (next - 1), bubbles.size());
    // The crumb: always when forced, then its own draws.
    ASSERT_EQ(1u, sc.t.pellets.size());
    EXPECT_FLOAT_EQ(x + uab(-20, 20) * s, sc.t.pellets[0].position.x);
    EXPECT_EQ(1620 - 165 + 12 * s, sc.t.pellets[0].position.y);
    // These two results are not compared; they are drawn to keep ref in step with the tank.
    uab(20, 34);
    uab(0, 6.28f);
    // The note above the only crab: crab choice, x, vx, colour.
    ref();
    const float noteX = 900 + uab(-10, 10) * s;
    const float noteVx = uab(-12, 12);
    // The two lowest bits of one output pick among the four colours.
    const u32 colour = ref() & 3;
    const Color notes[4] = {Rgb(0x5AE6FF), Rgb(0xFFD93D), Rgb(0xFF85B3), Rgb(0x7CF5A8)};
    // The first icon is the ordinary note; the golden one follows later and is found with Last.
    const auto& note = *std::find_if(sc.fx.events.begin(), sc.fx.events.end(),
                                     [](const auto& e) { return e.kind == Kind::IconPop; });
    EXPECT_FLOAT_EQ(noteX, note.position.x);
    EXPECT_FLOAT_EQ(noteVx, note.velocity.x);
    EXPECT_EQ(notes[colour], note.colour);
    // The 25th: sixteen bubbles across the view.
    for (int j = 0; j < 16; ++j) {
        const auto& b = bubbles[next + static_cast<size_t>(j)];
        // The sixteen run evenly from 8% to 92% of the width, 230.4 to 2649.6 px, each moved by up
        // to 14 * s either way. Place, height and size are drawn in this order for every bubble.
        const float bx = 2880 * (float(j) / 15 * 0.84f + 0.08f) + uab(-14, 14) * s;
        EXPECT_FLOAT_EQ(bx, b.position.x) << j;
        EXPECT_FLOAT_EQ(F - uab(8, 28) * s, b.position.y);
        EXPECT_FLOAT_EQ(uab(3, 5.8f) * s, b.size);
        EXPECT_FALSE(b.faster);
    }
    // The golden note, its sparkles, the bonus.
    const auto* golden = sc.fx.Last(Kind::IconPop);
    EXPECT_EQ(0, golden->number);
    EXPECT_EQ((Color{1.0f, 0.851f, 0.239f, 1.0f}), golden->colour);
    EXPECT_FLOAT_EQ(uab(-16, 16), golden->velocity.x);
    EXPECT_EQ(-36.0f, golden->velocity.y);
    EXPECT_EQ(1.15f, golden->extra);
    EXPECT_EQ(15.0f, sc.t.typingBonusCooldown);
    EXPECT_EQ(0.7f, sc.fx.Last(Kind::Sound)->size);
    EXPECT_EQ(Rgb(0x7DF9FF), sc.fx.Last(Kind::Sparkles)->colour);
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

TEST(CrabFrame, AirborneCrabsAndLiveHeartsKeepTheTankBusy) {
    struct Case {
        bool airborne, heart;
        float atLeast;
    };
    for (const Case& k : {Case{true, false, 0.3f}, Case{false, true, 0.3f}, Case{false, false, 0}}) {
        CrabScene sc(1.5f);
        sc.UseTankEffects();
        Crab& c = sc.Stand(1000, 200, 0, 100);
        c.airborne = k.airborne;
        if (!k.airborne) c.position.y = sc.Floor();
        if (k.heart) sc.real.SpawnHeart({500, 500}, 7, 0);
        // Cleared after the setup, so the value read below comes from this one frame.
        sc.t.activityTime = 0;
        sc.Frame(0.01f);
        if (k.atLeast > 0)
            EXPECT_GE(sc.t.activityTime, k.atLeast) << k.airborne << k.heart;
        else
            EXPECT_EQ(0.0f, sc.t.activityTime);
    }
}

}  // namespace
}  // namespace bw
