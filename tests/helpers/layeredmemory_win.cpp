// Where the layered path's memory goes: the working set and private bytes after each step
// of showing a tank the way the program does (layered window, its surface, the scene's
// first frame, steady frames). Not a test: the figures depend on the system.
//
//   layeredmemory.exe [fish] [crabs] [milliseconds to hold after each step]
#include <windows.h>
#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/rng.h"
#include "gfx/layered_surface_win.h"
#include "gfx/presenter_win.h"
#include "gfx/views_win.h"
#include "tests/helpers/helper_tank_win.h"

namespace {

using namespace bw;

int holdMs = 0;

void Step(const char* what) {
    PROCESS_MEMORY_COUNTERS_EX pmc{};
    pmc.cb = sizeof(pmc);
    GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&pmc),
                         sizeof(pmc));
    std::printf("%-22s working set %6.1f MB\n", what,
                static_cast<double>(pmc.WorkingSetSize) / (1 << 20));
    std::fflush(stdout);
    // Held a moment, so the resident size can be read from outside at each step.
    Sleep(holdMs);
}

void Pump() {
    MSG m;
    while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&m);
}

HelperTank gScene;
Tank& gTank = gScene.tank;

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int fishCount = argc > 1 ? std::max(0, _wtoi(argv[1])) : 8;
    const int crabCount = argc > 2 ? std::max(0, _wtoi(argv[2])) : 3;
    holdMs = argc > 3 ? std::max(0, _wtoi(argv[3])) : 0;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    Step("start");
    View view;
    view.windowRect = view.monitorRect = {0, 0, w, h};
    view.stripRect = {0, h - 110, w, h};
    view.hwnd = CreateWindowExW(
        WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
        L"STATIC", L"layered memory", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(view.hwnd, SW_SHOWNOACTIVATE);
    Pump();
    Step("window");
    Graphics graphics;
    LayeredPresenter presenter(graphics);
    ViewFrame active;
    active.active = true;
    active.scene = &gScene;
    if (!view.hwnd || !presenter.ResizeViewGraphics(view, static_cast<u32>(w), static_cast<u32>(h)))
        return 1;
    Step("layered surface");
    gScene.Populate(view, fishCount, crabCount);
    Step("tank");
    (void)presenter.DrawAndPresent(view, active);
    Step("first frame");
    for (int i = 0; i < 120; ++i) {
        Pump();
        UpdateTank(gTank, 1.0f / 30);
        (void)presenter.DrawAndPresent(view, active);
    }
    Step("120 frames");
    DestroyWindow(view.hwnd);
    return 0;
}
