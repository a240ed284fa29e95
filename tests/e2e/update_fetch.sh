#!/usr/bin/env bash
# The news manifest against a real loopback server: the program fetches 30 s after its
# start with the cache breaker and no-cache, writes manifest.json with the exact bytes of
# a good answer, and keeps it after a bad one; the fetch's own rules by table through the
# helper (truncated, oversized, nested, not UTF-8, wrong types, error statuses). With the
# save file's [dev] timings the first fetch comes after 1 s and the next ones at the
# period given.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
cleanup() {
    cleanup_instance
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${ini:-}" ] && rm -f "$ini" "$cache"
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/srv"
python3 "$here/updateserver.py" "$work/port" "$work/requests.log" "$work/srv" &
pids+=($!)
wait_for "[ -s '$work/port' ]" 10 || fail "the server did not start"
: >> "$work/requests.log"
base="http://127.0.0.1:$(cat "$work/port")"

python3 - "$work/srv" <<'PY'
import os, sys
d = sys.argv[1]
def put(name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)
good = ('{"latestVersion":"0.4.0","notice.id":"n1","notice.ja":"お知らせ","notice.en":"News",'
        '"event.id":"snow","event.from":"","event.to":"","live.shinyRatePct":"20",'
        '"live.coinBonusMul":2}\n').encode("utf-8")
put("good.json", good)
put("types.json", b'{"latestVersion":4,"live.shinyRatePct":true,"notice.id":null}')
put("truncated.json", good[:40])
put("nested.json", b'{"latestVersion":"0.9.0","x":{"a":"b"}}')
put("latin1.json", b'{"latestVersion":"0.9.0","notice.en":"caf\xe9"}')
head, tail = b'{"latestVersion":"0.9.0","pad":"', b'"}'
put("big.json", head + b"x" * (65537 - len(head) - len(tail)) + tail)
put("empty.json", b"")
PY

data=$(winepath -u "$(helper updatecheck datafolder)" 2>/dev/null)
[ -d "$data" ] || fail "no data folder: $data"
ini="$data/save.ini"
cache="$data/manifest.json"
rm -f "$cache"

# The fetch by table: each bad answer leaves the cache as the good one wrote it.
out=$(helper updatecheck fetch "$base/files/good.json")
[ "$out" = "fetched 0.4.0" ] || fail "good manifest: $out"
cmp -s "$cache" "$work/srv/good.json" || fail "the cache does not hold the exact bytes"
[ "$(helper updatecheck cache)" = "valid 0.4.0 20 2" ] || fail "cache read: $(helper updatecheck cache)"
for route in files/truncated.json files/nested.json files/latin1.json files/big.json \
             chunked/big.json files/empty.json status/404 status/500 files/none.json; do
    out=$(helper updatecheck fetch "$base/$route")
    [ "$out" = "no manifest" ] || fail "$route was taken: $out"
    cmp -s "$cache" "$work/srv/good.json" || fail "$route replaced the cache"
done
out=$(helper updatecheck fetch "$base/files/types.json")
[ "$out" = "fetched 4" ] || fail "wrong types: $out"
cmp -s "$cache" "$work/srv/types.json" || fail "a valid manifest of odd types was not cached"
[ "$(helper updatecheck cache)" = "valid 4 5 1" ] || fail "odd types read: $(helper updatecheck cache)"
# An oversized cache file is not read at start-up.
cp "$work/srv/big.json" "$cache"
[ "$(helper updatecheck cache)" = "defaults" ] || fail "an oversized cache was read"
: > "$cache"
[ "$(helper updatecheck cache)" = "defaults" ] || fail "an empty cache was read"
rm -f "$cache"
[ "$(helper updatecheck cache)" = "defaults" ] || fail "a missing cache was read"

# The address comes from [dev] manifestUrl; one longer than 511 characters is refused.
long="$base/$(printf 'a%.0s' $(seq 520))"
printf '[dev]\r\nmanifestUrl=%s\r\n' "$long" > "$ini"
[ "$(helper updatecheck address)" = "[]" ] || fail "a long manifestUrl was used: $(helper updatecheck address)"
printf '[dev]\r\nmanifestUrl=%s\r\n' "$base/files/good.json" > "$ini"
[ "$(helper updatecheck address)" = "[$base/files/good.json]" ] || fail "manifestUrl not read"

# Starts the program and sets $shown to when its window appeared, in Unix seconds: the
# middle of the first check that found it. The checks run back to back, so the window
# came after the previous one looked: this is off by about half a check either way.
start_program() {
    wrun "$BW_EXE" &
    local began ended limit=$(( $(date +%s) + 30 ))
    shown=""
    while [ "$(date +%s)" -le "$limit" ]; do
        began=$(date +%s.%N)
        if helper wincheck window >/dev/null; then
            ended=$(date +%s.%N)
            shown=$(python3 -c "print(($began + $ended) / 2)")
            echo "window found by a check of $(python3 -c "print(f'{$ended - $began:.2f}')") s"
            return 0
        fi
    done
    fail "the program did not start"
}
# Seconds from the window's appearance to the first request's arrival at the server.
first_after() {
    python3 -c "import json,sys; print(f'{json.loads(open(sys.argv[1]).readline())[\"time\"] - $shown:.1f}')" \
        "$work/requests.log"
}

# The program without [dev] timings: the built-in first fetch, 30 s after the start.
: > "$work/requests.log"
start_program
wait_line "$work/requests.log" '"path": ' 60 || fail "no manifest fetch within 60 s"
after=$(first_after)
python3 -c "import sys; sys.exit(not 29 <= $after <= 40)" ||
    fail "the first fetch came $after s after the window appeared, not 30 s"
python3 - "$work/requests.log" <<'PY' || fail "the fetch's address or headers"
import json, re, sys
e = json.loads(open(sys.argv[1], encoding="utf-8").readline())
assert re.fullmatch(r"/files/good\.json\?t=\d+", e["path"]), e["path"]
h = {k.lower(): v for k, v in e["headers"]}
assert h["cache-control"] == "no-cache", h
assert h["user-agent"] == "Brinewick/0.3.0", h
print("fetched", e["path"])
PY
wait_for "cmp -s '$cache' '$work/srv/good.json'" 10 || fail "the program did not cache the manifest"
echo "first fetch $after s after the window appeared"
wrun "$BW_EXE" --quit
wait_for "! helper wincheck window" 20 || fail "the program did not quit"
wait_for "! helper wincheck mutex" 20 || fail "the program did not end"

# [dev] timings: the first fetch after 1 s, then every 4 s; each fetch starts the next
# wait, so the gaps are the period and a little, never much less.
printf '[dev]\r\nmanifestUrl=%s\r\nmanifestFirstFetchSeconds=1\r\nmanifestEverySeconds=4\r\n' \
    "$base/files/good.json" > "$ini"
: > "$work/requests.log"
start_program
wait_for "[ \$(grep -c '\"path\": ' '$work/requests.log') -ge 4 ]" 40 ||
    fail "fewer than four fetches within 40 s: $(grep -c '"path": ' "$work/requests.log")"
after=$(first_after)
python3 -c "import sys; sys.exit(not $after <= 10)" ||
    fail "the first fetch came $after s after the window appeared, not after the [dev] 1 s"
python3 - "$work/requests.log" <<'PY' || fail "the fetches are not 4 s apart"
import json, sys
times = [json.loads(l)["time"] for l in open(sys.argv[1], encoding="utf-8")][:4]
gaps = [b - a for a, b in zip(times, times[1:])]
print("gaps between fetches:", " ".join(f"{g:.2f}" for g in gaps), "s")
assert all(3.0 <= g <= 8.0 for g in gaps), gaps
PY
echo "first fetch $after s after the window appeared"
wrun "$BW_EXE" --quit
wait_for "! helper wincheck window" 20 || fail "the program did not quit"
wait_for "! helper wincheck mutex" 20 || fail "the program did not end"

# A bad answer at the next start: the cache stays.
cp "$work/srv/nested.json" "$work/srv/good.json.new"
cp "$work/srv/good.json" "$work/good.saved"
mv "$work/srv/good.json.new" "$work/srv/good.json"
printf '[dev]\r\nmanifestUrl=%s\r\nmanifestFirstFetchSeconds=1\r\n' "$base/files/good.json" > "$ini"
: > "$work/requests.log"
: > "$data/app.log"
wrun "$BW_EXE" &
wait_for "helper wincheck window" 30 || fail "the program did not start again"
wait_for "[ -s '$work/requests.log' ]" 20 || fail "no second fetch"
# The answer has been read and refused once this line is written.
wait_line "$data/app.log" 'manifest fetch failed: not a manifest' 20 ||
    fail "the nested manifest's refusal is not in the log: $(cat "$data/app.log")"
cmp -s "$cache" "$work/good.saved" || fail "a nested manifest replaced the cache"
echo "PASS"
