// Reading the screen back for the probe on the machine the tests run on.
#include <gtest/gtest.h>

#include <windows.h>

#include "tools/probe_win.h"

namespace bw {
namespace {

TEST(Probe, FirstTwoFramesNeverDecideAndAPixelFollows) {
    ScreenProbe probe;
    ASSERT_TRUE(probe.FindOutput(3, 3));
    u8 b = 1, g = 1, r = 1, a = 1;
    EXPECT_FALSE(probe.ReadPixel(3, 3, b, g, r, a));
    EXPECT_FALSE(probe.ReadPixel(3, 3, b, g, r, a));
    bool read = false;
    for (int i = 0; i < 100 && !read; ++i) {
        read = probe.ReadPixel(3, 3, b, g, r, a);
        if (!read) Sleep(20);
    }
    EXPECT_TRUE(read);
}

TEST(Probe, PointOffEveryOutputIsNoOutput) {
    ScreenProbe probe;
    EXPECT_FALSE(probe.FindOutput(-100000, -100000));
    EXPECT_EQ(probe.CheckAfterFrame(0.5f, RectI{}), -1);  // too early to look
}

}  // namespace
}  // namespace bw
