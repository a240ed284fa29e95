#include "tools/tool_console_win.h"

#include <windows.h>

#include <cstdio>
#include "base/text.h"
#include "diag/diagnostics_win.h"
#include "save/data_folder_win.h"

namespace bw {

namespace {

FILE* ConsoleOut() {
    // The process has one console, looked for once.
    static bool tried = false;
    static FILE* out = nullptr;
    if (tried) return out;
    tried = true;
    const HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err && GetFileType(err) != FILE_TYPE_UNKNOWN)
        out = stderr;  // redirected, or a console program
    else if (AttachConsole(ATTACH_PARENT_PROCESS) && freopen_s(&out, "CONOUT$", "w", stderr) != 0)
        out = nullptr;
    return out;
}

}  // namespace

void ToolFailure(const std::u16string& message, ResultCode code) {
    if (FILE* out = ConsoleOut()) {
        std::string text = "Brinewick: " + Utf16ToUtf8(message);
        if (code != kNoResultCode) {
            char hr[32];
            std::snprintf(hr, sizeof hr, " (0x%08X)", static_cast<unsigned>(code));
            text += hr;
        }
        std::fprintf(out, "%s\n", text.c_str());
        std::fflush(out);
    }
    // The tool modes run without the program's log; it is started for this one line.
    StartDiagnostics(DataFolderPath(), false);
    Report(ReportLevel::Error, ReportArea::App, message, code);
    StopDiagnostics();
}

}  // namespace bw
