// How the simulation reaches the desktop. The Windows side implements these; tests and
// tool modes script them, so a whole scene can replay without a real desktop.
#pragma once

#include <vector>
#include "base/geom.h"
#include "tank/terrain.h"

namespace bw {

struct ForegroundInfo {
    WindowHandle window = 0;
    RectI rect;
    bool operator==(const ForegroundInfo&) const = default;
};

// The windows, the cursor and the buttons.
class Desktop {
public:
    virtual ~Desktop() = default;
    // The counted top-level windows, front first, movement and velocity zero.
    virtual void EnumerateWindows(std::vector<WindowInfo>& out) = 0;
    virtual ForegroundInfo Foreground() = 0;
    virtual Vec2 CursorPos() = 0;
    // The primary button (the right one when the buttons are swapped).
    virtual bool PrimaryButtonDown() = 0;
    // The root window under the point is the desktop ("Progman" or "WorkerW").
    virtual bool IsDesktopAt(Vec2 p) = 0;
};

struct LocalTime {
    int year = 2000, month = 1, day = 1;
    int hour = 0, minute = 0, second = 0;
    int DayNumber() const { return year * 10000 + month * 100 + day; }
    float Hours() const { return static_cast<float>(hour) + static_cast<float>(minute) / 60.0f; }
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual LocalTime Now() = 0;
    // Milliseconds since an arbitrary start, and the tick of the last user input.
    virtual u64 TickMs() = 0;
    virtual u64 LastInputTickMs() = 0;
};

// A desktop for tests and tool modes: a fixed window list and a scripted cursor.
class ScriptedDesktop : public Desktop {
public:
    std::vector<WindowInfo> windows;
    ForegroundInfo foreground;
    Vec2 cursor;
    bool button = false;
    bool desktopUnderCursor = true;

    void EnumerateWindows(std::vector<WindowInfo>& out) override { out = windows; }
    ForegroundInfo Foreground() override { return foreground; }
    Vec2 CursorPos() override { return cursor; }
    bool PrimaryButtonDown() override { return button; }
    bool IsDesktopAt(Vec2) override { return desktopUnderCursor; }
};

class ScriptedClock : public Clock {
public:
    LocalTime now;
    u64 tick = 0;
    u64 lastInput = 0;
    LocalTime Now() override { return now; }
    u64 TickMs() override { return tick; }
    u64 LastInputTickMs() override { return lastInput; }
};

}  // namespace bw
