// Every species drawn through the CPU canvas at scale 1.5, in a grid over water, saved as
// brinewick_fish_species_grid.png (and _night) in the temporary folder to look at (the
// path is printed), and checked where each part's colour must show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/catalogue.h"
#include "render/canvas_cpu.h"
#include "render/fish_draw.h"
#include "tools/tests/test_png.h"

namespace bw {
namespace {

constexpr int kCols = 4, kRows = 3, kCell = 150;
constexpr int kW = kCols * kCell, kH = kRows * kCell;
constexpr float kScale = 1.5f;
constexpr u32 kWater = 0x23395B;

struct Grid {
    std::vector<u8> pixels = std::vector<u8>(static_cast<size_t>(kW) * kH * 4);

    Vec2 Centre(int i) const {
        return {static_cast<float>((i % kCols) * kCell + kCell / 2),
                static_cast<float>((i / kCols) * kCell + kCell / 2)};
    }
    int Channel(Vec2 p, int c) const {
        const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        return pixels[(static_cast<size_t>(y) * kW + x) * 4 + static_cast<size_t>(c)];
    }
};

Grid DrawGrid(float night) {
    Grid g;
    CpuCanvas canvas;
    EXPECT_TRUE(canvas.SetTarget(g.pixels.data(), kW, kH, kW * 4));
    canvas.Clear(Rgb(kWater));
    FishSurroundings env;
    env.scale = kScale;
    env.night = night;
    env.floorLine = 10000;  // far below: no shadows on a sand line
    for (int i = 0; i < kSpeciesCount; ++i) {
        Fish f;
        f.species = &SpeciesAt(i);
        f.size = 20;
        f.position = g.Centre(i);
        f.facing = 1;
        DrawFishOn(canvas, f, env);
    }
    return g;
}

TEST(FishGrid, EverySpeciesShowsItsBodyColourOnTheCpuCanvas) {
    const Grid g = DrawGrid(0);
    ASSERT_TRUE(testpng::WriteTestPng("brinewick_fish_species_grid.png", g.pixels, kW, kH));
    // Species whose body colour shows plainly behind the centre (their pattern leaves that
    // spot alone): about 0.4 fish units behind and a little above the centre.
    for (const char16_t* id : {u"sky", u"clown", u"goldfish", u"lemon"}) {
        SCOPED_TRACE(std::string(id, id + std::char_traits<char16_t>::length(id)));
        int index = -1;
        for (int i = 0; i < kSpeciesCount; ++i)
            if (std::u16string_view(SpeciesAt(i).id) == id) index = i;
        ASSERT_GE(index, 0);
        const Vec2 c = g.Centre(index);
        const Vec2 at{c.x - 12, c.y - 2};
        const u32 body = SpeciesAt(index).body;
        EXPECT_NEAR(g.Channel(at, 2), int(body >> 16) & 0xFF, 2);
        EXPECT_NEAR(g.Channel(at, 1), int(body >> 8) & 0xFF, 2);
        EXPECT_NEAR(g.Channel(at, 0), int(body) & 0xFF, 2);
        EXPECT_EQ(g.Channel(at, 3), 255);
    }
    // Every cell holds a fish of some size, and its corners only water.
    for (int i = 0; i < kSpeciesCount; ++i) {
        SCOPED_TRACE(i);
        const Vec2 c = g.Centre(i);
        int fishPixels = 0;
        for (int y = -60; y < 60; ++y)
            for (int x = -60; x < 60; ++x) {
                const Vec2 p{c.x + x, c.y + y};
                fishPixels +=
                    g.Channel(p, 2) != 0x23 || g.Channel(p, 1) != 0x39 || g.Channel(p, 0) != 0x5B;
            }
        EXPECT_GT(fishPixels, 600);
        const Vec2 corner{c.x - 70, c.y - 70};
        EXPECT_EQ(g.Channel(corner, 2), 0x23);
        EXPECT_EQ(g.Channel(corner, 0), 0x5B);
    }
}

TEST(FishGrid, NightLightsDotsAlongTheBelly) {
    const Grid day = DrawGrid(0), night = DrawGrid(1);
    ASSERT_TRUE(
        testpng::WriteTestPng("brinewick_fish_species_grid_night.png", night.pixels, kW, kH));
    // The sky fish's belly dots (0x9FF6FF) make its lower half bluer and brighter at night.
    int index = 0;
    for (int i = 0; i < kSpeciesCount; ++i)
        if (std::u16string_view(SpeciesAt(i).id) == u"sky") index = i;
    const Vec2 c = day.Centre(index);
    int brighter = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = -30; x < 10; ++x) {
            const Vec2 p{c.x + x, c.y + y};
            brighter += night.Channel(p, 1) > day.Channel(p, 1) + 20;
        }
    EXPECT_GT(brighter, 10);
}

// One large fish at a time, sampled inside its parts (fish units under the part's own
// transform), each expected colour composed from the look's colours over the water.
struct PartCase {
    const char* what;
    const char16_t* species;
    float night;
    int transform;  // 0 model, 1 tail, 2 dorsal
    float x, y;     // y in units of the aspect when scaledY
    bool scaledY;
    Color (*expected)(const FishLook& k);
};

Color Over(Color dst, Color src, float a) {
    return {dst.r + (src.r - dst.r) * a, dst.g + (src.g - dst.g) * a, dst.b + (src.b - dst.b) * a,
            1};
}

const PartCase kParts[] = {
    // The eye sits at y = -0.12 for the aspect 0.56.
    {"pupil", u"tangerine", 0, 0, 0.57f, -0.09f, false,
     [](const FishLook&) { return Rgb(0x1B1B2F); }},
    {"eye white", u"tangerine", 0, 0, 0.48f, -0.12f, false, [](const FishLook&) { return kWhite; }},
    {"eye glint", u"tangerine", 0, 0, 0.63f, -0.16f, false, [](const FishLook&) { return kWhite; }},
    {"tail", u"tangerine", 0, 1, -1.25f, 0, false,
     [](const FishLook& k) { return Over(Rgb(kWater), k.fin, k.fin.a * k.tailAlpha); }},
    {"dorsal fin", u"tangerine", 0, 2, -0.1f, -0.72f, false,
     [](const FishLook& k) { return k.fin; }},
    // Above the middle line: the pectoral fin swings over the lower half.
    {"clown band", u"clown", 0, 0, -0.08f + 0.108f, -0.06f, false,
     [](const FishLook&) { return Rgb(0x1B1B2F); }},
    {"clown band's middle", u"clown", 0, 0, -0.08f, -0.06f, false,
     [](const FishLook& k) { return k.accent; }},
    {"night dot", u"sky", 1, 0, -0.6f, 0.32f, true,
     [](const FishLook& k) { return Over(k.body, Rgb(0x9FF6FF), 0.9f); }},
    {"beside the night dot", u"sky", 1, 0, -0.64f, 0.32f, true,
     [](const FishLook& k) { return k.body; }},
    // The middle dot lies under the pattern's white mark and the belly light.
    {"middle night dot", u"sky", 1, 0, -0.2f, 0.32f, true,
     [](const FishLook& k) {
         return Over(Over(Over(k.body, kWhite, 0.6f), Rgb(0x9FF6FF), 0.9f), kWhite, 0.28f);
     }},
    {"neon stripe", u"neon", 0, 0, 0.25f, -0.12f, true,
     [](const FishLook& k) { return Over(k.body, Rgb(0x7DF9FF), 0.95f); }},
    {"neon belly", u"neon", 0, 0, -0.5f, 0.45f, true, [](const FishLook& k) { return k.accent; }},
    {"puffer spot", u"puffer", 0, 0, 0.05f, -0.2f, true,
     [](const FishLook& k) { return k.accent; }},
    {"goldfish back mark", u"goldfish", 0, 0, 0.05f, -0.38f, true,
     [](const FishLook& k) { return Over(k.body, kWhite, 0.45f); }},
    {"belly light", u"sky", 0, 0, 0.3f, 0.4f, true,
     [](const FishLook& k) { return Over(k.body, kWhite, 0.28f); }},
    {"back light", u"sky", 0, 0, 0.06f, -0.46f, true,
     [](const FishLook& k) { return Over(k.body, kWhite, 0.2f); }},
};

TEST(FishGrid, EachPartShowsItsColourWhereTheLookPutsIt) {
    constexpr int w = 400, h = 240;
    for (const PartCase& pc : kParts) {
        SCOPED_TRACE(pc.what);
        std::vector<u8> px(static_cast<size_t>(w) * h * 4);
        CpuCanvas canvas;
        ASSERT_TRUE(canvas.SetTarget(px.data(), w, h, w * 4));
        canvas.Clear(Rgb(kWater));
        FishSurroundings env;
        env.scale = kScale;
        env.night = pc.night;
        env.floorLine = 10000;
        Fish f;
        f.species = FindSpecies(pc.species);
        ASSERT_NE(f.species, nullptr);
        f.size = 48;  // 72 pixels per fish unit at scale 1.5
        f.position = {220, 120};
        f.facing = 1;
        FishLook k;
        ComputeFishLook(f, *f.species, env, k);
        ASSERT_EQ(k.drawnSize, 72.0f);
        PaintFish(canvas, k, env);
        const Mat32& m = pc.transform == 0 ? k.model : pc.transform == 1 ? k.tail : k.dorsal;
        const Vec2 at = m.Apply({pc.x, pc.scaledY ? pc.y * k.aspect : pc.y});
        const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
        ASSERT_TRUE(x >= 0 && x < w && y >= 0 && y < h);
        const u8* p = &px[(static_cast<size_t>(y) * w + x) * 4];
        const Color e = pc.expected(k);
        EXPECT_NEAR(p[2], e.r * 255, 3);
        EXPECT_NEAR(p[1], e.g * 255, 3);
        EXPECT_NEAR(p[0], e.b * 255, 3);
        EXPECT_EQ(p[3], 255);
    }
}

}  // namespace
}  // namespace bw
