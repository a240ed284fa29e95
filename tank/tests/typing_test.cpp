/*
 * Checks that the typing reaction goes through the reactions pointer in the tank's environment,
 * hands the flag on unchanged, and returns false without a call while that pointer is null.
 */
#include <gtest/gtest.h>

#include "tank/tank.h"
#include "tank/typing.h"

namespace bw {
namespace {

struct CountingReactions final : TankReactions {
    int calls = 0;
    bool forced = false;
    void WhaleClicked(Tank&, Vec2) override {}
    void KeyTyped(Tank&, bool f) override {
        ++calls;
        forced = f;
    }
};

TEST(TypingReaction, RunsTheTanksReactionAndNothingWithoutOne) {
    Tank t;
    CountingReactions r;
    EXPECT_FALSE(RunTypingReaction(t, false));
    t.env.reactions = &r;
    EXPECT_TRUE(RunTypingReaction(t, true));
    EXPECT_EQ(1, r.calls);
    EXPECT_TRUE(r.forced);
    EXPECT_TRUE(RunTypingReaction(t, false));
    EXPECT_FALSE(r.forced);
    t.env.reactions = nullptr;
    EXPECT_FALSE(RunTypingReaction(t, false));
    // Still two, so the run after the pointer was cleared reached nobody.
    EXPECT_EQ(2, r.calls);
}

}  // namespace
}  // namespace bw
