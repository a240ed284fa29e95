#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include "base/lang.h"
#include "tank/fish.h"
#include "tank/food.h"
#include "tank/tests/fish_scene.h"

namespace bw {
namespace {

using test::FishFinite;
using test::MakeView;
using test::MakeWindow;
using test::Scene;

// --- Food range and speed ------------------------------------------------------------

struct ChaseCase {
    const char16_t* species;
    float scale;
    float distance;  // unscaled
    bool chases;
    float minTop, maxTop;  // unscaled bounds of the fastest speed seen
};

TEST(FishFood, LemonSeesFurtherAndSwimsFaster) {
    const ChaseCase cases[] = {
        {u"lemon", 1, 600, true, 2.2f * 60, 2.2f * 1.2f * 60},
        {u"lemon", 1, 630, false, 0, 1.8f * 60},
        {u"tangerine", 1, 470, true, 1.8f * 60, 2.2f * 60},
        {u"tangerine", 1, 500, false, 0, 1.8f * 60},
        {u"lemon", 2, 600, true, 2.2f * 60, 2.2f * 1.2f * 60},
        {u"tangerine", 2, 500, false, 0, 1.8f * 60},
    };
    for (const ChaseCase& c : cases) {
        Scene sc(false, c.scale);
        const float s = c.scale;
        const Vec2 home{300 * s, 500 * s};
        sc.AddFish(c.species, home).wanderAngle = 0;
        sc.AddPellet({(300 + c.distance) * s, 500 * s});
        float top = 0;
        for (int i = 0; i < 50; ++i) {     // 2.5 s: close enough to the top speed
            sc.t.fish[0].position = home;  // the distance stays as given
            sc.Step(0.05f);
            top = std::max(top, sc.t.fish[0].velocity.Length() / s);
        }
        SCOPED_TRACE(testing::Message()
                     << "species " << (c.species[0] == u'l') << " d " << c.distance << " s " << s);
        EXPECT_EQ(1u, sc.t.pellets.size());
        EXPECT_GT(top, c.minTop);
        EXPECT_LE(top, c.maxTop + 0.01f);
        if (c.chases) {
            EXPECT_LT(std::fabs(sc.t.fish[0].velocity.y), 1.0f * s);  // straight at it
        }
    }
}

// A pellet is eaten when it is closer than 0.9 x size (scaled); exactly that far is not
// yet close enough. The fish stands its reach from the left edge so the distances are exact.
TEST(FishFood, APelletIsEatenOnlyWithinTheMouthsReach) {
    for (const float s : {1.0f, 1.5f}) {
        for (const bool closer : {false, true}) {
            Scene sc(false, s);
            Fish& f = sc.AddFish(u"sky", {0, 500 * s});
            const float reach = 0.9f * f.size * s;
            f.position.x = reach;
            const float x = closer ? std::nextafter(2 * reach, 0.0f) : 2 * reach;
            sc.AddPellet({x, 500 * s});
            UpdateFish(sc.t, 0, 0.05f);
            EXPECT_EQ(closer, sc.t.pellets[0].taken) << s;
            EXPECT_EQ(closer, sc.t.fish[0].fullTime > 0) << s;
        }
    }
}

TEST(FishFood, OneGrowingMealPer600Seconds) {
    Scene sc(false);
    sc.Record(true);
    sc.AddFish(u"sky", {900, 500});
    int eaten = 0;
    auto feedFor = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / 0.05f); ++i) {
            // The food is kept at the fish's mouth, so it eats whenever it is not full.
            if (sc.t.pellets.empty()) sc.AddPellet(sc.t.fish[0].position);
            sc.t.pellets[0].position = sc.t.fish[0].position;
            const size_t before = sc.t.pellets.size();
            sc.Step(0.05f);
            eaten += static_cast<int>(before - sc.t.pellets.size());
        }
    };
    feedFor(100);
    EXPECT_GE(eaten, 10);  // fish are full for 6 to 10 s after each meal
    EXPECT_EQ(1, sc.t.fish[0].meals);
    EXPECT_EQ(1, sc.records.fish[0].meals);
    EXPECT_EQ(eaten, sc.progress.feeds);
    EXPECT_EQ(1, sc.progress.coinAdds);
    EXPECT_DOUBLE_EQ(1.0, sc.progress.coins);
    EXPECT_EQ(0, sc.progress.coinCommits);  // a meal waits for the next save
    EXPECT_EQ(static_cast<size_t>(eaten), sc.fx.CountSound(sound::Sfx::Eat));
    EXPECT_FLOAT_EQ(FishSizeFor(*FindSpecies(u"sky"), 1), sc.t.fish[0].size);
    feedFor(510);  // past 600 s since the first meal
    EXPECT_EQ(2, sc.t.fish[0].meals);
    EXPECT_EQ(2, sc.progress.coinAdds);
}

struct RewardCase {
    int love;
    double multiplier;
    double coins;
    const char16_t* text;
};

TEST(FishFood, MealRewardFollowsFriendshipAndMultiplier) {
    const RewardCase cases[] = {
        {0, 1, 1, u"+1"},     {35, 1, 2, u"+2"},     {34, 1, 1, u"+1"},
        {0, 1.3, 1.3, u"+1"}, {35, 1.3, 2.6, u"+3"}, {0, 0.2, 0.2, u"+1"},
    };
    for (const RewardCase& c : cases) {
        Scene sc(false);
        sc.Record(true);
        sc.progress.multiplier = c.multiplier;
        Fish& f = sc.AddFish(u"sky", {900, 500}, 3, c.love);
        sc.AddPellet(f.position);
        UpdateFish(sc.t, 0, 0.016f);
        EXPECT_DOUBLE_EQ(c.coins, sc.progress.coins) << c.love << " " << c.multiplier;
        const auto* pop = sc.fx.Last(RecordingEffects::Kind::TextPopup);
        ASSERT_NE(nullptr, pop);
        EXPECT_EQ(std::u16string(c.text), pop->text);
        EXPECT_TRUE(pop->flag);
    }
}

TEST(FishFood, TwentiethMealGrowsTheFishUp) {
    for (Lang lang : {Lang::English, Lang::Japanese}) {
        SetCurrentLang(lang);
        Scene sc(false);
        sc.Record(true);
        Fish& f = sc.AddFish(u"clown", {900, 500}, 19);
        sc.AddPellet(f.position);
        UpdateFish(sc.t, 0, 0.016f);
        const Fish& g = sc.t.fish[0];
        EXPECT_EQ(20, g.meals);
        EXPECT_FLOAT_EQ(FindSpecies(u"clown")->adultSize, g.size);
        EXPECT_EQ(1, sc.progress.adults);
        const auto* pop = sc.fx.Last(RecordingEffects::Kind::TextPopup);
        ASSERT_NE(nullptr, pop);
        EXPECT_EQ(lang == Lang::English ? std::u16string(u"GROWN!") : std::u16string(u"おとな！"),
                  pop->text);
        EXPECT_EQ(1u, sc.fx.CountSound(sound::Sfx::Sparkle));
        EXPECT_EQ(1u, sc.fx.Count(RecordingEffects::Kind::Sparkles));
    }
    SetCurrentLang(Lang::English);
}

