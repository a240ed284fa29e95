// The icon artwork on the CPU canvas: it stays inside its square, its water, fish and
// corners are where the picture has them at every size, small sizes leave detail out, and
// every achievement key has its own picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/catalogue.h"
#include "render/canvas_cpu.h"
#include "tools/achievement_art.h"
#include "tools/art_kit.h"
#include "tools/icon_art.h"

namespace bw {
namespace {

// A picture drawn into a buffer `margin` pixels wider on the right and below than asked.
struct Picture {
    int size = 0, full = 0;
    std::vector<u32> px;
    u32 At(int x, int y) const {
        return px[static_cast<size_t>(y) * static_cast<size_t>(full) + static_cast<size_t>(x)];
    }
    int Alpha(int x, int y) const { return static_cast<int>(At(x, y) >> 24); }
    int R(int x, int y) const { return static_cast<int>((At(x, y) >> 16) & 0xFF); }
    int G(int x, int y) const { return static_cast<int>((At(x, y) >> 8) & 0xFF); }
    int B(int x, int y) const { return static_cast<int>(At(x, y) & 0xFF); }
    bool Near(int x, int y, u32 rgb, int tol) const {
        return Alpha(x, y) == 255 &&
               std::abs(R(x, y) - static_cast<int>((rgb >> 16) & 0xFF)) <= tol &&
               std::abs(G(x, y) - static_cast<int>((rgb >> 8) & 0xFF)) <= tol &&
               std::abs(B(x, y) - static_cast<int>(rgb & 0xFF)) <= tol;
    }
    // Pixels of the colour within the box (fractions of the size).
    int Count(float l, float t, float r, float b, u32 rgb, int tol) const {
        int n = 0;
        for (int y = static_cast<int>(t * static_cast<float>(size));
             y < static_cast<int>(b * static_cast<float>(size)); ++y)
            for (int x = static_cast<int>(l * static_cast<float>(size));
                 x < static_cast<int>(r * static_cast<float>(size)); ++x)
                n += Near(x, y, rgb, tol) ? 1 : 0;
        return n;
    }
    bool NothingOutside() const {
        for (int y = 0; y < full; ++y)
            for (int x = 0; x < full; ++x)
                if ((x >= size || y >= size) && At(x, y) != 0) return false;
        return true;
    }
};

template <class DrawFn>
Picture Draw(int size, DrawFn draw) {
    Picture p;
    p.size = size;
    p.full = size + 8;
    p.px.assign(static_cast<size_t>(p.full) * static_cast<size_t>(p.full), 0);
    CpuCanvas c;
    EXPECT_TRUE(c.SetTarget(p.px.data(), p.full, p.full, p.full * 4));
    draw(c);
    return p;
}

Picture Icon(int size) {
    return Draw(size, [size](Canvas& c) { DrawProgramIcon(c, size); });
}

constexpr u32 kOrange = 0xFF8A3D;
constexpr u32 kSand = 0xF2D59B;

TEST(IconArt, EverySizeIsWaterWithTheOrangeFishInside) {
    for (const int s : kIconSizes) {
        SCOPED_TRACE(s);
        const Picture p = Icon(s);
        EXPECT_TRUE(p.NothingOutside());
        // Water: opaque and blue near the top, darker and bluer lower down.
        const int top = s / 10, low = s * 7 / 10, x = s / 10;
        ASSERT_EQ(p.Alpha(s / 2, top), 255);
        EXPECT_GT(p.B(s / 2, top), p.R(s / 2, top) + 100);
        EXPECT_LT(p.G(x, low) + p.B(x, low), p.G(x, top) + p.B(x, top));
        // The fish fills the middle of the square.
        const int fish = p.Count(0.40f, 0.40f, 0.62f, 0.56f, kOrange, 30);
        EXPECT_GT(fish, static_cast<int>(0.22f * 0.16f * static_cast<float>(s * s) * 0.3f));
        // Nothing orange in the top corners (the water shows there).
        EXPECT_EQ(p.Count(0.0f, 0.0f, 0.18f, 0.18f, kOrange, 40), 0);
    }
}

TEST(IconArt, CornersAreRoundAndSmallSizesDropDetail) {
    struct Case {
        int size;
        bool cornerClear;  // the very corner pixel is transparent
        bool sand;         // sand along the bottom middle
        bool rings;        // bubbles drawn as rings (a see-through middle)
    };
    const Case cases[] = {{16, true, false, false}, {20, true, false, false},
                          {24, true, false, false}, {32, true, true, false},
                          {48, true, true, true},   {64, true, true, true},
                          {256, true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const Picture p = Icon(c.size);
        EXPECT_EQ(p.Alpha(0, 0) == 0, c.cornerClear) << p.Alpha(0, 0);
        EXPECT_EQ(p.Alpha(c.size - 1, 0) == 0, c.cornerClear);
        EXPECT_EQ(p.Alpha(c.size - 1, c.size - 1) == 0, c.cornerClear);
        EXPECT_EQ(p.Alpha(c.size / 2, c.size / 20), 255);  // the top edge's middle is water
        const int sand = p.Count(0.40f, 0.88f, 0.60f, 0.94f, kSand, 24);
        EXPECT_EQ(sand > 0, c.sand) << sand;
        if (c.size >= 32) {
            // The largest bubble, centre (0.86, 0.30) of the size: rings let the water show
            // in their middle (slightly lightened), dots are nearly white there.
            const int x = static_cast<int>(0.86f * static_cast<float>(c.size));
            const int y = static_cast<int>(0.30f * static_cast<float>(c.size) + 0.5f);
            EXPECT_EQ(p.R(x, y) < 180, c.rings) << p.R(x, y);
        }
    }
    // The 16-pixel square fills its whole edge rows except the rounded corners.
    const Picture tiny = Icon(16);
    for (int x = 4; x < 12; ++x) {
        EXPECT_EQ(tiny.Alpha(x, 0), 255) << x;
        EXPECT_EQ(tiny.Alpha(x, 15), 255) << x;
    }
}

TEST(IconArt, ScalesWithItsSize) {
    // At 64 and 96 (1.5 times) the features sit at the same fractions of the size.
    const Picture a = Icon(64), b = Icon(96);
    for (const auto& [fx, fy] : std::vector<std::pair<float, float>>{
             {0.50f, 0.10f}, {0.54f, 0.47f}, {0.50f, 0.92f}, {0.20f, 0.70f}}) {
        const int ax = static_cast<int>(fx * 64), ay = static_cast<int>(fy * 64);
        const int bx = static_cast<int>(fx * 96), by = static_cast<int>(fy * 96);
        EXPECT_NEAR(a.R(ax, ay), b.R(bx, by), 40) << fx << "," << fy;
        EXPECT_NEAR(a.G(ax, ay), b.G(bx, by), 40) << fx << "," << fy;
        EXPECT_NEAR(a.B(ax, ay), b.B(bx, by), 40) << fx << "," << fy;
    }
    // Sand at the bottom middle, water above the fish, the fish's orange in its body.
    EXPECT_TRUE(b.Near(48, 88, kSand, 30));
    EXPECT_TRUE(b.Near(40, 50, kOrange, 40) || b.Near(40, 50, 0xFFC48F, 40));
}

TEST(IconArt, NothingIsDrawnForNoSize) {
    for (const int s : {0, -4}) {
        const Picture p = Draw(8, [s](Canvas& c) { DrawProgramIcon(c, s); });
        for (u32 v : p.px) ASSERT_EQ(v, 0u) << s;
    }
}

Picture Badge(const char* key, int size, bool* drawn = nullptr) {
    return Draw(size, [&](Canvas& c) {
        const bool ok = DrawAchievementIcon(c, key, size);
        if (drawn) *drawn = ok;
    });
}

TEST(AchievementArt, EveryKeyHasItsOwnRoundBadge) {
    std::vector<Picture> all;
    for (int i = 0; i < kAchievementCount; ++i) {
        const char* key = AchievementAt(i).icon;
        SCOPED_TRACE(key);
        bool drawn = false;
        const Picture p = Badge(key, 48, &drawn);
        EXPECT_TRUE(drawn);
        EXPECT_TRUE(p.NothingOutside());
        EXPECT_EQ(p.Alpha(0, 0), 0);
        EXPECT_EQ(p.Alpha(47, 47), 0);
        EXPECT_EQ(p.Alpha(24, 24), 255);
        EXPECT_EQ(p.Alpha(24, 2), 255);  // the ring reaches the edge's middle
        EXPECT_EQ(p.Alpha(3, 3), 0);     // and is round
        all.push_back(p);
    }
    // Distinct: any two pictures differ clearly in a good share of their pixels.
    for (size_t i = 0; i < all.size(); ++i)
        for (size_t j = i + 1; j < all.size(); ++j) {
            int differ = 0;
            for (size_t k = 0; k < all[i].px.size(); ++k) {
                const u32 a = all[i].px[k], b = all[j].px[k];
                int d = 0;
                for (int sh = 0; sh < 24; sh += 8)
                    d += std::abs(static_cast<int>((a >> sh) & 0xFF) -
                                  static_cast<int>((b >> sh) & 0xFF));
                differ += d > 60 ? 1 : 0;
            }
            EXPECT_GT(differ, 48 * 48 / 8) << AchievementAt(static_cast<int>(i)).icon << " vs "
                                           << AchievementAt(static_cast<int>(j)).icon;
        }
}

TEST(AchievementArt, UnknownKeysAndSizesDrawNothing) {
    for (const char* key : {"", "crab ", "CRAB", "ACH_CRAB_FALL", "unknown"}) {
        bool drawn = true;
        const Picture p = Badge(key, 24, &drawn);
        EXPECT_FALSE(drawn) << key;
        for (u32 v : p.px) ASSERT_EQ(v, 0u) << key;
    }
    bool drawn = true;
    (void)Badge("crab", 0, &drawn);
    EXPECT_FALSE(drawn);
}

TEST(AchievementArt, ColoursTellTheBadgesApart) {
    // Pinned: the medallion's inner colour just below the centre's shine, per key family.
    struct Case {
        const char* key;
        bool darkNight;  // the night badges are dark blue inside
    };
    for (const Case& c : {Case{"night", true}, Case{"moonfish", true}, Case{"crab", false},
                          Case{"complete", false}, Case{"hours10", false}}) {
        const Picture p = Badge(c.key, 64);
        const int x = 32, y = 56;  // low inside the ring, below every picture
        const int light = p.R(x, y) + p.G(x, y) + p.B(x, y);
        EXPECT_EQ(light < 200, c.darkNight) << c.key << " " << light;
    }
    // Gold for the collection and the hundred hours, blue for the ten hours.
    const Picture gold = Badge("hours100", 64), blue = Badge("hours10", 64);
    EXPECT_GT(gold.R(32, 56), gold.B(32, 56) + 80);
    EXPECT_GT(blue.B(32, 56), blue.R(32, 56) + 80);
}

TEST(ArtKit, DetailSteps) {
    const std::pair<int, int> cases[] = {{1, 0},  {16, 0}, {31, 0}, {32, 1},
                                         {48, 1}, {63, 1}, {64, 2}, {256, 2}};
    for (const auto& [size, detail] : cases) EXPECT_EQ(art::DetailFor(size), detail) << size;
}

TEST(ArtKit, RoundedSquareStaysInsideItsInset) {
    for (const float size : {16.0f, 256.0f}) {
        Path p;
        art::RoundedSquare(p, size, 2, size * 0.2f);
        float lo = 1e9f, hi = -1e9f;
        for (const Path::Command& cmd : p.Commands()) {
            if (cmd.op == Path::Op::End) continue;
            lo = std::min({lo, cmd.p[0].x, cmd.p[0].y});
            hi = std::max({hi, cmd.p[0].x, cmd.p[0].y});
        }
        EXPECT_NEAR(lo, 2.0f, 1e-3f);
        EXPECT_NEAR(hi, size - 2.0f, 1e-3f);
        EXPECT_TRUE(p.Commands().back().closed);
    }
    // A radius beyond half the side makes a circle of the square.
    Path round;
    art::RoundedSquare(round, 40, 4, 100);
    for (const Path::Command& cmd : round.Commands()) {
        if (cmd.op == Path::Op::End) continue;
        EXPECT_NEAR(std::hypot(cmd.p[0].x - 20, cmd.p[0].y - 20), 16, 1e-3f);
    }
    // An arc's points lie on its circle, from its first angle to its last.
    Path arc;
    arc.BeginFigure({0, 0});
    art::ArcTo(arc, {10, 10}, 5, 0, 90, 4);
    ASSERT_EQ(arc.Commands().size(), 6u);
    EXPECT_NEAR(arc.Commands()[1].p[0].x, 15, 1e-4f);
    EXPECT_NEAR(arc.Commands()[1].p[0].y, 10, 1e-4f);
    EXPECT_NEAR(arc.Commands()[5].p[0].x, 10, 1e-4f);
    EXPECT_NEAR(arc.Commands()[5].p[0].y, 15, 1e-4f);
    for (size_t i = 1; i < 6; ++i) {
        const Vec2 q = arc.Commands()[i].p[0];
        EXPECT_NEAR(std::hypot(q.x - 10, q.y - 10), 5, 1e-4f);
    }
}

}  // namespace
}  // namespace bw
