#!/usr/bin/env bash
# A normal run shows the overlay: compared with a screenshot taken before the start, the
# tank appears where the desktop is bare, while a real window in front keeps every one of
# its pixels; --quit then ends the program with 0.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
    [ -n "${folder:-}" ] && rm -rf "$folder"
}
trap cleanup EXIT
rcfile="$work/rc"

# A known tank of seven grown fish (a new user would start with three, two of them small;
# every other fish lives in the strip), so the fish-sized changes above the strip can be
# counted.
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
rm -rf "$folder" && mkdir -p "$folder"
{
    printf '[meta]\nwelcomeDone=1\n[fish]\nn=7\n'
    i=0
    for sp in tangerine sky lemon sakura mint lavender tangerine; do
        printf 's%d=%s\nm%d=20\n' $i $sp $i
        i=$((i + 1))
    done
} | python3 "$(dirname "$0")/ini16.py" write "$folder/save.ini"

# One real window, a third of the screen, in front of the desktop.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Rock@600,300,1200,750" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"
# Its inside, the part compared below, is painted plain white before the first screenshot.
inside_white() {
    [ "$(import -window root -crop 560x380+620+350 +repage -format '%k %[pixel:p{0,0}]' info: 2>/dev/null)" = "1 srgb(255,255,255)" ]
}
wait_for inside_white 20 || fail "the helper window was not painted"
import -window root "$work/before.png" || fail "no screenshot"

( wrun "$BW_EXE" >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
# The fish are in the water from the first frame; a second of frames at the idle 30/s
# (measured: all seven show from about frame 10), so the picture is the running tank's.
wait_frames 30 >/dev/null || fail "the tank drew no frames"
# The screen can show the new picture a little after it is drawn (the compositor): the
# screenshot is taken again, for at most 20 s, until the strip has come in whole.
convert "$work/before.png" -crop 1920x96+0+974 +repage "$work/before-strip0.png"
strip_in() {
    import -window root "$work/after.png" || return 1
    local n
    n=$(convert "$work/after.png" -crop 1920x96+0+974 +repage png:- |
        compare -metric AE -fuzz 2% "$work/before-strip0.png" - null: 2>&1)
    [ "${n%%.*}" -ge $((1920 * 96 * 8 / 10)) ] 2>/dev/null
}
wait_for strip_in 20 || echo "the strip did not come in whole within 20 s"
[ -s "$work/after.png" ] || fail "no screenshot"

# The shell's own windows (the tray Wine shows on a bare desktop, the program's balloon in
# it) are not the overlay: they are left out of both screenshots.
shellmask=()
while read -r x1 y1 x2 y2; do shellmask+=(-draw "rectangle $x1,$y1 $x2,$y2"); done < <(shell_window_rects)
echo "shell windows left out: ${shellmask[*]:-none}"

# Pixels that changed: outside the window (the tank) and inside it (must be none).
for shot in before after; do
    [ ${#shellmask[@]} -eq 0 ] || convert "$work/$shot.png" -fill black "${shellmask[@]}" "$work/$shot.png"
    convert "$work/$shot.png" -fill black -draw "rectangle 600,300 1199,749" \
        -draw "rectangle 0,970 1919,1079" "$work/$shot-out.png"
    convert "$work/$shot.png" -crop 1920x96+0+974 +repage "$work/$shot-strip.png"
    convert "$work/$shot.png" -crop 560x380+620+350 +repage "$work/$shot-in.png"
done
outside=$(compare -metric AE -fuzz 2% "$work/before-out.png" "$work/after-out.png" \
    -compose src -highlight-color white -lowlight-color black "$work/changed.png" 2>&1)
inside=$(compare -metric AE -fuzz 2% "$work/before-in.png" "$work/after-in.png" null: 2>&1)
strip=$(compare -metric AE -fuzz 2% "$work/before-strip.png" "$work/after-strip.png" null: 2>&1)
echo "changed pixels: outside the window $outside, inside $inside, strip $strip"
# The strip at the bottom (110 px) is water, light and sand all along: nearly all of it
# changes.
[ "${strip%%.*}" -ge $((1920 * 96 * 8 / 10)) ] 2>/dev/null || fail "only $strip pixels of the strip changed"
[ "${inside%%.*}" -eq 0 ] 2>/dev/null || fail "the overlay drew over the real window"
# What changed outside the window and above the strip is fish: separate fish-sized
# patches (seven fish, a few perhaps behind the window, in the strip or overlapping),
# lying in the water of the 1920 x 1080 screen, and nothing larger such as a band or a
# tint over the screen.
[ "${outside%%.*}" -ge 300 ] 2>/dev/null && [ "${outside%%.*}" -le 20000 ] ||
    fail "$outside pixels changed outside the window: not the size of a few fish"
convert "$work/changed.png" -colorspace gray -threshold 50% \
    -define connected-components:verbose=true -define connected-components:area-threshold=30 \
    -connected-components 8 null: > "$work/patches.txt" 2>&1 || fail "no patches measured"
fishlike=0
while read -r _ box centroid area colour; do
    [ "$colour" = "gray(255)" ] || continue
    w=${box%%x*} rest=${box#*x} h=${rest%%+*}
    cx=${centroid%%.*} cy=${centroid#*,} cy=${cy%%.*}
    [ "$w" -le 160 ] && [ "$h" -le 120 ] && [ "$area" -le 2500 ] ||
        fail "a change of $area pixels over $box is larger than any fish"
    if [ "$area" -ge 300 ]; then
        [ "$cx" -ge 10 ] && [ "$cx" -le 1910 ] && [ "$cy" -ge 10 ] && [ "$cy" -le 1068 ] ||
            fail "a fish-sized change at ($cx,$cy) lies outside the water"
        fishlike=$((fishlike + 1))
    fi
done < <(grep -E '^ +[0-9]+:' "$work/patches.txt")
echo "fish-sized patches: $fishlike"
[ "$fishlike" -ge 1 ] || fail "only $fishlike fish-sized changes where the desktop is bare"

wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "--quit did not end the program"
[ "$(cat "$rcfile")" -eq 0 ] || fail "exit code $(cat "$rcfile") after --quit"
echo "PASS"
