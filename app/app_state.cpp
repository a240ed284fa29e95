/*
 * Copies the parsed run options into the run state, leaving the loop's own flags alone.
 */
#include "app/app_state.h"

namespace bw {

void ApplyCommandLine(AppState& app, const CommandLine& cmd) {
    app.debug = cmd.debug;
    app.probe = cmd.probe;
    app.profile = cmd.profile;
    // Without the option, stripShown keeps its earlier value.
    if (cmd.noStrip) app.stripShown = false;
    app.hourOverride = cmd.hourOverride;
    app.forcedEvent = cmd.forcedEvent;
    app.snapshot = cmd.snapshot;
}

}  // namespace bw
