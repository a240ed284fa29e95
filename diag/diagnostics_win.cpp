/*
 * Connects logging, telemetry and the crash handler at start-up and undoes part of that at stop.
 * StartDiagnostics sets the switch and folders before it writes the start line, then puts ToLog in
 * as the report sink. From then on a report goes to the sink it replaced, then either out as an
 * error event or into the log.
 */
#include "diag/diagnostics_win.h"

#include <string>

#include "base/report.h"
#include "diag/crash_win.h"
#include "diag/log.h"
#include "diag/log_win.h"
#include "diag/telemetry_win.h"

namespace bw {
namespace {

// The report sink is process-wide (base/report.h), so what it replaced is kept so too.
ReportSink gPreviousSink;
bool gStarted = false;

void ToLog(void*, const ReportEntry& entry) {
    // Whatever sink was there (the debugger output) keeps its copy.
    if (gPreviousSink.fn) gPreviousSink.fn(gPreviousSink.user, entry);
    if (entry.level == ReportLevel::Error &&
        (entry.area == ReportArea::Graphics || entry.area == ReportArea::WebView2)) {
        SendErrorEvent(AreaName(entry.area), entry.message, entry.code);
        return;
    }
    char16_t message[kMaxLogMessage + 1];
    const size_t length = FormatReportMessage(entry, message);
    LogText(LevelName(entry.level), AreaName(entry.area), std::u16string_view(message, length));
}

}  // namespace

void StartDiagnostics(std::u16string_view dataFolder, bool telemetry) {
    SetTelemetryEnabled(telemetry);
    SetDiagnosticsFolder(dataFolder);
    if (!dataFolder.empty()) {
        std::u16string saveFile(dataFolder);
        // "C:\data" and "C:\data\" both give "C:\data\save.ini".
        if (saveFile.back() != u'\\' && saveFile.back() != u'/') saveFile += u'\\';
        SetTelemetrySaveFile(saveFile + u"save.ini");
    }
    FillOsDescriptionIfEmpty();
    RotateLogIfLarge();
    InstallCrashHandler();
    Log(L"INFO", L"app", L"start ver=%ls demo=%d", L"0.3.0", 1);
    // A repeated start must not swap again: it would get ToLog back as the previous sink, and
    // ToLog would then call itself without end.
    if (!gStarted) gPreviousSink = SetReportSink({&ToLog, nullptr});
    gStarted = true;
}

void StopDiagnostics() {
    if (!gStarted) return;
    SetReportSink(gPreviousSink);
    gPreviousSink = {};
    RemoveCrashHandler();
    gStarted = false;
}

}  // namespace bw
