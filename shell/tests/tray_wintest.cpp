// The tray icon, its menu, the hotkeys and the Run value against the real system.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <ctime>
#include <string>
#include "base/text.h"
#include "base/win_util.h"
#include "shell/autostart.h"
#include "save/records.h"
#include "desktop/power.h"
#include "shell/autostart_win.h"
#include "shell/hotkeys_win.h"
#include "shell/tray_win.h"
#include "shell/ui_text.h"
#include "tank/tank.h"

namespace bw {
namespace {

std::u16string MenuText(HMENU menu, UINT pos) {
    wchar_t buf[256] = {};
    GetMenuStringW(menu, pos, buf, 256, MF_BYPOSITION);
    return FromW(buf);
}

// "id:text" per item, "*" when checked, "-" for a separator, "[...]" for the submenu.
std::u16string Describe(HMENU menu) {
    std::u16string s;
    const int n = GetMenuItemCount(menu);
    for (int i = 0; i < n; ++i) {
        if (!s.empty()) s += u" | ";
        // For an item that opens a submenu, GetMenuState puts the entry count in the high byte.
        // The three entries here give 0x300, which leaves the MF_SEPARATOR bit, 0x800, clear, so
        // testing for a separator first does not swallow the submenu.
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            s += u"-";
            continue;
        }
        // An item that opens a submenu has no command id (GetMenuItemID gives -1), so it is picked
        // out before the id is read, and its entries are described by recursion.
        if (HMENU sub = GetSubMenu(menu, i)) {
            s += MenuText(menu, static_cast<UINT>(i)) + u" [" + Describe(sub) + u"]";
            continue;
        }
        s += Ascii16(std::to_string(GetMenuItemID(menu, i))) + u":" +
             MenuText(menu, static_cast<UINT>(i));
        if (state & MF_CHECKED) s += u"*";
    }
    return s;
}

// The first state turns Pause into Resume, moves the mark to 1012 (dayNight 2) and brings in 1002
// through shiftHeld, without a star because debug is off. The second is a default state: dayNight
// 0 marks 1010, and with neither debug nor Shift 1002 is absent. The current language outlasts the
// test, so it is read first and put back at the end.
TEST(TrayMenuHandle, TheRealMenuInBothLanguagesWithItsMarksAndDefault) {
    const Lang saved = CurrentLang();
    TrayMenuState st;
    st.paused = true;
    st.dayNight = 2;
    st.stripShown = true;
    st.shiftHeld = true;
    SetCurrentLang(Lang::English);
    HMENU en = BuildTrayMenuHandle(st);
    ASSERT_TRUE(en);
    EXPECT_EQ(u"1007:Settings… | - | 1001:Resume | 1004:Add a crab | 1006:Feed (Ctrl+Alt+F) | "
              u"Day and night [1010:Auto (follow the clock) | 1011:Always day | "
              u"1012:Always night*] | 1005:Tank strip at the bottom* | 1002:Show ledges (debug) | - | "
              u"1099:Quit (Ctrl+Alt+Q)",
              Describe(en));
    EXPECT_EQ(1007u, GetMenuDefaultItem(en, FALSE, 0));
    DestroyMenu(en);

    SetCurrentLang(Lang::Japanese);
    st = {};
    HMENU ja = BuildTrayMenuHandle(st);
    ASSERT_TRUE(ja);
    EXPECT_EQ(u"1007:設定… | - | 1001:一時停止 | 1004:カニを増やす | 1006:えさをあげる（Ctrl+Alt+F） | "
              u"昼と夜 [1010:自動（今の時刻に合わせる）* | 1011:いつも昼 | 1012:いつも夜] | "
              u"1005:画面下の水槽スペース* | - | 1099:終了（Ctrl+Alt+Q）",
              Describe(ja));
    DestroyMenu(ja);
    SetCurrentLang(saved);
}

TEST(TrayIcon, EverySizeOfTheProgramIconLoadsFromResourceOne) {
    for (int size : {16, 20, 24, 32, 40, 48, 64, 256}) {
        HICON icon = static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1),
                                                   IMAGE_ICON, size, size, LR_DEFAULTCOLOR));
        ASSERT_TRUE(icon) << size;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info)) << size;
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(size, bm.bmWidth);
        EXPECT_EQ(size, bm.bmHeight);
        EXPECT_EQ(32, bm.bmBitsPixel) << size;
        // GetIconInfo hands out copies of the colour and mask bitmaps, which the caller deletes
        // apart from the icon. The icon was loaded without LR_SHARED, so it is destroyed as well.
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

