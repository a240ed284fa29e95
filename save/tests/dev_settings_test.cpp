#include "save/dev_settings.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace bw {
namespace {

TEST(DevSeconds, WholeSecondsInRangeElseNothing) {
    struct Case {
        std::u16string text;
        std::optional<int> want;
    } cases[] = {
        // The range 5 to 30, its edges and just past them.
        {u"5", 5},
        {u"30", 30},
        {u"4", std::nullopt},
        {u"31", std::nullopt},
        {u"17", 17},
        {u"0", std::nullopt},
        {u"007", 7},
        {u"0030", 30},
        {u"00031", std::nullopt},
        // Missing, empty, blank.
        {u"", std::nullopt},
        {u" ", std::nullopt},
        {u"\t \t", std::nullopt},
        // Blanks around the digits are what the profile functions strip; between them not.
        {u" 12", 12},
        {u"12 ", 12},
        {u"\t12\t ", 12},
        {u"1 2", std::nullopt},
        {u"12\n", std::nullopt},
        {u"\r12", std::nullopt},
        // Signs, fractions, units, other notations.
        {u"-10", std::nullopt},
        {u"-0", std::nullopt},
        {u"+10", std::nullopt},
        {u"10.0", std::nullopt},
        {u"10.5", std::nullopt},
        {u".5", std::nullopt},
        {u"10s", std::nullopt},
        {u"1e1", std::nullopt},
        {u"0xA", std::nullopt},
        {u"10,000", std::nullopt},
        {u"ten", std::nullopt},
        {u"A", std::nullopt},  // 'A' - '0' is 17: a letter must not count as a digit
        {u"1:", std::nullopt},
        {u"nan", std::nullopt},
        {u"\uFF11\uFF10", std::nullopt},  // full-width digits
        {u"\u0661\u0660", std::nullopt},  // Arabic-Indic digits
        {std::u16string(u"1\0"
                        u"0",
                        3),
         std::nullopt},
        // Huge: past int and past 64 bits, no wrap-around into the range.
        {u"2147483647", std::nullopt},
        {u"2147483648", std::nullopt},
        {u"4294967306", std::nullopt},            // 2^32 + 10
        {u"18446744073709551626", std::nullopt},  // 2^64 + 10
        {std::u16string(600, u'9'), std::nullopt},
        {std::u16string(600, u'0') + u"9", 9},
    };
    for (const Case& c : cases) EXPECT_EQ(DevSeconds(c.text, 5, 30), c.want) << Utf16ToUtf8(c.text);
}

TEST(DevSeconds, RangeEdgesAreTheCallers) {
    EXPECT_EQ(DevSeconds(u"1", 1, 1), 1);
    EXPECT_EQ(DevSeconds(u"2", 1, 1), std::nullopt);
    EXPECT_EQ(DevSeconds(u"0", 0, 3), 0);
    EXPECT_EQ(DevSeconds(u"", 0, 3), std::nullopt);  // nothing is not zero
    EXPECT_EQ(DevSeconds(u"  ", 0, 3), std::nullopt);
    EXPECT_EQ(DevSeconds(u"2147483647", 1, 2147483647), 2147483647);
    EXPECT_EQ(DevSeconds(u"2147483648", 1, 2147483647), std::nullopt);
    EXPECT_EQ(DevSeconds(u"5", 10, 1), std::nullopt);  // an empty range accepts nothing
}

}  // namespace
}  // namespace bw
