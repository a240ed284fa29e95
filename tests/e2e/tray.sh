#!/usr/bin/env bash
# The tray as a user meets it: the icon is in the shell with the "running" balloon, the
# menu opens on the icon's right-button callback (posted exactly as the shell does) and
# is walked with the keyboard, and every command does what it says: Pause stills the tank
# (two screenshots a second apart are identical) and Resume moves it again, Add a crab
# counts up to 10, Day and night keeps exactly one item checked, the strip item takes the
# strip away and back, Shift shows the debug item, Feed and Ctrl+Alt+F drop food (under the pointer for the hotkey),
# Escape performs nothing, and Quit ends with 0. Food is not drawn yet, so what the
# commands did is read from the developer mode's diagnostic file (--profile).
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
    if [ -n "${folder:-}" ]; then rm -rf "$folder"; fi
}
trap cleanup EXIT
rcfile="$work/rc"
# Always day to begin with: the tank's colours follow the hour, and around dusk and dawn
# they change from second to second even while the tank is paused.
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
rm -rf "$folder" && mkdir -p "$folder"
printf '[settings]\ndayNight=1\n' | python3 "$(dirname "$0")/ini16.py" write "$folder/save.ini"

# Keys reach Wine's programs only while one of its windows is under the pointer; the menu
# opens at the pointer, over this window.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Desk@100,100,700,500" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"
# The bottom rows of the screen before the tank is there, for the paused tank below.
bottom() { import -window root -crop 1920x40+0+1040 +repage PNG24:"$1"; }
bottom "$work/bare.png"
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
wait_for "grep -q '^.*tray icon' '$diag'" 20 || fail "no note of the tray icon"
grep -q 'tray icon added, balloon: Brinewick is running / Fish swim wherever your desktop shows through. Press Ctrl+Alt+Q to quit.' "$diag" ||
    fail "the icon or its balloon is not as expected: $(grep 'tray icon' "$diag")"
xwininfo -root -tree | grep -q '"Wine System Tray"' || fail "the shell shows no tray"
pointer_at 300 250
wait_frames 30 >/dev/null || fail "the tank drew no frames"

# Opens the menu, presses the keys, waits for the command's note and prints it.
menus=0 commands=0
choose() {
    menus=$((menus + 1)) commands=$((commands + 1))
    helper wincheck post 0x8001 1 0x205 || fail "the callback could not be posted"
    wait_for "[ \$(grep -c 'tray menu:' '$diag') -ge $menus ]" 20 || fail "the menu did not open"
    helper wincheck menu 20 >/dev/null || fail "the menu was not shown"
    xdotool key "$@"
    wait_for "[ \$(grep -c 'tray command' '$diag') -ge $commands ]" 20 ||
        fail "no command after the keys $*"
    grep 'tray command' "$diag" | tail -1
}
field() { echo "$1" | sed -E "s/.* $2 ([0-9]+).*/\1/"; }
lastmenu() { grep 'tray menu:' "$diag" | tail -1; }
apart() {  # pixels that differ between two screenshots, the command $@ run between them
    import -window root PNG24:"$work/a.png"; "$@" >/dev/null; import -window root PNG24:"$work/b.png"
    compare -metric AE "$work/a.png" "$work/b.png" null: 2>&1
}
# Stillness is a span of time with nothing drawn: no frame count to wait for.
still() { apart sleep 1; }
# Motion is drawn frames: half a second of them at the idle 30 frames/s.
moved() { apart wait_frames +15 20; }

# The fish swim: two screenshots differ.
moving=$(moved)
echo "running: $moving pixels changed in 15 frames"
[ "${moving%%.*}" -gt 100 ] || fail "the tank does not move before Pause ($moving)"

