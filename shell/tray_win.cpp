/*
 * Puts the program's icon in the notification area and turns clicks on it into the settings window
 * or the menu. Start stores the window and adds the icon; before Start and after Stop the window
 * handle is null, and the calls to the shell are skipped. A click arrives as a window message at
 * OnTrayCallback. For the menu, ShowMenu reads the current state, builds a Win32 menu from the
 * item list, waits for the choice and hands the command to PerformTrayCommand. Texts for the icon
 * record pass through CopyToField, which cuts them to its fixed fields.
 */
#include "shell/tray_win.h"

#include <shellapi.h>

#include <string>

#include "base/report.h"
#include "base/win_util.h"
#include "desktop/power.h"
#include "diag/diagfile_win.h"
#include "save/records.h"
#include "shell/tray_fields.h"
#include "shell/ui_text.h"
#include "tank/tank.h"

namespace bw {

namespace {

// cbSize tells the shell which layout of the record it gets, so a build with other packing or an
// older target version has to fail here. 976 is the size in a 64-bit build.
static_assert(sizeof(NOTIFYICONDATAW) == 976, "the shell's icon record of full size");
static_assert(kMsgTrayCallback == 0x8001, "the icon's callback message");

void FillTip(NOTIFYICONDATAW& nid) {
    CopyToField(UiText(UiTextId::TrayTip), reinterpret_cast<char16_t*>(nid.szTip),
                std::size(nid.szTip));
}

void FillBalloon(NOTIFYICONDATAW& nid, std::u16string_view title, std::u16string_view text) {
    // Adds to uFlags, so a caller sets its own flags first, as AddIcon does: an assignment
    // afterwards would drop the balloon.
    nid.uFlags |= NIF_INFO;
    nid.dwInfoFlags = NIIF_INFO;
    CopyToField(title, reinterpret_cast<char16_t*>(nid.szInfoTitle), std::size(nid.szInfoTitle));
    CopyToField(text, reinterpret_cast<char16_t*>(nid.szInfo), std::size(nid.szInfo));
}

// i is shared through the recursion. In the list from BuildTrayMenu the begin marker is at 5; the
// inner call takes 6 to 8 and returns on the end marker at 9, and the outer loop goes on at 10
// with the strip item.
void AppendItems(HMENU menu, const std::vector<TrayMenuItem>& items, size_t& i) {
    using Kind = TrayMenuItem::Kind;
    while (i < items.size()) {
        const TrayMenuItem& item = items[i++];
        switch (item.kind) {
            case Kind::Separator: AppendMenuW(menu, MF_SEPARATOR, 0, nullptr); break;
            case Kind::SubmenuEnd: return;
            case Kind::SubmenuBegin: {
                HMENU sub = CreatePopupMenu();
                if (!sub) {
                    // Left out whole, so its items do not land in the menu above.
                    while (i < items.size() && items[i++].kind != Kind::SubmenuEnd) {}
                    break;
                }
                AppendItems(sub, items, i);
                const std::u16string text(UiText(item.text));
                // Once appended, the submenu belongs to its parent and goes with it in
                // DestroyMenu. If appending fails nothing owns it, so it is destroyed here.
                if (!AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(sub),
                                 WStr(text)))
                    DestroyMenu(sub);
                break;
            }
            case Kind::Command: {
                const std::u16string text(UiText(item.text));
                AppendMenuW(menu, MF_STRING | (item.checked ? MF_CHECKED : MF_UNCHECKED),
                            static_cast<UINT_PTR>(item.command), WStr(text));
                if (item.isDefault) SetMenuDefaultItem(menu, static_cast<UINT>(item.command), FALSE);
                break;
            }
        }
    }
}

// The developer modes note what the tray did, so a test can follow it without the screen.
void NoteMenu(const std::vector<TrayMenuItem>& items) {
    // Submenu entries come out flat: a default state gives 1007 1001 1004 1006 1010* 1011 1012
    // 1005* 1099.
    std::wstring line;
    for (const TrayMenuItem& i : items) {
        if (i.kind != TrayMenuItem::Kind::Command) continue;
        line += L' ';
        line += std::to_wstring(i.command);
        if (i.checked) line += L'*';
    }
    DiagLine(L"tray menu:%ls", line.c_str());
}

}  // namespace

NOTIFYICONDATAW Tray::BaseRecord() const {
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = window_;
    nid.uID = kTrayIconId;
    return nid;
}

TrayMenuState Tray::CurrentMenuState() const {
    const TrayCommandContext& c = commands_;
    TrayMenuState s;
    s.paused = c.awareness.paused;
    s.dayNight = c.records.settings.dayNight;
    s.stripShown = c.host.StripShown();
    s.debug = c.host.DebugShown();
    // The high bit means the key is down; the low bit is only its toggle state.
    s.shiftHeld = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    return s;
}

void Tray::NoteCommand(int command) const {
    const TrayCommandContext& c = commands_;
    DiagLine(L"tray command %d: paused %d crabs %zu dayNight %d strip %d debug %d pellets %zu",
             command, c.awareness.paused ? 1 : 0, c.tank.crabs.size(), c.records.settings.dayNight,
             c.host.StripShown() ? 1 : 0, c.host.DebugShown() ? 1 : 0, c.tank.pellets.size());
}

SIZE SmallIconSize(UINT dpi) {
    if (dpi == 0) dpi = 96;
    return {GetSystemMetricsForDpi(SM_CXSMICON, dpi), GetSystemMetricsForDpi(SM_CYSMICON, dpi)};
}

