#include <gtest/gtest.h>

#include "base/message_table.h"
#include "base/messages.h"

namespace bw {
namespace {

std::optional<i64> AnswerSeven(const WindowMessage&) { return 7; }
std::optional<i64> EchoParameters(const WindowMessage& m) {
    return static_cast<i64>(m.wParam) * 1000 + m.lParam;
}
std::optional<i64> PassOn(const WindowMessage&) { return std::nullopt; }

TEST(MessageTable, EachIdFindsItsOwnHandler) {
    MessageTable t;
    ASSERT_TRUE(t.Add(0x0002, AnswerSeven));
    ASSERT_TRUE(t.Add(kMsgStripNotify, EchoParameters));
    ASSERT_TRUE(t.Add(0xC123, PassOn));  // a registered message's id
    EXPECT_EQ(3u, t.Size());
    EXPECT_EQ(AnswerSeven, t.Find(0x0002));
    EXPECT_EQ(EchoParameters, t.Find(kMsgStripNotify));
    EXPECT_EQ(PassOn, t.Find(0xC123));
    EXPECT_EQ(nullptr, t.Find(0x0003));
    EXPECT_EQ(nullptr, t.Find(kMsgTrayCallback));
    const WindowMessage m{42, kMsgStripNotify, 3, -5};
    EXPECT_EQ(std::optional<i64>(2995), t.Find(kMsgStripNotify)(m));
}

TEST(MessageTable, RefusesWhatWouldMakeALookupAmbiguousOrEmpty) {
    MessageTable t;
    EXPECT_FALSE(t.Add(0, AnswerSeven));  // a registration that failed gives id 0
    EXPECT_FALSE(t.Add(5, nullptr));
    ASSERT_TRUE(t.Add(5, AnswerSeven));
    EXPECT_FALSE(t.Add(5, PassOn));  // the first row stays
    EXPECT_EQ(AnswerSeven, t.Find(5));
    EXPECT_EQ(nullptr, t.Find(0));
    EXPECT_EQ(1u, t.Size());
}

TEST(MessageTable, FullTableKeepsEveryRowItHas) {
    MessageTable t;
    for (u32 id = 1; id <= MessageTable::kCapacity; ++id) ASSERT_TRUE(t.Add(id, AnswerSeven));
    EXPECT_FALSE(t.Add(MessageTable::kCapacity + 1, PassOn));
    EXPECT_EQ(nullptr, t.Find(MessageTable::kCapacity + 1));
    EXPECT_EQ(AnswerSeven, t.Find(1));
    EXPECT_EQ(AnswerSeven, t.Find(MessageTable::kCapacity));
}

TEST(Messages, PrivateMessagesAreTheFourAfterWmApp) {
    EXPECT_EQ(0x8001u, kMsgTrayCallback);
    EXPECT_EQ(0x8002u, kMsgStripNotify);
    EXPECT_EQ(0x8003u, kMsgManifestResult);
    EXPECT_EQ(0x8004u, kMsgUpdateReady);
}

}  // namespace
}  // namespace bw
