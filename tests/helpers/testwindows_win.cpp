// Opens titled top-level windows at given rectangles for the window-scan tests, then
// moves, resizes, minimises, hides or raises them on command.
//
//   testwindows.exe <command file> <status file> <window>...
//   window:   title@left,top,right,bottom[@flags]   (an empty title makes an untitled window;
//             flags: a = WS_EX_APPWINDOW, t = WS_EX_TOOLWINDOW, p = popup without frame,
//             w = of class "WorkerW" (stands in for the desktop), h = start hidden,
//             d = paints itself as a sample document: a title bar with its title, a few
//             lines of grey "text" and an outline, so a screenshot shows what it is)
//   commands: move <i> <left> <top> | size <i> <width> <height> | min <i> | restore <i> |
//             hide <i> | show <i> | top <i> | below <i> <j> (i just behind j) |
//             glide <i> <dx> <dy> <steps> (moves by dx, dy every 16 ms, steps times) |
//             shake <i> <dx> <steps> <leg> (moves by dx every 16 ms, turning every leg steps;
//             both keep to the clock, taking several steps at once when late) |
//             quit
// Windows are created in order, each above the previous one. The status file gets
// "ready <n>" when all exist and "done <k>" after the k-th command.
#include <windows.h>

#include <shellapi.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/helpers/helper_io.h"

namespace {

using namespace bw::helper;

void PaintSample(HWND h) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    auto fill = [dc](RECT box, COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc, &box, b);
        DeleteObject(b);
    };
    fill(r, RGB(0xF7, 0xF7, 0xF7));
    fill({r.left, r.top, r.right, r.top + 32}, RGB(0xDA, 0xDD, 0xE3));
    wchar_t title[256] = {};
    GetWindowTextW(h, title, 256);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0x30, 0x34, 0x3C));
    RECT caption{r.left + 12, r.top, r.right - 12, r.top + 32};
    DrawTextW(dc, title, -1, &caption, DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS);
    // Lines of "text" of varying length.
    const int lengths[] = {88, 72, 95, 60, 80, 40, 90, 70, 85, 55};
    int y = r.top + 56;
    for (int len : lengths) {
        if (y + 10 > r.bottom - 16) break;
        const int w = (r.right - r.left - 48) * len / 100;
        fill({r.left + 24, y, r.left + 24 + w, y + 10}, RGB(0xC8, 0xCC, 0xD4));
        y += 28;
    }
    HBRUSH edge = CreateSolidBrush(RGB(0x9A, 0xA0, 0xAA));
    FrameRect(dc, &r, edge);
    DeleteObject(edge);
    EndPaint(h, &ps);
}

LRESULT CALLBACK Proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    if (m == WM_PAINT && GetWindowLongPtrW(h, GWLP_USERDATA) == 1) {
        PaintSample(h);
        return 0;
    }
    return DefWindowProcW(h, m, w, l);
}

struct Spec {
    std::wstring title;
    RECT rect{};
    DWORD exStyle = 0;
    DWORD style = WS_OVERLAPPEDWINDOW;
    bool desktopClass = false;
    bool hidden = false;
    bool sample = false;
};

