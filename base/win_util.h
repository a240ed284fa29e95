// Windows-only helpers shared by the platform files: text conversion between the portable
// UTF-16 strings and wchar_t, an owner for kernel handles, the conversions between the
// portable rectangles, window handles and messages and the system's, and the one way a
// window class is registered.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <string_view>
#include "base/geom.h"
#include "base/message_table.h"
#include "base/messages.h"
#include "base/platform.h"

namespace bw {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "Windows wide text is UTF-16");
static_assert(kWmApp == WM_APP, "the private messages start at WM_APP");
static_assert(sizeof(WPARAM) == sizeof(u64) && sizeof(LPARAM) == sizeof(i64) &&
                  sizeof(LRESULT) == sizeof(i64),
              "messages travel in 64-bit numbers");

inline const wchar_t* WStr(const std::u16string& s) {
    return reinterpret_cast<const wchar_t*>(s.c_str());
}
inline std::u16string FromW(const wchar_t* s) {
    return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : std::u16string();
}
inline std::u16string FromW(const wchar_t* s, size_t n) {
    return std::u16string(reinterpret_cast<const char16_t*>(s), n);
}

// Closes a kernel handle when it goes out of scope. Both null and INVALID_HANDLE_VALUE
// count as "no handle".
class UniqueHandle {
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE h) : h_(h) {}
    ~UniqueHandle() { Reset(); }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;
    UniqueHandle(UniqueHandle&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    UniqueHandle& operator=(UniqueHandle&& o) noexcept {
        if (this != &o) {
            Reset();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }

    HANDLE Get() const { return h_; }
    bool Valid() const { return h_ != nullptr && h_ != INVALID_HANDLE_VALUE; }
    void Reset(HANDLE h = nullptr) {
        if (Valid()) CloseHandle(h_);
        h_ = h;
    }

private:
    HANDLE h_ = nullptr;
};

inline RectI ToRectI(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }
inline RECT ToRECT(const RectI& r) { return {r.left, r.top, r.right, r.bottom}; }

inline HWND ToHwnd(WindowHandle h) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(h));
}
inline WindowHandle FromHwnd(HWND h) {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(h));
}

// The object a window belongs to, kept in its user data: set from CreateWindowExW's
// parameter when the procedure sees WM_NCCREATE (WindowOwner with that message), or later
// with SetWindowOwner; null before either.
template <class T>
T* WindowOwner(HWND hwnd, UINT msg = 0, LPARAM lp = 0) {
    if (msg == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<T*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}
template <class T>
void SetWindowOwner(HWND hwnd, T& owner) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&owner));
}

// A window procedure's answer through its table: the row's handler, else (no row, or the
// handler passes) DefWindowProcW.
inline LRESULT RouteMessage(const MessageTable& table, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (const MessageRoute route = table.Find(msg)) {
        const WindowMessage m{FromHwnd(hwnd), msg, static_cast<u64>(wp), static_cast<i64>(lp)};
        if (const std::optional<i64> answer = route(m)) return static_cast<LRESULT>(*answer);
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

// The program's window classes: no class style, no icon, no background brush, the arrow
// cursor, no extra bytes. A class this process registered already counts as registered.
inline bool RegisterWindowClass(HINSTANCE instance, const wchar_t* name, WNDPROC proc) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.lpfnWndProc = proc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    return RegisterClassExW(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace bw