TEST(FishFood, NoProgressNoCoinsButTheRewardShows) {
    Scene sc(false, 1.5f, 8);
    sc.Record(false);
    Fish& f = sc.AddFish(u"sky", {900, 500}, 19);
    sc.AddPellet(f.position);
    UpdateFish(sc.t, 0, 0.016f);
    const Fish& g = sc.t.fish[0];
    EXPECT_EQ(20, g.meals);
    EXPECT_EQ(19, sc.records.fish[0].meals);
    EXPECT_EQ(0, sc.progress.coinAdds);
    EXPECT_EQ(0, sc.progress.feeds);
    EXPECT_EQ(0, sc.progress.adults);
    // The draws: the wander step, then the meal's full time.
    Rng ref(8);
    ref.Uniform();
    EXPECT_FLOAT_EQ(ref.Uniform(6, 10), g.fullTime);
    EXPECT_EQ(0.6f, g.gulpTime);
    EXPECT_EQ(600.0f, g.growthCooldown);
    // The bubble above the fish as it ate (18.65 px at 19 meals), "+1" and "GROWN!" above
    // the grown fish (19 px), all sized by the scale.
    using Kind = RecordingEffects::Kind;
    const auto* bubble = sc.fx.Last(Kind::Bubble);
    ASSERT_NE(nullptr, bubble);
    EXPECT_FLOAT_EQ(2.5f * 1.5f, bubble->size);
    EXPECT_FLOAT_EQ(500 - 0.4f * 18.65f * 1.5f, bubble->position.y);
    EXPECT_FALSE(bubble->faster);
    ASSERT_EQ(2u, sc.fx.Count(Kind::TextPopup));
    std::vector<const RecordingEffects::Event*> pops;
    for (const auto& e : sc.fx.events)
        if (e.kind == Kind::TextPopup) pops.push_back(&e);
    EXPECT_EQ(u"+1", pops[0]->text);
    EXPECT_FLOAT_EQ(500 - 1.1f * 19 * 1.5f, pops[0]->position.y);
    EXPECT_FLOAT_EQ(500 - 1.1f * 19 * 1.5f - 18 * 1.5f, pops[1]->position.y);
    EXPECT_FALSE(pops[1]->flag);
    EXPECT_EQ(8, sc.fx.Last(Kind::Sparkles)->number);
    const auto* grownSound = sc.fx.Last(Kind::Sound);
    EXPECT_EQ(sound::Sfx::Sparkle, grownSound->sfx);
    EXPECT_FLOAT_EQ(0.55f, grownSound->size);
}

TEST(FishFood, CrumbIsABiteWithoutGrowth) {
    Scene sc(false, 1.5f, 9);
    sc.Record(true);
    Fish& f = sc.AddFish(u"sky", {900, 500});
    sc.AddPellet(f.position, true, true);
    UpdateFish(sc.t, 0, 0.016f);
    const Fish& g = sc.t.fish[0];
    EXPECT_TRUE(sc.t.pellets[0].taken);
    EXPECT_EQ(0, g.meals);
    // The draws: the wander step, the bite's pitch, then its full time.
    Rng ref(9);
    ref.Uniform();
    const float pitch = ref.Uniform(1.05f, 1.25f);
    EXPECT_FLOAT_EQ(ref.Uniform(1.2f, 2.2f), g.fullTime);
    EXPECT_EQ(0.45f, g.gulpTime);
    EXPECT_EQ(0.0f, g.growthCooldown);
    EXPECT_EQ(0, sc.progress.feeds);
    ASSERT_EQ(1u, sc.fx.CountSound(sound::Sfx::Bloop));
    const auto* snd = sc.fx.Last(RecordingEffects::Kind::Sound);
    EXPECT_FLOAT_EQ(pitch, snd->extra);
    EXPECT_FLOAT_EQ(0.25f, snd->size);
    const auto* bubble = sc.fx.Last(RecordingEffects::Kind::Bubble);
    ASSERT_NE(nullptr, bubble);
    EXPECT_TRUE(bubble->faster);
    EXPECT_FLOAT_EQ(2.2f * 1.5f, bubble->size);
    EXPECT_FLOAT_EQ(500 - 0.4f * 12 * 1.5f, bubble->position.y);
    EXPECT_EQ(0u, sc.fx.Count(RecordingEffects::Kind::TextPopup));
}

TEST(FishFood, EatComboRaisesThePitch) {
    Scene sc(false);
    const float pitches[] = {1.0f, 1.12f, 1.26f, 1.5f, 1.5f};
    for (int i = 0; i < 5; ++i) sc.AddFish(u"sky", {200.0f + 300 * static_cast<float>(i), 500});
    for (int i = 0; i < 5; ++i) {
        sc.AddPellet(sc.t.fish[static_cast<size_t>(i)].position);
        UpdateFish(sc.t, static_cast<size_t>(i), 0.016f);
        const auto* snd = sc.fx.Last(RecordingEffects::Kind::Sound);
        ASSERT_NE(nullptr, snd);
        EXPECT_EQ(sound::Sfx::Eat, snd->sfx);
        EXPECT_FLOAT_EQ(pitches[i], snd->extra) << i;
    }
    sc.t.eatComboTime = 0;  // the combo ran out
    sc.AddPellet(sc.t.fish[0].position);
    sc.t.fish[0].fullTime = 0;
    UpdateFish(sc.t, 0, 0.016f);
    EXPECT_FLOAT_EQ(1.0f, sc.fx.Last(RecordingEffects::Kind::Sound)->extra);
    EXPECT_EQ(2.0f, sc.t.eatComboTime);
    sc.t.eatComboTime = 0.5f;  // a meal within the combo's last half second still counts
    sc.AddPellet(sc.t.fish[1].position);
    sc.t.fish[1].fullTime = 0;
    UpdateFish(sc.t, 1, 0.016f);
    EXPECT_FLOAT_EQ(1.12f, sc.fx.Last(RecordingEffects::Kind::Sound)->extra);
}

TEST(FishFood, TwoFishOnePelletFirstInListEats) {
    Scene sc(false);
    sc.AddFish(u"sky", {900, 500});
    sc.AddFish(u"sky", {900, 500});
    sc.AddPellet({900, 500});
    sc.AddPellet({1100, 500});
    UpdateAllFish(sc.t, 0.016f);
    EXPECT_EQ(1, sc.t.fish[0].meals);
    EXPECT_EQ(0, sc.t.fish[1].meals);
    EXPECT_EQ(0, sc.t.fish[1].fullTime);
    EXPECT_TRUE(sc.t.pellets[0].taken);
    EXPECT_FALSE(sc.t.pellets[1].taken);
    EXPECT_GT(sc.t.fish[1].velocity.x, 0);  // already on its way to the other pellet
}

// --- Schooling -----------------------------------------------------------------------

struct SchoolCase {
    const char16_t* species;
    const char16_t* other;  // same wandering, different species
    float gap;              // unscaled
    int expect;             // +1 apart, -1 together, 0 untouched
    float scale = 1;
};

float PairGap(const char16_t* a, const char16_t* b, float gap, float scale) {
    Scene sc(false, scale, 99);
    Fish& f0 = sc.AddFish(a, {900, 500});
    f0.wanderAngle = -kPi / 2;
    Fish& f1 = sc.AddFish(b, {900 + gap * scale, 500});
    f1.wanderAngle = -kPi / 2;
    for (int i = 0; i < 60; ++i) UpdateAllFish(sc.t, 1.0f / 60);
    return (sc.t.fish[1].position - sc.t.fish[0].position).Length();
}

TEST(FishSchool, OnlyTheSameSpeciesSchools) {
    const SchoolCase cases[] = {
        {u"tangerine", u"sky", 20, +1}, {u"neon", u"sky", 20, +1},  {u"neon", u"sky", 34, -1},
        {u"tangerine", u"sky", 45, -1}, {u"neon", u"sky", 140, -1}, {u"tangerine", u"sky", 140, 0},
        // The reaches grow with the scale: the same unscaled gaps, the same outcomes.
        {u"tangerine", u"sky", 20, +1, 1.5f}, {u"neon", u"sky", 20, +1, 1.5f},
        {u"tangerine", u"sky", 45, -1, 1.5f}, {u"neon", u"sky", 140, -1, 1.5f},
        {u"tangerine", u"sky", 140, 0, 1.5f},
    };
    for (const SchoolCase& c : cases) {
        const float same = PairGap(c.species, c.species, c.gap, c.scale);
        const float mixed = PairGap(c.species, c.other, c.gap, c.scale);
        SCOPED_TRACE(testing::Message() << "gap " << c.gap << " scale " << c.scale << " same "
                                        << same << " mixed " << mixed);
        if (c.expect > 0) {
            EXPECT_GT(same, mixed + 5);
        }
        if (c.expect < 0) {
            EXPECT_LT(same, mixed - 0.5f);
        }
        if (c.expect == 0) {
            EXPECT_EQ(same, mixed);
        }
    }
}

