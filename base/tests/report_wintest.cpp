#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/report_win.h"

namespace bw {
namespace {

// Reports are made right after a failing call; the debugger sink must leave that call's
// error in place for the caller, and a message longer than its line must not overrun it.
TEST(ReportWin, DebuggerSinkKeepsTheLastErrorAndCutsLongLines) {
    const ReportSink sink = DebuggerReportSink();
    ASSERT_NE(sink.fn, nullptr);
    const std::u16string longMessage(4000, u'x');
    for (const std::u16string_view message : {std::u16string_view(u"short"),
                                              std::u16string_view(longMessage)}) {
        ReportEntry e;
        e.level = ReportLevel::Warn;
        e.area = ReportArea::Desktop;
        e.message = message;
        e.code = ResultFromWin32(ERROR_INVALID_WINDOW_HANDLE);
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        sink.fn(sink.user, e);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    }
}

}  // namespace
}  // namespace bw
