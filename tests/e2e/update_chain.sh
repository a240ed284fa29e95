#!/usr/bin/env bash
# The whole update chain on the program's own code, with a stand-in powershell.exe: a
# manifest fetched from [dev] manifestUrl names a newer version signed with the tests' key
# (scripts/sign-release.sh); it is downloaded, checked, unpacked, made ready, and applied
# at exit without a restart. A wrong hash, the running version, a hash of the wrong length,
# no signature, a tampered statement, an expired one or a version below the highest one
# accepted apply nothing. A newer release whose download fails leaves the staged one whole.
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
key="$BW_SRC/tests/data/update-test-key.pem"
# manifest VERSION HASH [EXPIRES [ARCHIVE [TAMPER]]]: the release signed for VERSION; the
# manifest's hash is HASH (the signed one is the archive's own); TAMPER "nosig" leaves the
# signature out, "statement" changes the signed text after signing.
manifest() {
    local archive=${4:-good.zip}
    "$BW_SRC/scripts/sign-release.sh" "$key" "$1" "$base/files/$archive" "$work/srv/$archive" \
        "${3:-2099-01-01T00:00:00Z}" > "$work/signed.json" || fail "signing failed"
    python3 - "$work/signed.json" "$work/srv/m.json" "$2" "${5:-}" <<'PY'
import json, sys
signed = json.load(open(sys.argv[1]))
m = {"latestVersion": "9.9.9", "notice.id": "n1", "notice.en": "News"}
m.update(signed)
m["downloads.demo.sha256"] = sys.argv[3]
if sys.argv[4] == "nosig":
    del m["downloads.demo.signature"]
if sys.argv[4] == "statement":
    m["downloads.demo.statement"] = m["downloads.demo.statement"].replace("size=", "size=1")
open(sys.argv[2], "w").write(json.dumps(m))
PY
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
chain() { rm -f "$data/manifest.json"; wrun "$prog/updatecheck.exe" chain "$@" | tr -d '\r'; }

manifest 0.4.0 "$good"
out=$(chain)
echo "$out" | grep -qx 'seen notice \[n1\] available 1 downloading 1' || fail "no download started: $out"
echo "$out" | grep -qx 'download ok ready 1 at exit 1 staged \[0.4.0\] accepted \[0.4.0\]' ||
    fail "the download was not made ready: $out"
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
echo "$out" | grep -q "report: update: version 0.4.0: SHA-256 differs from the statement" ||
    fail "the wrong hash was not reported: $out"
echo "$out" | grep -q 'downloading 0' || fail "wrong hash: $out"
echo "$out" | grep -q 'exit applies' && fail "a refused archive was applied: $out"
# An apply script would have been started before the helper ended: wait until none runs.
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "an apply script did not end"
[ -e "$prog/NEW.txt" ] || [ -e "$prog/BrinewickDemo.exe" ] && fail "files of a refused archive reached the program"

# The running version, a hash one character short, no signature, a statement changed
# after signing, an expired one, and one below the highest version accepted before: no
# download at all, and the log says why.
while IFS='|' read -r version hash expires tamper accepted why; do
    n0=$(grep -c good.zip "$work/requests.log")
    manifest "$version" "$hash" "$expires" good.zip "$tamper"
    out=$(chain $accepted)
    echo "$out" | grep -q 'available 0 downloading 0' || fail "'$why' started a download: $out"
    [ "$(grep -c good.zip "$work/requests.log")" = "$n0" ] || fail "'$why' fetched the archive"
    [ "$why" = "-" ] || echo "$out" | grep -q "report: update: version $version: $why" ||
        fail "'$why' was not reported: $out"
done <<EOT
0.3.0|$good|2099-01-01T00:00:00Z|||-
0.4.0|${good:0:63}|2099-01-01T00:00:00Z|||SHA-256 differs from the statement
0.4.0|$good|2099-01-01T00:00:00Z|nosig||no signed release statement
0.4.0|$good|2099-01-01T00:00:00Z|statement||bad signature
0.4.0|$good|2020-01-01T00:00:00Z|||statement expired
0.4.0|$good|2099-01-01T00:00:00Z||0.4.1|below the highest accepted version
EOT

# A release whose executable carries another version than the one signed: refused after
# unpacking, nothing staged.
manifest 0.5.0 "$good"
out=$(chain)
echo "$out" | grep -q 'report: update: the executable.s version (0.4.0) is not the signed version for version 0.5.0' ||
    fail "an executable of another version was not refused: $out"
echo "$out" | grep -qx 'download failed ready 0 at exit 0 staged \[\] accepted \[\]' || fail "other version: $out"

# 0.4.0 staged, then 0.5.0 whose archive lacks the executable: 0.4.0 stays ready, whole,
# and is what the exit applies.
python3 - "$work/srv" <<'PY'
import os, sys, zipfile
d = sys.argv[1]
with zipfile.ZipFile(os.path.join(d, "broken.zip"), "w", zipfile.ZIP_STORED) as z:
    z.writestr("ui/settings.html", b"<p>broken 0.5.0</p>")
    z.writestr("NEW.txt", b"0.5.0")
PY
rm -rf "$prog/ui" "$prog/NEW.txt" "$prog/BrinewickDemo.exe"
manifest 0.4.0 "$good"
cp "$work/srv/m.json" "$work/srv/m040.json"
"$BW_SRC/scripts/sign-release.sh" "$key" 0.5.0 "$base/files/broken.zip" "$work/srv/broken.zip" \
    2099-01-01T00:00:00Z > "$work/signed050.json"
python3 - "$work/signed050.json" "$work/srv/m050.json" <<'PY'
import json, sys
m = {"latestVersion": "9.9.9", "notice.id": "n1", "notice.en": "News"}
m.update(json.load(open(sys.argv[1])))
open(sys.argv[2], "w").write(json.dumps(m))
PY
# The first fetch gets 0.4.0, the second 0.5.0.
printf '[dev]\r\nmanifestUrl=%s\r\n' "$base/seq/m040.json/m050.json" > "$ini"
rm -f "$data/manifest.json"
out=$(wrun "$prog/updatecheck.exe" chain twice | tr -d '\r')
echo "$out" | grep -qx 'download ok ready 1 at exit 1 staged \[0.4.0\] accepted \[0.4.0\]' || fail "0.4.0 first: $out"
echo "$out" | grep -q 'report: update: the unpacked release lacks the executable for version 0.5.0' ||
    fail "0.5.0 did not fail: $out"
echo "$out" | grep -qx 'download failed ready 1 at exit 1 staged \[0.4.0\] accepted \[0.4.0\]' ||
    fail "the failed 0.5.0 changed what is staged: $out"
echo "$out" | grep -qx 'exit applies' || fail "the exit did not apply 0.4.0: $out"
wait_for '[ -f "$prog/NEW.txt" ]' 40 || fail "0.4.0 was not applied at exit"
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "the apply script did not end"
[ "$(cat "$prog/NEW.txt")" = "0.4.0" ] || fail "the exit applied $(cat "$prog/NEW.txt")"
[ -e "$prog/ui/settings.html" ] && fail "a file of the failed 0.5.0 reached the program folder"
cmp -s "$prog/BrinewickDemo.exe" "$BW_BIN/tests/markstart.exe" || fail "the 0.4.0 executable was not copied"
echo "PASS"
