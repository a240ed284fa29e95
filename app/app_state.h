// The process-wide run state: fixed by the command line at start, and the loop's flags
// that notifications and the shell change. Owned by the UI thread.
#pragma once

#include <string>
#include "app/cmdline.h"
#include "base/platform.h"

namespace bw {

struct AppState {
    // Set by the command line (and start-up).
    bool debug = false;
    bool probe = false;
    bool profile = false;
    bool stripShown = true;
    float hourOverride = -1;
    std::u16string forcedEvent;
    SnapshotOptions snapshot;
    bool progressRecorded = false;
    bool quitRequested = false;

    // In the last pass of the loop no view was visible. The other loop flags belong to
    // their subsystems: paused, locked, display off and low power to desktop/power.h, the
    // views rebuild and tank reset requests to the overlay (gfx/views_win.h).
    bool allViewsHidden = false;
};

// Applies the command line's run flags (a normal or probe run).
void ApplyCommandLine(AppState& app, const CommandLine& cmd);

}  // namespace bw
