#!/usr/bin/env bash
# --relaunch waits for the given process to end, then starts the program again; with a
# process that does not exist it starts the program after its one-second pause.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

wrun "$BW_EXE" &
wait_for "helper wincheck window" 30 || fail "no instance started"
first=$(helper wincheck pid) || fail "no process id"

( wrun "$BW_EXE" --relaunch "$first"; echo $? > /tmp/bw-relaunch.$$ ) &
# The span is the check: three seconds on, --relaunch must still be waiting.
sleep 3
[ -s /tmp/bw-relaunch.$$ ] && fail "--relaunch did not wait for process $first"
[ "$(helper wincheck pid)" = "$first" ] || fail "a second instance appeared while the first ran"

wrun "$BW_EXE" --quit
for _ in $(seq 150); do [ -s /tmp/bw-relaunch.$$ ] && break; sleep 0.2; done
[ "$(cat /tmp/bw-relaunch.$$ 2>/dev/null)" = 0 ] || fail "--relaunch did not end with 0"
rm -f /tmp/bw-relaunch.$$
wait_for "helper wincheck pid | grep -vx '$first'" 30 || fail "the program was not started again"
second=$(helper wincheck pid)
echo "relaunched: $first -> $second"

# An id that names no process: no wait, still a start.
wrun "$BW_EXE" --quit
wait_for "! helper wincheck window" 20 || fail "relaunched instance did not quit"
wrun "$BW_EXE" --relaunch 999999; rc=$?
[ $rc -eq 0 ] || fail "--relaunch of a missing process exited $rc"
wait_for "helper wincheck window" 30 || fail "no start after --relaunch of a missing process"
echo "PASS"