HICON LoadProgramIcon(SIZE size) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         size.cx, size.cy, LR_DEFAULTCOLOR));
}

HICON Tray::IconImage() {
    if (icon_) return icon_;
    icon_ = LoadProgramIcon(SmallIconSize(window_ ? GetDpiForWindow(window_) : 96));
    if (!icon_) {
        Report(ReportLevel::Warn, ReportArea::App, u"the program icon is missing",
               ResultFromWin32(GetLastError()));
        // This is a shared system icon, which must not be destroyed, unlike one from
        // LoadProgramIcon.
        icon_ = LoadIconW(nullptr, IDI_APPLICATION);
    }
    return icon_;
}

bool Tray::AddIcon(bool withBalloon) {
    if (!window_) return false;
    NOTIFYICONDATAW nid = BaseRecord();
    nid.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    nid.uCallbackMessage = kMsgTrayCallback;
    nid.hIcon = IconImage();
    FillTip(nid);
    if (withBalloon)
        FillBalloon(nid, UiText(UiTextId::RunningTitle), UiText(UiTextId::RunningText));
    // A refusal is not reported: the shell may not be up yet, and it tells us when it is.
    const bool added = Shell_NotifyIconW(NIM_ADD, &nid) != FALSE;
    // Logs the fields of nid, not the source texts, so the line shows them as they were cut.
    DiagLine(L"tray icon %ls%ls%ls%ls%ls", added ? L"added" : L"refused",
             withBalloon ? L", balloon: " : L"", withBalloon ? nid.szInfoTitle : L"",
             withBalloon ? L" / " : L"", withBalloon ? nid.szInfo : L"");
    return added;
}

void Tray::Start(HWND window, bool withBalloon, bool canSave) {
    // Set first, because AddIcon gives up without a window and the icon's size comes from the
    // window's DPI.
    window_ = window;
    commands_.canSave = canSave;
    AddIcon(withBalloon);
}

void Tray::Stop() {
    if (!window_) return;
    NOTIFYICONDATAW nid = BaseRecord();
    Shell_NotifyIconW(NIM_DELETE, &nid);
    // Makes a second Stop do nothing. The icon image is kept for another Start.
    window_ = nullptr;
}

void Tray::UpdateTip() {
    if (!window_) return;
    NOTIFYICONDATAW nid = BaseRecord();
    nid.uFlags = NIF_TIP;
    FillTip(nid);
    Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void Tray::ShowBalloon(std::u16string_view title, std::u16string_view text) {
    if (!window_) return;
    NOTIFYICONDATAW nid = BaseRecord();
    nid.uFlags = 0;
    FillBalloon(nid, title, text);
    Shell_NotifyIconW(NIM_MODIFY, &nid);
}

void Tray::ShowAchievementBalloon(std::u16string_view achievementTitle) {
    // The achievement's name goes into the text field, with room for 255 units, under a fixed
    // title; the title field would hold only 63.
    ShowBalloon(UiText(UiTextId::AchievementTitle), achievementTitle);
}

void Tray::ShowNewsBalloon(std::u16string_view newsText) {
    ShowBalloon(UiText(UiTextId::NewsTitle), newsText);
}

void Tray::ShowUpdateBalloon() {
    ShowBalloon(UiText(UiTextId::UpdateTitle), UiText(UiTextId::UpdateText));
}

HMENU BuildTrayMenuHandle(const TrayMenuState& state) {
    // The caller owns the returned menu and destroys it, submenu included.
    HMENU menu = CreatePopupMenu();
    if (!menu) {
        Report(ReportLevel::Warn, ReportArea::App, u"CreatePopupMenu failed",
               ResultFromWin32(GetLastError()));
        return nullptr;
    }
    const std::vector<TrayMenuItem> items = BuildTrayMenu(state);
    NoteMenu(items);
    size_t i = 0;
    AppendItems(menu, items, i);
    return menu;
}

void Tray::ShowMenu() {
    int command = 0;
    // TrackPopupMenu runs its own message loop, in which window_ may change, so the handle is kept
    // in a local for the calls that follow.
    if (HWND window = window_) {
        if (HMENU menu = BuildTrayMenuHandle(CurrentMenuState())) {
            POINT pt{};
            GetCursorPos(&pt);
            // The menu closes on a click elsewhere only when our window is in front.
            SetForegroundWindow(window);
            command = static_cast<int>(TrackPopupMenu(
                menu, TPM_RETURNCMD | TPM_NONOTIFY | TPM_RIGHTBUTTON, pt.x, pt.y, 0, window, nullptr));
            // Makes the window handle one more message after the menu closes; without it the next
            // menu can vanish as soon as it opens.
            PostMessageW(window, WM_NULL, 0, 0);
            DestroyMenu(menu);
        }
    }
    PerformTrayCommand(command, commands_);
    NoteCommand(command);
    commands_.host.RefreshSettings();
}

std::optional<i64> OnTrayCallback(Tray& tray, const WindowMessage& m) {
    switch (LOWORD(static_cast<LPARAM>(m.lParam))) {
        case WM_LBUTTONUP:
            tray.OpenSettings();
            break;
        case WM_RBUTTONUP:
            tray.ShowMenu();
            break;
        default: break;
    }
    return 0;
}

std::optional<i64> OnTaskbarCreated(Tray& tray, const WindowMessage&) {
    // The shell has restarted and lost its icons, so this one is added anew. Before Start there is
    // no window, and AddIcon just returns false.
    tray.AddIcon(false);
    return 0;
}

}  // namespace bw
