// The frame loop: messages, visibility, pacing on the high-resolution waitable timer,
// the tank step and the views' present.
#include <windows.h>

#include <iterator>

#include "app/progress_win.h"
#include "app/app_effects.h"
#include "app/crab_report.h"
#include "app/fish_report.h"
#include "app/pacing.h"
#include "app/scene_link_win.h"
#include "app/program_win.h"
#include "base/messages.h"
#include "base/report.h"
#include "desktop/power_win.h"
#include "diag/diagfile_win.h"
#include "gfx/frame_win.h"
#include "gfx/views_win.h"
#include "tools/probe_win.h"

// Older SDK headers lack the flag (Windows 10 1803 and later).
#ifndef CREATE_WAITABLE_TIMER_HIGH_RESOLUTION
#define CREATE_WAITABLE_TIMER_HIGH_RESOLUTION 0x00000002
#endif

namespace bw {

namespace {

constexpr DWORD kWakeMask = QS_ALLINPUT | QS_POINTER | QS_TOUCH;

// Start-up step 25: the high-resolution timer, else a plain one; it may stay empty, and the
// loop then runs unpaced. The loop owns it, so it is closed when the loop ends.
UniqueHandle CreateFrameTimer() {
    HANDLE t = CreateWaitableTimerExW(nullptr, nullptr, CREATE_WAITABLE_TIMER_HIGH_RESOLUTION,
                                      TIMER_ALL_ACCESS);
    if (!t) t = CreateWaitableTimerW(nullptr, FALSE, nullptr);
    if (!t)
        Report(ReportLevel::Warn, ReportArea::App, u"CreateWaitableTimerW failed",
               ResultFromWin32(GetLastError()));
    return UniqueHandle(t);
}

// Step 1: drain the queue. Returns false once the quit message arrived.
bool DrainMessages(AppState& app) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            app.quitRequested = true;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// What the loop keeps from one pass to the next.
struct LoopState {
    std::vector<bool> visible;
    ForegroundReader foreground;
    CrabWatch crabs;
    double fishReportedAt = -1;
};

// Step 6: which views can be seen. Returns true when at least one can.
bool DecideVisibility(Program& p, LoopState& loop) {
    AppState& app = p.state;
    const Tank& tank = p.tank;
    std::vector<bool>& visible = loop.visible;
    const size_t n = ViewCount(tank);
    visible.assign(n, false);
    const bool hideAll = HidesAllViews(p.awareness);
    bool any = false;
    // Our own view windows never count as a full-screen application.
    HWND viewWindows[kMaxViews];
    size_t viewWindowCount = 0;
    for (const View& v : p.overlay.views)
        if (v.hwnd && viewWindowCount < kMaxViews) viewWindows[viewWindowCount++] = v.hwnd;
    const ForegroundFacts fg =
        hideAll ? ForegroundFacts{}
                : loop.foreground.Read(p.mainWindow, viewWindows, viewWindowCount);
    for (size_t i = 0; i < n; ++i) {
        visible[i] = !hideAll && !ForegroundCoversView(fg, ViewAtIndex(tank, i).monitor);
        any = any || visible[i];
    }
    // The sound gate follows at once, on every pass: a sound asked for from a message
    // while nothing is visible must find it closed.
    SetAllViewsHidden(p.sound, app, !any, p.records.settings.sound, tank.unionRect);
    return any;
}

// Step 10: wait for the next deadline while still serving input.
void PaceFrame(Program& p, HANDLE timer, i64 frequency, i64& deadline) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const bool busy = p.tank.activityTime > 0;
    const i64 period = FramePeriod(frequency, TargetFrameRate(busy, p.awareness.lowPower));
    deadline = AdvanceDeadline(deadline, now.QuadPart, period);
    const i64 due = TimerDueTime100ns(deadline, now.QuadPart, frequency);
    if (due <= 0 || !timer) return;
    LARGE_INTEGER dueTime;
    dueTime.QuadPart = -due;
    if (!SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE)) return;
    while (!p.state.quitRequested) {
        DWORD r = MsgWaitForMultipleObjectsEx(1, &timer, 100, kWakeMask, MWMO_INPUTAVAILABLE);
        if (r != WAIT_OBJECT_0 + 1) break;  // the timer fired, a timeout or an error
        DrainMessages(p.state);
    }
}

// Profile mode: the crabs' landings and falls, for checks of a run on a real desktop.
void ReportCrabs(const Tank& tank, CrabWatch& watch) {
    ReportCrabChanges(tank, watch, [](const char* line) {
        wchar_t wide[128];
        size_t n = 0;
        for (; line[n] && n + 1 < std::size(wide); ++n) wide[n] = static_cast<wchar_t>(line[n]);
        wide[n] = 0;
        DiagLine(L"%ls", wide);
    });
}

