#include "base/report_win.h"

#include <windows.h>

namespace bw {
namespace {

constexpr char16_t kPrefix[] = u"Brinewick ";
constexpr size_t kPrefixLength = sizeof(kPrefix) / sizeof(kPrefix[0]) - 1;

void ToDebugger(void*, const ReportEntry& entry) {
    // The caller may still want the error of the call it reports.
    const DWORD lastError = GetLastError();
    // On the stack: a report never allocates, whatever state the heap is in.
    char16_t line[512];
    for (size_t i = 0; i < kPrefixLength; ++i) line[i] = kPrefix[i];
    size_t n = kPrefixLength +
               FormatReportLine(entry, line + kPrefixLength, 512 - kPrefixLength - 1);
    line[n++] = u'\n';
    line[n] = u'\0';
    OutputDebugStringW(reinterpret_cast<const wchar_t*>(line));
    SetLastError(lastError);
}

}  // namespace

ReportSink DebuggerReportSink() {
    return ReportSink{&ToDebugger, nullptr};
}

}  // namespace bw
