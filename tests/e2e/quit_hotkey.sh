#!/usr/bin/env bash
# Ctrl+Alt+Q, pressed as a user would (through the X server), ends the program with 0.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

rcfile=$(mktemp)
( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 30 || fail "no BrinewickOverlay window appeared"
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
