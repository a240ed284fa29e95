#!/usr/bin/env bash
# A program saving a full tank in a tight loop is killed with SIGKILL at random moments,
# 200 times; after every kill save.ini is whole (read by the script's own reader) and holds
# the previous or a newer save, never less. At the end the program's own loader reads it.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Four series of 50 kills side by side, each on its own save file with its own random
# moments: the same 200 kills, in a quarter of the time (most of a round is Wine starting
# the program). Each series writes its kill count and last generation to its own file.
series() {
    local n=$1 save="$work/save$1.ini" winsave last=0 kills=0 round pid gen
    winsave=$(winepath -w "$save")
    RANDOM=$((4711 + n))
    for round in $(seq 50); do
        wine "$BW_BIN/tests/savetool.exe" loop "$winsave" >/dev/null 2>&1 &
        pid=$!
        # The kill's moment is the test: random, 0.05 to 0.34 s after the start, so it may
        # come before the round's first save, in the middle of a save or between two.
        sleep 0.$(printf '%02d' $((RANDOM % 30 + 5)))
        if [ "$round" -eq 1 ]; then
            # The first round runs until the loop is past its first save.
            wait_for "[ \"\$(python3 '$here/ini16.py' check-kill '$save' 0)\" -ge 2 ]" 20 ||
                { echo "series $n: the loop never saved twice"; return 1; }
        fi
        kill -9 "$pid" 2>/dev/null && kills=$((kills + 1))
        wait "$pid" 2>/dev/null
        gen=$(python3 "$here/ini16.py" check-kill "$save" "$last") ||
            { echo "series $n, after kill $round: $gen"; return 1; }
        last=$gen
    done
    echo "$kills $last" > "$work/series$n"
}
pids=()
for n in 1 2 3 4; do
    series "$n" > "$work/series$n.log" 2>&1 &
    pids+=($!)
done
for n in 1 2 3 4; do
    wait "${pids[$((n - 1))]}" || fail "$(cat "$work/series$n.log")"
done
kills=0 last=0
for n in 1 2 3 4; do
    read -r k g < "$work/series$n" || fail "series $n left no result"
    kills=$((kills + k))
    [ "$g" -gt 1 ] || fail "series $n: the loop never got past its first save"
    [ "$g" -gt "$last" ] && last=$g
done
winsave=$(winepath -w "$work/save1.ini")
echo "kills: $kills, last generation seen: $last"
[ "$kills" -ge 190 ] || fail "only $kills of 200 kills landed"
out=$(helper savetool load "$winsave") || fail "the loader failed"
echo "$out" | grep -qx "fish.n=30" || fail "the loader did not read 30 fish"
echo "$out" | grep -q "^fish.n29=" || fail "the last fish has no name"
# The cost of one full save here, for the record (speed targets live in bench/).
helper savetool time "$(winepath -w "$work/timed.ini")" 30
echo "PASS"
