/*
 * Checks what the tank's effects make and how it moves and ends, at scale 1.5. The making tests
 * call TankEffects and, where chance plays a part, compare the result with values from a second
 * generator started on the same seed, so the order of the draws is checked too. The motion tests
 * put hand-made objects straight into the tank's lists and step them by known frame times. The
 * replay runs a whole tank twice on one seed and compares the end with recorded numbers, because
 * effects and creatures share the tank's generator.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include "tank/crab.h"
#include "tank/effects.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using test::MakeView;
using test::MakeWindow;

// A tank of one 2880 x 1620 view at scale 1.5 with its own effects; the reference generator
// replays the draws the effects should make.
struct FxTank {
    Tank t;
    // Built on t, so t has to be declared first. A copied FxTank would still have env.effects
    // pointing at the first one's fx.
    TankEffects fx{t};
    std::mt19937 ref;
    explicit FxTank(u32 seed = 7, float scale = 1.5f) : ref(seed) {
        // The same seed as ref: from here the two generators stay level as long as a test calls U
        // once for each draw the effects make, in the same order.
        t.rng.Seed(seed);
        SetTankViews(t, {MakeView(0, 0, static_cast<int>(1920 * scale),
                                  static_cast<int>(1080 * scale), scale, 0)});
        t.env.effects = &fx;
    }
    // The shift keeps the top 24 bits, which a float holds exactly, so the result lies in [0, 1)
    // and cannot round up to 1.
    float U() { return static_cast<float>(ref() >> 8) / 16777216.0f; }
    float U(float a, float b) { return a + U() * (b - a); }
};

// --- Making ----------------------------------------------------------------------------

TEST(Effects, BubbleRiseSpeedsByKindAtScale) {
    struct Case {
        bool coin, faster;
        float lo, hi;
    };
    // The last case asks for a coin that is also faster: the coin's range of 28 to 40 wins.
    for (const Case& k : {Case{true, false, 28, 40}, Case{false, true, 55, 98},
                          Case{false, false, 45, 85}, Case{true, true, 28, 40}}) {
        FxTank ft;
        ft.fx.SpawnBubble({500, 900}, 4, k.coin, k.faster);
        ASSERT_EQ(1u, ft.t.bubbles.size());
        const Bubble& b = ft.t.bubbles[0];
        // Speed is drawn before phase. Swapping these two checks would compare each with the
        // other's draw.
        EXPECT_FLOAT_EQ(ft.U(k.lo, k.hi) * 1.5f, b.riseSpeed);
        EXPECT_FLOAT_EQ(ft.U(0, 6.28f), b.wobblePhase);
        EXPECT_EQ(0u, b.clingWindow);
        EXPECT_EQ(1.0f, b.slideDirection);
        EXPECT_EQ(k.coin, b.coin);
        EXPECT_EQ(4.0f, b.radius);
    }
}

TEST(Effects, HeartRippleAndIconPop) {
    FxTank ft;
    ft.fx.SpawnHeart({10, 20}, 7, 0.3f);
    const Heart& h = ft.t.hearts.at(0);
    // The delay of 0.3 s is kept as a negative age, so the heart's life starts counting when the
    // age reaches 0.
    EXPECT_EQ(-0.3f, h.age);
    EXPECT_FLOAT_EQ(ft.U(1.1f, 1.5f), h.life);
    EXPECT_FLOAT_EQ(ft.U(0, 6.28f), h.swayPhase);
    ft.fx.SpawnRipple({1, 2}, 30);
    EXPECT_EQ(45.0f, ft.t.ripples.at(0).size);  // 30 unscaled at 1.5
    EXPECT_EQ(0.65f, ft.t.ripples[0].life);
    ft.fx.SpawnIconPop({5, 6}, 3, Rgb(0xFF6B9D), 1.1f, {-12, -44}, 1.05f);
    const IconPop& pop = ft.t.iconPops.at(0);
    // The velocity is scaled, -12 * 1.5 = -18 and -44 * 1.5 = -66, while the size of 1.1 below is
    // stored as given.
    EXPECT_EQ(Vec2(-18, -66), pop.velocity);
    EXPECT_EQ(3, pop.kind);
    EXPECT_EQ(1.1f, pop.size);
    EXPECT_EQ(1.05f, pop.life);
}

TEST(Effects, SparklesFanOutEvenly) {
    for (int count : {1, 4}) {
        FxTank ft;
        ft.fx.SpawnSparkles({700, 800}, count, Rgb(0xFFE066));
        ASSERT_EQ(static_cast<size_t>(count), ft.t.particles.size());
        for (int i = 0; i < count; ++i) {
            const Particle& p = ft.t.particles[static_cast<size_t>(i)];
            // With four sparkles the directions start at 0, 90, 180 and 270 degrees, and a draw
            // turns each by up to 0.25 rad. The draws for one sparkle run angle, speed, life, size
            // before the next one begins.
            const float angle = static_cast<float>(i) * kTwoPi / static_cast<float>(count) +
                                ft.U(-0.25f, 0.25f);
            const float speed = ft.U(38, 88) * 1.5f;
            EXPECT_FLOAT_EQ(std::cos(angle) * speed, p.velocity.x);
            // y grows downwards, so the 16 * 1.5 = 24 px/s taken off lifts the whole burst a
            // little.
            EXPECT_FLOAT_EQ(std::sin(angle) * speed - 16 * 1.5f, p.velocity.y);
            EXPECT_FLOAT_EQ(ft.U(0.55f, 0.9f), p.life);
            EXPECT_FLOAT_EQ(ft.U(2.2f, 3.6f) * 1.5f, p.size);
            EXPECT_TRUE(p.sparkle);
            EXPECT_FALSE(p.falling);
            EXPECT_EQ(Rgb(0xFFE066), p.colour);
        }
    }
}

TEST(Effects, SplashAndDustPuff) {
    FxTank ft;
    ft.fx.SpawnSplash({400, 1000}, 3);
    ASSERT_EQ(3u, ft.t.particles.size());
    for (const Particle& p : ft.t.particles) {
        // Both ends lie 0.471239 rad (27 degrees) above the horizontal, one to the left and one to
        // the right. The sine is negative in between, which is why each drop starts upwards.
        const float angle = ft.U(-2.670354f, -0.471239f);
        const float speed = ft.U(45, 95) * 1.5f;
        EXPECT_FLOAT_EQ(400 + ft.U(-6, 6) * 1.5f, p.position.x);
        EXPECT_EQ(1000.0f, p.position.y);
        EXPECT_FLOAT_EQ(std::cos(angle) * speed, p.velocity.x);
        EXPECT_LT(p.velocity.y, 0.0f);  // upwards
        EXPECT_FLOAT_EQ(ft.U(0.35f, 0.55f), p.life);
        EXPECT_FLOAT_EQ(ft.U(1.4f, 2.4f) * 1.5f, p.size);
        EXPECT_TRUE(p.falling);
        EXPECT_EQ(Rgb(0xE8F8FF, 0.85f), p.colour);
    }
    // Only the list is emptied. ref is not restarted, because the tank's generator also goes on
    // from where the splash left it: 3 drops of 5 draws.
    ft.t.particles.clear();
    ft.fx.SpawnDustPuff({600, 1500});
    ASSERT_EQ(5u, ft.t.particles.size());
    for (size_t i = 0; i < 5; ++i) {
        const Particle& p = ft.t.particles[i];
        EXPECT_FLOAT_EQ(600 + ft.U(-8, 8) * 1.5f, p.position.x);
        EXPECT_FLOAT_EQ(1500 - 3.0f, p.position.y);
        const float speed = ft.U(18, 42) * 1.5f * ft.U(0.4f, 1.0f);
        // Even puffs go left and odd ones right, so of the five, three go left and two right.
        EXPECT_FLOAT_EQ(i % 2 == 0 ? -speed : speed, p.velocity.x);
        EXPECT_FLOAT_EQ(-ft.U(12, 28) * 1.5f, p.velocity.y);
        EXPECT_FLOAT_EQ(ft.U(0.45f, 0.7f), p.life);
        EXPECT_FLOAT_EQ(ft.U(2.2f, 3.8f) * 1.5f, p.size);
        EXPECT_EQ((Color{0.902f, 0.812f, 0.612f, 0.75f}), p.colour);
        EXPECT_FALSE(p.sparkle);
    }
}

TEST(Effects, EveryListKeepsItsLimit) {
    FxTank ft;
    // One round adds 3 + 2 + 5 = 10 particles to the list that sparkles, splashes and dust share,
    // and one entry to each of the other lists, so 300 rounds press against the limits.
    for (int i = 0; i < 300; ++i) {
        ft.fx.SpawnBubble({100, 900}, 3, false, i % 2 == 0);
        ft.fx.SpawnHeart({100, 900}, 7, 0);
        ft.fx.SpawnRipple({100, 900}, 30);
        ft.fx.SpawnSparkles({100, 900}, 3, kWhite);
        ft.fx.SpawnSplash({100, 900}, 2);
        ft.fx.SpawnDustPuff({100, 900});
        ft.fx.SpawnIconPop({100, 900}, 0, kWhite, 1, {}, 1);
        ft.fx.SpawnTextPopup({100, 900}, u"+1", kWhite, true);
    }
    EXPECT_EQ(limits::kBubbles, ft.t.bubbles.size());
    EXPECT_EQ(limits::kHearts, ft.t.hearts.size());
    EXPECT_EQ(limits::kRipples, ft.t.ripples.size());
    EXPECT_EQ(limits::kParticles, ft.t.particles.size());
    EXPECT_EQ(limits::kIconPops, ft.t.iconPops.size());
    EXPECT_EQ(limits::kTextPopups, ft.t.popups.size());
    // Coin bubbles are never turned away; freely described particles stop at 200.
    ft.fx.SpawnBubble({100, 900}, 8, true, false);
    EXPECT_EQ(limits::kBubbles + 1, ft.t.bubbles.size());
    EXPECT_TRUE(ft.t.bubbles.back().coin);
    ParticleSpec spec;
    spec.position = {5, 5};
    spec.life = 1;
    // The list already holds kParticles. These particles join the same list but are held to
    // kWhaleParticles instead.
    for (int i = 0; i < 100; ++i) ft.fx.SpawnParticle(spec);
    EXPECT_EQ(limits::kWhaleParticles, ft.t.particles.size());
}

TEST(Effects, BadRequestsAreDropped) {
    FxTank ft;
    // Being a coin lets a bubble past the limit, but not past the check of its position.
    ft.fx.SpawnBubble({NAN, 1}, 3, true, false);
    ft.fx.SpawnBubble({1, 1}, -3, false, false);
    ft.fx.SpawnHeart({1, INFINITY}, 7, 0);
    ft.fx.SpawnRipple({NAN, NAN}, 30);
    ft.fx.SpawnSparkles({1, 1}, -4, kWhite);
    ft.fx.SpawnSparkles({NAN, 1}, 4, kWhite);
    ft.fx.SpawnSplash({1, NAN}, 4);
    ft.fx.SpawnDustPuff({INFINITY, 1});
    // Here the position is good and the velocity alone is not a number.
    ft.fx.SpawnIconPop({1, 1}, 0, kWhite, 1, {NAN, 0}, 1);
    ft.fx.SpawnTextPopup({NAN, 1}, u"x", kWhite, false);
    // One check for the whole batch: when it fails, look at which list is not empty to find the
    // request that got through.
    EXPECT_TRUE(ft.t.bubbles.empty() && ft.t.hearts.empty() && ft.t.ripples.empty() &&
                ft.t.particles.empty() && ft.t.iconPops.empty() && ft.t.popups.empty());
    ft.fx.SpawnIconPop({1, 1}, 42, kWhite, 1, {}, 1);
    EXPECT_EQ(3, ft.t.iconPops.at(0).kind);  // an unknown kind is drawn as one we have
}

TEST(Effects, TextPopupsStackAndStayBelowTheTop) {
    const float s = 1.5f;
    FxTank ft(7, s);
    for (int i = 0; i < 4; ++i) ft.fx.SpawnTextPopup({800, 600}, u"+5", kWhite, true);
    ASSERT_EQ(4u, ft.t.popups.size());
    // Each popup that finds its place taken goes 24 * 1.5 = 36 px higher: 600, 564, 528, 492.
    const float expect[] = {600, 600 - 24 * s, 600 - 48 * s, 600 - 72 * s};
    for (size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(expect[i], ft.t.popups[i].position.y) << i;
    // Far enough to the side nothing moves; near the top it goes down instead.
    ft.fx.SpawnTextPopup({800 + 111 * s, 600}, u"+5", kWhite, true);
    EXPECT_EQ(600.0f, ft.t.popups[4].position.y);
    ft.t.popups.clear();
    // Asked for at 5 px, the text is held at 26 * 1.5 = 39 px. For the second one a step up would
    // give 39 - 36 = 3 px, above that line, so it goes a step down to 75 px.
    ft.fx.SpawnTextPopup({300, 5}, u"A", kWhite, false);
    EXPECT_FLOAT_EQ(26 * s, ft.t.popups[0].position.y);
    ft.fx.SpawnTextPopup({300, 5}, u"B", kWhite, false);
    EXPECT_FLOAT_EQ(26 * s + 24 * s, ft.t.popups[1].position.y);
    EXPECT_EQ(1.25f, ft.t.popups[1].life);
    EXPECT_EQ(u"B", ft.t.popups[1].text);
}

// --- Moving ----------------------------------------------------------------------------

TEST(EffectsMotion, ABubbleClingsUnderAWindowSlidesToTheNearerSideAndRisesOn) {
    const float s = 1.5f;
    FxTank ft(3, s);
    // The window spans x 1000 to 1600 with its middle at 1300, and its lower edge is at 700.
    ft.t.windows = {MakeWindow(9, 1000, 200, 1600, 700)};
    Bubble b;
    b.position = {1100, 720};  // left of the window's middle
    b.radius = 4;
    b.riseSpeed = 60;
    ft.t.bubbles = {b};
    // Rising 60 * 0.5 = 30 px would take the bubble from 720 to 690, into the window. It is
    // stopped with its top at the lower edge instead: 700 + radius 4 = 704.
    UpdateBubbles(ft.t, 0.5f);
    Bubble& c = ft.t.bubbles.at(0);
    ASSERT_EQ(9u, c.clingWindow);
    EXPECT_EQ(704.0f, c.position.y);
    EXPECT_EQ(-1.0f, c.slideDirection);
    // Taken after the first step, so that whatever sideways movement the rise itself made does not
    // enter the sums below.
    const float x0 = c.position.x;
    UpdateBubbles(ft.t, 0.1f);
    EXPECT_FLOAT_EQ(x0 - 40 * s * 0.1f, ft.t.bubbles[0].position.x);
    // The window moves: the bubble moves with it.
    ft.t.windows[0].movement = {30, 0};
    ft.t.windows[0].rect = {1030, 150, 1630, 650};
    UpdateBubbles(ft.t, 0.1f);
    EXPECT_FLOAT_EQ(x0 - 40 * s * 0.2f + 30, ft.t.bubbles[0].position.x);
    EXPECT_EQ(654.0f, ft.t.bubbles[0].position.y);
    // Left in place, the movement would carry the bubble 30 px right on each step, against a slide
    // of 40 * 1.5 * 0.05 = 3 px to the left.
    ft.t.windows[0].movement = {};
    // At 3 px a step the edge is some thirty steps away. The bound of 100 lets the test fail
    // rather than hang if the bubble stays stuck.
    for (int i = 0; i < 100 && ft.t.bubbles[0].clingWindow; ++i) UpdateBubbles(ft.t, 0.05f);
    EXPECT_EQ(0u, ft.t.bubbles[0].clingWindow);
    EXPECT_LT(ft.t.bubbles[0].position.x, 1030 - 3.0f);  // escaped past the left edge
    const float y = ft.t.bubbles[0].position.y;
    UpdateBubbles(ft.t, 0.1f);
    // riseSpeed is already in px/s, so no scale here: 60 * 0.1 = 6 px.
    EXPECT_FLOAT_EQ(y - 6, ft.t.bubbles[0].position.y);
}

TEST(EffectsMotion, ABubbleUnderAClosedWindowRisesOnAtOnce) {
    FxTank ft;
    Bubble b;
    b.position = {1500, 704};
    b.radius = 4;
    b.riseSpeed = 50;
    b.clingWindow = 9;
    b.slideDirection = 1;
    ft.t.bubbles = {b};
    // The bubble still names window 9, which is no longer in the list. It lets go and rises within
    // the same step: 704 - 50 * 0.1 = 699.
    ft.t.windows.clear();
    UpdateBubbles(ft.t, 0.1f);
    EXPECT_EQ(0u, ft.t.bubbles[0].clingWindow);
    EXPECT_FLOAT_EQ(699.0f, ft.t.bubbles[0].position.y);
    // Risen past the top of the tank: gone.
    ft.t.bubbles[0].position.y = -3.9f;
    // A frame time of 0 moves nothing and leaves just the removal rule. With radius 4 the bubble
    // goes once its centre is above -4, when no part of it is left in the tank.
    UpdateBubbles(ft.t, 0);
    EXPECT_EQ(1u, ft.t.bubbles.size());
    ft.t.bubbles[0].position.y = -4.1f;
    UpdateBubbles(ft.t, 0);
    EXPECT_TRUE(ft.t.bubbles.empty());
}

TEST(EffectsMotion, HeartsWaitThenRiseAndSway) {
    const float s = 1.5f;
    FxTank ft(1, s);
    Heart h;
    h.position = {100, 500};
    h.age = -0.2f;
    h.life = 1.2f;
    h.swayPhase = 0.5f;
    ft.t.hearts = {h};
    UpdateHearts(ft.t, 0.1f);
    EXPECT_EQ(Vec2(100, 500), ft.t.hearts[0].position);
    // The age goes from -0.1 to 0.1 here, yet the heart moves for the full 0.2 s, not just the
    // part after 0: 34 * 1.5 * 0.2 = 10.2 px up. The sway is read at the new age.
    UpdateHearts(ft.t, 0.2f);
    const float age = ft.t.hearts[0].age;
    EXPECT_FLOAT_EQ(500 - 34 * s * 0.2f, ft.t.hearts[0].position.y);
    EXPECT_FLOAT_EQ(100 + std::sin(4 * age + 0.5f) * 14 * s * 0.2f, ft.t.hearts[0].position.x);
    UpdateHearts(ft.t, 1.0f);
    EXPECT_EQ(1u, ft.t.hearts.size());  // age 1.1 of 1.2
    // The age becomes 1.25, past the life of 1.2.
    UpdateHearts(ft.t, 0.15f);
    EXPECT_TRUE(ft.t.hearts.empty());
}

TEST(EffectsMotion, ParticlesPopsAndPopupsMoveAndEnd) {
    const float s = 1.5f;
    FxTank ft(1, s);
    Particle fall;
    fall.velocity = {10, 0};
    fall.life = 0.5f;
    fall.falling = true;
    // The same particle without the fall, to show that falling ones gain speed downwards while the
    // others are slowed.
    Particle drift = fall;
    drift.falling = false;
    ft.t.particles = {fall, drift};
    IconPop pop;
    pop.velocity = {0, -40};
    pop.life = 0.3f;
    ft.t.iconPops = {pop};
    TextPopup text;
    text.position = {0, 300};
    ft.t.popups = {text};
    Ripple r;
    r.life = 0.65f;
    ft.t.ripples = {r};
    ft.t.activityTime = 0;
    UpdateEffects(ft.t, 0.1f);
    EXPECT_FLOAT_EQ(280 * s * 0.1f, ft.t.particles[0].velocity.y);
    // The speed is raised before the move: 280 * 1.5 * 0.1 = 42 px/s, then 42 * 0.1 = 4.2 px.
    // Moving first would leave the particle at 0.
    EXPECT_FLOAT_EQ(280 * s * 0.01f, ft.t.particles[0].position.y);
    EXPECT_FLOAT_EQ(10 * 0.86f, ft.t.particles[1].velocity.x);
    // For a pop the order is the other way round: it moves at its full 40 px/s, and the drag then
    // leaves 33.6.
    EXPECT_FLOAT_EQ(-4.0f, ft.t.iconPops[0].position.y);
    EXPECT_FLOAT_EQ(-40 * 0.84f, ft.t.iconPops[0].velocity.y);
    EXPECT_FLOAT_EQ(300 - 28 * s * 0.1f, ft.t.popups[0].position.y);
    // While there are effects to show, a step keeps the tank active for a short time.
    EXPECT_EQ(0.25f, ft.t.activityTime);
    UpdateEffects(ft.t, 0.2f);
    EXPECT_TRUE(ft.t.iconPops.empty());  // age 0.3 of 0.3
    EXPECT_EQ(2u, ft.t.particles.size());
    // Particles also end when the age reaches the life, 0.5 of 0.5, while the ripple with 0.65
    // stays for one more step.
    UpdateEffects(ft.t, 0.2f);
    EXPECT_TRUE(ft.t.particles.empty());
    EXPECT_EQ(1u, ft.t.ripples.size());
    UpdateEffects(ft.t, 0.15f);
    EXPECT_TRUE(ft.t.ripples.empty());
    // The steps now add up to 1.25 s, which ends the popup, whose life was left at its default.
    UpdateEffects(ft.t, 0.6f);
    EXPECT_TRUE(ft.t.popups.empty());
    // Set back to 0 so that a value left by the steps above cannot be mistaken for a new one.
    ft.t.activityTime = 0;
    UpdateEffects(ft.t, 0.1f);
    EXPECT_EQ(0.0f, ft.t.activityTime);  // nothing left to show
}

// --- Replay ----------------------------------------------------------------------------

// Six fish, four crabs, a window shaken off and on, typing; the tank's own effects make
// their draws between the tank's.
struct Replay {
    size_t bubbles, particles, iconPops, popups;
    // The first two are -1 when their list is empty.
    float firstBubbleX, lastParticleY, crabX;
    int thrown;
};

// Runs the same script with whichever effects are given as Sink, which must be constructible from
// the tank. The tank and the sink use one generator, so a change in the number or order of the
// sink's draws changes what the creatures do afterwards.
template <class Sink>
Replay Play(u32 seed) {
    Tank t;
    t.rng.Seed(seed);
    Sink fx(t);
    Records r;
    r.settings.fishCount = 6;
    r.settings.crabCount = 4;
    t.env.records = &r;
    t.env.effects = &fx;
    SetTankViews(t, {MakeView(0, 0, 2880, 1620, 1.5f, 165)});
    t.scriptedWindows = std::vector<WindowInfo>{MakeWindow(5, 600, 700, 2200, 1300)};
    // Comes after the records and views are in place, since the numbers of fish and crabs are read
    // from the settings.
    SyncPopulation(t);
    for (int i = 0; i < 425; ++i) {
        // Ten steps of 70 px to the right, then ten back: the left edge goes from 600 to 1300 and
        // returns to 600.
        if (i >= 400 && i < 420) {
            WindowInfo& w = (*t.scriptedWindows)[0];
            const int dx = i < 410 ? 70 : -70;
            w.rect = {w.rect.left + dx, w.rect.top, w.rect.right + dx, w.rect.bottom};
        }
        // Steps 105 to 294, 28 times in all, over before the shaking starts at 400.
        if (i % 7 == 0 && i > 100 && i < 300) TypingReaction(t, false);
        UpdateTank(t, 1.0f / 60);
    }
    Replay out{t.bubbles.size(),
               t.particles.size(),
               t.iconPops.size(),
               t.popups.size(),
               t.bubbles.empty() ? -1.0f : t.bubbles[0].position.x,
               t.particles.empty() ? -1.0f : t.particles.back().position.y,
               t.crabs[0].position.x,
               0};
    for (const Crab& c : t.crabs) out.thrown += c.shakenOff ? 1 : 0;
    return out;
}

Replay PlayWithTankEffects(u32 seed) { return Play<TankEffects>(seed); }

struct DrawlessEffects : NullEffects {
    // Takes the tank merely so that Play can build it the same way as TankEffects.
    explicit DrawlessEffects(Tank&) {}
};
// Gives the first crab's place after a run whose effects take nothing from the tank's generator.
float PlayWithRecording(u32 seed) { return Play<DrawlessEffects>(seed).crabX; }

TEST(EffectsReplay, TheTanksOwnDrawsInterleaveAsRecorded) {
    const Replay a = PlayWithTankEffects(11);
    const Replay b = PlayWithTankEffects(11);
    // Two runs in one program must agree exactly. The recorded positions below get a tolerance of
    // 0.01 px.
    EXPECT_EQ(a.bubbles, b.bubbles);
    EXPECT_EQ(a.firstBubbleX, b.firstBubbleX);
    EXPECT_EQ(a.crabX, b.crabX);
    // As recorded once: a thrown crab's ten sparkles are alive among the particles, and
    // its exclamation marks and the combo text are up.
    EXPECT_EQ(65u, a.bubbles);
    EXPECT_EQ(10u, a.particles);
    EXPECT_EQ(8u, a.iconPops);
    EXPECT_EQ(1u, a.popups);
    EXPECT_NEAR(668.0066f, a.firstBubbleX, 0.01f);
    EXPECT_NEAR(656.0956f, a.lastParticleY, 0.01f);
    EXPECT_NEAR(1507.9664f, a.crabX, 0.01f);
    // The same run with effects that draw nothing ends elsewhere: the draws interleave.
    EXPECT_NE(a.crabX, PlayWithRecording(11));
}

}  // namespace
}  // namespace bw