TEST(FishSchool, AnotherSpeciesNearbyChangesNothing) {
    auto run = [](float otherX) {
        Scene sc(false, 1, 5);
        sc.AddFish(u"tangerine", {900, 500}).wanderAngle = 1;
        sc.AddFish(u"sky", {otherX, 500}).wanderAngle = 1;
        for (int i = 0; i < 120; ++i) UpdateAllFish(sc.t, 1.0f / 60);
        return sc.t.fish[0].position;
    };
    EXPECT_EQ(run(1500), run(910));
}

// --- Favourite spots and the whale ------------------------------------------------------

// How far the first fish ends from `aim` after 1 s, from the same start under one seed.
float EndDistance(const std::function<void(Scene&)>& setUp, Vec2 aim, float scale = 1) {
    Scene sc(false, scale, 61);
    sc.AddFish(u"mint", {900, 500}).wanderAngle = kPi / 2;
    setUp(sc);
    for (int i = 0; i < 20; ++i) UpdateAllFish(sc.t, 0.05f);
    return (sc.t.fish[0].position - aim).Length();
}

TEST(FishSpots, MintSwimsTowardsAStandingCrab) {
    const Vec2 crab{1100, 520};
    const Vec2 aim{crab.x, crab.y - 34};
    auto withCrab = [&](bool airborne, Vec2 at) {
        return [=](Scene& sc) {
            Crab c;
            c.position = at;
            c.airborne = airborne;
            sc.t.crabs.push_back(c);
        };
    };
    const float none = EndDistance([](Scene&) {}, aim);
    EXPECT_LT(EndDistance(withCrab(false, crab), aim), none - 5);
    EXPECT_EQ(none, EndDistance(withCrab(true, crab), aim));  // a falling crab is no spot
    const Vec2 far{1190, 520};                                // 290 px away
    EXPECT_EQ(EndDistance([](Scene&) {}, far), EndDistance(withCrab(false, far), far));
    // The crab is sought within 280 px and left alone within 55 px, both scaled.
    struct Case {
        float scale, dx;  // the crab stands dx right of the fish and 20 px lower
        bool pulls;
    };
    const Case cases[] = {{1, 70, true},     {1.5f, 70, false}, {1.5f, 400, true},
                          {1.5f, 430, false}, {2, 100, false},   {2, 540, true}};
    for (const Case& c : cases) {
        const Vec2 at{900 + c.dx, 520};
        const Vec2 spot{at.x, at.y - 34 * c.scale};
        const float alone = EndDistance([](Scene&) {}, spot, c.scale);
        const float with = EndDistance(withCrab(false, at), spot, c.scale);
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " dx " << c.dx);
        if (c.pulls) {
            EXPECT_LT(with, alone - 2);
        } else {
            EXPECT_EQ(alone, with);
        }
    }
}

TEST(FishSpots, ClownfishVisitTheCoralWhileItIsShown) {
    // The coral stands at 0.36 of the view's width on the floor line; aim 28 px above.
    const Vec2 aim{1920 * DecorPosX(u"coral"), 1068 - 28};
    auto run = [&](int coralState, Vec2 start) {
        Scene sc(false, 1, 62);
        sc.records.decor.Set(u"coral", coralState);
        sc.AddFish(u"clown", start).wanderAngle = 0;
        for (int i = 0; i < 20; ++i) UpdateAllFish(sc.t, 0.05f);
        return (sc.t.fish[0].position - aim).Length();
    };
    const Vec2 mid{aim.x + 300, aim.y - 200};
    EXPECT_LT(run(1, mid), run(0, mid) - 5);
    EXPECT_EQ(run(0, mid), run(2, mid));       // hidden: no pull
    const Vec2 close{aim.x - 60, aim.y - 20};  // nearer than 95 px: left alone
    EXPECT_EQ(run(0, close), run(1, close));
    const Vec2 distant{aim.x + 470, aim.y - 60};
    EXPECT_EQ(run(0, distant), run(1, distant));
}

// The coral's pull over one step from rest: 0.42 U towards the point 28 px (scaled) above
// the coral's place on the floor line, seen as the difference the shown coral makes.
TEST(FishSpots, ClownfishAimJustAboveTheCoral) {
    const float dt = 0.05f;
    for (const float s : {1.0f, 1.5f}) {
        const Vec2 aim{1920 * s * DecorPosX(u"coral"), (1080 - 12 - 28) * s};
        for (const Vec2 off :
             {Vec2{300, -200}, Vec2{-250, -120}, Vec2{100, -60}, Vec2{-400, -150}}) {
            const Vec2 start = aim + off * s;
            auto velocity = [&](int coralState) {
                Scene sc(false, s, 65);
                sc.records.decor.Set(u"coral", coralState);
                sc.AddFish(u"clown", start).wanderAngle = 0.3f;
                UpdateFish(sc.t, 0, dt);
                return sc.t.fish[0].velocity;
            };
            const Vec2 pull = velocity(1) - velocity(2);
            const Vec2 expected =
                (aim - start) * (1 / (aim - start).Length()) * (0.42f * 60 * s * 1.8f * dt);
            EXPECT_NEAR(expected.x, pull.x, 2e-3f) << s << " " << off.x;
            EXPECT_NEAR(expected.y, pull.y, 2e-3f) << s << " " << off.x;
        }
    }
}

TEST(FishWhale, FishNearTheWhaleSwimAlongBehindIt) {
    auto run = [](bool whale, bool resident, float flee) {
        Scene sc(true, 1, 63);
        sc.t.whale.active = whale;
        sc.t.whale.centre = {1200, 500};
        sc.t.whale.direction = 1;
        sc.t.whale.size = 400;
        Fish& f = sc.AddFish(u"sky", {900, 600});
        f.resident = resident;
        f.fleeTime = flee;
        f.fleeDirection = {0, -1};
        const float orbit = f.orbitAngle;
        for (int i = 0; i < 20; ++i) UpdateAllFish(sc.t, 0.05f);
        return std::make_pair(sc.t.fish[0].position, sc.t.fish[0].orbitAngle != orbit);
    };
    // The meeting point is (400 * 0.36 + 42) px behind the centre: x = 1014.
    const auto free = run(true, false, 0);
    const auto alone = run(false, false, 0);
    EXPECT_TRUE(free.second);
    EXPECT_FALSE(alone.second);
    EXPECT_LT(std::fabs(free.first.x - 1014), std::fabs(alone.first.x - 1014));
    EXPECT_FALSE(run(true, true, 0).second);   // strip dwellers stay home
    EXPECT_FALSE(run(true, false, 2).second);  // fleeing fish do not follow
}

