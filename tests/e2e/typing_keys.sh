#!/usr/bin/env bash
# Raw keyboard input reaches the program while another program has the focus: each key
# press (never a release) is handed to the typing reaction, and none is while the
# aquarium is paused. Read from the developer mode's diagnostic file (--profile).
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
rcfile="$work/rc"

wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Editor@100,100,700,500" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
wait_for "grep -q 'tray icon' '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 30 ||
    fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
presses() { grep -c 'typing: key press' "$diag"; }
pointer_at 300 250
# Raw input is taken at start-up, before the first frame.
wait_frames 1 >/dev/null || fail "the tank drew no frames"

# Five keys typed into another program's window: five presses, no releases.
xdotool type --delay 150 hello
wait_for "[ \$(presses) -ge 5 ]" 20 || fail "only $(presses) key presses reached the program"
sleep 2  # a release counted would be a line more; nothing marks its absence but time
[ "$(presses)" -eq 5 ] || fail "$(presses) presses for five keys (releases counted?)"
# A key held down and let go: one press.
xdotool keydown shift; sleep 0.3; xdotool keyup shift  # held: the time down is the test
wait_for "[ \$(presses) -ge 6 ]" 20 || fail "a held key gave no press"
sleep 1  # as above: only time shows that no second press follows
[ "$(presses)" -eq 6 ] || fail "$(presses) presses after one held key"

# Paused from the tray: typing reaches nothing.
helper wincheck post 0x8001 1 0x205
wait_for "grep -q 'tray menu:' '$diag'" 20 || fail "the menu did not open"
helper wincheck menu 20 >/dev/null || fail "the menu was not shown"
xdotool key Down Down Return
wait_for "grep -q 'tray command 1001: paused 1' '$diag'" 20 || fail "Pause did not pause"
pointer_at 300 250
n=$(presses)
xdotool type --delay 150 abc
sleep 2  # presses that must not come: only time shows their absence
[ "$(presses)" -eq "$n" ] || fail "$(( $(presses) - n )) presses reached the reaction while paused"

wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ "$(cat "$rcfile" 2>/dev/null)" = 0 ] || fail "the program did not end with 0"
echo "PASS"
