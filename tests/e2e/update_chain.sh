#!/usr/bin/env bash
# The whole update chain on the program's own code, with a stand-in powershell.exe: a
# manifest fetched from [dev] manifestUrl names a newer version with the right hash; it is
# downloaded, checked, unpacked, made ready, and applied at exit without a restart. A
# wrong hash, the running version, or a hash of the wrong length applies nothing.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
ps1="$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0/powershell.exe"
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -f "$work/powershell.orig" ] && cp "$work/powershell.orig" "$ps1"
    [ -n "${ini:-}" ] && rm -f "$ini" "$data/manifest.json"
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
cp "$ps1" "$work/powershell.orig"
cp "$BW_BIN/tests/fakepowershell.exe" "$ps1"

mkdir -p "$work/srv"
python3 "$here/updateserver.py" "$work/port" "$work/requests.log" "$work/srv" &
pids+=($!)
wait_for "[ -s '$work/port' ]" 10 || fail "the server did not start"
: >> "$work/requests.log"
base="http://127.0.0.1:$(cat "$work/port")"

python3 - "$work/srv" "$BW_BIN/tests/markstart.exe" <<'PY'
import hashlib, os, sys, zipfile
d, exe = sys.argv[1], sys.argv[2]
p = os.path.join(d, "good.zip")
with zipfile.ZipFile(p, "w", zipfile.ZIP_STORED) as z:
    z.writestr("BrinewickDemo.exe", open(exe, "rb").read())
    z.writestr("NEW.txt", b"0.4.0")
open(p + ".sha256", "w").write(hashlib.sha256(open(p, "rb").read()).hexdigest())
PY
good=$(cat "$work/srv/good.zip.sha256")
manifest() {  # version hash
    printf '{"latestVersion":"9.9.9","demoLatestVersion":"%s","notice.id":"n1","notice.en":"News",' "$1" \
        > "$work/srv/m.json"
    printf '"downloads.demo.url":"%s","downloads.demo.sha256":"%s"}' "$base/files/good.zip" "$2" \
        >> "$work/srv/m.json"
}

data=$(winepath -u "$(helper updatecheck datafolder)" 2>/dev/null)
ini="$data/save.ini"
printf '[dev]\r\nmanifestUrl=%s\r\n' "$base/files/m.json" > "$ini"
rm -f "$data/manifest.json"

prog="$work/prog"
mkdir -p "$prog"
cp "$BW_BIN/tests/updatecheck.exe" "$prog/"
# Each run starts without a cache: a cached manifest is evaluated at start and would start
# its own download first.
chain() { rm -f "$data/manifest.json"; wrun "$prog/updatecheck.exe" chain | tr -d '\r'; }

manifest 0.4.0 "$good"
out=$(chain)
echo "$out" | grep -qx 'seen notice \[n1\] available 1 downloading 1' || fail "no download started: $out"
echo "$out" | grep -qx 'download ok ready 1 at exit 1' || fail "the download was not made ready: $out"
echo "$out" | grep -qx 'exit applies' || fail "the exit did not apply the update: $out"
wait_for '[ -f "$prog/NEW.txt" ]' 40 || fail "the update was not applied at exit"
cmp -s "$prog/BrinewickDemo.exe" "$BW_BIN/tests/markstart.exe" || fail "the new executable was not copied"
# A restart would be started by the apply script: once it and anything it started are
# gone, started.txt would be there.
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "the apply script did not end"
[ -e "$prog/started.txt" ] && fail "the program was restarted after an update at exit"
cmp -s "$data/manifest.json" "$work/srv/m.json" || fail "the fetched manifest was not cached as sent"
grep -q '"path": "/files/good.zip"' "$work/requests.log" || fail "the archive was not fetched"

# A wrong hash: downloaded, refused, nothing applied.
rm -f "$prog/NEW.txt" "$prog/BrinewickDemo.exe"
manifest 0.4.0 "${good:0:63}$([ "${good:63:1}" = 0 ] && echo 1 || echo 0)"
out=$(chain)
echo "$out" | grep -q "report: update: the archive's SHA-256 differs from the manifest for version 0.4.0" ||
    fail "the wrong hash was not reported: $out"
echo "$out" | grep -qx 'download failed ready 0 at exit 0' || fail "wrong hash: $out"
echo "$out" | grep -q 'exit applies' && fail "a refused archive was applied: $out"
# An apply script would have been started before the helper ended: wait until none runs.
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "an apply script did not end"
[ -e "$prog/NEW.txt" ] || [ -e "$prog/BrinewickDemo.exe" ] && fail "files of a refused archive reached the program"

# The running version, and a hash one character short: no download at all.
for args in "0.3.0 $good" "0.4.0 ${good:0:63}"; do
    n0=$(grep -c good.zip "$work/requests.log")
    manifest $args
    out=$(chain)
    echo "$out" | grep -q 'downloading 0' || fail "'$args' started a download: $out"
    [ "$(grep -c good.zip "$work/requests.log")" = "$n0" ] || fail "'$args' fetched the archive"
done
echo "PASS"
