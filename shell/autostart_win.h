// Start with Windows (the per-user Run value, which is the setting itself: no copy is
// kept in the save file) and the relaunch of the program.
#pragma once

#include <windows.h>

#include <string>
#include "base/platform.h"

namespace bw {

// The running executable's full path (at most 260 characters); empty when it is longer.
std::u16string ExecutablePath();

// Writes "BrinewickDemo" = the quoted executable path, or deletes it. A key that cannot
// be opened or a refused write leaves things as they are; the settings page shows what
// AutostartEnabled reads back.
void SetAutostart(bool on);
// True when the value exists as a string (its content is not looked at).
bool AutostartEnabled();

// The "--relaunch <pid>" run: waits up to 30 s for that process to end, one second more,
// then starts the program afresh with no arguments. Returns the exit code (0).
int RunWaitingRelauncher(int processId);

}  // namespace bw
