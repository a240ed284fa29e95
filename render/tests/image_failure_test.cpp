// Images whose drawing failed (a device that fails at the end of the drawing) are released
// by their owners and drawn again on the next frame, instead of being kept as they are.
#include <gtest/gtest.h>

#include <vector>
#include "render/canvas_cpu.h"
#include "render/tests/forwarding_canvas.h"
#include "render/floor_draw.h"
#include "render/small_life_draw.h"

namespace bw {
namespace {

struct Target {
    std::vector<u32> px = std::vector<u32>(600 * 300);
    CpuCanvas cpu;
    ForwardingCanvas canvas{cpu};
    Target() { EXPECT_TRUE(cpu.SetTarget(px.data(), 600, 300, 600 * 4)); }
};

TEST(ImageFailure, AFloorImageDrawnWrongIsReleasedAndDrawnAgainNextFrame) {
    Target t;
    const RectI window{0, 0, 600, 300};
    FloorCache cache;
    const uint64_t owner = t.canvas.Serial();
    t.canvas.failures = 1;
    EXPECT_FALSE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(t.canvas.released.size(), 1u);
    EXPECT_FALSE(cache.Draw(t.canvas, Mat32::Identity()));  // nothing wrong is drawn
    EXPECT_LT(cache.Night(), 0);                            // and no night amount kept
    // The next frame, at the same night amount, draws it again.
    EXPECT_TRUE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(cache.Redraws(), 1);
    EXPECT_FLOAT_EQ(cache.Night(), 0.8f);
    EXPECT_TRUE(cache.Draw(t.canvas, Mat32::Identity()));
    EXPECT_TRUE(cache.Refresh(t.canvas, owner, window, 1.5f, 0.8f, {}));
    EXPECT_EQ(cache.Redraws(), 1);  // up to date now
}

TEST(ImageFailure, ABubbleSpriteDrawnWrongIsReleasedAndMadeAgain) {
    Target t;
    t.canvas.failures = 1;
    EXPECT_EQ(MakeBubbleSprite(t.canvas), 0u);
    ASSERT_EQ(t.canvas.released.size(), 1u);
    const ImageId again = MakeBubbleSprite(t.canvas);
    EXPECT_NE(again, 0u);
    EXPECT_EQ(t.canvas.released.size(), 1u);
    t.canvas.failures = 1;
    EXPECT_FALSE(PaintBubbleSprite(t.canvas, again));
    EXPECT_TRUE(PaintBubbleSprite(t.canvas, again));
}

}  // namespace
}  // namespace bw
