/*
 * Checks the probe marker's arithmetic as plain numbers: where its square lies, which green it
 * takes on each frame, which pixel to sample and which sampled colours count as the marker.
 */
#include "render/scene_math.h"

#include <gtest/gtest.h>

namespace bw {
namespace {

TEST(SceneMath, ProbeMarkerSitsInTheBottomLeftCornerAndAlternates) {
    const RectI bounds{-1920, 0, 1920, 1040};
    EXPECT_EQ(ProbeMarkerRect(bounds), (RectF{-1920, 1032, -1912, 1040}));
    const float seq[] = {0.08f, 0.0f, 0.08f, 0.0f};
    for (u64 i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(ProbeMarkerGreen(i), seq[i]);
    const PointI p = ProbeSamplePoint(bounds);
    // -1920 + 3 = -1917 and 1040 - 4 = 1036, near the middle of the 8-pixel square.
    EXPECT_EQ(p.x, -1917);
    EXPECT_EQ(p.y, 1036);
    // The sample point lies inside the marker.
    EXPECT_TRUE(ProbeMarkerRect(bounds).Contains({float(p.x), float(p.y)}));
}

TEST(SceneMath, MagentaThreshold) {
    // 0.08 * 255 = 20.4, which is 20 as a byte.
    EXPECT_TRUE(IsProbeMagenta(255, 20, 255));  // 0.08 green
    EXPECT_TRUE(IsProbeMagenta(255, 0, 255));
    EXPECT_FALSE(IsProbeMagenta(200, 0, 255));  // red must be above 200
    EXPECT_FALSE(IsProbeMagenta(255, 60, 255));
    EXPECT_FALSE(IsProbeMagenta(255, 0, 200));
    EXPECT_FALSE(IsProbeMagenta(35, 57, 91));  // the desktop
}

}  // namespace
}  // namespace bw
