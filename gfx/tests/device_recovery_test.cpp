#include "gfx/device_recovery.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw {
namespace {

TEST(DeviceRecovery, KnobIsDigitsOnly) {
    struct Case {
        std::u16string text;
        std::optional<u64> want;
    } cases[] = {
        {u"60", 60},
        {u"1", 1},
        {u"007", 7},
        {u"18446744073709551615", 18446744073709551615ull},
        {u"18446744073709551616", std::nullopt},  // one past u64
        {u"99999999999999999999", std::nullopt},
        {u"0", std::nullopt},
        {u"000", std::nullopt},
        {u"", std::nullopt},
        {u" 60", std::nullopt},
        {u"60 ", std::nullopt},
        {u"+60", std::nullopt},
        {u"-1", std::nullopt},
        {u"6e1", std::nullopt},
        {u"0x3c", std::nullopt},
        {u"60\n", std::nullopt},
        {u"\u0666\u0660", std::nullopt},  // Arabic-Indic digits are not ours
        {std::u16string(u"6\0" u"0", 3), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseDeviceLostAfter(c.text), c.want)
            << std::string(c.text.begin(), c.text.end());
}

// One run of presents and re-creations, each step with what it must answer.
enum class Op { Present, Due, Recreate };
struct Step {
    Op op;
    bool arg = false;   // Present: the real present failed; Recreate: it succeeded
    double now = 0;     // Due, Recreate
    bool injected = false;  // Present: the fault took it as lost
    bool report = false;    // Present: reported; Due: a re-creation is due
    bool lostAfter = false;
};
struct Script {
    const char* name;
    u64 failFrom;
    std::vector<Step> steps;
};

void RunScript(const Script& s) {
    DeviceRecovery r(s.failFrom);
    for (size_t i = 0; i < s.steps.size(); ++i) {
        const Step& st = s.steps[i];
        SCOPED_TRACE(std::string(s.name) + " step " + std::to_string(i));
        switch (st.op) {
        case Op::Present: {
            const bool injected = r.CountPresent();
            EXPECT_EQ(injected, st.injected);
            EXPECT_EQ(r.PresentDone(st.arg || injected), st.report);
            break;
        }
        case Op::Due:
            EXPECT_EQ(r.RecreateDue(st.now), st.report);
            break;
        case Op::Recreate:
            r.Recreated(st.arg, st.now);
            break;
        }
        EXPECT_EQ(r.Lost(), st.lostAfter);
    }
}

constexpr Op P = Op::Present, D = Op::Due, R = Op::Recreate;

TEST(DeviceRecovery, Scripts) {
    const Script scripts[] = {
        {"no fault, good presents",
         0,
         {{P, false, 0, false, false, false}, {P, false, 0, false, false, false},
          {D, false, 5, false, false, false}}},
        {"fault from the third present, recovered at once",
         3,
         {{P, false, 0, false, false, false},
          {P, false, 0, false, false, false},
          {P, false, 0, true, true, true},     // third: lost, reported
          {D, false, 10, false, true, true},   // first try is due at once
          {R, true, 10, false, false, false},  // re-created: the fault is cleared
          {P, false, 0, false, false, false},  // fourth present is good again
          {P, false, 0, false, false, false}}},
        {"every present from N fails until re-created, reported once",
         1,
         {{P, false, 0, true, true, true},
          {P, false, 0, true, false, true},
          {P, false, 0, true, false, true},
          {D, false, 0, false, true, true},
          {R, true, 0, false, false, false},
          {P, false, 0, false, false, false}}},
        {"failing re-creation is retried once a second",
         1,
         {{P, false, 0, true, true, true},
          {D, false, 100, false, true, true},
          {R, false, 100, false, false, true},  // failed: still lost
          {D, false, 100, false, false, true},  // not again in the same instant
          {D, false, 100.5, false, false, true},
          {D, false, 100.999, false, false, true},
          {D, false, 101.0, false, true, true},
          {R, false, 101.0, false, false, true},
          {D, false, 101.9, false, false, true},
          {D, false, 102.0, false, true, true},
          {R, true, 102.0, false, false, false},
          {P, false, 0, false, false, false}}},
        {"a real loss again straight after re-creation waits its second, reported once",
         0,
         {{P, true, 0, false, true, true},
          {D, false, 50, false, true, true},
          {R, true, 50, false, false, false},
          {P, true, 0, false, false, true},  // same run: no good present in between
          {D, false, 50.2, false, false, true},
          {D, false, 51.0, false, true, true},
          {R, true, 51.0, false, false, false},
          {P, false, 0, false, false, false},  // a good present ends the run
          {P, true, 0, false, true, true}}},   // the next loss is a new run: reported
        {"a clock that went back does not hold the retry",
         0,
         {{P, true, 0, false, true, true},
          {R, false, 500, false, false, true},
          {D, false, 20, false, true, true}}},
        {"not lost: nothing is due whatever the time",
         5,
         {{D, false, 0, false, false, false},
          {D, false, 1e9, false, false, false},
          {P, false, 0, false, false, false}}},
    };
    for (const Script& s : scripts) RunScript(s);
}

TEST(DeviceRecovery, FaultClearsOnlyByRecreation) {
    DeviceRecovery r(2);
    EXPECT_FALSE(r.CountPresent());
    EXPECT_TRUE(r.CountPresent());
    EXPECT_TRUE(r.PresentDone(true));
    r.Recreated(false, 1);
    EXPECT_FALSE(r.FaultCleared());
    // The presents between (none drawn while lost) would still be taken as lost.
    EXPECT_TRUE(r.CountPresent());
    r.Recreated(true, 2);
    EXPECT_TRUE(r.FaultCleared());
    for (int i = 0; i < 1000; ++i) ASSERT_FALSE(r.CountPresent());
    EXPECT_EQ(r.Presents(), 1003u);
}

TEST(DeviceRecovery, RecreationFailuresAreMutedUntilAGoodPresent) {
    DeviceRecovery r;
    EXPECT_TRUE(r.PresentDone(true));
    EXPECT_FALSE(r.RetryingAfterFailure());  // the first try reports its own failure
    r.Recreated(false, 0);
    EXPECT_TRUE(r.RetryingAfterFailure());
    r.Recreated(true, 1);
    EXPECT_TRUE(r.RetryingAfterFailure());
    EXPECT_FALSE(r.PresentDone(false));
    EXPECT_FALSE(r.RetryingAfterFailure());
}

}  // namespace
}  // namespace bw
