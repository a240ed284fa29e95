#!/usr/bin/env bash
# A normal run holds the mutex and its overlay window; a second start hands over and exits
# 0; --quit ends the first with exit code 0; --quit with nothing running exits 0. While
# idle the loop sleeps between frames.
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

# Idle CPU: over four seconds the program uses far less than one core.
t0=$(helper wincheck cputime) || fail "cannot read CPU time"
sleep 4
t1=$(helper wincheck cputime) || fail "cannot read CPU time"
used=$((t1 - t0))
echo "CPU time over 4 s idle: ${used} ms"
[ "$used" -lt 2000 ] || fail "idle loop used ${used} ms of CPU in 4 s (half a core or more)"

wrun "$BW_EXE" --quit; rc=$?
[ $rc -eq 0 ] || fail "--quit exited $rc"
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "the first instance did not end after --quit"
first=$(cat "$rcfile")
[ "$first" -eq 0 ] || fail "the first instance ended with exit code $first"
helper wincheck mutex && fail "the mutex outlived the program"
echo "PASS"
