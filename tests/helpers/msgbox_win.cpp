// Looks at a message box another program shows, for the end-to-end scripts:
//   msgbox text CAPTION    prints the box's text as UTF-8 (exit 1 when no such box)
//   msgbox buttons CAPTION prints the ids of its push buttons, one a line
//   msgbox press CAPTION ID  clicks the button with that id (6 Yes, 7 No, 1 OK)
//   msgbox count CAPTION   prints how many such boxes are shown (exit 0 also for none)
#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "base/text.h"

namespace {

struct Search {
    const wchar_t* caption;
    HWND found = nullptr;
    bool all = false;  // count every box instead of stopping at the first
    int count = 0;
};

BOOL CALLBACK FindBox(HWND w, LPARAM lp) {
    auto* s = reinterpret_cast<Search*>(lp);
    wchar_t cls[64] = {}, title[256] = {};
    GetClassNameW(w, cls, 64);
    GetWindowTextW(w, title, 256);
    if (!std::wcscmp(cls, L"#32770") && !std::wcscmp(title, s->caption) && IsWindowVisible(w)) {
        s->found = w;
        ++s->count;
        return s->all ? TRUE : FALSE;
    }
    return TRUE;
}

void PrintUtf8(const std::wstring& text) {
    const std::string out = bw::Utf16ToUtf8(std::u16string(text.begin(), text.end())) + "\n";
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), out.data(), static_cast<DWORD>(out.size()), &written, nullptr);
}

BOOL CALLBACK ListButtons(HWND w, LPARAM) {
    wchar_t cls[64] = {};
    GetClassNameW(w, cls, 64);
    if (!_wcsicmp(cls, L"Button")) PrintUtf8(std::to_wstring(GetDlgCtrlID(w)));
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 3) return 2;
    Search s{argv[2]};
    s.all = !std::wcscmp(argv[1], L"count");
    EnumWindows(FindBox, reinterpret_cast<LPARAM>(&s));
    if (s.all) {
        PrintUtf8(std::to_wstring(s.count));
        return 0;
    }
    if (!s.found) return 1;
    if (!std::wcscmp(argv[1], L"text")) {
        wchar_t text[4096] = {};
        GetDlgItemTextW(s.found, 0xFFFF, text, 4096);
        PrintUtf8(text);
        return 0;
    }
    if (!std::wcscmp(argv[1], L"buttons")) {
        EnumChildWindows(s.found, ListButtons, 0);
        return 0;
    }
    if (!std::wcscmp(argv[1], L"press") && argc >= 4) {
        HWND b = GetDlgItem(s.found, _wtoi(argv[3]));
        if (!b) return 1;
        SendMessageW(b, BM_CLICK, 0, 0);
        return 0;
    }
    return 2;
}