# Unknown callback events, a timer that is not ours, garbage worker records: answered,
# nothing opens, nothing ends.
for ev in 0x200 0x201 0x204 0x7b 0x404; do helper wincheck post 0x8001 1 $ev; done
helper wincheck post 0x113 77 0
helper wincheck post 0x8003 0 0x1234560
helper wincheck post 0x8004 0 0
helper wincheck post 0x218 10 0
# Each pass of the frame loop first handles every message waiting: a few frames more and
# all of these have been answered (one that stopped the loop is caught below).
wait_frames +3 20 >/dev/null
[ "$(grep -c 'tray menu:' "$diag")" -eq 0 ] || fail "an event other than the right button opened the menu"
helper wincheck window >/dev/null || fail "an unknown message ended the program"

# Pause (third line of the menu) and the stillness; then Resume.
line=$(choose Down Down Return)
[ "$(field "$line" paused)" = 1 ] || fail "Pause did not pause: $line"
# A paused tank is taken off the screen: wait until the bottom rows are the bare desktop.
wait_for "bottom '$work/now.png' && [ \"\$(compare -metric AE '$work/bare.png' '$work/now.png' null: 2>&1)\" = 0 ]" 20 ||
    fail "the tank was not taken off the screen when paused"
frozen=$(still)
echo "paused: $frozen pixels changed in a second"
[ "$frozen" = 0 ] || fail "the tank moved while paused ($frozen pixels)"
# A change made while paused is saved at once, though no frame is drawn until Resume.
line=$(choose Down Down Down Down Down Right Down Down Return)
[ "$(field "$line" dayNight)" = 2 ] || fail "Day and night while paused gave $line, not 2"
saved() { python3 "$(dirname "$0")/ini16.py" dump "$folder/save.ini" | grep -m1 -x "$1=.*" | cut -d= -f2-; }
wait_for "[ \"\$(saved settings.dayNight)\" = 2 ]" 10 ||
    fail "a change made while paused was not saved (dayNight $(saved settings.dayNight))"
line=$(choose Down Down Return)
[ "$(field "$line" paused)" = 0 ] || fail "Resume did not resume: $line"
wait_frames +2 20 >/dev/null || fail "no frames were drawn after Resume"
moving=$(moved)
echo "resumed: $moving pixels changed in 15 frames"
[ "${moving%%.*}" -gt 100 ] || fail "the tank did not move again after Resume ($moving)"

# Add a crab: 3 by default, up to 10 and no further.
for want in 4 5 6 7 8 9 10 10; do
    line=$(choose Down Down Down Return)
    [ "$(field "$line" crabs)" = "$want" ] || fail "Add a crab gave $(field "$line" crabs), not $want"
done

