// What one layered present costs by the size of its dirty rectangle and by the number of
// presents a frame: a full-screen layered window whose frame changes `count` boxes of
// `width` x `height` pixels (0 x 0: no dirty rectangle, the whole window), each shown
// either by a present of its own (`each`) or all by one present of the box around them
// (`one`), `frames` frames at 30 frames/s. Prints the process's CPU and the wall time in
// UpdateLayeredWindowIndirect per frame; tests/perf/layered_cost.sh adds what the X server
// and the compositor spent meanwhile. Not a test.
//
//   presentcost.exe width height count each|one [frames]
#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cwchar>

#include "tests/helpers/qpc_clock_win.h"

namespace {

double CpuSeconds() {
    FILETIME c, e, k, u;
    GetProcessTimes(GetCurrentProcess(), &c, &e, &k, &u);
    auto s = [](FILETIME f) {
        return static_cast<double>((static_cast<uint64_t>(f.dwHighDateTime) << 32) |
                                   f.dwLowDateTime) *
               1e-7;
    };
    return s(k) + s(u);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: presentcost width height count each|one [frames]\n");
        return 2;
    }
    const int bw = _wtoi(argv[1]), bh = _wtoi(argv[2]), count = std::max(1, _wtoi(argv[3]));
    const bool each = !std::wcscmp(argv[4], L"each");
    const int frames = argc > 5 ? _wtoi(argv[5]) : 90;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
        L"STATIC", L"present cost", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    BITMAPINFO bi{};
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    HDC dc = CreateCompatibleDC(nullptr);
    void* bitsV = nullptr;
    HBITMAP dib = CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bitsV, nullptr, 0);
    if (!hwnd || !dib) return 1;
    SelectObject(dc, dib);
    auto* bits = static_cast<uint32_t*>(bitsV);
    std::fill(bits, bits + static_cast<size_t>(w) * h, 0u);
    POINT dst{0, 0}, src{0, 0};
    SIZE size{w, h};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.pptDst = &dst;
    info.psize = &size;
    info.hdcSrc = dc;
    info.pptSrc = &src;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    UpdateLayeredWindowIndirect(hwnd, &info);
    ShowWindow(hwnd, SW_SHOWNOACTIVATE);
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    double inPresent = 0, next = Now();
    int presents = 0;
    const double cpu0 = CpuSeconds(), start = Now();
    for (int f = 0; f < frames; ++f) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
        RECT boxes[64];
        RECT all{w, h, 0, 0};
        const int n = std::min(count, 64);
        for (int i = 0; i < n; ++i) {
            // Boxes spread down the screen, moving a little each frame.
            const int bx = (f * 7 + i * 331) % std::max(1, w - bw);
            const int by = n == 1 ? std::max(0, h - bh) : (i * (h - bh)) / std::max(1, n - 1);
            boxes[i] = {bx, by, bx + bw, by + bh};
            const uint32_t colour = 0x80000000u | static_cast<uint32_t>((f * 37 + i) & 0x7F);
            for (int y = by; y < by + bh && y < h; ++y)
                std::fill(bits + static_cast<size_t>(y) * w + bx,
                          bits + static_cast<size_t>(y) * w + std::min(w, bx + bw), colour);
            all = {std::min(all.left, boxes[i].left), std::min(all.top, boxes[i].top),
                   std::max(all.right, boxes[i].right), std::max(all.bottom, boxes[i].bottom)};
        }
        GdiFlush();
        const double t0 = Now();
        if (bw == 0 || bh == 0) {
            info.prcDirty = nullptr;
            UpdateLayeredWindowIndirect(hwnd, &info);
            ++presents;
        } else if (each) {
            for (int i = 0; i < n; ++i) {
                info.prcDirty = &boxes[i];
                UpdateLayeredWindowIndirect(hwnd, &info);
                ++presents;
            }
        } else {
            info.prcDirty = &all;
            UpdateLayeredWindowIndirect(hwnd, &info);
            ++presents;
        }
        inPresent += Now() - t0;
        next += 1.0 / 30;
        const double wait = next - Now();
        if (wait > 0) {
            LARGE_INTEGER due;
            due.QuadPart = -static_cast<LONGLONG>(wait * 1e7);
            SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE);
            WaitForSingleObject(timer, 100);
        }
    }
    const double cpu = CpuSeconds() - cpu0, elapsed = Now() - start;
    std::printf(
        "%d x %d x %d %ls: %.2f ms CPU/frame, %.2f ms in present/frame, %d presents, "
        "%.1f s\n",
        bw, bh, count, argv[4], cpu * 1000 / frames, inPresent * 1000 / frames, presents, elapsed);
    DestroyWindow(hwnd);
    return 0;
}
