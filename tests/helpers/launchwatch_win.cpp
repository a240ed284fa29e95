// Start-up as the user sees it: starts a program and prints the milliseconds from
// CreateProcess to the first pixel that changes on a row near the bottom of the screen (4 px
// above it, where the tank strip is), then "pid N" (the program's Windows process id). The
// program is left running.
//
//   launchwatch.exe [--timeout seconds] PROGRAM [ARGUMENTS...]
//
// Ends 0 when a pixel changed, 3 when none did within the timeout (default 20 s), 1 when the
// program could not be started.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <string>
#include <vector>

#include "tests/helpers/qpc_clock_win.h"

namespace {

std::wstring Quoted(const wchar_t* arg) {
    std::wstring s = L"\"";
    for (const wchar_t* p = arg; *p; ++p) {
        if (*p == L'"') s += L'\\';
        s += *p;
    }
    return s + L"\"";
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    int first = 1;
    double timeout = 20;
    if (argc > 2 && !std::wcscmp(argv[1], L"--timeout")) {
        timeout = _wtof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        std::fprintf(stderr, "usage: launchwatch [--timeout seconds] PROGRAM [ARGUMENTS...]\n");
        return 2;
    }
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    const int row = h - 4;
    HDC screen = GetDC(nullptr);
    HDC mem = CreateCompatibleDC(screen);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -1, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bitsV = nullptr;
    HBITMAP dib = CreateDIBSection(mem, &bi, DIB_RGB_COLORS, &bitsV, nullptr, 0);
    if (!screen || !mem || !dib) return 1;
    SelectObject(mem, dib);
    auto* bits = static_cast<uint32_t*>(bitsV);
    auto read = [&] {
        BitBlt(mem, 0, 0, w, 1, screen, 0, row, SRCCOPY);
        GdiFlush();
    };
    read();
    const std::vector<uint32_t> before(bits, bits + w);

    std::wstring cmd;
    for (int i = first; i < argc; ++i) cmd += (i > first ? L" " : L"") + Quoted(argv[i]);
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    const double start = Now();
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si,
                        &pi)) {
        std::fprintf(stderr, "could not start the program (%lu)\n", GetLastError());
        return 1;
    }
    int rc = 3;
    while (Now() - start < timeout) {
        read();
        bool changed = false;
        for (int x = 0; x < w && !changed; ++x)
            changed = (bits[x] & 0xFFFFFF) != (before[x] & 0xFFFFFF);
        if (changed) {
            std::printf("first pixel %.0f ms\n", (Now() - start) * 1000);
            rc = 0;
            break;
        }
        if (WaitForSingleObject(pi.hProcess, 1) == WAIT_OBJECT_0) break;
    }
    if (rc == 3) std::printf("no pixel changed\n");
    std::printf("pid %lu\n", pi.dwProcessId);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return rc;
}
