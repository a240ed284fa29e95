#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cwchar>
#include <string>
#include "diag/diagfile_win.h"

namespace bw {

namespace {
// One diagnostic file per process: any part writes its lines (DiagLine) without being handed
// the file, as with the log.
FILE* gDiag = nullptr;
}

void OpenDiagnosticFile(const wchar_t* fileName) {
    CloseDiagnosticFile();
    wchar_t dir[MAX_PATH + 1] = {};
    DWORD n = GetTempPathW(MAX_PATH + 1, dir);
    if (n == 0 || n > MAX_PATH) return;
    std::wstring path = std::wstring(dir) + fileName;
    // UTF-8 text with a byte-order mark, as the C runtime's "ccs=UTF-8" mode writes it.
    if (_wfopen_s(&gDiag, path.c_str(), L"wb") != 0) {
        gDiag = nullptr;
        return;
    }
    std::fputs("\xEF\xBB\xBF", gDiag);
    std::fflush(gDiag);
}

void DiagLine(const wchar_t* format, ...) {
    if (!gDiag) return;
    wchar_t buf[1024];
    va_list args;
    va_start(args, format);
    int len = std::vswprintf(buf, sizeof(buf) / sizeof(buf[0]), format, args);
    va_end(args);
    if (len < 0) len = static_cast<int>(std::wcslen(buf));
    char utf8[4096];
    int bytes = WideCharToMultiByte(CP_UTF8, 0, buf, len, utf8, sizeof(utf8), nullptr, nullptr);
    if (bytes > 0) std::fwrite(utf8, 1, static_cast<size_t>(bytes), gDiag);
    std::fputs("\r\n", gDiag);
    std::fflush(gDiag);
}

void CloseDiagnosticFile() {
    if (gDiag) std::fclose(gDiag);
    gDiag = nullptr;
}

}  // namespace bw