TEST(TrayIcon, TheSmallIconFollowsTheDpiAndComesFromTheResourceAtThatSize) {
    // The sizes are 16 scaled by dpi / 96: 120 gives 16 * 1.25 = 20, 144 gives 24 and 192 gives
    // 32.
    struct Case {
        UINT dpi;
        int size;
    } cases[] = {{96, 16}, {120, 20}, {144, 24}, {192, 32}};
    for (const Case& c : cases) {
        const SIZE s = SmallIconSize(c.dpi);
        EXPECT_EQ(c.size, s.cx) << c.dpi;
        EXPECT_EQ(c.size, s.cy) << c.dpi;
        HICON icon = LoadProgramIcon(s);
        ASSERT_TRUE(icon) << c.dpi;
        ICONINFO info{};
        ASSERT_TRUE(GetIconInfo(icon, &info));
        BITMAP bm{};
        GetObjectW(info.hbmColor, sizeof(bm), &bm);
        EXPECT_EQ(c.size, bm.bmWidth) << c.dpi;
        // The middle of the icon is the orange fish of the drawing, the corner is outside the
        // round tank: not a blank image or the system's stand-in.
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, info.hbmColor);
        const COLORREF mid = GetPixel(dc, c.size / 2, c.size / 2);
        const COLORREF corner = GetPixel(dc, 0, 0);
        // The bitmap must leave the device context before the DeleteObject further down, since GDI
        // does not delete a bitmap that is still selected into one.
        SelectObject(dc, old);
        DeleteDC(dc);
        // Bounds rather than one exact value let the shade differ between the four sizes. White
        // fails them on green (255 > 190) and black on red (0 < 230), so a blank image cannot
        // pass.
        EXPECT_GE(GetRValue(mid), 230) << c.dpi;
        EXPECT_GE(GetGValue(mid), 110) << c.dpi;
        EXPECT_LE(GetGValue(mid), 190) << c.dpi;
        EXPECT_LE(GetBValue(mid), 100) << c.dpi;
        EXPECT_EQ(RGB(0, 0, 0), corner) << c.dpi;
        DeleteObject(info.hbmColor);
        DeleteObject(info.hbmMask);
        DestroyIcon(icon);
    }
}

// Counts what the icon asks of the program.
struct CountingTrayHost final : TrayHost {
    int calls = 0;
    void Save() override { ++calls; }
    void OpenSettings() override { ++calls; }
    void RefreshSettings() override { ++calls; }
    void Quit() override { ++calls; }
    bool StripShown() const override { return true; }
    void SetStripShown(bool) override { ++calls; }
    bool DebugShown() const override { return false; }
    void SetDebugShown(bool) override { ++calls; }
    void RequestViewsRebuild() override { ++calls; }
};

// Gives each test a hidden window of the system class STATIC and a tray wired to fresh state.
// tray_ keeps references to the four members declared just before it, so it must stay last:
// members are built in order and destroyed in reverse.
class TrayWindow : public ::testing::Test {
protected:
    void SetUp() override {
        w_ = CreateWindowExW(0, L"STATIC", L"tray", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                             nullptr, nullptr);
        ASSERT_TRUE(w_);
    }
    void TearDown() override { DestroyWindow(w_); }
    HWND w_ = nullptr;
    AwarenessState awareness_;
    Records records_;
    Tank tank_;
    CountingTrayHost host_;
    Tray tray_{TrayCommandContext{awareness_, records_, tank_, host_}};
};

TEST_F(TrayWindow, TheIconIsAddedWithItsBalloonModifiedAndDeleted) {
    tray_.Start(w_, true, false);
    EXPECT_TRUE(tray_.IconImage());
    // The shell knows the icon now: a second add of the same id is refused, a modify works.
    NOTIFYICONDATAW nid{};
    nid.cbSize = sizeof(nid);
    nid.hWnd = w_;
    nid.uID = kTrayIconId;
    nid.uFlags = NIF_TIP;
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &nid));
    tray_.ShowAchievementBalloon(
        u"A very long achievement title that goes on and on past the sixty-four units of the "
        u"field");
    tray_.UpdateTip();
    tray_.Stop();
    // nid holds its own copy of the window handle and the icon id, so it can still ask for the
    // icon after Stop has cleared the tray's handle.
    EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &nid));  // gone
    // The shell restarted: added again, without balloon.
    tray_.Start(w_, false, false);
    EXPECT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &nid));
    tray_.Stop();
}

