#!/usr/bin/env bash
# Crabs on a real window: the aquarium runs in profile mode (its diagnostic file tells where
# each crab lands and when it is thrown off) while the helper's own window first glides
# slowly, carrying the crabs standing on it, and then shakes hard, throwing them off.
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

temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
diag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-profile.txt"
rm -f "$diag"
lines="$work/lines"
snapshot() { tr -d '\r' < "$diag" 2>/dev/null | sed '1s/^\xEF\xBB\xBF//' > "$lines"; }

# One wide window under the top of the screen: crabs dropping in land on its top edge.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Rock@100,500,1800,850" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"

( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$work/rc" ) &
wait_for "grep -q 'lands on window' '$diag'" 120 || {
    snapshot; sed 's/^/    /' "$lines"; fail "no crab landed on the window"; }
# The other crabs land too: each of a new user's three has a landing.
landed() { tr -d '\r' < "$diag" | grep -oE '^crab [0-9]+: lands on' | sort -u | wc -l; }
wait_for "[ \$(landed) -ge 3 ]" 30 || echo "only $(landed) crabs landed"
snapshot
before=$(wc -l < "$lines")

cmds=0
send() {
    cmds=$((cmds + 1))
    echo "$1" >> "$twCmd"
    wait_for "grep -qx 'done $cmds' '$twStatus'" 120 || fail "the helper did not carry out '$1'"
}
send "glide 0 2 0 150"      # 300 px to the right, slowly
# The tank looks at the windows every 0.1 s of its time: a second of frames and it has
# seen the glide's end and its crabs have followed.
wait_frames +30 20 >/dev/null
snapshot
glided=$(wc -l < "$lines")
send "shake 0 60 90 9"      # to and fro, 540 px each way
# The crabs thrown off are noted as the tank sees the shake: a second of frames after it.
wait_frames +30 20 >/dev/null
snapshot
sed 's/^/    /' "$lines" | grep crab

# A crab that stood on the window before the glide, did not leave it while it glided, and
# was thrown off it by the shake: it rode along, then tumbled.
rode=$(crabs_that_rode "$lines" "$before" "$glided")
echo "crabs that rode the glide and were thrown off by the shake: $rode"
[ "$rode" -ge 1 ] 2>/dev/null || fail "no crab rode the window and tumbled off"
grep -q 'thrown off window' "$lines" || fail "no crab was thrown off"
echo "PASS"
