#!/usr/bin/env bash
# The news manifest against a real loopback server: the program fetches 30 s after its
# start with the cache breaker and no-cache, writes manifest.json with the exact bytes of
# a good answer, and keeps it after a bad one; the fetch's own rules by table through the
# helper (truncated, oversized, nested, not UTF-8, wrong types, error statuses).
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

# The program: the first fetch comes 30 s after the start.
: > "$work/requests.log"
wrun "$BW_EXE" &
started=$(date +%s)
wait_for "helper wincheck window" 30 || fail "the program did not start"
wait_for "[ -s '$work/requests.log' ]" 60 || fail "no manifest fetch within 60 s"
after=$(( $(date +%s) - started ))
[ "$after" -ge 25 ] || fail "the first fetch came after only $after s"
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
echo "first fetch after $after s"
wrun "$BW_EXE" --quit
wait_for "! helper wincheck window" 20 || fail "the program did not quit"

# A bad answer at the next start: the cache stays.
cp "$work/srv/nested.json" "$work/srv/good.json.new"
cp "$work/srv/good.json" "$work/good.saved"
mv "$work/srv/good.json.new" "$work/srv/good.json"
: > "$work/requests.log"
wrun "$BW_EXE" &
wait_for "helper wincheck window" 30 || fail "the program did not start again"
wait_for "[ -s '$work/requests.log' ]" 60 || fail "no second fetch"
sleep 3
cmp -s "$cache" "$work/good.saved" || fail "a nested manifest replaced the cache"
echo "PASS"