// The tray acts when a button is released, so presses and moves must fall through. For 0x7FFF0000
// the low word is 0, which matches neither case. The tray was not started here, and the answer is
// still 0 rather than an empty optional.
TEST_F(TrayWindow, UnknownCallbackEventsAreAnsweredAndDoNothing) {
    for (LPARAM ev : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_CONTEXTMENU, 0x404, 0x405,
                      0xFFFF, 0x7FFF0000})
        EXPECT_EQ(0, *OnTrayCallback(tray_, {FromHwnd(w_), kMsgTrayCallback, 1, ev})) << ev;
    EXPECT_TRUE(IsWindow(w_));
    EXPECT_EQ(0, host_.calls);
}

// Another window trying the same combination finds out whether ours holds it.
bool ComboTaken(UINT vk) {
    // RegisterHotKey refuses a combination that is already held, without telling by whom, so
    // another program's hotkey counts as taken too. On success the probe gives the combination
    // back at once, or it would spoil the next check.
    HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 nullptr, nullptr);
    const bool ok = RegisterHotKey(other, 77, MOD_CONTROL | MOD_ALT | MOD_NOREPEAT, vk) != FALSE;
    if (ok) UnregisterHotKey(other, 77);
    DestroyWindow(other);
    return !ok;
}

// SetFeed is expected to return whether the hotkey is registered after the call, not whether the
// call worked, hence false from SetFeed(false).
TEST_F(TrayWindow, TheFeedHotkeyFollowsTheSettingWithOneRegistration) {
    Tank tank;
    Hotkeys hotkeys(tank);
    hotkeys.Start(w_, false);
    EXPECT_TRUE(ComboTaken(0x51));   // Ctrl+Alt+Q always
    EXPECT_FALSE(ComboTaken(0x46));  // Ctrl+Alt+F only with the setting
    EXPECT_FALSE(hotkeys.FeedRegistered());
    EXPECT_TRUE(hotkeys.SetFeed(true));
    EXPECT_TRUE(ComboTaken(0x46));
    EXPECT_TRUE(hotkeys.SetFeed(true));  // again: still exactly one
    EXPECT_FALSE(hotkeys.SetFeed(false));
    EXPECT_FALSE(ComboTaken(0x46));  // one unregistration freed it: there was only one
    EXPECT_TRUE(hotkeys.SetFeed(true));
    hotkeys.Stop();
    EXPECT_FALSE(ComboTaken(0x51));
    EXPECT_FALSE(ComboTaken(0x46));
}

// RRF_RT_ANY lets a value of any type through and reports the type, so callers can check it. bytes
// is a size in bytes, 1200 for the 600 wide characters. A failed read gives a marker text, which
// differs from a value that exists but is empty.
std::u16string ReadRunValue(DWORD* type) {
    wchar_t buf[600] = {};
    DWORD bytes = sizeof(buf);
    if (RegGetValueW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Run",
                     L"BrinewickDemo", RRF_RT_ANY, type, buf, &bytes) != ERROR_SUCCESS)
        return u"<none>";
    return FromW(buf);
}

TEST(Autostart, TheRunValueIsWrittenAsTheQuotedPathAndDeleted) {
    // Clears what an earlier run may have left, so the first check starts from a known state. This
    // is the current user's real Run key.
    SetAutostart(false);
    EXPECT_FALSE(AutostartEnabled());
    SetAutostart(true);
    EXPECT_TRUE(AutostartEnabled());
    DWORD type = 0;
    const std::u16string exe = ExecutablePath();
    ASSERT_FALSE(exe.empty());
    EXPECT_EQ(u"\"" + exe + u"\"", ReadRunValue(&type));
    EXPECT_EQ(static_cast<DWORD>(REG_SZ), type);
    SetAutostart(false);
    EXPECT_FALSE(AutostartEnabled());
    EXPECT_EQ(u"<none>", ReadRunValue(&type));
}

TEST(Autostart, AValueOfAnotherTypeReadsAsNotEnabled) {
    HKEY key = nullptr;
    // Creates the key or opens the one that is there. KEY_SET_VALUE is enough, since this handle
    // only writes; ReadRunValue goes through HKEY_CURRENT_USER itself.
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExW(HKEY_CURRENT_USER,
                                             L"Software\\Microsoft\\Windows\\CurrentVersion\\Run", 0,
                                             nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr));
    const DWORD one = 1;
    ASSERT_EQ(ERROR_SUCCESS, RegSetValueExW(key, L"BrinewickDemo", 0, REG_DWORD,
                                            reinterpret_cast<const BYTE*>(&one), sizeof(one)));
    EXPECT_FALSE(AutostartEnabled());
    SetAutostart(false);  // deleting works whatever its type
    DWORD type = 0;
    EXPECT_EQ(u"<none>", ReadRunValue(&type));
    RegCloseKey(key);
}

}  // namespace
}  // namespace bw
