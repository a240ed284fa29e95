// The main window's timers: the first-start welcome (1), the news manifest (2) and the
// minute round (3).
#pragma once

#include <windows.h>

#include <optional>
#include "base/message_table.h"

namespace bw {

struct Program;

// The welcome opens the settings window 1.5 s after a first start.
void StartWelcomeTimer(HWND window);
// Start-up step 24: the first manifest fetch after 30 s, the minute round every 60 s.
void StartHousekeepingTimers(HWND window);

// The main window's row for WM_TIMER: ids 1 to 3 as above (answered 0); other ids are
// answered 0 and do nothing.
std::optional<i64> OnTimer(Program& program, const WindowMessage& message);

// The minute round on its own (the timer's work), for tests and the round itself.
void RunHousekeeping(Program& program);

}  // namespace bw
