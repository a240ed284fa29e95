/*
 * Checks the text lines that ReportCrabChanges emits when a crab's state differs from what the
 * CrabWatch holds from the call before. One tank, one watch and one growing list of lines serve
 * the whole test, so each step builds on the state left by the steps above it and their order
 * matters.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "app/crab_report.h"

namespace bw {
namespace {

TEST(CrabReport, OneLinePerChangeInListOrder) {
    Tank t;
    t.crabs.resize(2);
    for (Crab& c : t.crabs) c.airborne = true;
    CrabWatch watch;
    std::vector<std::string> lines;
    auto emit = [&](const char* line) { lines.emplace_back(line); };
    ReportCrabChanges(t, watch, emit);
    EXPECT_TRUE(lines.empty());  // airborne from the start: nothing new

    t.crabs[0] = {};
    t.crabs[0].position = {640.4f, 500};
    // Printed in hexadecimal without a prefix, and the position is rounded: 640.4 becomes 640.
    t.crabs[0].ledgeWindow = 0x1a2b;
    t.crabs[1].airborne = false;
    t.crabs[1].position = {90, 1068};
    ReportCrabChanges(t, watch, emit);
    ReportCrabChanges(t, watch, emit);  // unchanged: no more lines
    ASSERT_EQ(2u, lines.size());
    EXPECT_EQ("crab 0: lands on window 1a2b at 640,500", lines[0]);
    EXPECT_EQ("crab 1: lands on the sand at 90,1068", lines[1]);

    t.crabs[0].airborne = true;
    t.crabs[0].shakenOff = true;
    // The crab no longer names its window, so the 1a2b in the line comes from the watch.
    t.crabs[0].ledgeWindow = 0;
    t.crabs[1].airborne = true;  // a jump off the sand names no window
    ReportCrabChanges(t, watch, emit);
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ("crab 0: thrown off window 1a2b at 640,500", lines[2]);

    t.crabs[0].shakenOff = false;
    t.crabs[0].airborne = false;
    t.crabs[0].ledgeWindow = 0x77;
    ReportCrabChanges(t, watch, emit);
    // In the air without shakenOff the crab leaves by itself, and the line then carries no
    // position.
    t.crabs[0].airborne = true;
    ReportCrabChanges(t, watch, emit);
    ASSERT_EQ(5u, lines.size());
    EXPECT_EQ("crab 0: lands on window 77 at 640,500", lines[3]);
    EXPECT_EQ("crab 0: leaves window 77", lines[4]);

    t.crabs[1].airborne = false;
    // Landing and cheering within one call give two lines, the landing first.
    t.crabs[1].cheerTime = 0.65f;
    ReportCrabChanges(t, watch, emit);
    t.crabs[1].cheerTime = 0.3f;  // still the same cheer
    ReportCrabChanges(t, watch, emit);
    ASSERT_EQ(7u, lines.size());
    EXPECT_EQ("crab 1: lands on the sand at 90,1068", lines[5]);
    EXPECT_EQ("crab 1: cheers", lines[6]);
    // The watch has to see the cheer at zero once before a new one counts.
    t.crabs[1].cheerTime = 0;
    ReportCrabChanges(t, watch, emit);
    t.crabs[1].cheerTime = 0.65f;
    ReportCrabChanges(t, watch, emit);
    ASSERT_EQ(8u, lines.size());
    EXPECT_EQ("crab 1: cheers", lines[7]);

    t.crabs.resize(3);  // a crab added by the population sync starts unseen, in the air
    t.crabs[2].airborne = true;
    ReportCrabChanges(t, watch, emit);
    EXPECT_EQ(8u, lines.size());
}

}  // namespace
}  // namespace bw
