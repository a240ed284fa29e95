/*
 * Checks how the hour and the setting become night and twilight levels from 0 to 1, and how the
 * current levels then close in on them.
 */
#include <gtest/gtest.h>

#include "tank/night.h"

namespace bw {
namespace {

TEST(Night, TargetsFollowTheHour) {
    struct C {
        float hour, night, twilight;
    };
    const C cases[] = {
        {3.0f, 1.0f, 0.0f},   {5.0f, 1.0f, 1.0f - 1.0f / 1.3f},
        {6.0f, 0.5f, 1.0f},   {7.0f, 0.0f, 1.0f - 1.0f / 1.3f},
        {12.0f, 0.0f, 0.0f},  {17.5f, 0.0f, 1.0f - 1.0f / 1.3f},
        {18.5f, 0.5f, 1.0f},  {19.5f, 1.0f, 1.0f - 1.0f / 1.3f},
        {23.9f, 1.0f, 0.0f},
    };
    for (const C& c : cases) {
        NightTargets t = NightTargetsFor(0, c.hour);
        EXPECT_NEAR(c.night, t.night, 1e-5) << c.hour;
        EXPECT_NEAR(c.twilight, t.twilight, 1e-5) << c.hour;
    }
}

TEST(Night, FixedSettingsIgnoreTheClock) {
    // Always day and always night have no dawn or dusk glow, whatever the hour.
    for (float hour : {6.0f, 12.0f, 18.5f, 23.0f}) {
        EXPECT_EQ(0.0f, NightTargetsFor(1, hour).night) << hour;
        EXPECT_EQ(0.0f, NightTargetsFor(1, hour).twilight) << hour;
        EXPECT_EQ(1.0f, NightTargetsFor(2, hour).night) << hour;
        EXPECT_EQ(0.0f, NightTargetsFor(2, hour).twilight) << hour;
    }
}

TEST(Night, SmoothingMovesPartWayAndNeverOvershoots) {
    float night = 0, twilight = 0;
    // The share moved is 1.5 * dt: 0.1 s closes 0.15 of the gap, so 0.5 gives 0.075. Uncapped, 5 s
    // would give 7.5 and overshoot.
    SmoothNight(night, twilight, {1, 0.5f}, 0.1f);
    EXPECT_NEAR(0.15f, night, 1e-6);
    EXPECT_NEAR(0.075f, twilight, 1e-6);
    SmoothNight(night, twilight, {1, 1}, 5.0f);  // k capped at 1
    EXPECT_EQ(1.0f, night);
    EXPECT_EQ(1.0f, twilight);
}

}  // namespace
}  // namespace bw
