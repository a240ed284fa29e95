#!/usr/bin/env bash
# A normal run holds the mutex and its overlay window; a second start hands over and exits
# 0; --quit ends the first with exit code 0; --quit with nothing running exits 0. While
# nothing can be seen the loop sleeps.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

wrun "$BW_EXE" --quit; rc=$?
[ $rc -eq 0 ] || fail "--quit with nothing running exited $rc"
helper wincheck mutex && fail "mutex exists before any start"

rcfile=$(mktemp)
( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 30 || fail "no BrinewickOverlay window appeared"
helper wincheck mutex || fail "the running instance does not hold the mutex"
styles=$(helper wincheck window)
echo "main window: $styles"
ex=$((16#$(echo "$styles" | awk '{print $2}')))
# WS_EX_TOPMOST 0x8, WS_EX_TRANSPARENT 0x20, WS_EX_TOOLWINDOW 0x80, WS_EX_LAYERED 0x80000,
# WS_EX_NOACTIVATE 0x8000000: click-through, never focused, above everything.
for bit in 0x8 0x20 0x80 0x80000 0x8000000; do
    (( ex & bit )) || fail "main window lacks extended style $bit ($styles)"
done

timeout 60 wine "$BW_EXE" 2>/dev/null; rc=$?
[ $rc -eq 0 ] || fail "second start exited $rc"
helper wincheck window || fail "first instance is gone after the second start"
# The first instance was asked for its settings: without the WebView2 Runtime (Wine has
# none) it asks whether to install it, and draws nothing while the box is open. No.
wait_for "helper msgbox text 'Brinewick Demo'" 20 || fail "the second start did not reach the first"
helper msgbox press "Brinewick Demo" 7 || fail "cannot answer the install question"
wait_for "! helper msgbox text 'Brinewick Demo'" 10 || fail "the install question stayed open"

# CPU time is read from Linux (Wine's GetProcessTimes for another process is not reliable):
# the main thread of the program, in clock ticks over four seconds.
# The one in this script's own prefix: other scripts' programs may run beside it.
linux_pid=$(own_pids "^$(printf '%s' "$BW_EXE" | sed 's/[][\\.*^$+?(){}|]/\\&/g') *\$")
[ -n "$linux_pid" ] || fail "cannot find the program's Linux process"
[ "$(echo "$linux_pid" | wc -l)" = 1 ] || fail "more than one program in this prefix: $linux_pid"
main_ticks() { awk '{print $14 + $15}' "/proc/$linux_pid/task/$linux_pid/stat"; }
hz=$(getconf CLK_TCK)

wait_frames +10 >/dev/null || fail "the program does not draw"
# The span measured: four seconds of CPU.
t0=$(main_ticks); sleep 4; t1=$(main_ticks)
echo "main thread CPU over 4 s while drawing: $(( (t1 - t0) * 1000 / hz )) ms"

# With every view hidden behind a full-screen window the loop only looks for messages and
# sleeps; it neither simulates nor draws.
read -r w h < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
work=$(mktemp -d); : > "$work/cmd"
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$work/cmd")" "$(winepath -w "$work/status")" \
    "Game@0,0,$w,$h@p" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$work/status'" 30 || fail "the full-screen window did not open"
xdotool mousemove $((w / 2)) $((h / 2)) click 1  # makes it the foreground window
# Hidden, the loop draws nothing: until a second passes without a frame.
wait_for "! helper wincheck frames +1 1" 20 || fail "the program still draws behind the full-screen window"
# The span measured: four seconds of CPU.
t0=$(main_ticks); sleep 4; t1=$(main_ticks)
hidden_ms=$(( (t1 - t0) * 1000 / hz ))
echo "main thread CPU over 4 s while hidden: ${hidden_ms} ms"
[ "$hidden_ms" -lt 400 ] || fail "hidden, the loop used ${hidden_ms} ms of CPU in 4 s"
stop_helper "$work/cmd" "$twPid"
rm -rf "$work"

wrun "$BW_EXE" --quit; rc=$?
[ $rc -eq 0 ] || fail "--quit exited $rc"
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "the first instance did not end after --quit"
first=$(cat "$rcfile")
[ "$first" -eq 0 ] || fail "the first instance ended with exit code $first"
helper wincheck mutex && fail "the mutex outlived the program"
echo "PASS"
