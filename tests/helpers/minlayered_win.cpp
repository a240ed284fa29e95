// The floor the aquarium's layered path is measured against: a minimal program of the same
// kind, a full-screen click-through layered window drawn on the CPU straight into a DIB
// section and shown with UpdateLayeredWindowIndirect and its dirty rectangle. Nothing of the
// program's own code is used, so its start-up, memory and CPU are what the platform costs.
//
//   minlayered.exe strip [seconds] [union|split|full]
//       30 frames/s: redraws a 110 px band across the whole width at the bottom of the
//       screen plus a 48 px disc moving across the middle; the dirty rectangle is the box
//       around both (union, the default), one present per box (split) or the whole window
//   minlayered.exe disc [seconds] [union|full]
//       60 frames/s: only the disc moves
//
// Runs for `seconds` (default 10; 0: until WM_CLOSE) and prints frames, presents and the
// mean time spent in UpdateLayeredWindowIndirect. Not a test: tests/perf/layered_cost.sh
// runs it.
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cwchar>
#include <vector>

#include "tests/helpers/qpc_clock_win.h"

namespace {

struct Surface {
    HDC dc = nullptr;
    uint32_t* bits = nullptr;
    int w = 0, h = 0;
};

bool MakeSurface(Surface& s, int w, int h) {
    BITMAPINFO bi{};
    bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    bi.bmiHeader.biWidth = w;
    bi.bmiHeader.biHeight = -h;
    bi.bmiHeader.biPlanes = 1;
    bi.bmiHeader.biBitCount = 32;
    bi.bmiHeader.biCompression = BI_RGB;
    s.dc = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    HBITMAP dib = s.dc ? CreateDIBSection(s.dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0) : nullptr;
    if (!dib || !bits) return false;
    SelectObject(s.dc, dib);
    s.bits = static_cast<uint32_t*>(bits);
    s.w = w;
    s.h = h;
    std::fill(s.bits, s.bits + static_cast<size_t>(w) * h, 0u);
    return true;
}

void Clear(Surface& s, const RECT& r) {
    for (int y = std::max(0L, r.top); y < std::min<long>(s.h, r.bottom); ++y)
        std::fill(s.bits + static_cast<size_t>(y) * s.w + std::max(0L, r.left),
                  s.bits + static_cast<size_t>(y) * s.w + std::min<long>(s.w, r.right), 0u);
}

uint32_t Premul(uint32_t rgb, float a) {
    const auto c = [&](int shift) {
        return static_cast<uint32_t>(static_cast<float>((rgb >> shift) & 255) * a + 0.5f) << shift;
    };
    return (static_cast<uint32_t>(a * 255 + 0.5f) << 24) | c(16) | c(8) | c(0);
}

// An antialiased disc of radius 24 at (cx, cy), over a transparent box.
void Disc(Surface& s, float cx, float cy) {
    const int x0 = static_cast<int>(cx) - 25, y0 = static_cast<int>(cy) - 25;
    for (int y = std::max(0, y0); y < std::min(s.h, y0 + 50); ++y)
        for (int x = std::max(0, x0); x < std::min(s.w, x0 + 50); ++x) {
            const float d =
                std::hypot(static_cast<float>(x) + 0.5f - cx, static_cast<float>(y) + 0.5f - cy);
            const float a = std::clamp(24.5f - d, 0.0f, 1.0f);
            s.bits[static_cast<size_t>(y) * s.w + x] = a > 0 ? Premul(0x4FC3F7, a) : 0u;
        }
}

// The band across the bottom: translucent water whose surface line moves every frame.
void Strip(Surface& s, int height, float t) {
    const int top = s.h - height;
    static std::vector<float> wave;
    wave.resize(static_cast<size_t>(s.w));
    for (int x = 0; x < s.w; ++x)
        wave[x] = 6.0f + 4.0f * std::sin(static_cast<float>(x) * 0.02f + t * 2.0f);
    const uint32_t line = Premul(0x1E6FA8, 0.7f), water = Premul(0x1E6FA8, 0.45f);
    for (int y = top; y < s.h; ++y) {
        uint32_t* row = s.bits + static_cast<size_t>(y) * s.w;
        for (int x = 0; x < s.w; ++x) {
            const float depth = static_cast<float>(y - top) - wave[x];
            row[x] = depth < 0 ? 0u : depth < 2 ? line : water;
        }
    }
}

RECT Union(const RECT& a, const RECT& b) {
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
            std::max(a.bottom, b.bottom)};
}