TEST(FishEffects, MouthBubblesAndBestFriendSparkles) {
    const float s = 1.5f;
    Scene sc(false, s, 64);
    sc.AddFish(u"sky", {600, 500}, 0, 35);
    sc.AddFish(u"tangerine", {1300, 500}, 0, 20);
    using Kind = RecordingEffects::Kind;
    size_t sparkles = 0, golds = 0, bubbles = 0, seen = 0;
    Vec2 widest;  // the largest sparkle offsets, as fractions of the fish's size
    float biggest = 0, smallest = 1e9f, fastest = 0;
    const Color gold{1.0f, 0.878f, 0.4f, 0.9f}, pink{1.0f, 0.561f, 0.722f, 0.9f};
    for (int i = 0; i < 20000; ++i) {  // 1000 s
        UpdateAllFish(sc.t, 0.05f);
        for (; seen < sc.fx.events.size(); ++seen) {
            const auto& e = sc.fx.events[seen];
            if (e.kind == Kind::Particle) {
                // Only the best friend sparkles, around where it is now.
                const Fish& f = sc.t.fish[0];
                ++sparkles;
                EXPECT_TRUE(e.flag);
                EXPECT_GE(e.extra, 0.55f);
                EXPECT_LT(e.extra, 0.9f);
                const Vec2 off = e.position - f.position;
                ASSERT_LE(std::fabs(off.x), 0.7f * f.size * s + 1e-3f);
                ASSERT_LE(std::fabs(off.y), 0.5f * f.size * s + 1e-3f);
                widest.x = std::max(widest.x, std::fabs(off.x) / (f.size * s));
                widest.y = std::max(widest.y, std::fabs(off.y) / (f.size * s));
                ASSERT_GE(e.size, 1.6f * s);
                ASSERT_LT(e.size, 2.5f * s);
                biggest = std::max(biggest, e.size);
                smallest = std::min(smallest, e.size);
                ASSERT_TRUE(e.colour == gold || e.colour == pink)
                    << e.colour.r << "," << e.colour.g << "," << e.colour.b;
                golds += e.colour == gold ? 1 : 0;
                ASSERT_LE(std::fabs(e.velocity.x), 8 * s);
                ASSERT_LE(e.velocity.y, -10 * s);
                ASSERT_GT(e.velocity.y, -22 * s);
                fastest = std::max(fastest, -e.velocity.y);
                EXPECT_EQ(0.9f, e.colour.a);
            } else if (e.kind == Kind::Bubble) {
                // From one of the mouths: the size ahead of the centre along the heading.
                ++bubbles;
                ASSERT_GE(e.size, 2 * s);
                ASSERT_LT(e.size, 3.5f * s);
                bool fromAMouth = false;
                for (const Fish& f : sc.t.fish) {
                    const Vec2 mouth =
                        f.position + Vec2{std::cos(f.heading), std::sin(f.heading)} * (f.size * s);
                    fromAMouth = fromAMouth || (e.position - mouth).Length() < 1e-3f;
                }
                ASSERT_TRUE(fromAMouth) << e.position.x << "," << e.position.y;
            }
        }
    }
    EXPECT_NEAR(850, static_cast<double>(sparkles), 120);  // 0.85 per second, level 5 only
    EXPECT_NEAR(140, static_cast<double>(bubbles), 45);
    // The draws reach across their whole ranges.
    EXPECT_GT(widest.x, 0.65f);
    EXPECT_GT(widest.y, 0.45f);
    EXPECT_GT(biggest, 2.4f * s);
    EXPECT_LT(smallest, 1.7f * s);
    // Gold or pink with even chance.
    EXPECT_NEAR(0.5, static_cast<double>(golds) / static_cast<double>(sparkles), 0.07);
    EXPECT_GT(fastest, 21 * s);
}

// --- Keeping to the water ------------------------------------------------------------

// At scale 1.5 in a 2880x1620 view with a 165 px strip (top 1455, floor line 1602): where a
// fish heading out of its water gets a new wander angle, drawn right after the wander step.
struct EdgeCase {
    Vec2 position;
    bool resident;
    float wander;
    int redraw;  // 0 none, 1 inwards from the left, 2 from the right, 3 down, 4 up
};

TEST(FishWater, TurnsBackOnlyWhenHeadingOutOfItsWater) {
    const float s = 1.5f, dt = 0.05f;
    const EdgeCase cases[] = {
        {{74, 700}, false, kPi, 1},  // 50 px (scaled) from the left, heading out
        {{76, 700}, false, kPi, 0},  // just inside that margin
        {{75, 700}, false, kPi, 0},  // on it
        {{2805, 700}, false, 0, 0},
        {{74, 700}, false, 0, 0},    // heading in already
        {{2806, 700}, false, 0, 2},  // the right margin
        {{2804, 700}, false, 0, 0},
        {{2806, 700}, false, kPi, 0},
        {{1400, 74}, false, -kPi / 2, 3},  // below the top by less than 50 px (scaled)
        {{1400, 76}, false, -kPi / 2, 0},
        {{1400, 74}, false, kPi / 2, 0},
        {{1400, 1535}, false, kPi / 2, 4},  // within 45 px (scaled) of the floor line
        {{1400, 1533}, false, kPi / 2, 0},
        {{1400, 1535}, false, -kPi / 2, 0},
        // A strip dweller: 24 px below the strip top and 22 px above the floor line.
        {{1400, 1490}, true, -kPi / 2, 3},
        {{1400, 1492}, true, -kPi / 2, 0},
        {{1400, 1570}, true, kPi / 2, 4},
        {{1400, 1568}, true, kPi / 2, 0},
    };
    for (const EdgeCase& c : cases) {
        Scene sc(true, s, 71);
        Fish& f = sc.AddFish(u"sky", c.position);
        f.resident = c.resident;
        f.wanderAngle = c.wander;
        UpdateFish(sc.t, 0, dt);
        Rng ref(71);
        float expect = c.wander + (2 * ref.Uniform() - 1) * 2.2f * dt;
        if (c.redraw == 1) expect = ref.Uniform(-0.4f, 0.4f);
        if (c.redraw == 2) expect = kPi + ref.Uniform(-0.4f, 0.4f);
        if (c.redraw == 3) expect = ref.Uniform(0.4f, 2.7415926f);
        if (c.redraw == 4) expect = -ref.Uniform(0.4f, 2.7415926f);
        EXPECT_FLOAT_EQ(expect, sc.t.fish[0].wanderAngle)
            << c.position.x << "," << c.position.y << " resident " << c.resident;
    }
}

// The idle wish: the wander direction at cruise speed (60 px/s scaled, 46.8 for sakura),
// flattened to 0.55 in open water and 0.3 in the strip.
TEST(FishWater, CruiseFollowsTheWanderAngle) {
    struct Case {
        const char16_t* species;
        bool resident;
        float cruise, flat;
    };
    const Case cases[] = {{u"sky", false, 60, 0.55f}, {u"sakura", false, 46.8f, 0.55f},
                          {u"sky", true, 60, 0.3f}};
    const float s = 1.5f, dt = 0.05f;
    for (const Case& c : cases) {
        Scene sc(true, s, 72);
        Fish& f = sc.AddFish(c.species, {1400, c.resident ? 1530.0f : 700.0f});
        f.resident = c.resident;
        f.wanderAngle = 0.8f;
        UpdateFish(sc.t, 0, dt);
        Rng ref(72);
        const float w = 0.8f + (2 * ref.Uniform() - 1) * 2.2f * dt;
        const float U = c.cruise * s;
        const Vec2 desired{std::cos(w) * U, std::sin(w) * U * c.flat};
        const Vec2 v = desired * (1.8f * dt);  // from rest at steering rate 1.8
        SCOPED_TRACE(testing::Message() << "resident " << c.resident << " cruise " << c.cruise);
        EXPECT_FLOAT_EQ(v.x, sc.t.fish[0].velocity.x);
        EXPECT_FLOAT_EQ(v.y, sc.t.fish[0].velocity.y);
    }
}

// --- Hiding into the strip -------------------------------------------------------------

