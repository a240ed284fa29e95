#!/usr/bin/env bash
# Ctrl+Alt+Q, pressed as a user would (through the X server), ends the program with 0.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

rcfile=$(mktemp)
# Wine hands keys (hotkeys included) to its programs only while one of its windows has the
# X focus, which follows the pointer here; the overlay itself lets the pointer through, so
# an ordinary window stands under it, as the user's own windows would.
twdir=$(mktemp -d)
: > "$twdir/cmd"
twPid=""
trap 'stop_helper "$twdir/cmd" "$twPid"; cleanup_instance; rm -rf "$twdir"' EXIT
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twdir/cmd")" "$(winepath -w "$twdir/status")" \
    "Desk@100,100,500,400" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twdir/status'" 30 || fail "the helper window did not open"
( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 30 || fail "no BrinewickOverlay window appeared"
xdotool mousemove 300 250
sleep 1
xdotool key ctrl+alt+f  # feeding must not end anything
sleep 1
helper wincheck window >/dev/null || fail "Ctrl+Alt+F ended the program"
xdotool key ctrl+alt+q
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "Ctrl+Alt+Q did not end the program"
[ "$(cat "$rcfile")" -eq 0 ] || fail "exit code $(cat "$rcfile") after Ctrl+Alt+Q"
helper wincheck mutex && fail "the mutex outlived the program"
echo "PASS"
