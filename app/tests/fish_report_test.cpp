/*
 * Checks the one-line list of fish positions, which is cut at a whole fish when the buffer is
 * short, and the timer that decides when a report is due. The line function returns the length
 * written, without the terminating zero.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include "app/fish_report.h"

namespace bw {
namespace {

TEST(FishReport, PositionsInListOrder) {
    Tank t;
    char buf[256];
    EXPECT_EQ(FishPositionsLine(t, buf, sizeof buf), 7u);
    EXPECT_STREQ(buf, "fish 0:");
    t.fish.resize(3);
    t.fish[0].position = {1919.6f, 40.4f};
    t.fish[1].position = {-12.2f, 1068};
    // Values that are not finite are printed as 0; the others are rounded, so 1919.6 gives 1920.
    t.fish[2].position = {NAN, INFINITY};
    const size_t n = FishPositionsLine(t, buf, sizeof buf);
    EXPECT_STREQ(buf, "fish 3: 1920,40 -12,1068 0,0");
    EXPECT_EQ(n, std::string(buf).size());
}

TEST(FishReport, CutAfterTheFishThatFit) {
    Tank t;
    t.fish.resize(40);
    for (size_t i = 0; i < t.fish.size(); ++i)
        t.fish[i].position = {1000.0f + static_cast<float>(i), 500};
    char buf[32];
    const size_t n = FishPositionsLine(t, buf, sizeof buf);
    // "fish 40:" then " 1000,500" (9) twice fit in 31 characters, a third does not.
    EXPECT_STREQ(buf, "fish 40: 1000,500 1001,500");
    EXPECT_EQ(n, 26u);
    // Exactly at the edges: a fish needs room for itself and the terminating zero.
    char edge[18];
    // One fish takes 8 + 9 characters plus the zero, 18 in all, so 17 leaves just the head.
    EXPECT_EQ(FishPositionsLine(t, edge, 17), 8u);
    EXPECT_STREQ(edge, "fish 40:");
    EXPECT_EQ(FishPositionsLine(t, edge, 18), 17u);
    EXPECT_STREQ(edge, "fish 40: 1000,500");
    EXPECT_EQ(FishPositionsLine(t, edge, 8), 7u);
    EXPECT_STREQ(edge, "fish 40");
    char tiny[4];
    EXPECT_EQ(FishPositionsLine(t, tiny, sizeof tiny), 3u);
    EXPECT_STREQ(tiny, "fis");
    EXPECT_EQ(FishPositionsLine(t, tiny, 0), 0u);
}

TEST(FishReport, DueEveryPeriod) {
    // One period before the first step, so the report at 0 is due.
    double last = -1;
    struct Step {
        double at;
        bool due;
    } steps[] = {{0, true},   {0.9, false}, {1.0, true}, {1.5, false}, {1.999, false},
                 {2.0, true}, {2.0, false}, {100, true}, {50, true}};  // a clock set back
    // The steps share last, which moves only when a report is due: 1.5 and 1.999 leave it at 1, so
    // 2.0 is due.
    for (const Step& s : steps) EXPECT_EQ(FishReportDue(s.at, last), s.due) << s.at;
    EXPECT_EQ(last, 50);
}

}  // namespace
}  // namespace bw
