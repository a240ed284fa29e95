/*
 * Checks the random source, the text helpers and the rectangle helpers against known answers. The
 * random tests run a bare std::mt19937 with the same seed beside Rng, so an extra or missing draw
 * shows as a mismatch. The parsing and UTF tests feed fixed texts, broken ones included, and
 * compare exact results.
 */
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "base/geom.h"
#include "base/rng.h"
#include "base/text.h"

namespace bw {
namespace {

TEST(Rng, UniformUsesTopTwentyFourBitsOfOneOutput) {
    Rng rng(7);
    std::mt19937 ref(7);
    for (int i = 0; i < 1000; ++i) {
        u32 r = ref();
        float expect = float(r >> 8) / 16777216.0f;
        float got = rng.Uniform();
        ASSERT_EQ(expect, got) << i;
        ASSERT_LT(got, 1.0f);
    }
}

TEST(Rng, ChoiceIsRawOutputModK) {
    Rng rng(123);
    std::mt19937 ref(123);
    for (u32 k : {1u, 2u, 6u, 7u, 1000u}) {
        ASSERT_EQ(ref() % k, rng.Choice(k));
    }
}

// Both sources share a seed, so their first draws are equal and b's range can be worked out from
// a's plain value.
TEST(Rng, RangeMapsUniformLinearly) {
    Rng a(99), b(99);
    float u = a.Uniform();
    EXPECT_FLOAT_EQ(10.0f + u * 5.0f, b.Uniform(10.0f, 15.0f));
}

struct FloatCase {
    const char* text;
    float value;
};

TEST(ParseNumbers, FloatsAsTheCLibraryReadsThem) {
    const FloatCase cases[] = {
        {"12.5", 12.5f}, {"  7", 7.0f}, {"-3.25", -3.25f}, {"1e1", 10.0f}, {"0x10", 16.0f},
        {"24abc", 24.0f}, {"abc", 0.0f}, {"", 0.0f}, {".5", 0.5f}, {"+2", 2.0f},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseFloat(Ascii16(c.text))) << c.text;
}

TEST(ParseNumbers, IntegersAsWtoiReadsThem) {
    struct C {
        const char* text;
        int value;
    };
    // "0x10" gives 0 here because the digits stop at the x, while ParseFloat reads the same text
    // as 16. The two long numbers show saturation at either end.
    const C cases[] = {
        {"256", 256}, {"  -12", -12}, {"+5", 5}, {"0", 0}, {"abc", 0}, {"", 0}, {"12.9", 12},
        {"3x", 3}, {"99999999999", INT_MAX}, {"-99999999999", INT_MIN}, {"0x10", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(c.value, ParseInt(Ascii16(c.text))) << c.text;
}

TEST(ParseNumbers, NonAsciiEndsTheNumber) {
    EXPECT_EQ(12, ParseInt(u"12\u4e00"));
    EXPECT_EQ(1.5f, ParseFloat(u"1.5\uff10"));
}

TEST(Utf, RoundTripsJapaneseAndAstralText) {
    std::u16string s = u"みかん \U0001F41F fish";
    EXPECT_EQ(s, Utf8ToUtf16(Utf16ToUtf8(s)));
    EXPECT_EQ(u"\u00e9", Utf8ToUtf16("\xc3\xa9"));
}

TEST(Utf, BrokenUtf8BecomesReplacementCharacters) {
    // The literal is split because a hex escape would otherwise take the b as another digit.
    EXPECT_EQ(u"a\uFFFDb", Utf8ToUtf16("a\xff" "b"));
    EXPECT_EQ(u"\uFFFD", Utf8ToUtf16("\xc0\xaf").substr(0, 1));  // overlong '/'
    // The lead byte asks for three bytes and two are left, so both are replaced singly.
    EXPECT_EQ(u"\uFFFD\uFFFD", Utf8ToUtf16("\xe3\x81"));          // cut short
    EXPECT_EQ("\xef\xbf\xbd", Utf16ToUtf8(std::u16string(1, char16_t(0xD800))));
}

TEST(Geom, RectContainmentUsesInclusiveEdges) {
    RectI mon{0, 0, 1920, 1080};
    EXPECT_TRUE((RectI{0, 0, 1920, 1080}).ContainsRect(mon));
    EXPECT_TRUE((RectI{-8, -8, 1928, 1088}).ContainsRect(mon));
    // Starting at y = 1 leaves the monitor's top row uncovered.
    EXPECT_FALSE((RectI{0, 1, 1920, 1080}).ContainsRect(mon));
    EXPECT_EQ((RectI{-10, 0, 1920, 1200}), UnionRect({0, 0, 1920, 1080}, {-10, 100, 0, 1200}));
    // A default rectangle adds nothing to the union.
    EXPECT_EQ((RectI{1, 2, 3, 4}), UnionRect({}, {1, 2, 3, 4}));
}

}  // namespace
}  // namespace bw
