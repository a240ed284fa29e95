// The Windows default for reports: the debugger output, until the log takes them over.
#pragma once

#include "base/report.h"

namespace bw {

// A sink that writes each report as one line to OutputDebugStringW. The program installs
// it first thing at start-up, so the tool modes have it too.
ReportSink DebuggerReportSink();

}  // namespace bw
