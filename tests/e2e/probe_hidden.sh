#!/usr/bin/env bash
# A full-screen window in front hides the only view: the probe ends with 4 in its first
# pass and says why; the window closed, the same probe sees its marker again.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
: > "$work/cmd"
twPid=""
trap 'stop_helper "$work/cmd" "$twPid"; cleanup_instance; rm -rf "$work"' EXIT

temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
diag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-probe.txt"

read -r w h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$work/cmd")" "$(winepath -w "$work/status")" \
    "Game@0,0,$w,$h@p" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$work/status'" 30 || fail "the full-screen window did not open"
xdotool mousemove $((w / 2)) $((h / 2)) click 1  # makes it the foreground window
wait_for "[ \"\$(xdotool getwindowfocus getwindowname 2>/dev/null)\" = Game ]" 10 ||
    fail "the full-screen window did not take the focus"

rm -f "$diag"
timeout 120 wine "$BW_EXE" --probe 2>/dev/null
rc=$?
[ $rc -eq 4 ] || fail "--probe behind a full-screen window exited $rc, not 4"
tr -d '\r' < "$diag" | grep -qx 'probe: hidden because a fullscreen app is in front' ||
    fail "no 'hidden' line in the probe file"

echo "hide 0" >> "$work/cmd"
wait_for "grep -q '^done 1' '$work/status'" 10 || fail "the window did not hide"
timeout 240 wine "$BW_EXE" --probe 2>/dev/null
rc=$?
[ $rc -eq 0 ] || fail "--probe without the full-screen window exited $rc"
echo "PASS"
