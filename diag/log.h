// The log's rules that need no platform: the line format, the message cut and the size at
// which the diagnostics start-up moves the log aside. The file itself is in log_win.*.
//
// A line: "[YYYY-MM-DD hh:mm:ss] [LEVEL] [area] message" and CR LF, written as UTF-8.
#pragma once

#include <cstddef>
#include <string_view>

#include "base/platform.h"
#include "base/report.h"

namespace bw {

// Messages longer than this are cut; a surrogate pair is never split.
constexpr size_t kMaxLogMessage = 1023;
// A log larger than this at start-up becomes app.log.old; one of exactly this size stays.
constexpr u64 kLogRotateBytes = 131072;

// Room for the longest line: prefix, level and area words, the cut message, CR LF, zero.
constexpr size_t kLogLineCapacity = 1200;

struct LogTime {
    u16 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

inline bool ShouldRotateLog(u64 size) { return size > kLogRotateBytes; }

// How many characters of message a line keeps: at most kMaxLogMessage, one less when the
// cut would leave half a surrogate pair.
size_t LogMessageLength(std::u16string_view message);

// Writes the whole line with its CR LF and a terminating zero; returns its length without
// the zero. Level and area are cut to 16 characters each. In the message every control
// character (C0, DEL, C1), U+2028, U+2029 and a lone surrogate is written as \xNN or
// \uNNNN, so no text can end the line or forge one; the escaped message is cut at
// kMaxLogMessage characters, never inside an escape or a surrogate pair. out must hold
// kLogLineCapacity.
size_t FormatLogLine(const LogTime& time, std::u16string_view level, std::u16string_view area,
                     std::u16string_view message, char16_t* out);

// The message of a report as the log writes it: the text, and " (hr=0xXXXXXXXX)" when the
// report has a result code or is an error (errors always name one). Cut like any message;
// returns its length. out must hold kMaxLogMessage + 1.
size_t FormatReportMessage(const ReportEntry& entry, char16_t* out);

}  // namespace bw