TEST(FishHide, LingeringBehindAWindowSendsTheFishIntoTheStrip) {
    Scene sc(true);
    const float stripTop = 970;
    sc.t.scriptedWindows = std::vector<WindowInfo>{MakeWindow(7, 500, 100, 1400, 800)};
    sc.AddFish(u"sky", {950, 400}).wanderAngle = 0.2f;
    float hidAt = -1, leftAt = -1;
    for (int i = 0; i < 400; ++i) {
        const bool wasHiding = sc.t.fish[0].hiding;
        sc.Step(0.05f);
        const Fish& f = sc.t.fish[0];
        if (f.hiding && !wasHiding) {
            hidAt = 0.05f * static_cast<float>(i + 1);
            EXPECT_GT(f.coveredTime, 2.0f);
        }
        if (wasHiding && !f.hiding) {
            leftAt = 0.05f * static_cast<float>(i + 1);
            EXPECT_GT(f.position.y, stripTop + 20 - 5);  // it stopped once it got there
            break;
        }
    }
    EXPECT_NEAR(2.05f, hidAt, 0.051f);
    EXPECT_GT(leftAt, hidAt);
    EXPECT_FALSE(sc.t.fish[0].hiding);
}

// One step from rest of a fish that hides, still behind a window: across at half the
// cruise along its wander angle, and 1.3 U towards the middle of the strip (1528.5 at scale
// 1.5: strip top 1455, floor line 1602).
TEST(FishHide, AHidingFishHeadsForTheMiddleOfTheStrip) {
    const float s = 1.5f, dt = 0.05f;
    for (const auto& [y, down] :
         {std::pair{1500.0f, true}, {1528.0f, true}, {1529.0f, false}, {1560.0f, false}}) {
        Scene sc(true, s, 73);
        sc.t.windows = {MakeWindow(7, 1000, 1000, 1800, 1620)};
        Fish& f = sc.AddFish(u"sky", {1400, y});
        f.hiding = true;
        f.wanderAngle = -0.8f;
        UpdateFish(sc.t, 0, dt);
        Rng ref(73);
        const float w = -0.8f + (2 * ref.Uniform() - 1) * 2.2f * dt;
        const float U = 60 * s;
        const Vec2 expected = Vec2{std::cos(w) * 0.5f * U, (down ? 1.3f : -1.3f) * U} * (1.8f * dt);
        EXPECT_TRUE(sc.t.fish[0].hiding);
        EXPECT_FLOAT_EQ(expected.x, sc.t.fish[0].velocity.x) << y;
        EXPECT_FLOAT_EQ(expected.y, sc.t.fish[0].velocity.y) << y;
    }
}

TEST(FishHide, WithoutAStripTheFishStaysWhereItIs) {
    Scene sc(false);
    sc.t.scriptedWindows = std::vector<WindowInfo>{MakeWindow(7, 500, 100, 1400, 800)};
    sc.AddFish(u"sky", {950, 400});
    for (int i = 0; i < 100; ++i) {
        sc.Step(0.05f);
        ASSERT_FALSE(sc.t.fish[0].hiding);
    }
    EXPECT_GT(sc.t.fish[0].coveredTime, 2.0f);
    EXPECT_LT(sc.t.fish[0].position.y, 800);
}

TEST(FishHide, ResidentsAreNeverSentDown) {
    Scene sc(true);
    sc.t.scriptedWindows = std::vector<WindowInfo>{MakeWindow(7, 0, 900, 1920, 1080)};
    Fish& f = sc.AddFish(u"sky", {950, 1010});
    f.resident = true;
    sc.Run(4);
    EXPECT_FALSE(sc.t.fish[0].hiding);
    EXPECT_GT(sc.t.fish[0].coveredTime, 2.0f);
}

// --- Startles ------------------------------------------------------------------------

struct WindowStartleCase {
    float scale;
    float speed;     // px/s
    float distance;  // px from the window's left edge
    bool flees;
};

TEST(FishStartle, FastWindowNearbyScaresTheFish) {
    // clang-format off
    const WindowStartleCase cases[] = {
        {1, 500, 160, true},  {1, 500, 180, false},  {1, 400, 100, false},
        {2, 1000, 330, true}, {2, 1000, 350, false}, {2, 850, 100, false},
        // Exactly 170 px (scaled) away is no longer near.
        {1, 500, 170, false}, {1, 500, 169, true}, {1.5f, 750, 255, false}, {1.5f, 750, 254, true},
        {2, 1000, 340, false},
    };
    // clang-format on
    for (const WindowStartleCase& c : cases) {
        Scene sc(false, c.scale);
        const float s = c.scale;
        const Vec2 home{1000 * s - c.distance, 500 * s};
        sc.AddFish(u"sky", home);
        bool fled = false;
        for (int i = 0; i < 40; ++i) {
            const int top =
                static_cast<int>(std::lround(100 * s + c.speed * static_cast<float>(i) / 60));
            sc.t.scriptedWindows = std::vector<WindowInfo>{
                MakeWindow(3, static_cast<int>(1000 * s), top, static_cast<int>(1400 * s),
                           top + static_cast<int>(900 * s))};
            sc.t.fish[0].position = home;
            sc.Step(1.0f / 60);
            fled = fled || sc.t.fish[0].fleeTime > 0;
        }
        SCOPED_TRACE(testing::Message()
                     << "speed " << c.speed << " d " << c.distance << " s " << s);
        EXPECT_EQ(c.flees, fled);
        if (c.flees) {
            EXPECT_NEAR(1.1f - 1.0f / 60, sc.t.fish[0].fleeTime, 1e-4f);
            const Vec2 dir = sc.t.fish[0].fleeDirection;
            EXPECT_NEAR(-1 / std::sqrt(1.36f), dir.x, 0.02f);  // away, and along the drag
            EXPECT_NEAR(0.6f / std::sqrt(1.36f), dir.y, 0.02f);
        }
    }
}

TEST(FishStartle, FlickedCursorScaresNearbyFish) {
    Scene sc(false);
    sc.AddFish(u"sky", {900, 500});
    sc.AddFish(u"tangerine", {900, 700});
    sc.desktop.cursor = {850, 500};
    sc.Step(0.05f);
    sc.desktop.cursor = {960, 500};  // 2200 px/s smoothed needs a big flick
    sc.t.cursorVelocity = {};
    sc.t.cursorPos = {700, 500};
    sc.Step(0.05f);
    EXPECT_GT(sc.t.fish[0].fleeTime, 0.8f);
    EXPECT_LT(sc.t.fish[0].fleeDirection.x, -0.9f);  // away from the cursor
    EXPECT_EQ(0, sc.t.fish[1].fleeTime);             // 200 px away
}

TEST(FishStartle, AfterFleeingTheFishGathersAgain) {
    Scene sc(false);
    const Vec2 cursor{700, 500};
    sc.desktop.cursor = cursor;
    sc.t.cursorPos = cursor;
    sc.AddFish(u"sky", {760, 500}, 0, 35);
    sc.t.fish[0].fleeTime = 0.6f;
    sc.t.fish[0].fleeDirection = {1, 0};
    for (int i = 0; i < 15; ++i) sc.Step(0.07f);  // frame times that do not divide 0.6
    EXPECT_EQ(0.0f, sc.t.fish[0].fleeTime);
    const float orbit = sc.t.fish[0].orbitAngle;
    sc.Step(0.07f);
    EXPECT_NE(orbit, sc.t.fish[0].orbitAngle);
}

// --- Gathering at a resting cursor ---------------------------------------------------------

struct GatherCase {
    int love;
    float distance;
    float rest;
    bool coveredCursor;
    bool gathers;
};

