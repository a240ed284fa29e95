// Records handed from worker threads to the main window: taken over exactly once, by the
// right message, and never lost.
#include <gtest/gtest.h>

#include <thread>
#include <vector>
#include "base/posted_records.h"

namespace bw {
namespace {

// Raised by Rec's destructor, so a leak leaves it too low and a double free too high. A plain int
// will do: the worker threads only deposit, and withdrawals follow their join.
int gFreed = 0;

struct Rec {
    int value = 0;
    ~Rec() { ++gFreed; }
};

class PostedRecords : public ::testing::Test {
protected:
    void SetUp() override {
        // Drop before zeroing: freeing leftover Recs would itself raise the counter.
        DropAllRecords();
        gFreed = 0;
    }
    void TearDown() override { DropAllRecords(); }
};

TEST_F(PostedRecords, AWithdrawnRecordIsTheDepositedOneAndIsFreedOnceByItsOwner) {
    Rec* r = new Rec{42};
    const i64 token = DepositNew(PostedKind::Manifest, r);
    ASSERT_NE(0, token);
    EXPECT_EQ(1u, DepositedRecordCount());
    {
        // Withdrawing empties the store at once, but the record lives until owned leaves this
        // block, hence no free inside it and one after it.
        PostedRecord owned = WithdrawRecord(PostedKind::Manifest, token);
        ASSERT_TRUE(owned);
        EXPECT_EQ(42, static_cast<Rec*>(owned.Get())->value);
        EXPECT_EQ(0u, DepositedRecordCount());
        EXPECT_EQ(0, gFreed);
    }
    EXPECT_EQ(1, gFreed);
    // The same token a second time (a duplicated message) finds nothing.
    EXPECT_FALSE(WithdrawRecord(PostedKind::Manifest, token));
    EXPECT_EQ(1, gFreed);
}

TEST_F(PostedRecords, NullGarbageAndWrongKindTokensFollowNoPointer) {
    const i64 token = DepositNew(PostedKind::Download, new Rec{7});
    // The last two are near misses around a real token, which must match exactly to count.
    const i64 garbage[] = {0, 1, -1, 0x12345678, token + 8, token - 8};
    for (i64 g : garbage) {
        EXPECT_FALSE(WithdrawRecord(PostedKind::Download, g)) << g;
        EXPECT_FALSE(WithdrawRecord(PostedKind::Manifest, g)) << g;
    }
    EXPECT_EQ(1u, DepositedRecordCount());
    EXPECT_EQ(0, gFreed);
    // By the wrong message: not handed out, but freed rather than kept forever.
    EXPECT_FALSE(WithdrawRecord(PostedKind::Manifest, token));
    EXPECT_EQ(1, gFreed);
    EXPECT_EQ(0u, DepositedRecordCount());
}

TEST_F(PostedRecords, NothingIsKeptWithoutARecordOrADeleterAndTheRestIsFreedAtTheEnd) {
    EXPECT_EQ(0, DepositRecord(PostedKind::Manifest, nullptr, [](void*) {}));
    int local = 0;
    // The refused object is on the stack, so the test also relies on nothing trying to free it.
    EXPECT_EQ(0, DepositRecord(PostedKind::Manifest, &local, nullptr));
    EXPECT_EQ(0u, DepositedRecordCount());
    for (int i = 0; i < 5; ++i) DepositNew(PostedKind::Manifest, new Rec{i});
    DepositNew(PostedKind::Download, new Rec{9});
    EXPECT_EQ(6u, DepositedRecordCount());
    DropAllRecords();
    // Five manifest records and one download record: dropping ignores the kind.
    EXPECT_EQ(6, gFreed);
    EXPECT_EQ(0u, DepositedRecordCount());
}

TEST_F(PostedRecords, DepositsFromManyThreadsAreAllWithdrawnOnce) {
    constexpr int kThreads = 8, kEach = 50;
    // Sized before the threads start, so the vector never reallocates under them. Thread t writes
    // slots t * 50 to t * 50 + 49, for example 100 to 149 for t = 2, so no two share a slot and no
    // lock is needed.
    std::vector<i64> tokens(kThreads * kEach);
    std::vector<std::thread> workers;
    for (int t = 0; t < kThreads; ++t)
        workers.emplace_back([t, &tokens] {
            for (int i = 0; i < kEach; ++i)
                tokens[t * kEach + i] = DepositNew(PostedKind::Download, new Rec{t * kEach + i});
        });
    // The tokens may be read only once the writers have finished.
    for (std::thread& w : workers) w.join();
    EXPECT_EQ(static_cast<size_t>(kThreads * kEach), DepositedRecordCount());
    for (size_t i = 0; i < tokens.size(); ++i) {
        // r is destroyed at the end of each pass, which makes the 400 frees counted below.
        PostedRecord r = WithdrawRecord(PostedKind::Download, tokens[i]);
        ASSERT_TRUE(r) << i;
        EXPECT_EQ(static_cast<int>(i), static_cast<Rec*>(r.Get())->value);
    }
    EXPECT_EQ(kThreads * kEach, gFreed);
}

}  // namespace
}  // namespace bw
