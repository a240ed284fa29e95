/*
 * Checks the platform-free awareness rules: which session codes change sessionLocked, and which
 * flags hide the views.
 */
#include <gtest/gtest.h>

#include "desktop/power.h"

namespace bw {
namespace {

TEST(Awareness, SessionChangeFollowsTheLockRule) {
    AwarenessState s;
    ApplySessionChange(s, 7);  // WTS_SESSION_LOCK
    EXPECT_TRUE(s.sessionLocked);
    // Tried while locked, so a code mistaken for an unlock would show; code 5 is repeated after
    // the unlock to catch the opposite mistake.
    for (u32 other : {1u, 2u, 5u, 6u, 9u, 0u}) {
        ApplySessionChange(s, other);
        EXPECT_TRUE(s.sessionLocked) << other;
    }
    ApplySessionChange(s, 8);  // WTS_SESSION_UNLOCK
    EXPECT_FALSE(s.sessionLocked);
    ApplySessionChange(s, 5);
    EXPECT_FALSE(s.sessionLocked);
    EXPECT_FALSE(s.paused || s.displayOff || s.lowPower);  // nothing else moves
}

TEST(Awareness, PausedLockedOrDisplayOffHideEveryView) {
    // The braces fill AwarenessState in declaration order: paused, sessionLocked, displayOff,
    // lowPower. Reordering those fields would change what the cases mean.
    struct Case {
        AwarenessState s;
        bool hides;
    } cases[] = {
        {{false, false, false, false}, false},
        {{false, false, false, true}, false},  // low power only slows the rate
        {{true, false, false, false}, true},
        {{false, true, false, false}, true},
        {{false, false, true, false}, true},
        {{true, true, true, true}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.hides, HidesAllViews(c.s))
            << c.s.paused << c.s.sessionLocked << c.s.displayOff << c.s.lowPower;
}

}  // namespace
}  // namespace bw