# Day and night: each choice is the one checked item of the next menu.
for pick in "1 1011" "2 1012" "0 1010"; do
    want=${pick% *} id=${pick#* }
    # The submenu opens with its first item selected.
    keys=(Down Down Down Down Down Right)
    for ((k = 0; k < want; k++)); do keys+=(Down); done
    line=$(choose "${keys[@]}" Return)
    [ "$(field "$line" dayNight)" = "$want" ] || fail "Day and night gave $line, not $want"
    line=$(choose Escape)
    checked=$(lastmenu | grep -o '101[012]\*')
    [ "$checked" = "$id*" ] || fail "the submenu checks [$checked], not only $id"
done

# The strip: away (view 0 is laid out again without it) and back.
resizes() { grep -c 'view 0 strip' "$diag"; }
lastresize() { grep 'view 0 strip' "$diag" | tail -1 | tr -d '\r' | sed -E 's/.*strip //'; }
n=$(resizes)
line=$(choose Down Down Down Down Down Down Return)
[ "$(field "$line" strip)" = 0 ] || fail "the strip item did not take the strip away: $line"
wait_for "[ \$(resizes) -gt $n ]" 20 || fail "the views were not laid out again without the strip"
[ "$(lastresize)" = "(0,0)-(0,0)" ] || fail "view 0 still has a strip: $(lastresize)"
line=$(choose Escape)
lastmenu | grep -q '1005\*' && fail "the strip item is still checked"
n=$(resizes)
line=$(choose Down Down Down Down Down Down Return)
[ "$(field "$line" strip)" = 1 ] || fail "the strip item did not bring the strip back: $line"
wait_for "[ \$(resizes) -gt $n ]" 20 || fail "the views were not laid out again with the strip"
strip=$(lastresize)
echo "strip back at $strip"
# A band along the bottom of the 1920 x 1080 screen, the whole width.
echo "$strip" | grep -Eq '^\(0,[0-9]+\)-\(1920,1080\)$' || fail "the strip came back as $strip"
top=$(echo "$strip" | sed -E 's/^\(0,([0-9]+)\).*/\1/')
[ "$top" -ge 840 ] && [ "$top" -le 1020 ] || fail "the strip's top $top is not a strip's height up"
line=$(choose Escape)
lastmenu | grep -q '1005\*' || fail "the strip item is not checked again"

# Shift held while the menu opens shows the debug item; choosing it keeps it on later menus.
xdotool keydown shift
line=$(choose Escape)
xdotool keyup shift
lastmenu | grep -Eq ' 1002( |$)' || fail "Shift did not show the debug item: $(lastmenu)"
xdotool keydown shift
line=$(choose Down Down Down Down Down Down Down Return)
xdotool keyup shift
[ "$(field "$line" debug)" = 1 ] || fail "the debug item did not turn the overlay on: $line"
line=$(choose Escape)
lastmenu | grep -q ' 1002\*' || fail "the debug item is not shown checked without Shift: $(lastmenu)"
line=$(choose Down Down Down Down Down Down Down Return)
[ "$(field "$line" debug)" = 0 ] || fail "the debug item did not turn the overlay off: $line"
line=$(choose Escape)
lastmenu | grep -q ' 1002' && fail "the debug item stays without Shift once off: $(lastmenu)"

# Feed from the menu: one handful of six pellets more.
pellets=$(field "$line" pellets)
line=$(choose Down Down Down Down Return)
[ "$(field "$line" pellets)" -ge $((pellets + 1)) ] || fail "Feed dropped no food: $line"

# Escape performs nothing: the state of the last note stays.
prev=$(grep 'tray command' "$diag" | tail -1 | sed -E 's/^.*tray command [0-9]+://; s/ pellets.*//')
line=$(choose Escape)
echo "$line" | grep -q 'tray command 0:' || fail "Escape chose a command: $line"
now=$(echo "$line" | sed -E 's/^.*tray command [0-9]+://; s/ pellets.*//')
[ "$now" = "$prev" ] || fail "Escape changed [$prev] into [$now]"

# Ctrl+Alt+F drops food under the pointer (behind a window it falls from the strip's
# water straight below).
pointer_at 420 300
xdotool key ctrl+alt+f
wait_for "grep -q 'feed at (420,300)' '$diag'" 20 || fail "Ctrl+Alt+F dropped no food at the pointer"
feed=$(grep 'feed at (420,300)' "$diag" | tail -1)
echo "$feed"
echo "$feed" | grep -q ': 6 pellets' || fail "not a handful of six: $feed"
fx=$(echo "$feed" | sed -E 's/.*around \(([0-9-]+),.*/\1/')
[ "$fx" -ge 404 ] && [ "$fx" -le 436 ] || fail "the food fell at x $fx, not under the pointer (420)"

# Quit, the last item.
pointer_at 300 250
helper wincheck post 0x8001 1 0x205
wait_for "[ \$(grep -c 'tray menu:' '$diag') -ge $((menus + 1)) ]" 20 || fail "the menu did not open"
helper wincheck menu 20 >/dev/null || fail "the menu was not shown"
xdotool key Down Down Down Down Down Down Down Return
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "Quit did not end the program"
[ "$(cat "$rcfile")" -eq 0 ] || fail "exit code $(cat "$rcfile") after Quit"
helper wincheck mutex && fail "the mutex outlived the program"
echo "PASS"
