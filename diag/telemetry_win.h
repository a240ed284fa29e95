// Telemetry on Windows: the switch, the start-up facts, and the startup, error and crash
// events, each posted on a detached thread (diag/http_win.h). Events are built on the
// calling thread under the diagnostics lock.
#pragma once

#include <string>
#include <string_view>

#include "base/report.h"
#include "diag/crash.h"
#include "diag/telemetry.h"

namespace bw {

// The `telemetry` setting; atomic, as the settings page may flip it at any moment.
void SetTelemetryEnabled(bool on);
bool TelemetryEnabled();

// Where the developer's address is read from for every event: the save file's [dev]
// telemetryUrl. Set by the diagnostics start-up; empty: only the built-in endpoint.
void SetTelemetrySaveFile(std::u16string path);

// Fills the operating-system description once (the registry's build number).
void FillOsDescriptionIfEmpty();
// Start-up step: the facts of this run; an empty os is filled in.
void SetStartupFacts(const StartupFacts& facts);
StartupFacts CurrentStartupFacts();

void SendStartupEvent();
void SendCrashEvent(const CrashReport& crash);
// Logs ERROR, area, "detail (hr=0x...)" always; sends an error event while the switch is
// on and the area has had fewer than three in this run.
void SendErrorEvent(std::u16string_view area, std::u16string_view detail, ResultCode code);

// Posts one event (JSON) to the current endpoint on a detached thread; false when there
// is no endpoint, it is refused, or the thread cannot start.
bool SendTelemetry(std::u16string_view json);

// The endpoint an event would go to now.
std::u16string CurrentTelemetryEndpoint();

}  // namespace bw
