/*
 * Checks where a desktop click goes and what it sets off. DesktopClick is called directly with
 * fixed positions, or reached through the frame update by moving the scene's cursor and button;
 * coin bubbles and the whale answer before fish, and fish before crabs. PokeFish and ClickCrab
 * then change the fish or crab, and the results are read from the tank, the effects log and the
 * scene's progress. Fish records and progress change only after Record(true), while a fish's own
 * love and the effects do not need it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "tank/fish.h"
#include "tank/poke.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using test::MakeView;
using test::MakeWindow;
using test::Scene;
using Kind = RecordingEffects::Kind;

// Presses and releases the button over p through the frame update.
void ClickThroughUpdate(Scene& sc, Vec2 p) {
    // A click is the change from up to down, so the release needs a step of its own before another
    // press can count. The pair takes 0.1 s.
    sc.desktop.cursor = p;
    sc.desktop.button = true;
    sc.Step(0.05f);
    sc.desktop.button = false;
    sc.Step(0.05f);
}

// Clicks 0.5 s apart form one row. The first four greet, each chirp 0.08 higher in pitch, and the
// fifth startles and sets the count back to 0.
TEST(DesktopClick, FiveQuickClicksGreetFourTimesThenStartle) {
    Scene sc(false);
    sc.Record(true);
    sc.AddFish(u"sky", {900, 500});
    sc.desktop.cursor = {900, 500};
    sc.Run(0.5f);  // the cursor settles before the first click
    const float pitches[] = {1.0f, 1.08f, 1.16f, 1.24f};
    for (int i = 0; i < 5; ++i) {
        sc.fx.events.clear();
        // A copy, since the fish swims on during the steps below and the bubble is checked against
        // where it was clicked.
        const Vec2 clickedAt = sc.t.fish[0].position;
        ClickThroughUpdate(sc, clickedAt);
        sc.Run(0.4f);  // 0.5 s between presses
        const Fish& f = sc.t.fish[0];
        if (i < 4) {
            EXPECT_EQ(i + 1, f.pokeCount);
            EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Chirp));
            const auto* snd = sc.fx.Last(Kind::Sound);
            ASSERT_NE(nullptr, snd);
            // The first greeting also takes the fish to level 1, whose sound follows the chirp, so
            // the last sound is not always the chirp.
            for (const auto& e : sc.fx.events)
                if (e.kind == Kind::Sound && e.sfx == sound::Sfx::Chirp) {
                    EXPECT_FLOAT_EQ(pitches[i], e.extra);
                    EXPECT_FLOAT_EQ(0.55f, e.size);
                }
            EXPECT_EQ(0, f.fleeTime);
        } else {
            EXPECT_EQ(0, f.pokeCount);
            EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Bloop));
            EXPECT_EQ(0u, sc.fx.CountSound(sound::Sfx::Chirp));
            EXPECT_FLOAT_EQ(0.5f, sc.fx.Last(Kind::Sound)->size);
            // The startled fish lets out one small bubble above its centre.
            const auto* bubble = sc.fx.Last(Kind::Bubble);
            ASSERT_NE(nullptr, bubble);
            EXPECT_FLOAT_EQ(3.0f * sc.t.views[0].scale, bubble->size);
            EXPECT_NEAR(clickedAt.y - 0.6f * f.size * sc.t.views[0].scale, bubble->position.y, 2.0f);
            // Set to 0.6 s at the press and run down for about 0.5 s since, so a little is left.
            EXPECT_GT(f.fleeTime, 0.0f);
            EXPECT_LT(f.fleeTime, 0.6f);
        }
    }
    EXPECT_EQ(1, sc.t.fish[0].love);  // one point per 180 s
    EXPECT_EQ(1, sc.records.fish[0].love);
    EXPECT_EQ(4, sc.progress.pokes);  // the startle is no greeting
    EXPECT_EQ(4u, sc.progress.DailyCount(DailyTaskType::Poke));
    // After a pause of more than 1.6 s the row starts again.
    sc.Run(2);
    EXPECT_EQ(0, sc.t.fish[0].pokeCount);
}

TEST(DesktopClick, SlowClicksNeverStartle) {
    Scene sc(false);
    sc.AddFish(u"sky", {900, 500});
    sc.desktop.cursor = {900, 500};
    sc.Run(0.5f);
    for (int i = 0; i < 8; ++i) {
        ClickThroughUpdate(sc, sc.t.fish[0].position);
        EXPECT_EQ(1, sc.t.fish[0].pokeCount);
        // Longer than the 1.6 s that ends a row, so each click starts at 1 and a fifth in a row
        // never comes.
        sc.Run(1.7f);
    }
    EXPECT_EQ(0u, sc.fx.CountSound(sound::Sfx::Bloop));
}

TEST(DesktopClick, UsedClickRaisesActivity) {
    Scene sc(false);
    sc.AddFish(u"sky", {900, 500});
    sc.desktop.cursor = {900, 500};
    // Long enough for activity to decay below 0.5, so the rise to 1 can only come from the press.
    sc.Run(3);
    EXPECT_LT(sc.t.activityTime, 0.5f);
    sc.desktop.cursor = sc.t.fish[0].position;
    sc.desktop.button = true;
    sc.Step(0.05f);
    EXPECT_EQ(1.0f, sc.t.activityTime);  // raised to 1 after this frame's decay
    sc.Run(0.5f);  // holding the button is no new click
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
}

TEST(DesktopClick, ClickOverAWindowOrElsewhereReachesNothing) {
    Scene sc(false);
    sc.desktop.desktopUnderCursor = false;  // the press went to a window
    sc.AddFish(u"sky", {900, 500});
    sc.desktop.cursor = {900, 500};
    sc.Run(0.5f);
    ClickThroughUpdate(sc, sc.t.fish[0].position);
    EXPECT_EQ(0, sc.t.fish[0].pokeCount);
}

TEST(DesktopClick, CoveredFishIgnoreClicks) {
    Scene sc(false);
    sc.t.windows = {MakeWindow(1, 1000, 0, 1500, 1000)};
    // One pixel behind the window's left edge. The click at 995 is on open desktop and only 6 px
    // from the centre, so it is the covered centre that refuses it.
    sc.AddFish(u"sky", {1001, 500});
    EXPECT_FALSE(DesktopClick(sc.t, {995, 500}));   // its centre is behind the window
    EXPECT_FALSE(DesktopClick(sc.t, {1002, 500}));  // the click is on the window
    EXPECT_EQ(0, sc.t.fish[0].pokeCount);
    sc.t.windows.clear();
    EXPECT_TRUE(DesktopClick(sc.t, {995, 500}));
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
    EXPECT_FALSE(DesktopClick(sc.t, {-10, 500}));  // outside every view
    EXPECT_FALSE(DesktopClick(sc.t, {NAN, 500}));
}

// Clicks go straight to DesktopClick without a frame step, so the fish stay put and the distances
// are exact: 17 px below is outside 16.52, and 20.5 px left is outside 20.
TEST(DesktopClick, FishEllipseAndNearestWins) {
    Scene sc(false);
    // sky: aspect 0.56, size 12 at 0 meals: half-height 16.52 px, half-width 20 px.
    sc.AddFish(u"sky", {900, 500});
    sc.AddFish(u"sky", {930, 500});
    EXPECT_FALSE(DesktopClick(sc.t, {900, 517}));
    EXPECT_FALSE(DesktopClick(sc.t, {879.5f, 500}));
    EXPECT_TRUE(DesktopClick(sc.t, {905, 500}));  // both hit; the first is nearer
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
    EXPECT_EQ(0, sc.t.fish[1].pokeCount);
    EXPECT_TRUE(DesktopClick(sc.t, {915, 500}));  // a tie: the later fish
    EXPECT_EQ(1, sc.t.fish[1].pokeCount);
}

TEST(DesktopClick, CoinBubbleOverAFishTakesTheClick) {
    Scene sc(false, 1.5f, 41);
    sc.Record(true);
    sc.AddFish(u"sky", {900, 500});
    Bubble b;
    b.position = {905, 498};
    b.radius = 8;
    b.coin = true;
    // A plain bubble on the same spot and earlier in the list: it must neither take the click nor
    // be removed with the coin.
    Bubble plain = b;
    plain.coin = false;
    sc.t.bubbles = {plain, b};
    Rng ref(41);
    // The payout, 5 to 10 coins, is the first random draw of the click; a draw added before it
    // would change the expected number.
    const int n = static_cast<int>(ref.Next() % 6) + 5;
    EXPECT_TRUE(DesktopClick(sc.t, {900, 500}));
    EXPECT_EQ(0, sc.t.fish[0].pokeCount);
    ASSERT_EQ(1u, sc.t.bubbles.size());
    EXPECT_FALSE(sc.t.bubbles[0].coin);
    EXPECT_DOUBLE_EQ(n, sc.progress.coins);
    EXPECT_EQ(1, sc.progress.coinCommits);
    const auto* pop = sc.fx.Last(Kind::TextPopup);
    ASSERT_NE(nullptr, pop);
    const std::u16string expect = n == 10
                                      ? std::u16string(u"+10")
                                      : u"+" + std::u16string(1, static_cast<char16_t>(u'0' + n));
    EXPECT_EQ(expect, pop->text);
    EXPECT_EQ(Vec2(905, 498 - 8 * 1.5f), pop->position);
    EXPECT_TRUE(pop->flag);
    EXPECT_EQ(Rgb(0xFFD84D), pop->colour);
    EXPECT_EQ(10, sc.fx.Last(Kind::Sparkles)->number);
    EXPECT_EQ(Vec2(905, 498), sc.fx.Last(Kind::Sparkles)->position);
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Sparkle));
    EXPECT_FLOAT_EQ(0.75f, sc.fx.Last(Kind::Sound)->size);
    EXPECT_TRUE(DesktopClick(sc.t, {900, 500}));  // now the fish
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
}

TEST(DesktopClick, CoinBubbleReachAndCover) {
    Scene sc(false, 1.5f);
    Bubble b;
    b.position = {500, 500};
    b.radius = 8;
    b.coin = true;
    sc.t.bubbles = {b};
    // The reach is 29 px, with the radius added unscaled: 30 misses and 28.5 hits.
    EXPECT_FALSE(DesktopClick(sc.t, {530, 500}));  // 14 * 1.5 + 8 is the reach
    sc.t.windows = {MakeWindow(1, 490, 490, 510, 510)};
    EXPECT_FALSE(DesktopClick(sc.t, {520, 500}));  // its centre is behind a window
    sc.t.windows.clear();
    EXPECT_TRUE(DesktopClick(sc.t, {528.5f, 500}));
    EXPECT_TRUE(sc.t.bubbles.empty());
    EXPECT_EQ(0, sc.progress.coinAdds);  // nothing pays while progress is not recorded
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Sparkle));
}

TEST(DesktopClick, ShootingStarPaysAndEnds) {
    Scene sc(false, 1, 43);
    sc.Record(true);
    sc.t.star.head = {700, 200};
    sc.t.star.duration = 1;
    // The reach lies between 41 and 43 px at scale 1. The miss must not use a random draw, since
    // the payout below is compared with the first draw of the seed.
    EXPECT_FALSE(DesktopClick(sc.t, {743, 200}));
    EXPECT_TRUE(DesktopClick(sc.t, {741, 200}));
    EXPECT_FALSE(sc.t.star.Active());
    Rng ref(43);
    EXPECT_DOUBLE_EQ(static_cast<double>(ref.Next() % 6 + 5), sc.progress.coins);
    EXPECT_EQ(sound::Sfx::Sparkle, sc.fx.Last(Kind::Sound)->sfx);
    EXPECT_FLOAT_EQ(0.8f, sc.fx.Last(Kind::Sound)->size);
    EXPECT_EQ(12, sc.fx.Last(Kind::Sparkles)->number);
    EXPECT_EQ(Rgb(0x9EE7FF), sc.fx.Last(Kind::Sparkles)->colour);
    EXPECT_EQ(Rgb(0xFFE57A), sc.fx.Last(Kind::TextPopup)->colour);
    EXPECT_FALSE(DesktopClick(sc.t, {741, 200}));  // gone
}

// Counts the whale clicks DesktopClick passes on and leaves the tank alone. The tank is given only
// a pointer to it, so it has to live until the last click that may reach it.
struct CountWhaleClicks final : TankReactions {
    int clicks = 0;
    void WhaleClicked(Tank&, Vec2) override { ++clicks; }
    void KeyTyped(Tank&, bool) override {}
};

TEST(DesktopClick, WhaleAnswersBeforeTheFishWhenVisible) {
    Scene sc(false, 1.5f);
    sc.AddFish(u"sky", {900, 500});
    sc.t.whale.active = true;
    sc.t.whale.centre = {900, 500};
    sc.t.whale.size = 420;
    // Opaque enough to answer; at 0.15 further down the click passes through to the fish instead.
    sc.t.whale.opacity = 0.5f;
    CountWhaleClicks reactions;
    sc.t.env.reactions = &reactions;
    EXPECT_TRUE(DesktopClick(sc.t, {900, 500}));
    EXPECT_EQ(1, reactions.clicks);
    EXPECT_EQ(0, sc.t.fish[0].pokeCount);
    // The body ellipse: 0.46 and 0.17 of the whale's size (scaled) either side.
    const float S = 420 * 1.5f;
    EXPECT_TRUE(DesktopClick(sc.t, {900 + 0.46f * S - 2, 500}));
    EXPECT_TRUE(DesktopClick(sc.t, {900, 500 - 0.17f * S + 2}));
    EXPECT_FALSE(DesktopClick(sc.t, {900 + 0.46f * S + 2, 500}));
    EXPECT_FALSE(DesktopClick(sc.t, {900, 500 - 0.17f * S - 2}));
    EXPECT_EQ(3, reactions.clicks);
    sc.t.whale.opacity = 0.15f;  // still fading in
    EXPECT_TRUE(DesktopClick(sc.t, {900, 500}));
    EXPECT_EQ(3, reactions.clicks);
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
}

TEST(DesktopClick, AWalkingCrabTakesTheClickAfterTheFish) {
    // Scale 1.5: the crab lands on the sand, walks, and a click on its shell makes it jump.
    Scene sc(false, 1.5f);
    sc.Record(true);
    SpawnCrab(sc.t);
    // Time to fall and land: only a crab on the ground jumps when clicked.
    sc.Run(2.0f);
    ASSERT_FALSE(sc.t.crabs[0].airborne);
    const float F = 1620 - 12 * 1.5f;
    ASSERT_EQ(F, sc.t.crabs[0].position.y);
    // A copy, so the grounded crab can be put back after the jump for the fish check below.
    const Crab before = sc.t.crabs[0];
    const float l = 1.5f * before.size;
    // 13 * l above the feet is the centre of the shell's ellipse. 23 * l to the side is just
    // beyond its half-width of 22 * l.
    const Vec2 onIt{before.position.x, before.position.y - 13 * l};
    const Vec2 beside{before.position.x + 23 * l, before.position.y - 13 * l};
    EXPECT_FALSE(DesktopClick(sc.t, beside));
    EXPECT_EQ(0u, sc.fx.CountSound(sound::Sfx::Chirp));
    ASSERT_TRUE(DesktopClick(sc.t, onIt));
    const Crab& c = sc.t.crabs[0];
    EXPECT_EQ(0.9f, c.jumpTime);
    EXPECT_TRUE(c.airborne);
    EXPECT_FLOAT_EQ(-330 * l, c.velocity.y);
    EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Chirp));
    ASSERT_EQ(1u, sc.progress.DailyCount(DailyTaskType::Crab));
    // A fish over the same point is greeted instead: fish come before crabs.
    sc.t.crabs[0] = before;
    sc.AddFish(u"sky", onIt);
    ASSERT_TRUE(DesktopClick(sc.t, onIt));
    EXPECT_EQ(1, sc.t.fish[0].pokeCount);
    EXPECT_FALSE(sc.t.crabs[0].airborne);
    // Through the frame update: a fresh press on the crab is a click.
    sc.t.fish.clear();
    // One step with the button up and the cursor on the crab, so the next press is fresh. The crab
    // walks meanwhile, so its position is read again for the click.
    sc.desktop.cursor = onIt;
    sc.Step(0.05f);
    ClickThroughUpdate(sc, {sc.t.crabs[0].position.x, sc.t.crabs[0].position.y - 13 * l});
    EXPECT_EQ(2u, sc.progress.DailyCount(DailyTaskType::Crab));
    EXPECT_GE(sc.t.activityTime, 0.9f);
}

TEST(CrabHit, EllipseAboveTheFeet) {
    Crab c;
    c.position = {400, 1068};
    c.size = 1;
    // The centre is 13 px above the feet: 15 px further up misses and 13 hits. Sideways the limit
    // is 22.
    EXPECT_FALSE(CrabHit(c, {400, 1068 - 13 - 15}, 1));
    EXPECT_TRUE(CrabHit(c, {400, 1068 - 13 - 13}, 1));
    EXPECT_TRUE(CrabHit(c, {400 + 21, 1068 - 13}, 1));
    EXPECT_FALSE(CrabHit(c, {400 + 23, 1068 - 13}, 1));
    EXPECT_TRUE(CrabHit(c, {400 + 43, 1068 - 26}, 2));  // 22 and 13 px times the scale
    EXPECT_FALSE(CrabHit(c, {400 + 45, 1068 - 26}, 2));
}

TEST(ClickCrab, CrabJumps) {
    Scene sc(false);
    sc.Record(true);
    Crab c;
    c.position = {400, 1068};
    c.size = 1;
    // Values a jump has to clear, set here so that the reset shows.
    c.ledgeWindow = 7;
    c.riderOf = 2;
    c.rideTime = 3;
    sc.t.crabs = {c, c};
    ClickCrab(sc.t, 0);
    const Crab& d = sc.t.crabs[0];
    EXPECT_TRUE(d.airborne);
    EXPECT_EQ(-330.0f, d.velocity.y);
    EXPECT_EQ(0.0f, d.velocity.x);
    EXPECT_EQ(0u, d.ledgeWindow);
    EXPECT_EQ(0.9f, d.jumpTime);
    EXPECT_EQ(-1, d.riderOf);
    EXPECT_EQ(0.0f, d.rideTime);
    EXPECT_EQ(1.0f, d.landingSquash);
    EXPECT_FALSE(sc.t.crabs[1].airborne);  // only the one clicked
    ASSERT_EQ(1u, sc.progress.daily.size());
    EXPECT_EQ(DailyTaskType::Crab, sc.progress.daily[0].type);
    EXPECT_EQ(Vec2(400, 1048), sc.progress.daily[0].point);
    // The crab is still airborne, so the click chirps but leaves its velocity alone.
    sc.t.crabs[0].velocity = {30, 100};  // in the air: no second jump
    ClickCrab(sc.t, 0);
    EXPECT_EQ(Vec2(30, 100), sc.t.crabs[0].velocity);
    EXPECT_EQ(2u, sc.fx.CountSound(sound::Sfx::Chirp));
    ClickCrab(sc.t, 2);  // past the end: nothing
    EXPECT_EQ(2u, sc.fx.CountSound(sound::Sfx::Chirp));
}

struct LevelCase {
    int loveBefore;
    int loveAfter;
    int level;  // 0: no level-up
};

// Each fish starts with loveBefore and is greeted once. The last three rows start on a threshold,
// so their point must not level up again.
TEST(Friendship, LevelUpsAtOneFourTenTwentyThirtyFive) {
    const LevelCase cases[] = {{0, 1, 1},   {3, 4, 2}, {9, 10, 3}, {19, 20, 4},
                               {34, 35, 5}, {1, 2, 0}, {4, 5, 0},  {35, 36, 0}};
    for (const LevelCase& c : cases) {
        Scene sc(false);
        sc.Record(true);
        sc.AddFish(u"sky", {900, 500}, 0, c.loveBefore);
        PokeFish(sc.t, 0, {890, 500});
        const Fish& f = sc.t.fish[0];
        SCOPED_TRACE(c.loveBefore);
        EXPECT_EQ(c.loveAfter, f.love);
        EXPECT_EQ(c.loveAfter, sc.records.fish[0].love);
        EXPECT_EQ(180.0f, f.loveCooldown);
        const size_t hearts = sc.fx.Count(Kind::Heart);
        if (c.level > 0) {
            EXPECT_EQ(4u, hearts);
            EXPECT_EQ(4.0f, f.happyTime);
            const auto* pop = sc.fx.Last(Kind::TextPopup);
            ASSERT_NE(nullptr, pop);
            EXPECT_EQ(u"Lv." + std::u16string(1, static_cast<char16_t>(u'0' + c.level)) + u" ♥",
                      pop->text);
            EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::FriendUp));
            float delays = 0;
            for (const auto& e : sc.fx.events)
                if (e.kind == Kind::Heart) delays += e.extra;
            // 0 for the greeting's heart, then 0.12 + 0.24 + 0.36 for the three of the level-up.
            EXPECT_NEAR(0.72f, delays, 1e-5f);
        } else {
            EXPECT_EQ(1u, hearts);
            EXPECT_EQ(3.0f, f.happyTime);
            EXPECT_EQ(0u, sc.fx.Count(Kind::TextPopup));
        }
        EXPECT_EQ(c.level == 5 ? 1u : 0u, sc.progress.unlocked.size());
        if (c.level == 5) {
            EXPECT_EQ("ACH_BEST_FRIEND", sc.progress.unlocked[0]);
        }
    }
}

TEST(Friendship, OnePointPer180Seconds) {
    Scene sc(false);
    sc.AddFish(u"sky", {900, 500});
    PokeFish(sc.t, 0, {890, 500});
    EXPECT_EQ(1, sc.t.fish[0].love);
    // 0.05 s short of the cooldown, so the next greeting gives no point.
    for (int i = 0; i < 3599; ++i) UpdateFish(sc.t, 0, 0.05f);  // 179.95 s
    PokeFish(sc.t, 0, {sc.t.fish[0].position.x - 5, sc.t.fish[0].position.y});
    EXPECT_EQ(1, sc.t.fish[0].love);
    // One step should end the cooldown; the second covers the rounding gathered over 3600 steps.
    UpdateFish(sc.t, 0, 0.05f);
    UpdateFish(sc.t, 0, 0.05f);
    PokeFish(sc.t, 0, {sc.t.fish[0].position.x - 5, sc.t.fish[0].position.y});
    EXPECT_EQ(2, sc.t.fish[0].love);
    // Not recorded: the fish's record is left alone and nothing is counted.
    EXPECT_EQ(0, sc.records.fish[0].love);
    EXPECT_EQ(0, sc.progress.pokes);
}

TEST(Friendship, ClickingEverySecondReachesLoveFourAfter540Seconds) {
    Scene sc(false);
    sc.Record(true);
    sc.AddFish(u"sky", {900, 500});
    sc.desktop.cursor = {900, 500};
    sc.Run(0.5f);
    int loveAt539 = -1;
    // Points come at about 0, 180, 360 and 540 s, one cooldown apart. The few seconds past 540
    // leave room for rounding.
    for (int second = 0; second < 546; ++second) {
        sc.desktop.cursor = sc.t.fish[0].position;
        sc.desktop.button = true;
        sc.Step(0.05f);
        sc.desktop.button = false;
        sc.Run(0.95f);
        if (second == 0) {
            EXPECT_EQ(1, sc.t.fish[0].love);
        }
        if (second == 538) loveAt539 = sc.t.fish[0].love;
    }
    EXPECT_EQ(3, loveAt539);
    EXPECT_EQ(4, sc.t.fish[0].love);
    EXPECT_EQ(4, sc.records.fish[0].love);
    EXPECT_EQ(2u, sc.fx.CountSound(sound::Sfx::FriendUp));  // levels 1 and 2
    // Clicks 1 s apart stay in one row. 546 / 5 is whole-number division, 109 startles, so 437
    // greetings count.
    EXPECT_EQ(546 - 546 / 5, sc.progress.pokes);  // every fifth click of a row startles
}

TEST(Friendship, StartleDartsAwayFromTheClick) {
    Scene sc(false, 1, 51);
    sc.AddFish(u"sky", {900, 500});
    // Four greetings fill the row; the next click is the fifth and startles. It comes from the
    // left, 880 against 900, so the fish darts right.
    for (int i = 0; i < 4; ++i) PokeFish(sc.t, 0, {880, 500});
    PokeFish(sc.t, 0, {880, 500});
    EXPECT_EQ(Vec2(1, 0), sc.t.fish[0].fleeDirection);
    EXPECT_EQ(0.6f, sc.t.fish[0].fleeTime);
    // A click right on its centre: a random side.
    Rng ref(51);
    const float side = ref.Uniform() < 0.5f ? 1.0f : -1.0f;
    for (int i = 0; i < 4; ++i) PokeFish(sc.t, 0, {880, 500});
    PokeFish(sc.t, 0, {900.5f, 500});
    EXPECT_EQ(Vec2(side, 0), sc.t.fish[0].fleeDirection);
    const auto* bubble = sc.fx.Last(Kind::Bubble);
    ASSERT_NE(nullptr, bubble);
    EXPECT_EQ(3.0f, bubble->size);
}

TEST(Friendship, GreetingTurnsTheFishToTheClick) {
    const float s = 1.5f;
    Scene sc(false, s, 53);
    // Angle 0 points right. Height grows downwards, so a click 100 px above turns the fish to -kPi
    // / 2.
    sc.AddFish(u"sky", {900, 500}).wanderAngle = 0;
    PokeFish(sc.t, 0, {900, 400});
    EXPECT_FLOAT_EQ(-kPi / 2, sc.t.fish[0].wanderAngle);
    EXPECT_EQ(0.6f, sc.t.fish[0].gulpTime);
    EXPECT_EQ(0.5f, sc.t.fish[0].turnTime);
    // The greeting's heart, then the first level's three, drawn size first, then x.
    std::vector<const RecordingEffects::Event*> hearts;
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::Heart) hearts.push_back(&e);
    ASSERT_EQ(4u, hearts.size());
    // 500 - 23.58 - 75 = 401.42: above the fish by a part that grows with its size of 12 and a
    // fixed part, both scaled.
    const float h = 500 - (0.56f + 0.75f) * 12 * s - 50 * s;
    EXPECT_EQ(Vec2(900, h), hearts[0]->position);
    EXPECT_EQ(7 * s, hearts[0]->size);
    EXPECT_EQ(0.0f, hearts[0]->extra);
    // Starts from the scene's seed, so neither the turn nor the greeting's heart may use a random
    // draw.
    Rng ref(53);
    // From 1, as index 0 is the greeting's own heart; the delays run 0.12, 0.24, 0.36 s.
    for (int i = 1; i <= 3; ++i) {
        const float size = ref.Uniform(6, 9) * s;
        const float x = 900 + ref.Uniform(-14, 14) * s;
        EXPECT_FLOAT_EQ(size, hearts[size_t(i)]->size) << i;
        EXPECT_FLOAT_EQ(x, hearts[size_t(i)]->position.x) << i;
        EXPECT_EQ(h, hearts[size_t(i)]->position.y) << i;
        EXPECT_FLOAT_EQ(0.12f * float(i), hearts[size_t(i)]->extra) << i;
    }
    const auto* pop = sc.fx.Last(Kind::TextPopup);
    ASSERT_NE(nullptr, pop);
    EXPECT_EQ(u"Lv.1 ♥", pop->text);
    EXPECT_EQ(Vec2(900, h - 14 * s), pop->position);
    EXPECT_FALSE(pop->flag);
    EXPECT_EQ(Vec2(900, 500), sc.fx.Last(Kind::Sparkles)->position);
    EXPECT_EQ(8, sc.fx.Last(Kind::Sparkles)->number);
    // The chirp plays at 0.55, so 0.6 shows that the level-up sound comes last.
    EXPECT_FLOAT_EQ(0.6f, sc.fx.Last(Kind::Sound)->size);
}

}  // namespace
}  // namespace bw
