// The overlay layer: fades, pops and the name tag's placement as numbers, then hearts,
// icons, popups and tags drawn on the CPU canvas at scale 1.5 and sampled.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/catalogue.h"
#include "render/canvas_cpu.h"
#include "render/overlay_draw.h"
#include "render/text_raster.h"

namespace bw {
namespace {

constexpr int kW = 400, kH = 240;
constexpr u32 kWater = 0x23395B;

// Each character a solid block half as wide as the size, as tall as the size.
class BlockText final : public TextRasterizer {
public:
    bool Rasterize(std::u16string_view text, float px, bool, TextFont, TextMask& out) override {
        w_ = static_cast<int>(static_cast<float>(text.size()) * px * 0.5f);
        h_ = static_cast<int>(px);
        bits_.assign(static_cast<size_t>(w_ * h_), 255);
        out = {bits_.data(), w_, h_, w_};
        return w_ > 0;
    }
    Vec2 Measure(std::u16string_view text, float px, bool, TextFont) override {
        return {static_cast<float>(text.size()) * px * 0.5f, px};
    }

private:
    std::vector<u8> bits_;
    int w_ = 0, h_ = 0;
};

struct Target {
    BlockText text;
    std::vector<u32> mem = std::vector<u32>(static_cast<size_t>(kW) * kH);
    CpuCanvas canvas{&text};
    Target() {
        EXPECT_TRUE(canvas.SetTarget(mem.data(), kW, kH, kW * 4));
        canvas.Clear(Rgb(kWater));
    }
    u32 At(float x, float y) const {
        return mem[static_cast<size_t>(y) * kW + static_cast<size_t>(x)];
    }
    bool IsWater(float x, float y) const { return At(x, y) == (0xFF000000u | kWater); }
};

u32 Over(Color c, u32 under = kWater) {
    const Color u = Rgb(under);
    auto ch = [&](float top, float bottom) {
        return static_cast<u32>(std::lround((bottom + (top - bottom) * c.a) * 255));
    };
    return 0xFF000000u | ch(c.r, u.r) << 16 | ch(c.g, u.g) << 8 | ch(c.b, u.b);
}

void ExpectNear(u32 got, u32 want, int tol = 2) {
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(static_cast<int>((got >> shift) & 255), static_cast<int>((want >> shift) & 255),
                    tol)
            << std::hex << got << " vs " << want;
}

LayerEnv Env(const std::vector<WindowInfo>* windows = nullptr) {
    LayerEnv e;
    e.s = 1.5f;
    e.overlayBounds = {0, 0, kW, kH};
    e.windows = windows;
    return e;
}

TEST(OverlayLook, HeartsPopUpAndFade) {
    struct Case {
        float age, life, size, alpha, scale;
    };
    const Case cases[] = {
        {0, 1.2f, 10, 1, 5},          // half size at its start
        {0.075f, 1.2f, 10, 1, 7.5f},  // three quarters halfway through the pop
        {0.15f, 1.2f, 10, 1, 10},
        {1.0f, 1.2f, 10, 0.5f, 10},   // 0.2 s left of the 0.4 s fade
        {1.2f, 1.2f, 10, 0, 10},
        {1.5f, 1.2f, 10, 0, 10},      // past its life until it is dropped: not below 0
    };
    for (const Case& k : cases) {
        Heart h;
        h.age = k.age;
        h.life = k.life;
        h.size = k.size;
        EXPECT_NEAR(HeartAlpha(h), k.alpha, 1e-5f) << k.age;
        EXPECT_NEAR(HeartScale(h), k.scale, 1e-5f) << k.age;
    }
}

TEST(OverlayLook, IconPopScaleAndFade) {
    struct Case {
        float p, scale, alpha;
    };
    const Case cases[] = {{0, 0.45f, 1},     {0.08f, 0.81f, 1}, {0.16f, 1.17f, 1},
                          {0.22f, 1.085f, 1}, {0.28f, 1, 1},     {0.68f, 1, 1},
                          {0.84f, 1, 0.5f},   {1, 1, 0},         {1.5f, 1, 0}};
    for (const Case& k : cases) {
        IconPop icon;
        icon.life = 2;
        icon.age = 2 * k.p;
        const IconPopLook l = IconPopAt(icon);
        EXPECT_NEAR(l.scale, k.scale, 1e-4f) << k.p;
        EXPECT_NEAR(l.alpha, k.alpha, 1e-4f) << k.p;
    }
}

TEST(OverlayLook, PopupVisibleBetweenFifteenAndSeventyPercent) {
    const float cases[][2] = {{0, 0},    {0.075f, 0.5f}, {0.15f, 1}, {0.5f, 1},
                              {0.7f, 1}, {0.85f, 0.5f},  {1, 0},     {2, 0}};
    for (const auto& k : cases) {
        TextPopup t;
        t.life = 1.25f;
        t.age = k[0] * 1.25f;
        EXPECT_NEAR(TextPopupAlpha(t), k[1], 1e-4f) << k[0];
    }
}

TEST(OverlayLook, FriendshipLevels) {
    const int cases[][2] = {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {9, 2}, {10, 3},
                            {19, 3}, {20, 4}, {34, 4}, {35, 5}, {500, 5}, {-3, 0}};
    for (const auto& k : cases) EXPECT_EQ(FriendshipLevel(k[0]), k[1]) << k[0];
}

TEST(OverlayLook, NameTagStaysInsideAndHidesBehindWindows) {
    Fish f;
    f.size = 20;
    f.happyTime = 2;
    f.love = 35;
    f.position = {10, 30};  // near the top left corner
    const float s = 1.5f;
    const Vec2 text{30, 18};
    NameTagLook k;
    ASSERT_TRUE(ComputeNameTag(f, 0.56f, text, Env(), k));
    const float half = (std::max(58.4f * s, 30 + 14 * s) + 16 * s) / 2;
    EXPECT_NEAR(k.cx, half + 4, 1e-4f);
    EXPECT_NEAR(k.left, 4, 1e-4f);
    EXPECT_NEAR(k.top, 4, 1e-4f);
    EXPECT_NEAR(k.bottom - k.top, 18 + 19.4f * s, 1e-4f);
    EXPECT_EQ(k.level, 5);
    EXPECT_NEAR(k.crownWidth, 21, 1e-5f);
    EXPECT_NEAR(k.textLeft, k.cx - (30 + 21) / 2.0f + 21, 1e-4f);

    // In the middle: centred on the fish, above it by its size.
    f.position = {200, 200};
    f.love = 0;
    f.happyTime = 0.175f;  // fading: half way through the last 0.35 s
    ASSERT_TRUE(ComputeNameTag(f, 0.56f, text, Env(), k));
    EXPECT_NEAR(k.cx, 200, 1e-4f);
    EXPECT_NEAR(k.bottom, 200 - s * 20 * (0.56f + 0.75f) - 6 * s, 1e-3f);
    EXPECT_NEAR(k.alpha, 0.5f, 1e-5f);
    EXPECT_EQ(k.crownWidth, 0);
    // Near the right edge it is pushed left.
    f.position = {kW - 3, 200};
    ASSERT_TRUE(ComputeNameTag(f, 0.56f, text, Env(), k));
    EXPECT_NEAR(k.right, kW - 4, 1e-3f);

    const std::vector<WindowInfo> windows = {{1, {150, 150, 250, 250}}};
    f.position = {200, 200};
    EXPECT_FALSE(ComputeNameTag(f, 0.56f, text, Env(&windows), k));
    f.position = {150, 150};  // the left and top edges are inside
    EXPECT_FALSE(ComputeNameTag(f, 0.56f, text, Env(&windows), k));
    f.position = {250, 200};  // the right edge is outside the window
    EXPECT_TRUE(ComputeNameTag(f, 0.56f, text, Env(&windows), k));
    f.happyTime = 0;
    EXPECT_FALSE(ComputeNameTag(f, 0.56f, text, Env(), k));
    f.happyTime = 1;
    f.position = {NAN, 10};
    EXPECT_FALSE(ComputeNameTag(f, 0.56f, text, Env(), k));
}

TEST(OverlayDraw, HeartShineOnlyWhileMostlyOpaque) {
    Target bright, faint;
    DrawHeartOn(bright.canvas, Mat32::Identity(), {100, 100}, 40, Rgb(0xFF5C8D, 1));
    DrawHeartOn(faint.canvas, Mat32::Identity(), {100, 100}, 40, Rgb(0xFF5C8D, 0.5f));
    // The shine at (-0.48, -0.38) heart units; the body right of the centre.
    const Vec2 shine{100 - 0.48f * 40, 100 - 0.38f * 40};
    ExpectNear(bright.At(shine.x, shine.y), Over({1, 1, 1, 0.55f}, 0xFF5C8D));
    ExpectNear(faint.At(shine.x, shine.y), Over(Rgb(0xFF5C8D, 0.5f)));
    ExpectNear(bright.At(100 + 20, 100), 0xFFFF5C8D);
    // The point at the bottom, nothing below it.
    EXPECT_TRUE(bright.IsWater(100, 100 + 0.95f * 40));
    EXPECT_TRUE(bright.IsWater(100 + 42, 100));
}

TEST(OverlayDraw, RisingHeartsWaitTheirTurn) {
    Target t;
    std::vector<Heart> hearts(2);
    hearts[0] = {{100, 100}, -0.1f, 1.2f, 12, 0};  // not yet
    hearts[1] = {{250, 100}, 0.5f, 1.2f, 12, 0};
    DrawRisingHeartsOn(t.canvas, Env(), hearts);
    EXPECT_TRUE(t.IsWater(100 + 6, 100));
    ExpectNear(t.At(250 + 6, 100), 0xFFFF5C8D);
}

TEST(OverlayDraw, IconKindsAndTheirColours) {
    Target t;
    std::vector<IconPop> icons(5);
    const Color gold{1, 0.851f, 0.239f, 1};
    for (int i = 0; i < 5; ++i) {
        icons[static_cast<size_t>(i)].position = {40.0f + 80.0f * static_cast<float>(i), 120};
        icons[static_cast<size_t>(i)].life = 1;
        icons[static_cast<size_t>(i)].age = 0.5f;  // full size, full alpha
        icons[static_cast<size_t>(i)].size = 1;
        icons[static_cast<size_t>(i)].kind = i;
        icons[static_cast<size_t>(i)].colour = gold;
    }
    DrawIconPopsOn(t.canvas, Env(), icons);
    const float m = 1.5f;
    // Note head, exclamation dot, the first drop's body, the heart's middle.
    ExpectNear(t.At(40 - 2.2f * m, 120 + 4 * m), Over(gold));
    ExpectNear(t.At(120, 120 + 6.2f * m), Over(gold));
    ExpectNear(t.At(200 - 3.2f * m + 1, 120 - 1.5f * m + 2 * m), Over(gold), 6);
    ExpectNear(t.At(280 + 2 * 5.8f * m / 4, 120), Over(gold));
    // Kind 4 is nothing.
    for (float dx = -15; dx <= 15; dx += 3)
        for (float dy = -15; dy <= 15; dy += 3) ASSERT_TRUE(t.IsWater(360 + dx, 120 + dy));
    // The note's outline shows around its head.
    ExpectNear(t.At(40 - 2.2f * m - 4.2f * m, 120 + 4 * m), Over(Rgb(0x10192A, 0.85f)), 20);
}

// Large icons (size 4 at scale 1.5: 6 px to an icon unit), sampled at points of each
// part in icon units: the main colour, the dark outline around it, the shine, or water.
TEST(OverlayDraw, IconPartsWhereTheirOutlinesPutThem) {
    enum What { Main, Outline, Shine, Water };
    struct Case {
        const char* what;
        int kind;
        Vec2 at;
        What expect;
    };
    const float kx = 0.4067366f, ky = 0.9135455f;  // sin and cos of 24 degrees
    const Case cases[] = {
        {"note head", 0, {-2.2f, 4}, Main},
        {"note head rim", 0, {-6.2f, 4}, Outline},
        {"note stem", 0, {1.2f, -2}, Main},
        {"note stem rim", 0, {2.9f, -2}, Outline},
        {"note flag", 0, {4.4f, -6.85f}, Main},
        {"note tail", 0, {6.6f, -3.1f}, Main},
        {"left of the stem", 0, {-1.8f, -5}, Water},
        {"mark bar", 1, {0, -5}, Main},
        {"mark bar rim", 1, {2.5f, -5}, Outline},
        {"mark dot", 1, {0, 6.2f}, Main},
        {"mark dot rim", 1, {2.8f, 6.2f}, Outline},
        {"mark shine", 1, {-0.6f, -6}, Shine},
        {"beside the mark", 1, {4.5f, -5}, Water},
        {"first drop", 2, {-3.2f + 2 * kx, -1.5f + 2 * ky}, Main},
        {"second drop", 2, {4.6f, 2.2f}, Main},
        {"first drop's tip rim", 2, {-3.2f - 6.8f * kx, -1.5f - 6.8f * ky}, Outline},
        {"right of the drops", 2, {9, -4}, Water},
        {"heart", 3, {2.9f, 0}, Main},
        {"heart's shadow below its point", 3, {0, 5.72f}, Outline},
        {"beside the heart", 3, {8, -5}, Water},
    };
    const Color blue = Rgb(0x40A0FF);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Target t;
        std::vector<IconPop> icons(1);
        icons[0].position = {200, 120};
        icons[0].life = 1;
        icons[0].age = 0.5f;
        icons[0].size = 4;
        icons[0].kind = k.kind;
        icons[0].colour = blue;
        DrawIconPopsOn(t.canvas, Env(), icons);
        const u32 got = t.At(200 + 6 * k.at.x, 120 + 6 * k.at.y);
        switch (k.expect) {
            case Main: ExpectNear(got, Over(blue), 6); break;
            case Outline: ExpectNear(got, Over(Rgb(0x10192A, 0.85f)), 12); break;
            case Shine: ExpectNear(got, Over({1, 1, 1, 0.8f}, Over(blue)), 6); break;
            case Water: EXPECT_TRUE(t.IsWater(200 + 6 * k.at.x, 120 + 6 * k.at.y)); break;
        }
    }
}

TEST(OverlayDraw, TextPopupCardCoinAndText) {
    Target t;
    std::vector<TextPopup> popups(1);
    popups[0].position = {200, 100};
    popups[0].text = u"+15";
    popups[0].colour = Rgb(0xFFD84D);
    popups[0].age = 0.6f;
    popups[0].coin = true;
    DrawTextPopupsOn(t.canvas, Env(), popups);
    const float s = 1.5f;
    // Block text: 3 characters of 18.75 px at half width, 18.75 tall.
    const float tw = 3 * 18.75f * 0.5f, th = 18.75f;
    const float W = tw + 12 * s, left = 200 - W / 2, top = 100 - th / 2;
    // The coin's face and the text.
    ExpectNear(t.At(left + 4.8f * s + 2, 100 + 2), Over(Rgb(0xF6C344), Over(Rgb(0x141C2A, 0.62f))), 3);
    ExpectNear(t.At(left + 12 * s + 3, top + 3), 0xFFFFD84D);
    // The text's shadow shows just right of the text, one scale unit over.
    const u32 card = Over(Rgb(0x141C2A, 0.62f));
    ExpectNear(t.At(left + 12 * s + tw + 0.4f, top + 4), Over(Rgb(0x141C2A, 0.88f), card), 3);
    ExpectNear(t.At(left + 12 * s + tw + s + 0.4f, top + 4), card, 3);
    // The card, right of the text.
    ExpectNear(t.At(left + W + 3 * s, 100), Over(Rgb(0x141C2A, 0.62f)));
    EXPECT_TRUE(t.IsWater(left + W + 7 * s, 100));
    EXPECT_TRUE(t.IsWater(200, top - 4 * s));
}

TEST(OverlayDraw, NameTagCardTextHeartsAndCrown) {
    Target t;
    std::vector<Fish> fish(1);
    fish[0].species = &SpeciesAt(0);
    fish[0].size = 20;
    fish[0].position = {200, 200};
    fish[0].happyTime = 3;
    fish[0].love = 10;
    fish[0].name = u"Tama";
    DrawNameTagsOn(t.canvas, Env(), fish);
    const float s = 1.5f;
    NameTagLook k;
    const Vec2 text{4 * 18.75f * 0.5f, 18.75f};
    ASSERT_TRUE(ComputeNameTag(fish[0], SpeciesAt(0).aspect, text, Env(), k));
    // The card, the text in 0x1B2A44, three full hearts and two pale ones.
    ExpectNear(t.At(k.left + 3 * s, k.top + 12 * s), Over({1, 1, 1, 0.94f}));
    ExpectNear(t.At(k.textLeft + 2, k.top + 4 * s + 2), 0xFF1B2A44);
    const float hy = k.top + 4 * s + text.y + 6.2f * s;
    ExpectNear(t.At(k.cx - 24 * s + 12 * s * 2 + 2, hy), 0xFFFF5C8D, 3);
    ExpectNear(t.At(k.cx - 24 * s + 12 * s * 3 + 2, hy),
               Over(Rgb(0xFFB3C9, 0.45f), Over({1, 1, 1, 0.94f})), 3);

    // At the top friendship level a gold crown shows left of the name.
    Target crowned;
    fish[0].love = 40;
    DrawNameTagsOn(crowned.canvas, Env(), fish);
    ASSERT_TRUE(ComputeNameTag(fish[0], SpeciesAt(0).aspect, text, Env(), k));
    const float kx = k.textLeft - k.crownWidth + 5.5f * s;
    const float ky = k.top + 4 * s + 0.62f * text.y;
    ExpectNear(crowned.At(kx, ky + 1.2f * s), 0xFFF5B301, 3);
    ExpectNear(t.At(kx, ky + 1.2f * s), Over({1, 1, 1, 0.94f}), 3);
}

}  // namespace
}  // namespace bw