int gPresents = 0;
double gPresentSeconds = 0;

bool Show(HWND hwnd, const Surface& s, const RECT* dirty) {
    POINT dst{0, 0}, src{0, 0};
    SIZE size{s.w, s.h};
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info{};
    info.cbSize = sizeof(info);
    info.pptDst = &dst;
    info.psize = &size;
    info.hdcSrc = s.dc;
    info.pptSrc = &src;
    info.pblend = &blend;
    info.dwFlags = ULW_ALPHA;
    info.prcDirty = dirty;
    GdiFlush();
    const double t0 = Now();
    const bool ok = UpdateLayeredWindowIndirect(hwnd, &info) != FALSE;
    gPresentSeconds += Now() - t0;
    ++gPresents;
    return ok;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const bool strip = argc > 1 && !std::wcscmp(argv[1], L"strip");
    if (argc < 2 || (!strip && std::wcscmp(argv[1], L"disc"))) {
        std::fprintf(stderr, "usage: minlayered strip|disc [seconds] [union|split|full]\n");
        return 2;
    }
    const double seconds = argc > 2 ? _wtof(argv[2]) : 10.0;
    const wchar_t* mode = argc > 3 ? argv[3] : L"union";
    const bool split = !std::wcscmp(mode, L"split"), full = !std::wcscmp(mode, L"full");
    const double rate = strip ? 30.0 : 60.0;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    HWND hwnd = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
        L"STATIC", L"minimal layered", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    Surface s;
    if (!hwnd || !MakeSurface(s, w, h)) {
        std::fprintf(stderr, "no layered window\n");
        return 1;
    }
    HANDLE timer = CreateWaitableTimerW(nullptr, TRUE, nullptr);
    const int stripHeight = 110;
    const RECT stripBox{0, h - stripHeight, w, h};
    RECT lastDisc{0, 0, 0, 0};
    const double start = Now();
    double next = start;
    int frames = 0;
    bool first = true, quit = false;
    while (!quit && (seconds <= 0 || Now() - start < seconds)) {
        MSG m;
        while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT || m.message == WM_CLOSE) quit = true;
            DispatchMessageW(&m);
        }
        const float t = static_cast<float>(Now() - start);
        const float cx = 24 + std::fmod(t * 400.0f, static_cast<float>(w - 48));
        const float cy = static_cast<float>(h) * 0.5f;
        Clear(s, lastDisc);
        Disc(s, cx, cy);
        const RECT disc{static_cast<long>(cx) - 25, static_cast<long>(cy) - 25,
                        static_cast<long>(cx) + 25, static_cast<long>(cy) + 25};
        const RECT discDirty = Union(lastDisc, disc);
        lastDisc = disc;
        if (strip) Strip(s, stripHeight, t);
        if (first) {
            Show(hwnd, s, nullptr);
            ShowWindow(hwnd, SW_SHOWNOACTIVATE);
            first = false;
        } else if (full) {
            const RECT all{0, 0, w, h};
            Show(hwnd, s, &all);
        } else if (strip && split) {
            Show(hwnd, s, &stripBox);
            Show(hwnd, s, &discDirty);
        } else {
            const RECT box = strip ? Union(stripBox, discDirty) : discDirty;
            Show(hwnd, s, &box);
        }
        ++frames;
        next += 1.0 / rate;
        const double wait = next - Now();
        if (wait > 0 && timer) {
            LARGE_INTEGER due;
            due.QuadPart = -static_cast<LONGLONG>(wait * 1e7);
            if (SetWaitableTimer(timer, &due, 0, nullptr, nullptr, FALSE))
                WaitForSingleObject(timer, 100);
        } else if (wait < -3.0 / rate) {
            next = Now();
        }
    }
    std::printf("%ls %ls: %d frames in %.1f s, %d presents, %.2f ms a present\n", argv[1], mode,
                frames, Now() - start, gPresents,
                gPresents ? gPresentSeconds * 1000 / gPresents : 0.0);
    DestroyWindow(hwnd);
    return 0;
}