// Profile mode: where the fish are, every few seconds, for checks of a display that
// changes size under the tank.
void ReportFish(const Tank& tank, double& lastAt) {
    if (!FishReportDue(tank.runTime, lastAt)) return;
    char line[1000];
    const size_t n = FishPositionsLine(tank, line, sizeof line);
    wchar_t wide[1000];
    for (size_t i = 0; i <= n; ++i) wide[i] = static_cast<wchar_t>(line[i]);
    DiagLine(L"%ls", wide);
}

// Step 3: the views and the strips follow the monitors, the work areas and the settings.
void ResizeOverlay(Program& p) {
    const AppState& app = p.state;
    const ResizeReport r = ResizeGraphics(p.overlay, app.stripShown && !app.probe);
    if (app.profile && r.graphicsRunning) {
        const std::vector<View>& views = p.overlay.views;
        const RectI strip = views.empty() ? RectI{} : views[0].stripRect;
        DiagLine(L"ResizeGraphics: anyResized=%d views=%zu", r.anyResized ? 1 : 0, r.viewCount);
        // Where view 0's strip went (empty when off), for the tests of the strip's toggle.
        DiagLine(L"view 0 strip (%d,%d)-(%d,%d)", strip.left, strip.top, strip.right, strip.bottom);
    }
    RefreshDesktopMonitor(p);
}

}  // namespace

void ServeViewsRebuild(Program& p) {
    Overlay& overlay = p.overlay;
    if (!overlay.viewsRebuildRequest) return;
    overlay.viewsRebuildRequest = false;
    ResizeOverlay(p);
    // An open page lists the monitors and the strip as they are now.
    p.settings->Refresh();
}

std::optional<i64> OnFrameCount(Program& p, const WindowMessage&) {
    return static_cast<i64>(p.framesDrawn);
}

int RunMainLoop(Program& p) {
    const UniqueHandle frameTimer = CreateFrameTimer();
    LARGE_INTEGER freq, stamp;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&stamp);
    const i64 frequency = freq.QuadPart > 0 ? freq.QuadPart : 1;
    i64 lastStamp = stamp.QuadPart;
    i64 deadline = 0;
    LoopState loop;
    AppState& app = p.state;
    Overlay& overlay = p.overlay;
    Tank& tank = p.tank;

    for (;;) {
        DrainMessages(app);
        if (app.quitRequested) return 0;  // RunProgram undoes whatever is still started

        ServeViewsRebuild(p);
        if (overlay.tankResetRequest) {
            overlay.tankResetRequest = false;
            ResetTankCreatures(tank);
            ForgetSceneCaches(p.sceneResources);
            SyncPopulation(tank);
        }

        QueryPerformanceCounter(&stamp);
        const float frameTime = static_cast<float>(stamp.QuadPart - lastStamp) /
                                static_cast<float>(frequency);
        lastStamp = stamp.QuadPart;

        if (!DecideVisibility(p, loop)) {
            // Nothing can be seen: neither simulate nor draw, just look again soon.
            if (app.probe) {
                DiagLine(L"probe: hidden because a fullscreen app is in front");
                DestroyWindow(p.mainWindow);
                return 4;
            }
            ClearHiddenViews(overlay);
            p.progress.FlushPendingSave();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 150, kWakeMask);
            continue;
        }

        if (HANDLE wait = FrameWaitHandle(overlay)) WaitForSingleObjectEx(wait, 100, TRUE);
        PaceFrame(p, frameTimer.Get(), frequency, deadline);
        if (app.quitRequested) continue;

        // Messages served while waiting may have changed what the gate reads.
        RefreshSoundGate(p.sound, app, p.records.settings.sound, tank.unionRect);
        UpdateTank(tank, CappedFrameTime(frameTime));
        if (app.profile) {
            ReportCrabs(tank, loop.crabs);
            ReportFish(tank, loop.fishReportedAt);
        }
        p.scene.Prepare();
        PresentViews(overlay, loop.visible);
        ++p.framesDrawn;
        // The saves asked for by this pass's messages and frame: one write, once the frame
        // is shown, so that the first frame does not wait for the start-up's save.
        p.progress.FlushPendingSave();
        if (app.probe) {
            const int probeCode = p.probe.CheckAfterFrame(tank.runTime, overlay.overlayBounds);
            if (probeCode >= 0) {
                DestroyWindow(p.mainWindow);
                return probeCode;
            }
        }
    }
}

}  // namespace bw
