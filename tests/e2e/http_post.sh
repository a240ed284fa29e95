#!/usr/bin/env bash
# The program's HTTP post against real loopback servers: the body and the headers arrive
# as sent; hostile or outside http addresses are refused before any connection; a server
# that accepts and never answers holds only the detached thread, which gives up when its
# timeouts run out (the built-in 8 s: the helper reads no save file).
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
here=$(dirname "$0")

start_sink() {  # name mode
    python3 "$here/httpsink.py" "$work/$1.port" "$work/$1.log" "$2" &
    pids+=($!)
    wait_for "[ -s '$work/$1.port' ]" 10 || fail "the $1 server did not start"
    : >> "$work/$1.log"
}
start_sink ok answer
start_sink slow hang
okPort=$(cat "$work/ok.port") slowPort=$(cat "$work/slow.port")
url="http://127.0.0.1:$okPort/v1/event?x=1"

# A post that waits for its answer: method, path, headers and body as sent.
body='{"event":"startup","note":"水槽"}'
out=$(helper httppost now "$url" "$body" 5000) || fail "no answer from the loopback server: $out"
[ "$out" = "answered" ] || fail "unexpected output: $out"
python3 - "$work/ok.log" "$body" <<'PY' || fail "the server did not get the post as sent"
import json, sys
entries = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert len(entries) == 1, entries
e = entries[0]
assert e["method"] == "POST", e
assert e["path"] == "/v1/event?x=1", e
headers = {k.lower(): v for k, v in e["headers"]}
assert headers["user-agent"] == "Brinewick/0.3.0", headers
assert headers["content-type"] == "application/json; charset=utf-8", headers
assert bytes.fromhex(e["body_hex"]) == sys.argv[2].encode("utf-8"), e
print("post ok:", e["path"], headers["user-agent"], headers["content-type"])
PY

# Ends a helper started in the background (its shell's pid): the Windows program, then
# the shell.
end_helper() { pkill -P "$1" 2>/dev/null; kill "$1" 2>/dev/null; wait "$1" 2>/dev/null; }

# The same through the detached thread; the helper stays until the post has arrived.
wrun "$BW_BIN/tests/httppost.exe" detached "$url" '{"n":2}' 30 > "$work/ok.out" &
okPid=$!
pids+=($okPid)
wait_for "[ \$(grep -c '\"event\": \"request\"' '$work/ok.log') -eq 2 ]" 10 ||
    fail "the detached post did not arrive"
wait_for "grep -q '^returned' '$work/ok.out'" 10
end_helper "$okPid"
out=$(tr -d '\r' < "$work/ok.out")
[ "$out" = "returned started ok" ] || fail "detached post: $out"
grep -q '"body": "{\\"n\\":2}"' "$work/ok.log" || fail "the detached body is not as sent"

# Refused before any connection; the server sees nothing more, the helper returns.
long="http://127.0.0.1:$okPort/$(printf 'a%.0s' $(seq 600))"
while IFS='|' read -r address reason; do
    out=$(timeout 30 bash -c ". '$here/lib.sh'; helper httppost detached \"\$1\" '{}' 0" _ "$address")
    [ "$out" = "returned dropped $reason" ] || fail "'${address:0:60}': $out (wanted: $reason)"
done <<EOT
http://example.invalid/v1/event|http only to localhost
http://localhost.:$okPort/v1/event|http only to localhost
file:///C:/windows/win.ini|scheme not allowed
javascript:alert(1)|scheme not allowed
http://127.0.0.1:0/v1/event|bad port
http://127.0.0.1:99999/v1/event|bad port
http://127.0.0.1:$okPort/v1 event|bad character
http://127.0.0.1:$okPort/v1"event|bad character
$long|too long
EOT
out=$(helper httppost now "http://example.invalid/v1/event" '{}' 5000)
[ "$out" = "no answer" ] || fail "an outside http address was not refused: $out"
sleep 1  # a request that should not be would come on its own: nothing marks that none will
n=$(grep -c '"event": "request"' "$work/ok.log")
[ "$n" -eq 2 ] || fail "a refused address reached the server ($n requests)"

# A server that takes the request and never answers: the call is back at once, before the
# connection is given up; the thread gives up on its own when the timeouts run out.
# Straight to the file: a pipe through tr would hold the line back until the helper ends.
wrun "$BW_BIN/tests/httppost.exe" detached "http://127.0.0.1:$slowPort/v1/event" '{"slow":1}' 60 \
    > "$work/slow.out" &
slowPid=$!
pids+=($slowPid)
wait_for "grep -q '^returned' '$work/slow.out'" 30 || fail "the detached post did not return"
grep -q '"event": "closed"' "$work/slow.log" &&
    fail "the call returned only after the connection was given up"
[ "$(tr -d '\r' < "$work/slow.out")" = "returned started ok" ] || fail "slow post: $(cat "$work/slow.out")"
wait_for "grep -q '\"event\": \"request\"' '$work/slow.log'" 10 ||
    fail "the slow server never got the request"
wait_for "grep -q '\"event\": \"closed\"' '$work/slow.log'" 30 ||
    fail "the thread never gave up on the silent server"
python3 - "$work/slow.log" <<'PY' || fail "the thread did not give up after the built-in 8 s"
import json, sys
e = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
held = [x for x in e if x["event"] == "closed"][0]["time"] - e[0]["time"]
print(f"post given up {held:.1f} s after the request arrived")
assert e[0]["event"] == "request" and 7.5 <= held <= 20, e
PY
# Given up by the thread itself: the helper that started it is still there.
kill -0 "$slowPid" 2>/dev/null || fail "the connection ended only with the helper"
echo "PASS"
