#include <gtest/gtest.h>

#include <vector>
#include "app/stop_steps.h"

namespace bw {
namespace {

std::vector<int> gRan;

using Stage = StopSteps::Stage;

TEST(StopSteps, WindowStageRunsNewestFirstAndLeavesTheRest) {
    gRan.clear();
    StopSteps s;
    s.Push(Stage::Process, [] { gRan.push_back(1); });  // mutex
    s.Push(Stage::Window, [] { gRan.push_back(2); });   // views
    s.Push(Stage::Process, [] { gRan.push_back(3); });  // a diagnostic file
    s.Push(Stage::Window, [] { gRan.push_back(4); });   // hotkeys
    s.Push(Stage::Window, [] { gRan.push_back(5); });   // raw input
    s.Run(Stage::Window);
    EXPECT_EQ((std::vector<int>{5, 4, 2}), gRan);
    EXPECT_EQ(2u, s.Pending());
    s.Run(Stage::Window);  // ran already: nothing twice
    EXPECT_EQ(3u, gRan.size());
    s.RunAll();
    EXPECT_EQ((std::vector<int>{5, 4, 2, 3, 1}), gRan);
    EXPECT_EQ(0u, s.Pending());
    s.RunAll();
    EXPECT_EQ(5u, gRan.size());
}

// The oldest step of a stage can stand first in the list: it runs too.
TEST(StopSteps, AStageWhoseFirstStepIsTheOldestRunsItToo) {
    gRan.clear();
    StopSteps s;
    s.Push(Stage::Window, [] { gRan.push_back(1); });
    s.Push(Stage::Window, [] { gRan.push_back(2); });
    s.Run(Stage::Window);
    EXPECT_EQ((std::vector<int>{2, 1}), gRan);
    EXPECT_EQ(0u, s.Pending());
}

TEST(StopSteps, RankedWindowStepsRunInRankOrderBeforeTheOthers) {
    gRan.clear();
    StopSteps s;
    using Rank = StopSteps::Rank;
    // Pushed in start-up order, which differs from the shutdown order.
    s.Push(Stage::Window, [] { gRan.push_back(3); }, Rank::SecondaryViews);
    s.Push(Stage::Window, [] { gRan.push_back(2); }, Rank::Strips);
    s.Push(Stage::Window, [] { gRan.push_back(8); });
    s.Push(Stage::Process, [] { gRan.push_back(100); }, Rank::RawInput);
    s.Push(Stage::Window, [] { gRan.push_back(6); }, Rank::SessionNotices);
    s.Push(Stage::Window, [] { gRan.push_back(4); }, Rank::TrayIcon);
    s.Push(Stage::Window, [] { gRan.push_back(5); }, Rank::Hotkeys);
    s.Push(Stage::Window, [] { gRan.push_back(1); }, Rank::RawInput);
    s.Push(Stage::Window, [] { gRan.push_back(9); });
    s.Run(Stage::Window);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 5, 6, 9, 8}), gRan);
    EXPECT_EQ(1u, s.Pending());
    s.RunAll();
    EXPECT_EQ(100, gRan.back());
}

TEST(StopSteps, OneRankRunsAloneAndTheRestLater) {
    gRan.clear();
    StopSteps s;
    using Rank = StopSteps::Rank;
    s.Push(
        Stage::Window, [] { gRan.push_back(1); }, Rank::RawInput);
    s.Push(
        Stage::Window, [] { gRan.push_back(7); }, Rank::Save);
    s.Push(
        Stage::Process, [] { gRan.push_back(100); }, Rank::Save);
    s.Push(
        Stage::Window, [] { gRan.push_back(2); }, Rank::Strips);
    s.RunRank(Stage::Window, Rank::Save);
    EXPECT_EQ((std::vector<int>{7}), gRan);
    EXPECT_EQ(3u, s.Pending());
    s.Run(Stage::Window);
    EXPECT_EQ((std::vector<int>{7, 1, 2}), gRan);
    s.RunAll();
    EXPECT_EQ((std::vector<int>{7, 1, 2, 100}), gRan);
}

TEST(StopSteps, TheRankRunsAloneWhereverItStandsInTheList) {
    using Rank = StopSteps::Rank;
    // First in the list, as the save is when nothing was pushed before it, and last.
    for (bool first : {true, false}) {
        gRan.clear();
        StopSteps s;
        if (first)
            s.Push(
                Stage::Window, [] { gRan.push_back(7); }, Rank::Save);
        s.Push(
            Stage::Window, [] { gRan.push_back(1); }, Rank::RawInput);
        if (!first)
            s.Push(
                Stage::Window, [] { gRan.push_back(7); }, Rank::Save);
        s.RunRank(Stage::Window, Rank::Save);
        EXPECT_EQ((std::vector<int>{7}), gRan) << first;
        EXPECT_EQ(1u, s.Pending()) << first;
    }
}

TEST(StopSteps, AFailedStartUpUndoesEverythingInReverse) {
    gRan.clear();
    StopSteps s;
    s.Push(Stage::Process, [] { gRan.push_back(1); });
    s.Push(Stage::Window, [] { gRan.push_back(2); });
    s.Push(Stage::Process, [] { gRan.push_back(3); });
    s.RunAll();  // never got to the window's destruction
    EXPECT_EQ((std::vector<int>{3, 2, 1}), gRan);
}

TEST(StopSteps, AStepThatDoesNotFitIsUndoneAtOnce) {
    gRan.clear();
    StopSteps s;
    for (size_t i = 0; i < StopSteps::kCapacity; ++i)
        ASSERT_TRUE(s.Push(Stage::Process, [] { gRan.push_back(0); }));
    EXPECT_FALSE(s.Push(Stage::Window, [] { gRan.push_back(9); }));
    EXPECT_EQ((std::vector<int>{9}), gRan);
    EXPECT_EQ(StopSteps::kCapacity, s.Pending());
    EXPECT_FALSE(s.Push(Stage::Process, nullptr));
    s.RunAll();
    EXPECT_EQ(1 + StopSteps::kCapacity, gRan.size());
}

}  // namespace
}  // namespace bw
