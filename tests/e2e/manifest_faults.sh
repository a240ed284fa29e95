#!/usr/bin/env bash
# The manifest server misbehaves under a running aquarium (a loopback server): it never
# answers, it closes half-way through its answer, or it streams 10 MB without announcing a
# length; it sends a byte a second, or redirects. Each time the program keeps running, its cached manifest stays byte for byte,
# app.log says once why the fetch failed, and the run ends the ordinary way with 0; a quit
# while the fetch still hangs ends at once. The save file's [dev] section brings the first
# fetch to 1 s after the start, and the waited-out hang to a 2 s timeout.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
cleanup() {
    cleanup_instance
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    rm -rf "$folder"
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/srv"
python3 - "$work/srv" <<'PY'
import os, sys
d = sys.argv[1]
good = ('{"latestVersion":"0.3.0","notice.id":"","live.shinyRatePct":"20",'
        '"live.coinBonusMul":2}\n').encode("utf-8")
open(os.path.join(d, "good.json"), "wb").write(good)
open(os.path.join(d, "slow.json"), "wb").write(b'{"latestVersion":"0.9.0","pad":"' + b"x" * 168 + b'"}')
head, tail = b'{"latestVersion":"0.9.0","pad":"', b'"}'
size = 10 * 1024 * 1024
open(os.path.join(d, "big10.json"), "wb").write(head + b"x" * (size - len(head) - len(tail)) + tail)
PY
python3 "$here/updateserver.py" "$work/port" "$work/requests.log" "$work/srv" &
pids+=($!)
wait_for "[ -s '$work/port' ]" 10 || fail "the server did not start"
base="http://127.0.0.1:$(cat "$work/port")"

rm -rf "$folder"; mkdir -p "$folder"
log="$folder/app.log"
cache="$folder/manifest.json"

# One run against a route, the first fetch 1 s after the start; $2: more [dev] lines.
run_against() {
    local route=$1 more=${2:-}
    python3 "$here/ini16.py" write "$folder/save.ini" <<INI
[dev]
manifestUrl=$base/$route
manifestFirstFetchSeconds=1
$more
[meta]
welcomeDone=1
INI
    cp "$work/srv/good.json" "$cache"
    : > "$work/requests.log"
    : > "$log"
    ( wrun "$BW_EXE"; echo $? > "$work/rc" ) &
    rm -f "$work/rc"
    wait_for "helper wincheck window" 30 || fail "$route: the program did not start"
    # Well within the built-in 30 s, so the [dev] delay is the one in force.
    wait_line "$work/requests.log" '^\{"path": ' 20 || fail "$route: no manifest fetch within 20 s"
    grep -q "^{\"path\": \"/$route?t=" "$work/requests.log" || fail "$route: fetched $(cat "$work/requests.log")"
}
quit_run() {
    local route=$1 started
    started=$(date +%s)
    wrun "$BW_EXE" --quit
    wait_for "[ -s '$work/rc' ]" 20
    [ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "$route: the run did not end with 0"
    echo "$route: ended $(( $(date +%s) - started )) s after --quit"
    [ $(( $(date +%s) - started )) -le 10 ] || fail "$route: the quit waited for the fetch"
    cmp -s "$cache" "$work/srv/good.json" || fail "$route: the cached manifest changed"
}
# The one line of the failed fetch, without its time stamp.
fetch_line() {
    local route=$1 want=$2 n
    wait_for "grep -q 'manifest fetch failed' '$log'" 40 || fail "$route: no line for the failed fetch: $(cat "$log")"
    # A second line would come from a second failure of the same run: nothing marks that
    # none is coming, so it is given a second.
    sleep 1
    n=$(grep -c 'manifest' "$log")
    [ "$n" = 1 ] || fail "$route: $n manifest lines: $(cat "$log")"
    local line; line=$(grep 'manifest fetch failed' "$log" | tr -d '\r' | sed 's/^\[[^]]*\] //')
    echo "$route: $line"
    case "$line" in $want) ;; *) fail "$route: the line is: $line" ;; esac
}

# 1. No answer at all, and a quit while the fetch waits for it (the built-in timeouts, 20 s
# for the answer): the program keeps drawing meanwhile.
run_against hang
wait_frames +30 20 >/dev/null || fail "hang: the program stopped drawing while the fetch waited"
helper wincheck window >/dev/null || fail "hang: the program is gone"
grep -q '"event": "closed"' "$work/requests.log" && fail "hang: the fetch gave up before the quit"
quit_run hang
grep -q 'manifest' "$log" && fail "hang: a line before the fetch gave up: $(cat "$log")"

# 2. No answer at all, waited out: the fetch gives up by itself, after the [dev] timeout of
# 2 s (the built-in one is 20 s).
run_against hang httpTimeoutSeconds=2
fetch_line hang-waited "\[WARN\] \[app\] manifest fetch failed: no answer (hr=0x8007*)"
helper wincheck window >/dev/null || fail "hang: the program is gone after the fetch gave up"
wait_line "$work/requests.log" '"event": "closed"' 10 || fail "hang-waited: the server saw no close"
python3 - "$work/requests.log" <<'PY' || fail "hang-waited: the fetch did not give up after the [dev] timeout"
import json, sys
e = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
asked = [x for x in e if "event" not in x][0]
closed = [x for x in e if x.get("event") == "closed" and x["time"] >= asked["time"]][0]
held = closed["time"] - asked["time"]
print(f"hang-waited: given up {held:.1f} s after the request")
assert 1.5 <= held <= 10, e
PY
quit_run hang-waited

# 3. Half the answer, then the connection closes.
run_against short/good.json
fetch_line short "\[WARN\] \[app\] manifest fetch failed: read failed*"
helper wincheck window >/dev/null || fail "short: the program is gone"
quit_run short

# 4. A byte a second: each byte restarts the 2 s receive time, but the whole fetch ends by
# its deadline (three times the [dev] timeout), long before the 200 bytes are through.
run_against trickle/slow.json httpTimeoutSeconds=2
fetch_line trickle "\[WARN\] \[app\] manifest fetch failed: over the time limit (hr=0x800705B4)"
wait_line "$work/requests.log" '"event": "closed"' 20 || fail "trickle: the server saw no close"
grep -q '"event": "trickled"' "$work/requests.log" && fail "trickle: the fetch waited for every byte"
helper wincheck window >/dev/null || fail "trickle: the program is gone"
quit_run trickle

# 5. A redirect to a loopback name the address rule refuses: not followed.
run_against redirect/files/big10.json
fetch_line redirect "\[WARN\] \[app\] manifest fetch failed: status not 200 (302)"
grep -q "via=redirect" "$work/requests.log" && fail "redirect: the fetch followed it"
quit_run redirect

# 6. 10 MB in chunks, no length announced: refused at the limit, not held.
run_against chunked/big10.json
fetch_line chunked "\[WARN\] \[app\] manifest fetch failed: over the size limit"
helper wincheck window >/dev/null || fail "10 MB: the program is gone"
quit_run chunked
echo "PASS"
