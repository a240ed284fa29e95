#include "desktop/desktop_log_win.h"

#include <windows.h>

#include <cstdarg>
#include <cwchar>

namespace bw {
namespace {

DesktopLogSink gSink = nullptr;

void Emit(const wchar_t* format, va_list args) {
    wchar_t line[512];
    std::vswprintf(line, sizeof(line) / sizeof(line[0]), format, args);
    if (gSink) {
        gSink(line);
        return;
    }
    OutputDebugStringW(L"desktop: ");
    OutputDebugStringW(line);
    OutputDebugStringW(L"\n");
}

}  // namespace

void SetDesktopLogSink(DesktopLogSink sink) { gSink = sink; }

void DesktopLog(const wchar_t* format, ...) {
    va_list args;
    va_start(args, format);
    Emit(format, args);
    va_end(args);
}

void DesktopLogOnce(bool& reported, const wchar_t* format, ...) {
    if (reported) return;
    reported = true;
    va_list args;
    va_start(args, format);
    Emit(format, args);
    va_end(args);
}

}  // namespace bw
