#!/usr/bin/env bash
# The graphics device is lost under a running aquarium, through the program's own test
# fault (BRINEWICK_TEST_DEVICE_LOST=60: the 60th present and every one after it fail as a
# lost device until the presenter has made its surfaces again). The loss is one line in
# app.log, the program keeps running and recovers: two screenshots after the recovery
# differ (the fish still move) and show fish-sized changes against the bare desktop; Quit
# from the tray then leaves a save whose coins and fish are those the run started with,
# read back by the script's own reader.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
save="$folder/save.ini"
log="$folder/app.log"
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
    rm -rf "$folder"
}
trap cleanup EXIT
rcfile="$work/rc"
today=$(date +%Y%m%d)

# A known tank: coins with a fraction, today's visit already counted (no daily bonus), and
# five grown fish of named species.
rm -rf "$folder" && mkdir -p "$folder"
species=(tangerine sky lemon mint lavender)
{
    printf '[meta]\nwelcomeDone=1\n[progress]\ncoins=123.25\nlastVisitDay=%s\nstreakDays=4\n' "$today"
    printf '[daily]\nday=%s\n[fish]\nn=%d\n' "$today" "${#species[@]}"
    for i in "${!species[@]}"; do printf 's%d=%s\nm%d=%d\n' $i "${species[$i]}" $i $((20 + i)); done
} | python3 "$here/ini16.py" write "$save"
value() { python3 "$here/ini16.py" dump "$save" | grep -m1 -x "$1=.*" | cut -d= -f2-; }

# The mask of the screenshots: the helper's window, the strip and the shell's windows seen
# at any screenshot (the balloon comes and goes).
mask=(-fill black -draw "rectangle 100,100 799,599" -draw "rectangle 0,960 1919,1079")
shell_windows() {
    local x1 y1 x2 y2
    while read -r x1 y1 x2 y2; do mask+=(-draw "rectangle $x1,$y1 $x2,$y2"); done < <(shell_window_rects)
}

# Keys reach Wine's programs only while one of its windows is under the pointer; the tray
# menu opens at the pointer, over this window.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Desk@100,100,700,500" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"
xdotool mousemove 300 250
# The bare desktop once it has settled: two screenshots in a row the same.
import -window root "$work/bare.png" || fail "no screenshot"
settled() {
    import -window root "$work/bare-next.png" || return 1
    local d; d=$(compare -metric AE "$work/bare.png" "$work/bare-next.png" null: 2>&1)
    mv "$work/bare-next.png" "$work/bare.png"
    [ "$d" = 0 ]
}
wait_for settled 20 || fail "the desktop did not settle before the start"
shell_windows

rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
( BRINEWICK_TEST_DEVICE_LOST=60 wrun "$BW_EXE" --profile >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no overlay window appeared"
wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
wait_for "grep -q 'tray icon' '$diag'" 30 || fail "no tray icon"
wait_for "grep -q 'test fault: presents fail as a lost device from present 60 on' '$log'" 20 ||
    fail "the test fault was not taken: $(cat "$log")"
# Sixty presents take a few seconds under Wine.
wait_for "grep -q 'Device lost on Present' '$log'" 90 || fail "no lost device was reported: $(cat "$log")"
wait_for "grep -q 'graphics re-created after a lost device' '$log'" 20 ||
    fail "the graphics were not re-created: $(cat "$log")"
wait_frames +30 >/dev/null || fail "no frames drawn after the recovery"
helper wincheck window >/dev/null || fail "the program is gone after the lost device"
# Fish-sized changes against the bare desktop in screenshot $1, the mask as it is now on
# both; a change larger than any fish fails at once. Sets now_fish to the fish-sized ones.
fish_patches() {
    convert "$work/bare.png" "${mask[@]}" "$work/bare-now.png"
    convert "$work/$1.png" "${mask[@]}" "$work/$1-now.png"
    compare -metric AE -fuzz 2% "$work/bare-now.png" "$work/$1-now.png" \
        -compose src -highlight-color white -lowlight-color black "$work/$1-now-changed.png" >/dev/null 2>&1
    convert "$work/$1-now-changed.png" -colorspace gray -threshold 50% \
        -define connected-components:verbose=true -define connected-components:area-threshold=30 \
        -connected-components 8 null: > "$work/$1-now-patches.txt" 2>&1 || fail "no patches measured"
    local n=0 box area colour w h rest
    while read -r _ box _ area colour; do
        [ "$colour" = "gray(255)" ] || continue
        w=${box%%x*} rest=${box#*x} h=${rest%%+*}
        [ "$w" -le 160 ] && [ "$h" -le 120 ] && [ "$area" -le 2500 ] ||
            fail "$1: a change of $area pixels over $box is larger than any fish"
        [ "$area" -ge 300 ] && n=$((n + 1))
    done < <(grep -E '^ +[0-9]+:' "$work/$1-now-patches.txt")
    now_fish=$n
}
# Screenshot $1 once a fish shows in it: the fish start in the strip, which is masked, and
# one may be turning, seen edge on; every screenshot taken is checked for larger changes.
shot_with_fish() {
    local try
    for try in $(seq 40); do
        shell_windows
        import -window root "$work/$1.png" || fail "no screenshot"
        shell_windows
        fish_patches "$1"
        [ "$now_fish" -ge 1 ] && return 0
        wait_frames +15 >/dev/null || fail "the frames stopped after the recovery"
    done
    fail "$1 shows no fish after the recovery"
}
shot_with_fish after1
# A second of frames at Wine's 60 a second, so the fish have moved.
wait_frames +60 >/dev/null || fail "the frames stopped after the recovery"
shot_with_fish after2
shell_windows
cp "$work/after1.png" "$BW_BIN/device-lost-after1.png" 2>/dev/null
cp "$work/after2.png" "$BW_BIN/device-lost-after2.png" 2>/dev/null

lost=$(grep -c 'Device lost on Present' "$log")
[ "$lost" = 1 ] || fail "the lost device was reported $lost times: $(grep 'Device lost' "$log")"
grep 'Device lost on Present' "$log" | grep -q 'ERROR.*graphics.*hr=0x887A0005' ||
    fail "the report is not an error of the graphics area with the device-removed code: $(grep 'Device lost' "$log")"
grep -q 'graphics re-creation failed' "$log" && fail "a re-creation failed: $(cat "$log")"
echo "log: $(grep -E 'test fault|Device lost|re-created' "$log" | sed 's/^\[[^]]*\] //' | tr '\n' '|')"

# The shell's own windows (Wine's tray on a bare desktop, the balloon in it), the helper's
# window and the strip are left out; what stays is water where fish swim.
shell_windows
for shot in bare after1 after2; do convert "$work/$shot.png" "${mask[@]}" "$work/$shot-m.png"; done
moved=$(compare -metric AE -fuzz 2% "$work/after1-m.png" "$work/after2-m.png" null: 2>&1)
echo "pixels changed between the two screenshots after the recovery: $moved"
[ "${moved%%.*}" -ge 300 ] 2>/dev/null || fail "the tank stood still after the recovery ($moved pixels changed)"

# Fish against the bare desktop: separate fish-sized patches, nothing like a band or a tint.
for shot in after1 after2; do
    compare -metric AE -fuzz 2% "$work/bare-m.png" "$work/$shot-m.png" \
        -compose src -highlight-color white -lowlight-color black "$work/$shot-changed.png" >/dev/null 2>&1
    convert "$work/$shot-changed.png" -colorspace gray -threshold 50% \
        -define connected-components:verbose=true -define connected-components:area-threshold=30 \
        -connected-components 8 null: > "$work/$shot-patches.txt" 2>&1 || fail "no patches measured"
    fishlike=0
    while read -r _ box _ area colour; do
        [ "$colour" = "gray(255)" ] || continue
        w=${box%%x*} rest=${box#*x} h=${rest%%+*}
        [ "$w" -le 160 ] && [ "$h" -le 120 ] && [ "$area" -le 2500 ] ||
            fail "$shot: a change of $area pixels over $box is larger than any fish"
        [ "$area" -ge 300 ] && fishlike=$((fishlike + 1))
    done < <(grep -E '^ +[0-9]+:' "$work/$shot-patches.txt")
    echo "$shot: fish-sized patches $fishlike"
    [ "$fishlike" -ge 1 ] || fail "$shot shows no fish after the recovery"
done

# Quit, the tray menu's last item, as a user would.
menus=$(grep -c 'tray menu:' "$diag")
helper wincheck post 0x8001 1 0x205 || fail "the tray callback could not be posted"
wait_for "[ \$(grep -c 'tray menu:' '$diag') -gt $menus ]" 20 || fail "the menu did not open"
# The menu's own window, at the pointer, before the keys.
wait_for "xwininfo -root -tree | grep -qE '\(has no name\): \(\"brinewickdemo.exe\" .* [0-9]+x[0-9]+\+300\+250 '" 10 ||
    fail "the menu window did not show"
xdotool key Down Down Down Down Down Down Down Return
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "Quit did not end the program"
[ "$(cat "$rcfile")" = 0 ] || fail "exit code $(cat "$rcfile") after Quit"

python3 "$here/ini16.py" dump "$save" > "$work/dump.txt" || fail "the save is not whole"
coins=$(value progress.coins)
# Nothing was bought or lost; a few coins may have been earned while it ran.
python3 -c "import sys; sys.exit(0 if 123.25 <= float('$coins') < 130 else 1)" ||
    fail "the run started with 123.25 coins and left $coins"
[ "$(value fish.n)" = "${#species[@]}" ] || fail "the save holds $(value fish.n) fish"
for i in "${!species[@]}"; do
    [ "$(value fish.s$i)" = "${species[$i]}" ] || fail "fish $i is '$(value fish.s$i)', not ${species[$i]}"
    [ "$(value fish.m$i)" = $((20 + i)) ] || fail "fish $i has $(value fish.m$i) meals, not $((20 + i))"
done
echo "save at exit: $coins coins, fish $(grep '^fish\.s' "$work/dump.txt" | cut -d= -f2 | tr '\n' ' ')"
echo "PASS"
