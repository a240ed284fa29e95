/*
 * Holds the shell's texts as one compile-time table of Japanese and English pairs and looks them
 * up by number. A lookup walks the rows from the top and returns a view into a string literal, so
 * the result needs no freeing and stays valid for the whole run. The id list is computed from the
 * same rows, so a new row shows up in both.
 */
#include "shell/ui_text.h"

#include <array>

namespace bw {

namespace {

// Both pointers must be set: a lookup finds the text's length by counting to the terminating zero,
// which a null pointer does not allow.
struct UiTextRow {
    int id;
    const char16_t* ja;
    const char16_t* en;
};

// Sorted by id.
constexpr UiTextRow kRows[] = {
    {1, u"Brinewick を起動しました",
     u"Brinewick is running"},
    {2, u"デスクトップが見える場所で魚が泳ぎます。終了は Ctrl+Alt+Q",
     u"Fish swim wherever your desktop shows through. Press Ctrl+Alt+Q to quit."},
    {3, u"設定…",
     u"Settings…"},
    {4, u"一時停止",
     u"Pause"},
    {5, u"再開",
     u"Resume"},
    {7, u"カニを増やす",
     u"Add a crab"},
    {8, u"えさをあげる（Ctrl+Alt+F）",
     u"Feed (Ctrl+Alt+F)"},
    {9, u"昼と夜",
     u"Day and night"},
    {10, u"自動（今の時刻に合わせる）",
     u"Auto (follow the clock)"},
    {11, u"いつも昼",
     u"Always day"},
    {12, u"いつも夜",
     u"Always night"},
    {13, u"画面下の水槽スペース",
     u"Tank strip at the bottom"},
    {14, u"足場を表示（デバッグ）",
     u"Show ledges (debug)"},
    {15, u"終了（Ctrl+Alt+Q）",
     u"Quit (Ctrl+Alt+Q)"},
    {16, u"グラフィックスの初期化に失敗しました。",
     u"Could not start the graphics."},
    {18, u"設定画面を開けませんでした。",
     u"Could not open the settings window."},
    {19, u"設定画面を開けませんでした（WebView2 を起動できません）。",
     u"Could not open the settings window (WebView2 failed to start)."},
    {20, u"設定画面を表示するには「Microsoft Edge WebView2 ランタイム」が必要です。\n（Windows 11 と、更新済みの Windows 10 には最初から入っています）\n\n今すぐインストールしますか？\n\n※ 水槽はインストールしなくても今のまま使えます。\n   設定はタスクトレイのアイコンを右クリックしても変えられます。",
     u"The settings window needs the Microsoft Edge WebView2 Runtime.\n(It comes with Windows 11 and up-to-date Windows 10.)\n\nInstall it now?\n\nYour aquarium keeps working without it, and you can still change\nsettings by right-clicking the tray icon."},
    {21, u"Brinewick からのお知らせ",
     u"News from Brinewick"},
    {22, u"新しいバージョンがあります",
     u"A new version is available"},
    {23, u"PC を使っていないときに、自動で再起動して更新します。",
     u"It will restart and update by itself while you're away."},
    {24, u"実績を解除しました",
     u"Achievement unlocked"},
    {25, u"Brinewick 体験版（左クリックで設定、右クリックでメニュー）",
     u"Brinewick Demo (left-click for settings, right-click for menu)"},
    {28, u"Brinewick 体験版の設定",
     u"Brinewick Demo Settings"},
};

// Copies the ids in row order without sorting, so the ascending order promised to callers rests on
// where a new row is placed.
constexpr std::array<int, std::size(kRows)> kIds = [] {
    std::array<int, std::size(kRows)> ids{};
    for (size_t i = 0; i < std::size(kRows); ++i) ids[i] = kRows[i].id;
    return ids;
}();

}  // namespace

// A language other than Japanese gets English. The numbers have gaps: 6 matches no row, so the
// loop runs out and an empty view comes back.
std::u16string_view UiText(int id, Lang lang) {
    for (const UiTextRow& r : kRows)
        if (r.id == id) return lang == Lang::Japanese ? r.ja : r.en;
    return {};
}

UiTextIds AllUiTextIds() { return {kIds.data(), kIds.size()}; }

}  // namespace bw
