// The user-interface texts in both languages. Every text the program shows in the shell
// (tray, balloons, message boxes, the settings window's title) comes from this table.
#pragma once

#include <string_view>
#include "base/lang.h"

namespace bw {

// Ids of the table; the numbers are fixed (other parts and the settings page name them).
enum class UiTextId : int {
    RunningTitle = 1,
    RunningText = 2,
    MenuSettings = 3,
    MenuPause = 4,
    MenuResume = 5,
    MenuAddCrab = 7,
    MenuFeed = 8,
    MenuDayNight = 9,
    MenuAuto = 10,
    MenuAlwaysDay = 11,
    MenuAlwaysNight = 12,
    MenuStrip = 13,
    MenuLedges = 14,
    MenuQuit = 15,
    GraphicsFailed = 16,
    SettingsFailed = 18,
    SettingsWebViewFailed = 19,
    RuntimeMissing = 20,
    NewsTitle = 21,
    UpdateTitle = 22,
    UpdateText = 23,
    AchievementTitle = 24,
    TrayTip = 25,
    SettingsTitle = 28,
};

// The text of an id in a language; empty for an id the table does not have.
std::u16string_view UiText(int id, Lang lang);
inline std::u16string_view UiText(UiTextId id, Lang lang) { return UiText(static_cast<int>(id), lang); }
// The same in the current UI language.
inline std::u16string_view UiText(UiTextId id) { return UiText(id, CurrentLang()); }

// Every id of the table, in ascending order (for the settings page and tests).
struct UiTextIds {
    const int* ids;
    size_t count;
};
UiTextIds AllUiTextIds();

}  // namespace bw
