#!/usr/bin/env bash
# Ctrl+Alt+F drops food under the pointer, and Ctrl+Alt+Q, pressed as a user would
# (through the X server), ends the program with 0.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

rcfile=$(mktemp)
# Always day: the pellets' colour follows the hour, and from 17:30 to 19:30 (and at dawn)
# it is neither the day's nor the night's.
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
rm -rf "$folder" && mkdir -p "$folder"
printf '[settings]\ndayNight=1\n' | python3 "$(dirname "$0")/ini16.py" write "$folder/save.ini"
# Wine hands keys (hotkeys included) to its programs only while one of its windows has the
# X focus, which follows the pointer here; the overlay itself lets the pointer through, so
# an ordinary window stands under it, as the user's own windows would.
twdir=$(mktemp -d)
: > "$twdir/cmd"
twPid=""
trap 'stop_helper "$twdir/cmd" "$twPid"; cleanup_instance; rm -rf "$twdir" "$folder"' EXIT
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twdir/cmd")" "$(winepath -w "$twdir/status")" \
    "Desk@100,100,500,400" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twdir/status'" 30 || fail "the helper window did not open"
( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 30 || fail "no BrinewickOverlay window appeared"
# Keys go where the pointer is: wait until Windows programs see it there, and for the
# hotkeys, taken at start-up before the first frame.
pointer_at 300 250
wait_frames 1 >/dev/null || fail "the tank drew no frames"
# Feeding drops pellets under the pointer: below the window (into the strip, or sinking out
# of the window's rectangle) pellets of 0xC9772E (by day) show in a band around
# the pointer's x where the screenshot before had none. A frame under Wine takes a while.
png="python3 $(dirname "$0")/pngread.py"
band=240,380,360,1080,C9772E
import -window root PNG24:"$twdir/before.png" || fail "no screenshot"
before=$($png "$twdir/before.png" count 8 "$band")
xdotool key ctrl+alt+f
after=0
# Looked at again after every few frames drawn, for at most 20 s.
deadline=$((SECONDS + 20))
while [ "$SECONDS" -lt "$deadline" ]; do
    wait_frames +3 5 >/dev/null
    import -window root PNG24:"$twdir/after.png" || fail "no screenshot"
    after=$($png "$twdir/after.png" count 8 "$band")
    [ "$after" -ge $((before + 12)) ] && break
done
echo "pellet pixels near the pointer: before $before, after $after"
[ "$after" -ge $((before + 12)) ] || fail "no pellets appeared under the pointer after Ctrl+Alt+F"
helper wincheck window >/dev/null || fail "Ctrl+Alt+F ended the program"
xdotool key ctrl+alt+q
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "Ctrl+Alt+Q did not end the program"
[ "$(cat "$rcfile")" -eq 0 ] || fail "exit code $(cat "$rcfile") after Ctrl+Alt+Q"
helper wincheck mutex && fail "the mutex outlived the program"
echo "PASS"
