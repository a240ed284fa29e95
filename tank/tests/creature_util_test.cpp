/*
 * Checks that number text built in a caller's buffer is complete, or cut to fit.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include "tank/creature_util.h"

namespace bw {
namespace {

TEST(CreatureText, NumbersFitTheBuffer) {
    char16_t buf[32];
    EXPECT_EQ(u"+7", FormatNumberText(buf, u"+", 7, u""));
    EXPECT_EQ(u"Lv.5 \u2665", FormatNumberText(buf, u"Lv.", 5, u" \u2665"));
    EXPECT_EQ(u"-9223372036854775808", FormatNumberText(buf, u"", LLONG_MIN, u""));
    // 25 + 10 + 3 = 38 characters are cut to 31.
    EXPECT_EQ(31u, FormatNumberText(buf, u"0123456789012345678901234", 1234567890, u"xyz").size());
}

}  // namespace
}  // namespace bw
