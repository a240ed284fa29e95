#include <gtest/gtest.h>

#include "tank/tank.h"
#include "tank/typing.h"

namespace bw {
namespace {

int gCalls = 0;
bool gForced = false;

TEST(TypingReaction, RunsTheReactionTheCrabsSetAndNothingBefore) {
    Tank t;
    SetTypingReaction(nullptr);
    gCalls = 0;
    EXPECT_FALSE(RunTypingReaction(t, false));
    SetTypingReaction([](Tank&, bool forced) {
        ++gCalls;
        gForced = forced;
    });
    EXPECT_TRUE(RunTypingReaction(t, true));
    EXPECT_EQ(1, gCalls);
    EXPECT_TRUE(gForced);
    EXPECT_TRUE(RunTypingReaction(t, false));
    EXPECT_FALSE(gForced);
    SetTypingReaction(nullptr);
    EXPECT_FALSE(RunTypingReaction(t, false));
    EXPECT_EQ(2, gCalls);
}

}  // namespace
}  // namespace bw
