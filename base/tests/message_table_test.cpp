/*
 * Tests the table that maps a message id to a handler, and the ids of the private messages. Small
 * handlers with recognisable answers are added as rows, then looked up with Find and called with
 * one shared message. Refused rows are checked too: they must leave the existing rows working.
 */
#include <gtest/gtest.h>

#include "base/message_table.h"
#include "base/messages.h"

namespace bw {
namespace {

std::optional<i64> AnswerSeven(const WindowMessage&) { return 7; }
std::optional<i64> EchoParameters(const WindowMessage& m) {
    return static_cast<i64>(m.wParam) * 1000 + m.lParam;
}
// An empty answer differs from an answer of 0: RouteMessage goes on to DefWindowProcW for it.
std::optional<i64> PassOn(const WindowMessage&) { return std::nullopt; }

// A subsystem's object and its handler: the row acts on the object it was added with.
struct Counter {
    i64 seen = 0;
};
std::optional<i64> CountParameter(Counter& c, const WindowMessage& m) {
    c.seen += m.lParam;
    return c.seen;
}

// The echo handler makes 3 * 1000 - 5 = 2995 of this. Its own id is 0, so the tests show that the
// row is chosen by the id given to Find.
const WindowMessage kAny{42, 0, 3, -5};

TEST(MessageTable, EachIdFindsItsOwnHandler) {
    MessageTable t;
    ASSERT_TRUE(t.Add<AnswerSeven>(0x0002));
    ASSERT_TRUE(t.Add<EchoParameters>(kMsgStripNotify));
    ASSERT_TRUE(t.Add<PassOn>(0xC123));  // a registered message's id
    EXPECT_EQ(3u, t.Size());
    EXPECT_EQ(std::optional<i64>(7), t.Find(0x0002)(kAny));
    EXPECT_EQ(std::optional<i64>(2995), t.Find(kMsgStripNotify)(kAny));
    EXPECT_EQ(std::nullopt, t.Find(0xC123)(kAny));
    // The row exists even though its handler passes, unlike the unknown ids below.
    EXPECT_TRUE(t.Find(0xC123));
    EXPECT_FALSE(t.Find(0x0003));
    EXPECT_FALSE(t.Find(kMsgTrayCallback));
}

TEST(MessageTable, ARowActsOnTheObjectItWasAddedWith) {
    Counter a, b;
    MessageTable t;
    ASSERT_TRUE(t.Add<CountParameter>(1, a));
    ASSERT_TRUE(t.Add<CountParameter>(2, b));
    EXPECT_EQ(std::optional<i64>(-5), t.Find(1)(kAny));
    // The second call adds to the same object: -5, then -10, while b is untouched.
    EXPECT_EQ(std::optional<i64>(-10), t.Find(1)(kAny));
    EXPECT_EQ(std::optional<i64>(-5), t.Find(2)(kAny));
    EXPECT_EQ(-10, a.seen);
    EXPECT_EQ(-5, b.seen);
}

TEST(MessageTable, RefusesWhatWouldMakeALookupAmbiguousOrEmpty) {
    MessageTable t;
    EXPECT_FALSE(t.Add<AnswerSeven>(0));  // a registration that failed gives id 0
    EXPECT_FALSE(t.AddRoute(5, {}));
    ASSERT_TRUE(t.Add<AnswerSeven>(5));
    EXPECT_FALSE(t.Add<PassOn>(5));  // the first row stays
    EXPECT_EQ(std::optional<i64>(7), t.Find(5)(kAny));
    EXPECT_FALSE(t.Find(0));
    EXPECT_EQ(1u, t.Size());
}

TEST(MessageTable, FullTableKeepsEveryRowItHas) {
    MessageTable t;
    // Ids start at 1 because 0 is refused, which would leave a row unfilled.
    for (u32 id = 1; id <= MessageTable::kCapacity; ++id) ASSERT_TRUE(t.Add<AnswerSeven>(id));
    EXPECT_FALSE(t.Add<PassOn>(MessageTable::kCapacity + 1));
    EXPECT_FALSE(t.Find(MessageTable::kCapacity + 1));
    EXPECT_EQ(std::optional<i64>(7), t.Find(1)(kAny));
    EXPECT_EQ(std::optional<i64>(7), t.Find(MessageTable::kCapacity)(kAny));
}

TEST(Messages, PrivateMessagesAreTheFourAfterWmApp) {
    // WM_APP is 0x8000, so the first private id is one past it.
    EXPECT_EQ(0x8001u, kMsgTrayCallback);
    EXPECT_EQ(0x8002u, kMsgStripNotify);
    EXPECT_EQ(0x8003u, kMsgManifestResult);
    EXPECT_EQ(0x8004u, kMsgUpdateReady);
}

}  // namespace
}  // namespace bw
