// The one path for failures and notes, in every subsystem: a report names its area, its
// level, a message and the result code of the failing call. Where reports end up is the
// sink's business: the program's log and error telemetry install theirs; before that the
// Windows start-up sends them to the debugger output, and with no sink they are dropped.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/platform.h"

namespace bw {

// Where a report comes from; the names are the log's area words.
enum class ReportArea : u8 { App, Graphics, WebView2, Desktop, Sound, Crash };

// Info: a note worth keeping (which presenter runs). Warn: a platform call failed and the
// program carries on without that feature. Error: a failure the feature cannot do without;
// those of the graphics and webview2 areas are the ones error telemetry sends.
enum class ReportLevel : u8 { Info, Warn, Error };

std::u16string_view AreaName(ReportArea area);     // "app", "graphics", "webview2", ...
std::u16string_view LevelName(ReportLevel level);  // "INFO", "WARN", "ERROR"

// A result code is an HRESULT; Win32 error numbers are widened with ResultFromWin32, so
// every code in a report reads the same way.
using ResultCode = i32;

// The failing call gave no code (an API that signals failure only by a null or false
// result), or the failure is a summary whose steps reported their own codes.
constexpr ResultCode kNoResultCode = 0;

// HRESULT_FROM_WIN32: 0 stays 0, a value that already is a failure code passes, any other
// error keeps its low 16 bits under the Win32 facility (0x8007xxxx).
constexpr ResultCode ResultFromWin32(u32 error) {
    const auto asCode = static_cast<ResultCode>(error);
    if (asCode <= 0) return asCode;
    return static_cast<ResultCode>((error & 0xFFFFu) | 0x80070000u);
}

struct ReportEntry {
    ReportLevel level = ReportLevel::Error;
    ReportArea area = ReportArea::App;
    std::u16string_view message;  // valid only during the sink's call
    ResultCode code = kNoResultCode;
};

using ReportFn = void (*)(void* user, const ReportEntry& entry);

struct ReportSink {
    ReportFn fn = nullptr;  // null: reports are dropped
    void* user = nullptr;
};

// Replaces the sink and returns the one it replaced, so a test or a tool can put it back.
// Set it on the UI thread while nothing else reports (start-up, a test's set-up).
ReportSink SetReportSink(ReportSink sink);
ReportSink CurrentReportSink();

// Hands one report to the sink; nothing is copied or allocated on the way.
void Report(ReportLevel level, ReportArea area, std::u16string_view message, ResultCode code);

// Reports only while the flag is clear and then sets it, so a call that fails in every
// scan is reported once.
void ReportOnce(bool& reported, ReportLevel level, ReportArea area, std::u16string_view message,
                ResultCode code);

// One line for a plain-text sink: "[LEVEL] [area] message (hr=0xXXXXXXXX)", the code part
// left out for kNoResultCode. Writes at most capacity - 1 characters and a terminating
// zero (a long message is cut); returns the characters written before the zero.
size_t FormatReportLine(const ReportEntry& entry, char16_t* out, size_t capacity);

}  // namespace bw