TEST(FishGather, RestingCursorGathersByFriendship) {
    const GatherCase cases[] = {
        {35, 500, 0.35f, false, true}, {35, 510, 1.0f, false, false}, {0, 275, 0.75f, false, false},
        {0, 275, 0.85f, false, true},  {0, 285, 2.0f, false, false},  {4, 365, 0.65f, false, true},
        {4, 365, 0.55f, false, false}, {35, 100, 2.0f, true, false},
    };
    for (const GatherCase& c : cases) {
        Scene sc(false);
        const Vec2 cursor{700, 500};
        if (c.coveredCursor) sc.SetWindows({MakeWindow(4, 650, 450, 750, 550)});
        const Vec2 home{cursor.x + c.distance, 500};
        sc.AddFish(u"sky", home, 0, c.love);
        sc.desktop.cursor = cursor;
        sc.t.cursorPos = cursor;
        bool gathered = false;
        while (sc.t.cursorRestTime < c.rest - 1e-4f) {
            sc.t.fish[0].position = home;
            const float orbit = sc.t.fish[0].orbitAngle;
            sc.Step(0.05f);
            gathered = sc.t.fish[0].orbitAngle != orbit;
        }
        EXPECT_EQ(c.gathers, gathered) << c.love << " " << c.distance << " " << c.rest;
    }
}

TEST(FishGather, ACursorOutsideTheTankGathersNone) {
    // After the display shrinks the cursor can rest where no view is any more; fish would
    // press against the edge nearest to it. Scale 1.5: the tank is 2880 x 1620.
    struct Case {
        Vec2 cursor, home;
        bool gathers;
    } cases[] = {
        {{2879, 800}, {2700, 800}, true},   {{2881, 800}, {2700, 800}, false},
        {{2700, 1619}, {2700, 1500}, true}, {{2700, 1621}, {2700, 1500}, false},
        {{0, 300}, {100, 300}, true},       {{-1, 300}, {100, 300}, false},
    };
    for (const Case& c : cases) {
        Scene sc(false, 1.5f);
        sc.AddFish(u"sky", c.home, 0, 35);
        sc.desktop.cursor = c.cursor;
        sc.t.cursorPos = c.cursor;
        bool gathered = false;
        for (int i = 0; i < 40; ++i) {
            sc.t.fish[0].position = c.home;
            const float orbit = sc.t.fish[0].orbitAngle;
            sc.Step(0.05f);
            gathered = sc.t.fish[0].orbitAngle != orbit;
        }
        EXPECT_EQ(c.gathers, gathered) << c.cursor.x << "," << c.cursor.y;
    }
}

// One step from rest towards the fish's place on the ring around the cursor: twice the
// distance, at most 1.3 U, nothing within 8 px (scaled).
TEST(FishGather, PullIsTwiceTheDistanceUpToItsCap) {
    const float dt = 0.05f;
    struct Case {
        float scale, distance, speed;  // distance and wished speed unscaled
    } cases[] = {
        {1, 20, 40}, {1, 30, 60},    {1, 38, 76},    {1, 50, 78},     {1, 6, 0},
        {1, 10, 20}, {1.5f, 20, 40}, {1.5f, 35, 70}, {1.5f, 120, 78}, {1.5f, 7, 0},
    };
    for (const Case& c : cases) {
        const float s = c.scale;
        Scene sc(false, s, 66);
        const Vec2 cursor{900 * s, 500 * s};
        sc.t.cursorPos = cursor;
        sc.t.cursorRestTime = 5;
        Fish& f = sc.AddFish(u"sky", {0, 0});
        f.orbitAngle = 0;
        const float orbit = 0.25f * dt;
        const float G = (f.size * 2 + 55) * s;
        const Vec2 place = cursor + Vec2{std::cos(orbit) * G, std::sin(orbit) * G * 0.6f};
        f.position = place + Vec2{0.6f, -0.8f} * (c.distance * s);
        UpdateFish(sc.t, 0, dt);
        const Vec2 expected = Vec2{-0.6f, 0.8f} * (c.speed * s * 1.8f * dt);
        SCOPED_TRACE(testing::Message() << "s " << s << " d " << c.distance);
        EXPECT_NEAR(expected.x, sc.t.fish[0].velocity.x, 2e-3f);
        EXPECT_NEAR(expected.y, sc.t.fish[0].velocity.y, 2e-3f);
    }
}

TEST(FishGather, GatheredFishCircleTheCursor) {
    Scene sc(false);
    sc.desktop.cursor = {900, 500};
    sc.t.cursorPos = sc.desktop.cursor;
    for (int i = 0; i < 6; ++i)
        sc.AddFish(u"sky", {700.0f + 80 * static_cast<float>(i), 420}, 0, 35);
    sc.Run(20);
    for (const Fish& f : sc.t.fish) {
        const Vec2 d = f.position - sc.desktop.cursor;
        EXPECT_LT(d.Length(), 130.0f);  // the ring is (2 size + 55) px wide
        EXPECT_GT(d.Length(), 15.0f);
        EXPECT_LE(std::fabs(f.heading), kPi + 1e-5f);
    }
}

// --- Being called --------------------------------------------------------------------

TEST(FishCall, CalledFishArrivesAndShowsAHeart) {
    // Scale 1.5: a 2880 px strip from 1455 down to 1620, floor line 1602.
    const float s = 1.5f;
    Scene sc(true, s, 3);
    sc.AddFish(u"sky", {1440, 450});
    Rng ref(3);
    const float u = ref.Uniform();
    CallFish(sc.t, 0);
    EXPECT_FLOAT_EQ(720 + u * 1440, sc.t.fish[0].callTarget.x);
    EXPECT_FLOAT_EQ((1455 + 1602) / 2.0f, sc.t.fish[0].callTarget.y);
    EXPECT_GE(sc.t.activityTime, 3.0f);
    EXPECT_GE(sc.t.fish[0].fullTime, 3.0f);
    const Vec2 target = sc.t.fish[0].callTarget;
    float endedAt = -1;
    Vec2 endedFrom;
    for (int i = 0; i < 200 && endedAt < 0; ++i) {
        const Vec2 from = sc.t.fish[0].position;
        sc.Step(0.05f);
        // Steered straight at the target: every step while far away brings it closer.
        const Vec2 to = sc.t.fish[0].position;
        if (i > 2 && (from - target).Length() > 100 * s) {
            EXPECT_LT((to - target).Length(), (from - target).Length() - 0.02f * 60 * s) << i;
        }
        if (sc.t.fish[0].callTime == 0) {
            endedAt = 0.05f * static_cast<float>(i + 1);
            endedFrom = from;
            EXPECT_LT((from - target).Length(), 24 * s);
            EXPECT_GT((from - target).Length(), 16 * s);  // it ends on arrival, not later
        }
    }
    EXPECT_GT(endedAt, 0);
    EXPECT_LT(endedAt, 8.0f);
    EXPECT_EQ(4.0f, sc.t.fish[0].happyTime);
    ASSERT_EQ(1u, sc.fx.Count(RecordingEffects::Kind::Heart));
    // The heart rises from above where the fish was when it arrived (sky: aspect 0.56).
    const auto* heart = sc.fx.Last(RecordingEffects::Kind::Heart);
    EXPECT_FLOAT_EQ(7 * s, heart->size);
    EXPECT_FLOAT_EQ(endedFrom.x, heart->position.x);
    EXPECT_FLOAT_EQ(endedFrom.y - s * 12 * (0.56f + 0.75f) - 50 * s, heart->position.y);
}

TEST(FishCall, CalledFishTooFarAwayGivesUpAfterEightSeconds) {
    Scene sc(false);
    SetTankViews(sc.t, {MakeView(0, 0, 1920, 1080, 1, 0), MakeView(1920, 0, 5760, 1080, 1, 0)});
    sc.AddFish(u"sky", {5700, 500});
    CallFish(sc.t, 0);
    float fastest = 0;
    for (int i = 0; i < 159; ++i) {
        sc.Step(0.05f);
        fastest = std::max(fastest, sc.t.fish[0].velocity.Length());
    }
    EXPECT_NEAR(2.4f * 60, fastest, 0.5f);  // far from the target: the called top speed
    EXPECT_GT(sc.t.fish[0].callTime, 0);
    EXPECT_EQ(0u, sc.fx.Count(RecordingEffects::Kind::Heart));
    sc.Step(0.05f);
    sc.Step(0.05f);
    EXPECT_EQ(0, sc.t.fish[0].callTime);
    EXPECT_GT((sc.t.fish[0].position - sc.t.fish[0].callTarget).Length(), 24.0f);
    EXPECT_EQ(1u, sc.fx.Count(RecordingEffects::Kind::Heart));
    EXPECT_NEAR(4.0f, sc.t.fish[0].happyTime, 0.06f);
}

