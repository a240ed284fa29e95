#!/usr/bin/env bash
# The "running" balloon comes in the user's language: a Japanese user gets the Japanese
# texts (and the menu in Japanese), shown by the shell at the icon.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'cleanup_instance; [ -n "${BW_KEEP:-}" ] || rm -rf "$work"' EXIT
rcfile="$work/rc"

rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
import -window root PNG24:"$work/before.png"
( env LANG=ja_JP.UTF-8 LC_ALL=ja_JP.UTF-8 wine "$BW_EXE" --profile >/dev/null 2>&1; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
wait_for "grep -q 'tray icon' '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 30 ||
    fail "no note of the tray icon"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
grep 'tray icon' "$diag"
grep -q 'tray icon added, balloon: Brinewick を起動しました / デスクトップが見える場所で魚が泳ぎます。終了は Ctrl+Alt+Q' "$diag" ||
    fail "the balloon is not the Japanese one"
# The balloon is a window of the shell's own, below its tray window at the top left: wait
# until one is shown and painted (its icon and text on the plain ground, so more than a
# couple of colours in it).
balloon_shown() {
    local id geo
    for id in $(xwininfo -root -tree | grep '("explorer.exe"' | grep -v '"Wine System Tray"' | awk '{print $1}'); do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
        geo=$(xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print w "x" h "+" x "+" y}')
        [ "$(import -window root -crop "$geo" +repage -format '%k' info: 2>/dev/null)" -gt 2 ] 2>/dev/null && return 0
    done
    return 1
}
wait_for balloon_shown 20 || fail "the shell shows no balloon"
import -window root PNG24:"$work/after.png"
# The shell's tray and balloon sit at the top left of this bare desktop: something appeared
# there that was not there before.
for shot in before after; do convert "$work/$shot.png" -crop 460x110+0+0 +repage "$work/$shot-tl.png"; done
changed=$(compare -metric AE -fuzz 2% "$work/before-tl.png" "$work/after-tl.png" null: 2>&1)
echo "changed at the top left: $changed"
[ "${changed%%.*}" -ge 2000 ] 2>/dev/null || fail "no balloon to be seen ($changed pixels changed)"
[ -n "${BW_KEEP:-}" ] && echo "screenshots in $work"
wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ "$(cat "$rcfile" 2>/dev/null)" = 0 ] || fail "the program did not end with 0"
echo "PASS"
