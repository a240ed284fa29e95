#include "diag/telemetry_win.h"

#include <windows.h>

#include <atomic>

#include "base/text.h"
#include "base/win_util.h"
#include "diag/endpoints.h"
#include "diag/http_win.h"
#include "diag/log.h"
#include "diag/log_win.h"
#include "save/dev_settings.h"

namespace bw {
namespace {

// Process-wide like the log: any report anywhere may become an error event (the report sink
// has no object), and the switch is read by the posting threads.
std::atomic<bool> gEnabled{true};
// Guarded by the diagnostics lock.
StartupFacts gFacts;
ErrorEventBudget gBudget;
std::u16string gSaveFile;

std::optional<std::u16string> ReadBuildNumber() {
    // 64 bytes: at most 31 characters and the terminator.
    wchar_t value[32] = {};
    DWORD bytes = sizeof(value);
    const LSTATUS status =
        RegGetValueW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion",
                     L"CurrentBuildNumber", RRF_RT_REG_SZ, nullptr, value, &bytes);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return FromW(value);
}

// A [dev] value of the save file (save/dev_settings.h).
std::u16string ReadDevText(const std::u16string& saveFile, const char16_t* key) {
    if (saveFile.empty()) return {};
    // Room for more than the longest accepted address, so a longer one is seen and refused
    // whole instead of being cut into a different address.
    wchar_t value[kMaxEndpointLength + 64] = {};
    const DWORD n =
        GetPrivateProfileStringW(L"dev", reinterpret_cast<const wchar_t*>(key), L"", value,
                                 static_cast<DWORD>(std::size(value)), WStr(saveFile));
    return FromW(value, n);
}

std::u16string CurrentSaveFile() {
    DiagnosticsLock lock;
    return gSaveFile;
}

}  // namespace

void SetTelemetryEnabled(bool on) { gEnabled.store(on); }
bool TelemetryEnabled() { return gEnabled.load(); }

void SetTelemetrySaveFile(std::u16string path) {
    DiagnosticsLock lock;
    gSaveFile = std::move(path);
}

void FillOsDescriptionIfEmpty() {
    DiagnosticsLock lock;
    if (gFacts.os.empty()) gFacts.os = OsDescription(ReadBuildNumber());
}

void SetStartupFacts(const StartupFacts& facts) {
    {
        DiagnosticsLock lock;
        const std::u16string os = gFacts.os;
        gFacts = facts;
        if (gFacts.os.empty()) gFacts.os = os;
    }
    FillOsDescriptionIfEmpty();
}

StartupFacts CurrentStartupFacts() {
    DiagnosticsLock lock;
    return gFacts;
}

std::u16string CurrentTelemetryEndpoint() {
    return TelemetryEndpoint(ReadDevText(CurrentSaveFile(), kDevTelemetryUrl),
                             BuiltInTelemetryHost());
}

bool SendTelemetry(std::u16string_view json) {
    const std::u16string saveFile = CurrentSaveFile();
    const std::u16string endpoint =
        TelemetryEndpoint(ReadDevText(saveFile, kDevTelemetryUrl), BuiltInTelemetryHost());
    if (endpoint.empty()) return false;
    // Read here with the address, so the posting thread gets a copy and never the file.
    const HttpTimeouts timeouts =
        ChooseHttpTimeouts(kPostTimeouts, ReadDevText(saveFile, kDevHttpTimeoutSeconds));
    EndpointCheck check = EndpointCheck::Ok;
    if (PostJsonDetached(endpoint, Utf16ToUtf8(json), &check, timeouts)) return true;
    if (check != EndpointCheck::Ok) {
        // Said once per run: a developer's typo should show, but not fill the log.
        static bool said = false;
        if (!said) {
            said = true;
            LogText(u"WARN", u"app", u"telemetry address refused: " + std::u16string(EndpointCheckName(check)));
        }
    }
    return false;
}

void SendStartupEvent() {
    if (!TelemetryEnabled()) return;
    std::u16string json;
    {
        DiagnosticsLock lock;
        json = StartupEventJson(gFacts);
    }
    (void)SendTelemetry(json);
}

void SendCrashEvent(const CrashReport& crash) {
    if (!TelemetryEnabled()) return;
    std::u16string json;
    {
        DiagnosticsLock lock;
        json = CrashEventJson(gFacts, crash);
    }
    (void)SendTelemetry(json);
}

void SendErrorEvent(std::u16string_view area, std::u16string_view detail, ResultCode code) {
    ReportEntry entry;
    entry.level = ReportLevel::Error;
    entry.message = detail;
    entry.code = code;
    char16_t message[kMaxLogMessage + 1];
    const size_t length = FormatReportMessage(entry, message);
    LogText(u"ERROR", area, std::u16string_view(message, length));
    if (!TelemetryEnabled()) return;
    std::u16string json;
    {
        DiagnosticsLock lock;
        if (!gBudget.Take(area)) return;  // the fourth and later of an area: logged only
        json = ErrorEventJson(gFacts, area, detail, code);
    }
    (void)SendTelemetry(json);
}

}  // namespace bw