TEST(FishCall, ACallEndsTheFrameItsTimeReachesZero) {
    Scene sc(false);
    Fish& f = sc.AddFish(u"sky", {300, 500});
    f.callTarget = {1500, 500};
    f.callTime = 0.5f;
    UpdateFish(sc.t, 0, 0.25f);
    EXPECT_EQ(0.25f, sc.t.fish[0].callTime);
    EXPECT_EQ(0u, sc.fx.Count(RecordingEffects::Kind::Heart));
    UpdateFish(sc.t, 0, 0.25f);  // now exactly 0: the call is over, far from its target
    EXPECT_EQ(0.0f, sc.t.fish[0].callTime);
    EXPECT_EQ(1u, sc.fx.Count(RecordingEffects::Kind::Heart));
    EXPECT_EQ(4.0f, sc.t.fish[0].happyTime);
    EXPECT_EQ(0.6f, sc.t.fish[0].gulpTime);
    UpdateFish(sc.t, 0, 0.25f);
    EXPECT_EQ(1u, sc.fx.Count(RecordingEffects::Kind::Heart));
}

TEST(FishCall, TargetAvoidsWindowsAndFallsBackToTheMiddle) {
    {
        Scene sc(false);
        sc.SetWindows({MakeWindow(1, 0, 0, 1000, 1080)});
        sc.AddFish(u"sky", {500, 500});
        CallFish(sc.t, 0);
        EXPECT_GE(sc.t.fish[0].callTarget.x, 1000);
    }
    {
        Scene sc(false);
        sc.SetWindows({MakeWindow(1, 0, 0, 1920, 1080)});
        sc.AddFish(u"sky", {500, 500});
        CallFish(sc.t, 0);
        EXPECT_EQ(Vec2(960, 540), sc.t.fish[0].callTarget);
    }
    {
        Scene sc(false, 1, 77);
        sc.AddFish(u"sky", {500, 500});
        CallFish(sc.t, 3);  // no such fish: nothing drawn, nothing changed
        EXPECT_EQ(0, sc.t.fish[0].callTime);
        Rng ref(77);
        EXPECT_EQ(ref.Next(), sc.t.rng.Next());
    }
    {
        // Every try covered: exactly 40 tries of two draws each, then the middle.
        Scene sc(false, 1, 79);
        sc.SetWindows({MakeWindow(1, 0, 0, 1920, 1080)});
        sc.AddFish(u"sky", {500, 500});
        CallFish(sc.t, 0);
        Rng ref(79);
        for (int i = 0; i < 80; ++i) ref.Next();
        EXPECT_EQ(ref.Next(), sc.t.rng.Next());
    }
    {
        // Without a strip at scale 1.5 (2880x1620, floor line 1602): the margins are scaled.
        Scene sc(false, 1.5f, 78);
        sc.AddFish(u"sky", {500, 500});
        CallFish(sc.t, 0);
        Rng ref(78);
        const float u = ref.Uniform(), v = ref.Uniform();
        EXPECT_FLOAT_EQ(120 + u * (2880 - 120 - 120), sc.t.fish[0].callTarget.x);
        EXPECT_FLOAT_EQ(120 + v * (1602 - 90 - 120), sc.t.fish[0].callTarget.y);
    }
}

// --- Bad input -----------------------------------------------------------------------

TEST(FishRobust, StrangeInputsStayFinite) {
    Scene sc(true);
    sc.SetWindows({MakeWindow(1, 900, 400, 1100, 600)});
    sc.t.windows[0].velocity = {2000, 0};
    sc.AddFish(nullptr, {1000, 500});    // unknown species, at the window's centre
    sc.AddFish(u"neon", {1e7f, -1e7f});  // far outside every view
    sc.AddFish(u"neon", {1e7f, -1e7f});  // the same spot as the one before
    sc.AddFish(u"mint", {300, 300});
    sc.AddPellet({300, 300});  // exactly at a fish
    Crab c;
    c.position = {300, 300};
    sc.t.crabs.push_back(c);
    sc.t.cursorPos = {300, 300};
    sc.t.cursorRestTime = 5;
    for (float dt : {0.0f, 0.05f, 0.0f, 0.05f}) {
        for (size_t i = 0; i < sc.t.fish.size(); ++i) UpdateFish(sc.t, i, dt);
        for (const Fish& f : sc.t.fish) ASSERT_TRUE(FishFinite(f));
    }
    EXPECT_EQ(&SpeciesAt(0), &SpeciesOf(sc.t.fish[0]));
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_LE(sc.t.fish[i].position.x, 1910);
        EXPECT_GE(sc.t.fish[i].position.y, 10);
    }
    // Broken numbers from outside do not stick.
    sc.t.fish[1].position = {NAN, 5};
    sc.t.fish[1].velocity = {INFINITY, 0};
    sc.t.fish[1].heading = NAN;
    UpdateFish(sc.t, 1, 0.05f);
    EXPECT_TRUE(FishFinite(sc.t.fish[1]));
    // A call to a point that is not a number is dropped.
    sc.t.fish[1].callTarget = {NAN, 0};
    sc.t.fish[1].callTime = 5;
    UpdateFish(sc.t, 1, 0.05f);
    EXPECT_EQ(0, sc.t.fish[1].callTime);
    EXPECT_TRUE(test::Finite(sc.t.fish[1].position) && test::Finite(sc.t.fish[1].velocity));
    // A frame time of 0 moves nothing.
    const Vec2 p = sc.t.fish[3].position;
    UpdateFish(sc.t, 3, 0);
    EXPECT_EQ(p, sc.t.fish[3].position);
}

// --- Long runs ---------------------------------------------------------------------

// What the phase of one step adds, from the speed the step ended with.
float PhaseStep(const Fish& f, float dt) {
    return (f.velocity.Length() / 12.0f + 5) * dt;
}

TEST(FishClocks, PhasesStillMoveInATankThatRanForTenDays) {
    Scene sc(false);
    sc.t.runTime = 10 * 86400.0;
    Fish& f = sc.AddFish(u"sky", {900, 500});
    // What floats summed frame by frame would hold after ten days: swimming at about
    // 10 rad/s, and circling a resting cursor at 0.25 rad/s.
    f.swimPhase = 8.64e6f;
    f.orbitAngle = 2.16e5f;
    sc.t.cursorPos = {900, 500};
    sc.t.cursorRestTime = 5;
    const float dt = 1.0f / 60;
    UpdateFish(sc.t, 0, dt);
    for (int i = 0; i < 5; ++i) {
        const float swim = f.swimPhase, orbit = f.orbitAngle;
        UpdateFish(sc.t, 0, dt);
        EXPECT_NEAR(PhaseStep(f, dt), f.swimPhase - swim, 1e-5f);
        EXPECT_NEAR(0.25f * dt, f.orbitAngle - orbit, 1e-6f);  // still gathering
    }
}

