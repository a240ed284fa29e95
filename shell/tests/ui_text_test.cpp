// The text table word for word in both languages, against golden data copied from the
// program's text list (kept here as UTF-8, the table itself is UTF-16).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include "base/text.h"
#include "shell/ui_text.h"

namespace bw {
namespace {

struct Golden {
    int id;
    const char8_t* ja;
    const char8_t* en;
};

// Kept in ascending id order, because the entries are compared with AllUiTextIds by position. The
// 24 entries skip 6, 17, 26 and 27; a new text needs its entry here at the matching place.
const Golden kGolden[] = {
    {1, u8"Brinewick を起動しました",
     u8"Brinewick is running"},
    {2, u8"デスクトップが見える場所で魚が泳ぎます。終了は Ctrl+Alt+Q",
     u8"Fish swim wherever your desktop shows through. Press Ctrl+Alt+Q to quit."},
    {3, u8"設定…",
     u8"Settings…"},
    {4, u8"一時停止",
     u8"Pause"},
    {5, u8"再開",
     u8"Resume"},
    {7, u8"カニを増やす",
     u8"Add a crab"},
    {8, u8"えさをあげる（Ctrl+Alt+F）",
     u8"Feed (Ctrl+Alt+F)"},
    {9, u8"昼と夜",
     u8"Day and night"},
    {10, u8"自動（今の時刻に合わせる）",
     u8"Auto (follow the clock)"},
    {11, u8"いつも昼",
     u8"Always day"},
    {12, u8"いつも夜",
     u8"Always night"},
    {13, u8"画面下の水槽スペース",
     u8"Tank strip at the bottom"},
    {14, u8"足場を表示（デバッグ）",
     u8"Show ledges (debug)"},
    {15, u8"終了（Ctrl+Alt+Q）",
     u8"Quit (Ctrl+Alt+Q)"},
    {16, u8"グラフィックスの初期化に失敗しました。",
     u8"Could not start the graphics."},
    {18, u8"設定画面を開けませんでした。",
     u8"Could not open the settings window."},
    {19, u8"設定画面を開けませんでした（WebView2 を起動できません）。",
     u8"Could not open the settings window (WebView2 failed to start)."},
    {20, u8"設定画面を表示するには「Microsoft Edge WebView2 ランタイム」が必要です。\n（Windows 11 と、更新済みの Windows 10 には最初から入っています）\n\n今すぐインストールしますか？\n\n※ 水槽はインストールしなくても今のまま使えます。\n   設定はタスクトレイのアイコンを右クリックしても変えられます。",
     u8"The settings window needs the Microsoft Edge WebView2 Runtime.\n(It comes with Windows 11 and up-to-date Windows 10.)\n\nInstall it now?\n\nYour aquarium keeps working without it, and you can still change\nsettings by right-clicking the tray icon."},
    {21, u8"Brinewick からのお知らせ",
     u8"News from Brinewick"},
    {22, u8"新しいバージョンがあります",
     u8"A new version is available"},
    {23, u8"PC を使っていないときに、自動で再起動して更新します。",
     u8"It will restart and update by itself while you're away."},
    {24, u8"実績を解除しました",
     u8"Achievement unlocked"},
    {25, u8"Brinewick 体験版（左クリックで設定、右クリックでメニュー）",
     u8"Brinewick Demo (left-click for settings, right-click for menu)"},
    {28, u8"Brinewick 体験版の設定",
     u8"Brinewick Demo Settings"},
};

// char8_t is a type of its own, so the cast lets the UTF-8 bytes pass as the char text that the
// converter takes.
std::u16string FromU8(const char8_t* s) {
    return Utf8ToUtf16(reinterpret_cast<const char*>(s));
}

TEST(UiText, EveryTextInBothLanguagesIsExactlyTheGoldenOne) {
    // Both languages are asked for by argument, so the current language plays no part. EXPECT goes
    // on after a mismatch, so one run lists every text that differs, by id.
    for (const Golden& g : kGolden) {
        EXPECT_EQ(FromU8(g.ja), UiText(g.id, Lang::Japanese)) << g.id;
        EXPECT_EQ(FromU8(g.en), UiText(g.id, Lang::English)) << g.id;
    }
}

TEST(UiText, TheTableHoldsTheGoldenIdsAndNoOthers) {
    const UiTextIds ids = AllUiTextIds();
    // Must end the test on a mismatch: the loop below runs to ids.count and would read past the
    // end of kGolden if the program had more texts.
    ASSERT_EQ(std::size(kGolden), ids.count);
    for (size_t i = 0; i < ids.count; ++i) EXPECT_EQ(kGolden[i].id, ids.ids[i]);
    // Ids between and around them give the empty text in both languages.
    std::set<int> known;
    for (const Golden& g : kGolden) known.insert(g.id);
    // Of the 32 numbers from -1 to 30 the 24 known ones are skipped, which leaves -1, 0, the gaps
    // 6, 17, 26 and 27, and then 29 and 30.
    for (int id = -1; id <= 30; ++id) {
        if (known.count(id)) continue;
        EXPECT_TRUE(UiText(id, Lang::Japanese).empty()) << id;
        EXPECT_TRUE(UiText(id, Lang::English).empty()) << id;
    }
}

TEST(UiText, TheCurrentLanguagePicksTheText) {
    // The language set here outlasts the test, so it is put back at the end for the tests that
    // follow.
    const Lang saved = CurrentLang();
    SetCurrentLang(Lang::Japanese);
    EXPECT_EQ(u"一時停止", UiText(UiTextId::MenuPause));
    SetCurrentLang(Lang::English);
    EXPECT_EQ(u"Pause", UiText(UiTextId::MenuPause));
    EXPECT_EQ(u"Brinewick Demo (left-click for settings, right-click for menu)",
              UiText(UiTextId::TrayTip));
    SetCurrentLang(saved);
}

TEST(UiText, MultiLineTextsKeepTheirLineBreaks) {
    // The breaks add up as 1 + 2 + 2 + 1: one after the first sentence, a blank line on both sides
    // of the question, and one inside the last paragraph.
    const std::u16string_view en = UiText(UiTextId::RuntimeMissing, Lang::English);
    EXPECT_EQ(6, std::count(en.begin(), en.end(), u'\n'));
    const std::u16string_view ja = UiText(UiTextId::RuntimeMissing, Lang::Japanese);
    EXPECT_EQ(6, std::count(ja.begin(), ja.end(), u'\n'));
}

}  // namespace
}  // namespace bw