bool ParseSpec(const std::wstring& arg, Spec& out) {
    const size_t at = arg.find(L'@');
    if (at == std::wstring::npos) return false;
    out.title = arg.substr(0, at);
    std::wstring rest = arg.substr(at + 1);
    std::wstring flags;
    const size_t at2 = rest.find(L'@');
    if (at2 != std::wstring::npos) {
        flags = rest.substr(at2 + 1);
        rest = rest.substr(0, at2);
    }
    long l, t, r, b;
    if (swscanf(rest.c_str(), L"%ld,%ld,%ld,%ld", &l, &t, &r, &b) != 4) return false;
    out.rect = {l, t, r, b};
    for (wchar_t f : flags) {
        if (f == L'a') out.exStyle |= WS_EX_APPWINDOW;
        if (f == L't') out.exStyle |= WS_EX_TOOLWINDOW;
        if (f == L'p') out.style = WS_POPUP;
        if (f == L'w') out.desktopClass = true;
        if (f == L'h') out.hidden = true;
        if (f == L'd') out.sample = true;
    }
    return true;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE inst, HINSTANCE, PWSTR, int) {
    int argc = 0;
    wchar_t** argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc < 3) return 2;
    CommandFile commands(argv[1]);
    const std::wstring status = argv[2];

    WNDCLASSW wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    wc.lpszClassName = L"BrinewickTestWindow";
    if (!RegisterClassW(&wc)) return 3;
    WNDCLASSW desk = wc;
    desk.lpszClassName = L"WorkerW";
    if (!RegisterClassW(&desk)) return 3;

    std::vector<HWND> windows;
    for (int i = 3; i < argc; ++i) {
        Spec s;
        if (!ParseSpec(argv[i], s)) return 4;
        HWND h = CreateWindowExW(s.exStyle, s.desktopClass ? desk.lpszClassName : wc.lpszClassName,
                                 s.title.c_str(), s.style,
                                 s.rect.left, s.rect.top, s.rect.right - s.rect.left,
                                 s.rect.bottom - s.rect.top, nullptr, nullptr, inst, nullptr);
        if (!h) return 5;
        if (s.sample) {
            SetWindowLongPtrW(h, GWLP_USERDATA, 1);
            InvalidateRect(h, nullptr, TRUE);
        }
        if (!s.hidden) ShowWindow(h, SW_SHOWNOACTIVATE);
        windows.push_back(h);
    }
    PumpFor(200);
    // Showing may activate and raise a window; settle the order once all exist: each
    // window in front of the ones made before it.
    for (HWND h : windows)
        SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    PumpFor(100);
    AppendLine(status, "ready " + std::to_string(windows.size()));

    int done = 0;
    for (;;) {
        if (!PumpFor(20)) break;
        std::string line;
        while (commands.Next(line)) {
            std::istringstream in(line);
            std::string cmd;
            size_t i = 0;
            in >> cmd;
            if (cmd == "quit") return 0;
            in >> i;
            if (i >= windows.size()) {
                AppendLine(status, "bad " + line);
                continue;
            }
            HWND h = windows[i];
            if (cmd == "move") {
                int x = 0, y = 0;
                in >> x >> y;
                SetWindowPos(h, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (cmd == "size") {
                int w = 0, hh = 0;
                in >> w >> hh;
                SetWindowPos(h, nullptr, 0, 0, w, hh, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            } else if (cmd == "min") {
                ShowWindow(h, SW_SHOWMINNOACTIVE);
            } else if (cmd == "restore") {
                ShowWindow(h, SW_SHOWNOACTIVATE);
                ShowWindow(h, SW_RESTORE);
            } else if (cmd == "hide") {
                ShowWindow(h, SW_HIDE);
            } else if (cmd == "show") {
                ShowWindow(h, SW_SHOWNOACTIVATE);
            } else if (cmd == "below") {
                size_t j = 0;
                in >> j;
                if (j >= windows.size()) {
                    AppendLine(status, "bad " + line);
                    continue;
                }
                SetWindowPos(h, windows[j], 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            } else if (cmd == "glide" || cmd == "shake") {
                // The window moves itself, as a user dragging it would.
                int dx = 0, dy = 0, steps = 0, leg = 0;
                if (cmd == "glide")
                    in >> dx >> dy >> steps;
                else
                    in >> dx >> steps >> leg;
                // Step k is due 16 ms after step k - 1 by the clock: a helper that gets the
                // processor late moves further at once, so the window keeps its speed on a
                // crowded machine as a user's hand would.
                RECT start{};
                GetWindowRect(h, &start);
                const auto offset = [&](int k) {  // where step k puts the window
                    int x = 0;
                    for (int j = 0; j < k; ++j) x += (leg > 0 && (j / leg) % 2 == 1) ? -dx : dx;
                    return x;
                };
                const ULONGLONG began = GetTickCount64();
                for (int k = 1; k <= steps;) {
                    SetWindowPos(h, nullptr, start.left + offset(k), start.top + dy * k, 0, 0,
                                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                    PumpFor(16);
                    if (k == steps) break;
                    const int due = static_cast<int>((GetTickCount64() - began) / 16) + 1;
                    k = std::min(steps, std::max(k + 1, due));
                }
            } else if (cmd == "top") {
                SetWindowPos(h, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            } else {
                AppendLine(status, "bad " + line);
                continue;
            }
            PumpFor(50);
            AppendLine(status, "done " + std::to_string(++done));
        }
    }
    return 0;
}