TEST(FishClocks, SwimPhaseWrapsByWholePeriodsOnlyPastItsBound) {
    Scene sc(false);
    Fish& f = sc.AddFish(u"sky", {900, 500});
    const float dt = 1.0f / 60;
    f.swimPhase = 5000;  // far beyond any short run, still below the bound: left alone
    UpdateFish(sc.t, 0, dt);
    EXPECT_FLOAT_EQ(5000 + PhaseStep(f, dt), f.swimPhase);

    const float before = std::nextafter(kSwimPhaseWrap, 0.0f);
    f.swimPhase = before;
    UpdateFish(sc.t, 0, dt);
    const double unwrapped = double(before) + PhaseStep(f, dt);
    ASSERT_GE(f.swimPhase, 0.0f);
    ASSERT_LT(f.swimPhase, kSwimPhasePeriod);
    // Every rate the drawing reads the phase at sees no jump.
    for (double rate : {0.7, 0.85, 1.0, 1.3, 1.4, 1.45, 2.0}) {
        EXPECT_NEAR(std::sin(rate * unwrapped), std::sin(rate * f.swimPhase), 0.02) << rate;
        EXPECT_NEAR(std::cos(rate * unwrapped), std::cos(rate * f.swimPhase), 0.02) << rate;
    }
}

// One long frame (0.5 s, scale 1.5): steering reaches the wish and never passes it, facing
// settles on the side of the heading, and the water's edges hold (10 px at the sides and
// the top, 15 px scaled above the floor line 1602).
TEST(FishRobust, ALongFrameNeverOvershoots) {
    const float s = 1.5f;
    Scene sc(false, s);
    Fish& a = sc.AddFish(u"sky", {900, 500});
    a.fleeTime = 1;
    a.fleeDirection = {1, 0};
    Fish& b = sc.AddFish(u"tangerine", {1500, 700});
    b.wanderAngle = b.heading = 0.5f;
    b.facing = -1;
    sc.AddFish(u"lemon", {1e7f, -1e7f});
    sc.AddFish(u"mint", {-1e7f, 1e7f});
    for (size_t i = 0; i < sc.t.fish.size(); ++i) UpdateFish(sc.t, i, 0.5f);
    EXPECT_FLOAT_EQ(420 * s, sc.t.fish[0].velocity.x);
    EXPECT_EQ(0.0f, sc.t.fish[0].velocity.y);
    EXPECT_EQ(1.0f, sc.t.fish[1].facing);
    EXPECT_EQ(Vec2(2870, 10), sc.t.fish[2].position);
    EXPECT_EQ(Vec2(10, 1602 - 15 * s), sc.t.fish[3].position);
}

// --- Replay --------------------------------------------------------------------------

struct Snapshot {
    std::vector<Fish> fish;
    std::vector<FoodPellet> pellets;
    size_t effects = 0;
    u32 nextRandom = 0;
};

// A busy minute at scale 1.5 over two views: a school of neon, a clownfish and its coral,
// a window dragged to and fro, a cursor that sweeps, rests and clicks, feedings, a call and
// the whale passing by.
Snapshot PlayScene(u32 seed) {
    Scene sc(true, 1.5f, seed);
    SetTankViews(sc.t, {sc.t.views[0], MakeView(2880, 0, 4800, 1080, 1, 0)});
    sc.records.decor.Set(u"coral", 1);
    sc.records.settings.crabCount = 0;
    SyncPopulation(sc.t);  // progress not recorded yet: seven random fish
    sc.Record(true);
    for (int i = 0; i < 8; ++i) SpawnFish(sc.t, FindSpecies(u"neon"), 4, false);
    SpawnFish(sc.t, FindSpecies(u"clown"), 20, false);
    SpawnFish(sc.t, FindSpecies(u"lemon"), 0, false);
    auto cursorAt = [](int frame) {
        const float ft = static_cast<float>(frame);
        if (frame >= 300 && frame < 600) return Vec2{1300, 700};  // resting
        return Vec2{1300 + 300 * std::sin(ft * 0.05f), 700 + 100 * std::cos(ft * 0.03f)};
    };
    sc.t.cursorPos = cursorAt(0);
    sc.t.cursorSampled = true;  // the pointer was already there
    for (int frame = 0; frame < 900; ++frame) {
        const float ft = static_cast<float>(frame);
        const int x = 450 + (frame % 100) * 30;  // fast enough to scare fish
        sc.desktop.windows = {MakeWindow(9, x, 300, x + 700, 1000)};
        // Every 40 frames a press on one of the fish, then back to the cursor's path.
        sc.desktop.button = frame % 40 < 2;
        if (frame % 40 == 0) {
            const size_t k = static_cast<size_t>(frame / 40) % sc.t.fish.size();
            sc.desktop.cursor = sc.t.fish[k].position;
        } else if (frame % 40 > 1) {
            sc.desktop.cursor = cursorAt(frame);
        }
        if (frame % 150 == 10) FeedAt(sc.t, {1200 + ft, 450});
        if (frame % 150 == 80) FeedAt(sc.t, {4000 - ft, 300});
        if (frame == 100) CallFish(sc.t, 2);
        sc.t.whale.active = frame >= 400 && frame < 700;
        sc.t.whale.centre = {600 + 3 * ft, 800};
        sc.Step(1.0f / 30);
    }
    return {sc.t.fish, sc.t.pellets, sc.fx.events.size(), sc.t.rng.Next()};
}

TEST(FishReplay, SameSeedSameScene) {
    const Snapshot a = PlayScene(2024);
    const Snapshot b = PlayScene(2024);
    const Snapshot c = PlayScene(2025);
    ASSERT_EQ(a.fish.size(), b.fish.size());
    for (size_t i = 0; i < a.fish.size(); ++i) {
        EXPECT_EQ(a.fish[i].position, b.fish[i].position) << i;
        EXPECT_EQ(a.fish[i].velocity, b.fish[i].velocity) << i;
        EXPECT_EQ(a.fish[i].heading, b.fish[i].heading) << i;
        EXPECT_EQ(a.fish[i].meals, b.fish[i].meals) << i;
        EXPECT_EQ(a.fish[i].love, b.fish[i].love) << i;
        EXPECT_TRUE(FishFinite(a.fish[i]));
    }
    ASSERT_EQ(a.pellets.size(), b.pellets.size());
    for (size_t i = 0; i < a.pellets.size(); ++i)
        EXPECT_EQ(a.pellets[i].position, b.pellets[i].position);
    EXPECT_EQ(a.effects, b.effects);
    EXPECT_EQ(a.nextRandom, b.nextRandom);
    EXPECT_NE(a.fish[0].position, c.fish[0].position);
}

// The same minute as recorded once: where some fish ended, what they ate and how often they
// were greeted. A changed rule anywhere in the fish's frame moves these.
TEST(FishReplay, RecordedSceneEndsWhereItDid) {
    const Snapshot a = PlayScene(2024);
    ASSERT_EQ(17u, a.fish.size());
    struct Pin {
        size_t fish;
        Vec2 position;
    };
    const Pin pins[] = {{0, {1331.041f, 1526.153f}}, {4, {3897.854f, 1045.5f}},
                        {5, {4257.481f, 1045.5f}},   {8, {2484.159f, 1523.922f}},
                        {9, {4642.010f, 130.689f}},  {12, {1230.137f, 1579.5f}},
                        {16, {1223.055f, 1579.5f}}};
    for (const Pin& p : pins) {
        EXPECT_NEAR(p.position.x, a.fish[p.fish].position.x, 0.01f) << p.fish;
        EXPECT_NEAR(p.position.y, a.fish[p.fish].position.y, 0.01f) << p.fish;
    }
    const int meals[17] = {21, 20, 21, 20, 21, 21, 20, 4, 5, 4, 4, 4, 5, 4, 4, 20, 1};
    for (size_t i = 0; i < a.fish.size(); ++i) {
        EXPECT_EQ(meals[i], a.fish[i].meals) << i;
        EXPECT_EQ(1, a.fish[i].love) << i;  // every fish greeted, each once in 180 s
    }
    EXPECT_EQ(60u, a.pellets.size());
    EXPECT_EQ(420u, a.effects);
    EXPECT_EQ(3000057702u, a.nextRandom);
}

}  // namespace
}  // namespace bw
