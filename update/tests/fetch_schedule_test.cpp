/*
 * Pins down how a text setting becomes the delay before the first manifest fetch and the period
 * between fetches. Both functions are table-driven here: a plain number within range shortens the
 * built-in time, and everything else gives the built-in time back.
 */
#include "update/fetch_schedule.h"

#include <gtest/gtest.h>

#include <string>

#include "base/text.h"

namespace bw {
namespace {

struct Case {
    std::u16string text;
    u32 wantMs;
};

// Out of range means the default, not the nearest limit: "0" gives 30000 ms, not 1000.
TEST(FetchSchedule, FirstFetchShortenedFromOneToThirtySeconds) {
    EXPECT_EQ(kFirstFetchSeconds, 30);
    const Case cases[] = {
        {u"", 30000},  // missing or empty: the built-in
        {u"1", 1000},
        {u"2", 2000},
        {u"29", 29000},
        {u"30", 30000},
        {u"31", 30000},
        {u"0", 30000},
        {u"300", 30000},
        {u" 5 ", 5000},
        {u"5 s", 30000},
        {u"-5", 30000},
        {u"2.5", 30000},
        {u"soon", 30000},
        {u"4294967297", 30000},  // 2^32 + 1: no wrap to 1 s
        {u"99999999999999999999999", 30000},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FirstFetchDelayMs(c.text), c.wantMs) << Utf16ToUtf8(c.text);
}

// The same rule with a limit of 300 s. Blanks around the number are ignored but one inside it is
// not, and signs, points and exponents are refused. The last row would become 1 s if the value
// wrapped at 64 bits.
TEST(FetchSchedule, PeriodShortenedFromOneToThreeHundredSeconds) {
    EXPECT_EQ(kFetchEverySeconds, 300);
    const Case cases[] = {
        {u"", 300000},
        {u"1", 1000},
        {u"4", 4000},
        {u"30", 30000},
        {u"31", 31000},
        {u"299", 299000},
        {u"300", 300000},
        {u"301", 300000},
        {u"0", 300000},
        {u"3600", 300000},
        {u"\t60", 60000},
        {u"6 0", 300000},
        {u"-60", 300000},
        {u"+60", 300000},
        {u"60.", 300000},
        {u"1e2", 300000},
        {u"4294967297", 300000},
        {u"18446744073709551617", 300000},  // 2^64 + 1
    };
    for (const Case& c : cases) EXPECT_EQ(FetchPeriodMs(c.text), c.wantMs) << Utf16ToUtf8(c.text);
}

}  // namespace
}  // namespace bw
