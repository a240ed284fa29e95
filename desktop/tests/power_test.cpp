/*
 * Feeds plain values to the power, idle, session, display and full-screen decisions, so no case
 * depends on the real state of the machine. Three tests walk a table of inputs and expected
 * results, and their failure messages carry the inputs or the row's name. The session and display
 * tests expect an optional instead: true or false for a recognised change, nullopt for input that
 * says nothing about the state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "desktop/power.h"

namespace bw {
namespace {

TEST(Power, LowPowerFromTheStatusRecord) {
    struct Case {
        PowerStatusRecord status;
        bool low;
    } cases[] = {
        {{true, 0, 0}, true},     // on battery
        {{true, 1, 0}, false},    // mains
        {{true, 1, 1}, true},     // mains with battery saver on
        {{true, 255, 0}, false},  // not reported, saver off
        {{true, 255, 1}, true},
        {{true, 1, 2}, false},    // only the value 1 means saver on
        {{false, 0, 1}, false},   // a failed read is normal power
    };
    // The casts make the failure message show numbers, since a byte-sized field would be streamed
    // as a character.
    for (const Case& c : cases)
        EXPECT_EQ(c.low, IsLowPower(c.status))
            << int(c.status.ok) << " " << int(c.status.acLineStatus) << " "
            << int(c.status.systemStatusFlag);
}

TEST(Power, UserAwayAfterTenMinutesOrWhenLocked) {
    struct Case {
        bool locked;
        // Tick counts in milliseconds. The expected results take the idle time as the unsigned
        // 32-bit difference now - last, which survives a wrap: 0xFFFFFF00 lies 256 below it, so
        // now = 100 means 356 ms idle and now = 600001 - 256 means 600001 ms, just past the limit.
        u32 now, last;
        bool away;
    } cases[] = {
        {false, 600000, 0, false},  // exactly ten minutes: not yet
        {false, 600001, 0, true},
        {false, 5000, 4000, false},
        {false, 1000, 1000, false},
        {true, 1000, 1000, true},
        // The counter wrapped between the last input and now.
        {false, 100, 0xFFFFFF00u, false},
        {false, 600000 - 256, 0xFFFFFF00u, false},  // 600 000 ms across the wrap
        {false, 600001 - 256, 0xFFFFFF00u, true},
        {false, 0x7FFFFFFFu, 0x7FFFFFFFu - 600001u, true},
    };
    // The two rows with 1000 and 1000 print the same message; the expected value tells them apart.
    for (const Case& c : cases)
        EXPECT_EQ(c.away, IsUserAway(c.locked, c.now, c.last)) << c.now << " " << c.last;
}

TEST(Power, SessionCodes) {
    EXPECT_EQ(std::optional<bool>(true), SessionLockedAfter(7));
    EXPECT_EQ(std::optional<bool>(false), SessionLockedAfter(8));
    // These must give nullopt rather than false, or an unrelated code would read as an unlock.
    for (u32 other : {0u, 1u, 5u, 6u, 9u, 0xFFFFFFFFu})
        EXPECT_EQ(std::nullopt, SessionLockedAfter(other)) << other;
}

TEST(Power, ConsoleDisplayState) {
    const Guid16 display{0x6fe69556u, 0x704a, 0x47a0, {0x8f, 0x24, 0xc2, 0x8d, 0x93, 0x6f, 0xda, 0x47}};
    Guid16 other = display;
    // Only the last byte differs, so comparing just part of the identifier would fail the final
    // check below.
    other.data4[7] = 0x48;
    const u8 off[4] = {0, 0, 0, 0}, on[4] = {1, 0, 0, 0}, dim[4] = {2, 0, 0, 0};
    const u8 high[4] = {0, 0, 0, 1};  // a non-zero value in the high byte is not "off"
    const u8 second[4] = {0, 1, 0, 0}, third[4] = {0, 0, 1, 0};  // nor in the middle bytes
    EXPECT_EQ(std::optional<bool>(true), DisplayOffAfter(display, 4, off));
    EXPECT_EQ(std::optional<bool>(false), DisplayOffAfter(display, 4, on));
    EXPECT_EQ(std::optional<bool>(false), DisplayOffAfter(display, 4, dim));
    // Looking at the first byte alone would call this value off, because that byte is 0.
    EXPECT_EQ(std::optional<bool>(false), DisplayOffAfter(display, 4, high));
    EXPECT_EQ(std::optional<bool>(false), DisplayOffAfter(display, 4, second));
    EXPECT_EQ(std::optional<bool>(false), DisplayOffAfter(display, 4, third));
    EXPECT_EQ(std::nullopt, DisplayOffAfter(display, 3, off));  // short data block
    EXPECT_EQ(std::nullopt, DisplayOffAfter(display, 4, nullptr));
    EXPECT_EQ(std::nullopt, DisplayOffAfter(other, 4, off));  // another setting
}

// The loop's full-screen rule over two monitors: which views a foreground window hides.
TEST(Power, FullScreenForegroundHidesOnlyTheMonitorItCovers) {
    // Edges are left, top, right, bottom. The monitors share the edge x = 1920, so a window
    // reaching 8 pixels past it touches the second monitor without covering it.
    const std::vector<RectI> monitors = {{0, 0, 1920, 1080}, {1920, 0, 4480, 1440}};
    struct Case {
        const char* name;
        ForegroundFacts fg;
        // Entry i is the expected answer for monitors[i], so each list needs as many entries as
        // there are monitors.
        std::vector<bool> hidden;
    } cases[] = {
        {"borderless full screen on the second monitor",
         {true, false, false, u"GameWindow", {1920, 0, 4480, 1440}}, {false, true}},
        {"full screen on the first, a few pixels larger",
         {true, false, false, u"MediaPlayer", {-8, -8, 1928, 1088}}, {true, false}},
        {"maximised leaves the taskbar: hides nothing",
         {true, false, false, u"Notepad", {0, 0, 1920, 1040}}, {false, false}},
        {"spanning both monitors hides both",
         {true, false, false, u"Presenter", {0, 0, 4480, 1440}}, {true, true}},
        {"tool window covering the monitor still hides",
         {true, false, false, u"ToolOverlay", {0, 0, 1920, 1080}}, {true, false}},
        {"desktop in front never hides", {true, false, false, u"Progman", {0, 0, 4480, 1440}},
         {false, false}},
        {"WorkerW never hides", {true, false, false, u"WorkerW", {0, 0, 4480, 1440}},
         {false, false}},
        {"taskbar never hides", {true, false, false, u"Shell_TrayWnd", {0, 0, 1920, 1080}},
         {false, false}},
        {"second taskbar never hides",
         {true, false, false, u"Shell_SecondaryTrayWnd", {1920, 0, 4480, 1440}}, {false, false}},
        {"our main window never hides",
         {true, true, false, u"BrinewickOverlay", {0, 0, 1920, 1080}}, {false, false}},
        {"our view window never hides",
         {true, false, true, u"BrinewickSubOverlay", {1920, 0, 4480, 1440}}, {false, false}},
        {"no foreground window", {false, false, false, u"", {0, 0, 4480, 1440}}, {false, false}},
    };
    for (const Case& c : cases) {
        // Each monitor is judged on its own, which lets one window hide a single view or both. The
        // maximised row ends at 1040, 40 pixels short of the first monitor's bottom, and so covers
        // neither.
        for (size_t i = 0; i < monitors.size(); ++i)
            EXPECT_EQ(c.hidden[i], ForegroundCoversView(c.fg, monitors[i])) << c.name << " view " << i;
    }
}

}  // namespace
}  // namespace bw
