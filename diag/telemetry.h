// Telemetry events without the platform: the start-up facts, the three events as JSON
// text with their keys in a fixed order, the per-area budget of error events and the
// choice of endpoint. Sending is in telemetry_win.*.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/report.h"
#include "diag/crash.h"

namespace bw {

// Facts about this run sent with the events; set once at start-up.
struct StartupFacts {
    std::u16string os;   // "Win11 22631", "Win10 19045" or "Windows"
    std::u16string gpu;  // the graphics adapter's description
    int monitors = 0;
    bool allMonitors = false;  // the `monitor` setting is "all"
    int dpi = 96;              // the first view's scale x 96, rounded
    bool webview2 = false;     // the WebView2 Runtime is available
    bool steam = false;        // always false in this build
};

// The `dpi` fact: a view's scale x 96, rounded to the nearest whole number.
int DpiFromScale(float scale);

// From the registry's build number (nullopt when it cannot be read): build 22000 and later
// is Windows 11.
std::u16string OsDescription(std::optional<std::u16string_view> buildNumber);

std::u16string StartupEventJson(const StartupFacts& facts);
std::u16string ErrorEventJson(const StartupFacts& facts, std::u16string_view area,
                              std::u16string_view detail, ResultCode code);
std::u16string CrashEventJson(const StartupFacts& facts, const CrashReport& crash);

// Error events per area in one run: the first three are sent, later ones only logged.
constexpr int kMaxErrorEventsPerArea = 3;
class ErrorEventBudget {
public:
    // Counts one more error of the area; true while the count is within the limit.
    bool Take(std::u16string_view area);
    void Reset() { counts_.clear(); }

private:
    std::map<std::u16string, int, std::less<>> counts_;
};

// The address events go to: the save file's developer address when it is set, else the
// built-in one (empty when the build names no telemetry host).
std::u16string TelemetryEndpoint(std::u16string_view devAddress,
                                 std::u16string_view builtInHost);

}  // namespace bw
