// The minute round's decisions and the raw keyboard record, free of the platform.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include "app/housekeeping.h"
#include "app/raw_input.h"

namespace bw {
namespace {

TEST(Housekeeping, AnUpdateIsTriedWhileAwayOncePerVersionOrAfterSixHours) {
    const double now = 1'800'000'000;
    struct Case {
        bool available, recorded, away;
        const char16_t* triedFor;
        double triedAt;
        bool due;
    } cases[] = {
        {true, true, true, u"", 0, true},                   // never tried
        {true, true, true, u"1.2.0", now - 100, true},      // another version
        {true, true, true, u"1.3.0", now - 100, false},     // this one, just now
        {true, true, true, u"1.3.0", now - 21599, false},
        {true, true, true, u"1.3.0", now - 21600, true},    // six hours on
        {true, true, false, u"", 0, false},                 // the user is here
        {false, true, true, u"", 0, false},                 // nothing on offer
        {true, false, true, u"", 0, false},                 // no progress recorded
    };
    for (const Case& c : cases) {
        AutoUpdateFacts f;
        f.updateAvailable = c.available;
        f.progressRecorded = c.recorded;
        f.userAway = c.away;
        f.offeredVersion = u"1.3.0";
        f.triedFor = c.triedFor;
        f.triedAt = c.triedAt;
        f.now = now;
        EXPECT_EQ(c.due, AutoUpdateDue(f)) << c.triedAt << " away " << c.away;
    }
}

TEST(Housekeeping, TheForcedEventFollowsTheManifest) {
    std::u16string forced = u"snow";
    EXPECT_TRUE(FollowManifestEvent(forced, u""));  // the manifest names none: it ends
    EXPECT_EQ(u"", forced);
    EXPECT_FALSE(FollowManifestEvent(forced, u""));
    EXPECT_TRUE(FollowManifestEvent(forced, u"sakura"));
    EXPECT_EQ(u"sakura", forced);
    EXPECT_FALSE(FollowManifestEvent(forced, u"sakura"));
}

// A record as the system lays it out: type, size, device, wParam, then make code, flags.
std::string Record(unsigned type, unsigned short flags, size_t size = 40) {
    std::string r(size, '\0');
    std::memcpy(r.data(), &type, 4);
    if (size >= 28) std::memcpy(r.data() + 26, &flags, 2);
    return r;
}

TEST(RawKeyboard, OnlyAKeyboardKeyGoingDownCounts) {
    struct Case {
        unsigned type;
        unsigned short flags;
        size_t size;
        bool press;
    } cases[] = {
        {1, 0, 40, true},    // key down
        {1, 2, 40, true},    // key down, extended (E0)
        {1, 1, 40, false},   // key up
        {1, 3, 40, false},   // key up, extended
        {0, 0, 48, false},   // a mouse
        {2, 0, 40, false},   // another device
        {1, 0, 27, false},   // too short to hold the flags
        {1, 0, 28, true},
    };
    for (const Case& c : cases) {
        const std::string r = Record(c.type, c.flags, c.size);
        EXPECT_EQ(c.press, IsRawKeyPress(reinterpret_cast<const u8*>(r.data()), r.size()))
            << c.type << " " << c.flags << " " << c.size;
    }
    EXPECT_FALSE(IsRawKeyPress(nullptr, 40));
}

TEST(RawKeyboard, TheReactionRunsOnlyWhileTypingReactsAndTheTankCanBeSeen) {
    for (int bits = 0; bits < 16; ++bits) {
        const TypingGate g{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        EXPECT_EQ(bits == 1, TypingReactionOpen(g)) << bits;
    }
}

}  // namespace
}  // namespace bw
