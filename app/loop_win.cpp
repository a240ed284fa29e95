// The frame loop: messages, visibility, pacing on the high-resolution waitable timer,
// the tank step and the views' present.
#include <windows.h>

#include "app/pacing.h"
#include "app/win_app_win.h"
#include "desktop/power_win.h"
#include "gfx/frame_win.h"
#include "gfx/views_win.h"
#include "tools/probe_win.h"
#include "sound/sound.h"

namespace bw {

namespace {

constexpr DWORD kWakeMask = QS_ALLINPUT | QS_POINTER | QS_TOUCH;

// Step 1: drain the queue. Returns false once the quit message arrived.
bool DrainMessages() {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            App().quitRequested = true;
            return false;
        }
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    return true;
}

// Step 6: which views can be seen. Returns true when at least one can.
bool DecideVisibility(std::vector<bool>& visible) {
    AppState& app = App();
    const Tank& tank = TheTank();
    const size_t n = ViewCount(tank);
    visible.assign(n, false);
    const bool hideAll = app.paused || app.sessionLocked || app.displayOff;
    bool any = false;
    static ForegroundReader reader;
    // Our own view windows never count as a full-screen application.
    HWND viewWindows[16];
    size_t viewWindowCount = 0;
    for (const View& v : TheOverlay().views)
        if (v.hwnd && viewWindowCount < 16) viewWindows[viewWindowCount++] = v.hwnd;
    const ForegroundFacts fg =
        hideAll ? ForegroundFacts{}
                : reader.Read(Win().mainWindow, viewWindows, viewWindowCount);
    for (size_t i = 0; i < n; ++i) {
        visible[i] = !hideAll && !ForegroundCoversView(fg, ViewAtIndex(tank, i).monitor);
        any = any || visible[i];
    }
    app.allViewsHidden = !any;
    return any;
}

// Step 10: wait for the next deadline while still serving input.
void PaceFrame(i64 frequency, i64& deadline) {
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    const bool busy = TheTank().activityTime > 0;
    const i64 period = FramePeriod(frequency, TargetFrameRate(busy, App().lowPower));
    deadline = AdvanceDeadline(deadline, now.QuadPart, period);
    const i64 due = TimerDueTime100ns(deadline, now.QuadPart, frequency);
    HANDLE timer = Win().frameTimer.Get();
    if (due <= 0 || !timer) return;
    LARGE_INTEGER dueTime;
    dueTime.QuadPart = -due;
    if (!SetWaitableTimer(timer, &dueTime, 0, nullptr, nullptr, FALSE)) return;
    while (!App().quitRequested) {
        DWORD r = MsgWaitForMultipleObjectsEx(1, &timer, 100, kWakeMask, MWMO_INPUTAVAILABLE);
        if (r != WAIT_OBJECT_0 + 1) break;  // the timer fired, a timeout or an error
        DrainMessages();
    }
}

// What decides whether the tank's sounds are heard this frame.
void RefreshSoundGate() {
    const AppState& app = App();
    sound::SoundGate gate;
    gate.normalRun = !app.probe;
    gate.progressRecorded = app.progressRecorded;
    gate.soundOn = LiveRecords().settings.sound;
    gate.allViewsHidden = app.allViewsHidden;
    gate.overlayBounds = TheTank().unionRect;
    sound::SetGate(gate);
}

// Second stage of the shutdown: the window is gone, the quit message was seen.
int FinishShutdown() {
    Win().frameTimer.Reset();
    Win().mutex.Reset();
    return 0;
}

}  // namespace

int RunMainLoop() {
    LARGE_INTEGER freq, stamp;
    QueryPerformanceFrequency(&freq);
    QueryPerformanceCounter(&stamp);
    const i64 frequency = freq.QuadPart > 0 ? freq.QuadPart : 1;
    i64 lastStamp = stamp.QuadPart;
    i64 deadline = 0;
    std::vector<bool> visible;
    AppState& app = App();
    Tank& tank = TheTank();

    for (;;) {
        DrainMessages();
        if (app.quitRequested) return FinishShutdown();

        if (app.viewsRebuildRequest) {
            app.viewsRebuildRequest = false;
            ResizeGraphics();
            RefreshDesktopMonitor();
        }
        if (app.tankResetRequest) {
            app.tankResetRequest = false;
            ResetTankCreatures(tank);
            OnTankReset();
            SyncPopulation(tank);
        }

        QueryPerformanceCounter(&stamp);
        const float frameTime = static_cast<float>(stamp.QuadPart - lastStamp) /
                                static_cast<float>(frequency);
        lastStamp = stamp.QuadPart;

        if (!DecideVisibility(visible)) {
            // Nothing can be seen: neither simulate nor draw, just look again soon.
            if (app.probe) {
                DiagLine(L"probe: hidden because a fullscreen app is in front");
                DestroyWindow(Win().mainWindow);
                (void)FinishShutdown();
                return 4;
            }
            ClearHiddenViews();
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 150, kWakeMask);
            continue;
        }

        if (HANDLE wait = FrameWaitHandle()) WaitForSingleObjectEx(wait, 100, TRUE);
        PaceFrame(frequency, deadline);
        if (app.quitRequested) continue;

        RefreshSoundGate();
        UpdateTank(tank, CappedFrameTime(frameTime));
        DrawAndPresentViews(tank, visible);
        if (app.probe) {
            const int probeCode = ProbeCheckAfterFrame(tank.runTime);
            if (probeCode >= 0) {
                DestroyWindow(Win().mainWindow);
                (void)FinishShutdown();
                return probeCode;
            }
        }
    }
}

}  // namespace bw
