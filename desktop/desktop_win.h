// The real desktop for the simulation: the top-level windows in Z order, the foreground
// window, the cursor and the mouse buttons.
#pragma once

#include <windows.h>

#include <vector>

#include "base/win_util.h"
#include "tank/desktop_iface.h"

namespace bw {

class WinDesktop final : public Desktop {
public:
    // The main overlay window is never a rock. Set it once the window exists.
    void SetOverlayWindow(HWND main) { overlay_ = main; }
    // View 0's monitor rectangle: a desktop window covering it ends the scan. Until it is
    // set, the primary screen stands in.
    void SetDesktopMonitor(const RectI& monitor) { monitor_ = monitor; }

    void EnumerateWindows(std::vector<WindowInfo>& out) override;
    ForegroundInfo Foreground() override;
    Vec2 CursorPos() override;
    bool PrimaryButtonDown() override;
    bool IsDesktopAt(Vec2 p) override;

private:
    static BOOL CALLBACK Visit(HWND hwnd, LPARAM self);
    bool VisitOne(HWND hwnd);  // false stops the enumeration

    HWND overlay_ = nullptr;
    RectI monitor_;
    RectI scanMonitor_;
    std::vector<WindowInfo>* out_ = nullptr;
    Vec2 lastCursor_;
};

// The class of a window as UTF-16 (at most 64 characters) in the caller's buffer.
int WindowClassName(HWND hwnd, wchar_t (&buffer)[65]);

}  // namespace bw
