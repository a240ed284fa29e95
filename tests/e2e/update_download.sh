#!/usr/bin/env bash
# The update's GET, download, check, unpack and apply against a real loopback server: the
# size limits hold while reading, only status 200 counts, outside addresses are refused;
# Wine's own powershell.exe (a stub that runs nothing and exits 0) ends in the missing
# executable failure; a stand-in that does the documented steps carries the whole chain
# through to the new program starting from the program folder.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
ps1="$WINEPREFIX/drive_c/windows/system32/WindowsPowerShell/v1.0/powershell.exe"
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -f "$work/powershell.orig" ] && cp "$work/powershell.orig" "$ps1"
    chmod -R u+w "$work" 2>/dev/null
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
[ -f "$ps1" ] || fail "no powershell.exe in the Wine prefix at $ps1"
cp "$ps1" "$work/powershell.orig"

mkdir -p "$work/srv"
python3 "$here/updateserver.py" "$work/port" "$work/requests.log" "$work/srv" &
pids+=($!)
wait_for "[ -s '$work/port' ]" 10 || fail "the server did not start"
base="http://127.0.0.1:$(cat "$work/port")"

python3 - "$work/srv" <<'PY'
import os, sys
d = sys.argv[1]
def put(name, data):
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)
head, tail = b'{"latestVersion":"0.4.0","pad":"', b'"}'
put("m65536.json", head + b"x" * (65536 - len(head) - len(tail)) + tail)
put("m65537.json", head + b"x" * (65537 - len(head) - len(tail)) + tail)
assert os.path.getsize(os.path.join(d, "m65536.json")) == 65536
with open(os.path.join(d, "a64m.bin"), "wb") as f:
    f.truncate(67108864)
with open(os.path.join(d, "a64m1.bin"), "wb") as f:
    f.truncate(67108865)
PY

# The size limits, with the length announced (refused before reading) and without it
# (chunked: refused while reading, the file deleted).
get() { helper updatecheck get "$@" | grep -v '^peak'; }
while IFS='|' read -r route limit expect; do
    out=$(get "$base/$route" "$limit")
    [ "$out" = "$expect" ] || fail "GET $route (limit $limit): '$out', wanted '$expect'"
done <<EOT
files/m65536.json|65536|ok 65536
files/m65537.json|65536|fail over the size limit 200
chunked/m65536.json|65536|ok 65536
chunked/m65537.json|65536|fail over the size limit 200
status/404|65536|fail status not 200 404
status/500|65536|fail status not 200 500
files/missing.json|65536|fail status not 200 404
short/m65536.json|65536|fail read failed 200
redirect/files/m65536.json|65536|fail status not 200 302
EOT
grep -q "via=redirect" "$work/requests.log" && fail "the GET followed a redirect"
wfile=$(winepath -w "$work/dl.bin" 2>/dev/null)
t0=$(date +%s.%N)
out=$(helper updatecheck get "$base/files/a64m.bin" 67108864 "$wfile")
t1=$(date +%s.%N)
echo "$out" | grep -qx 'ok 67108864' || fail "the 64 MiB archive: $out"
[ "$(stat -c %s "$work/dl.bin")" = 67108864 ] || fail "the 64 MiB file is not whole"
peak=$(echo "$out" | sed -n 's/^peak //p')
echo "64 MiB download: $(python3 -c "print(f'{$t1 - $t0:.1f}')") s with the helper's start," \
    "peak working set $((peak / 1048576)) MiB"
[ "$peak" -lt 50000000 ] || fail "the download is held in memory (peak $peak bytes)"
for route in files/a64m1.bin chunked/a64m1.bin short/a64m.bin; do
    out=$(get "$base/$route" 67108864 "$wfile")
    case "$out" in fail*) ;; *) fail "$route was accepted: $out" ;; esac
    [ -e "$work/dl.bin" ] && fail "$route left a partial file"
done

# Refused before any connection: another host over http, file:, too long.
n0=$(wc -l < "$work/requests.log")
long="$base/files/$(printf 'a%.0s' $(seq 600))"
for address in "http://example.invalid/a.zip" "file:///C:/windows/win.ini" "$long"; do
    out=$(get "$address" 65536)
    [ "${out:0:20}" = "fail address refused" ] || fail "'${address:0:40}' was not refused: $out"
done
[ "$(wc -l < "$work/requests.log")" = "$n0" ] || fail "a refused address reached the server"

# A server that never answers: the receive timeout ends the GET. The helper reads no save
# file, so this is the built-in 20 s (the program's [dev] timeout: manifest_faults.sh).
out=$(timeout 60 bash -c ". '$here/lib.sh'; helper updatecheck get '$base/hang' 65536" | grep -v '^peak')
[ "$out" = "fail no answer 0" ] || fail "the silent server: $out"
wait_line "$work/requests.log" '"event": "closed"' 10 || fail "the server saw no close"
python3 - "$work/requests.log" <<'PY' || fail "the GET did not give up after the built-in 20 s"
import json, sys
e = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
asked = [x for x in e if "event" not in x and x["path"] == "/hang"][0]
held = [x for x in e if x.get("event") == "closed"][0]["time"] - asked["time"]
print(f"GET given up {held:.1f} s after the request arrived")
assert 19 <= held <= 40, e
PY

# Headers of the GET.
python3 - "$work/requests.log" <<'PY' || fail "the GET did not carry its headers"
import json, sys
e = json.loads(open(sys.argv[1], encoding="utf-8").readline())
h = {k.lower(): v for k, v in e["headers"]}
assert h["cache-control"] == "no-cache", h
assert h["user-agent"] == "Brinewick/0.3.0", h
PY

# Release archives: the program's executable at the top level, a subfolder, a file that
# replaces an older one.
python3 - "$work/srv" "$BW_BIN/tests/markstart.exe" <<'PY'
import hashlib, os, sys, zipfile
d, exe = sys.argv[1], sys.argv[2]
def make(name, entries):
    p = os.path.join(d, name)
    with zipfile.ZipFile(p, "w", zipfile.ZIP_STORED) as z:
        for arc, data in entries:
            z.writestr(arc, data)
    with open(p + ".sha256", "w") as f:
        f.write(hashlib.sha256(open(p, "rb").read()).hexdigest())
    with open(p + ".size", "w") as f:
        f.write(str(os.path.getsize(p)))
new = open(exe, "rb").read()
make("good.zip", [("BrinewickDemo.exe", new), ("ui/settings.html", b"<p>new page</p>"), ("NEW.txt", b"0.4.0")])
make("nested.zip", [("release/BrinewickDemo.exe", new), ("release/NEW.txt", b"0.4.0")])
PY
good=$(cat "$work/srv/good.zip.sha256")
# The same hash with its last digit changed.
wrong=${good:0:63}$([ "${good:63:1}" = 0 ] && echo 1 || echo 0)
nested=$(cat "$work/srv/nested.zip.sha256")
size=$(cat "$work/srv/good.zip.size")
nsize=$(cat "$work/srv/nested.zip.size")
stage() { helper updatecheck stage "$@"; }

out=$(stage 0.4.0 "$base/files/good.zip" "$good" "$size")
staging=$(winepath -u "$(echo "$out" | sed -n 's/^staging //p')" 2>/dev/null)
[ -n "$staging" ] || fail "no staging folder: $out"
echo "$out" | grep -qx 'failed: update: the unpacked release lacks the executable' ||
    fail "Wine's stub powershell.exe was taken for a successful unpack: $out"
[ -e "$staging/update.zip" ] && fail "the archive was not deleted after the failed unpack"

# The stand-in takes the stub's place.
cp "$BW_BIN/tests/fakepowershell.exe" "$ps1"
calls="$(dirname "$ps1")/powershell-calls.txt"
rm -f "$calls"

while IFS='|' read -r url hash bytes expect; do
    out=$(stage 0.4.0 "$url" "$hash" "$bytes" | grep -v '^staging')
    [ "$out" = "$expect" ] || fail "stage $url: '$out', wanted '$expect'"
    [ -e "$staging/update.zip" ] && fail "stage $url left the archive behind"
done <<EOT
$base/files/good.zip|$wrong|$size|failed: update: the archive's SHA-256 differs from the manifest
$base/files/good.zip|$good|$((size - 1))|failed: update: download failed (over the size limit)
$base/chunked/good.zip|$good|$((size + 1))|failed: update: the archive's size differs from the signed statement
$base/short/good.zip|$good|$size|failed: update: download failed (read failed)
$base/status/500|$good|$size|failed: update: download failed (status not 200 500)
$base/redirect/files/good.zip|$good|$size|failed: update: download failed (status not 200 302)
http://example.invalid/good.zip|$good|$size|failed: update: download failed (address refused: http only to localhost)
$base/files/nested.zip|$nested|$nsize|failed: update: the unpacked release lacks the executable
EOT
grep -q "via=redirect" "$work/requests.log" && fail "a redirect was followed"
[ -f "$calls" ] && [ "$(wc -l < "$calls")" = 1 ] ||
    fail "PowerShell ran for an archive that failed its check"

upper=$(echo "$good" | tr a-f A-F)
out=$(stage 0.4.0 "$base/files/good.zip" "$upper" "$size" | grep -v '^staging')
[ "$out" = "staged" ] || fail "the good archive (hash in upper case): $out"
[ -f "$staging/files-0.4.0/BrinewickDemo.exe" ] || fail "the release is not unpacked"
[ -e "$staging/update.zip" ] && fail "the archive stays after a good unpack"
tail -n 1 "$calls" | grep -q -- "-NoProfile -NonInteractive -ExecutionPolicy Bypass -WindowStyle Hidden -Command \"" ||
    fail "the unpack command line: $(tail -n 1 "$calls")"

# A staging folder that cannot be made: its parent is a file.
localapp=$(dirname "$staging")
mv "$localapp" "$work/local.saved"
echo "in the way" > "$localapp"
out=$(stage 0.4.0 "$base/files/good.zip" "$good" "$size" | grep -v '^staging')
rm -f "$localapp"
mv "$work/local.saved" "$localapp"
[ "$out" = "failed: update: the staging folder cannot be created" ] || fail "blocked staging folder: $out"

# Apply from a program folder whose name holds a quote, a dollar sign, a backtick, a
# semicolon, a space and Japanese text; the program is the helper itself.
prog="$work/Brine'wick \$x \`y; 水槽"
mkdir -p "$prog/ui"
cp "$BW_BIN/tests/updatecheck.exe" "$prog/"
echo "<p>old page</p>" > "$prog/ui/settings.html"
echo "kept" > "$prog/OLD.txt"
out=$(wrun "$prog/updatecheck.exe" apply self 1 | tr -d '\r')
[ "$(echo "$out" | tail -n 1)" = "launched" ] || fail "apply: $out"
wait_for '[ -s "$prog/started.txt" ]' 40 || fail "the new program was not started"
cmp -s "$prog/BrinewickDemo.exe" "$BW_BIN/tests/markstart.exe" || fail "the new executable was not copied"
[ "$(cat "$prog/ui/settings.html")" = "<p>new page</p>" ] || fail "a file of a subfolder was not replaced"
[ "$(cat "$prog/NEW.txt")" = "0.4.0" ] && [ "$(cat "$prog/OLD.txt")" = "kept" ] || fail "the copy is not a merge"
wait_for '[ ! -e "$staging/files-0.4.0" ]' 10 || fail "the release folder was not removed"
tail -n 1 "$calls" | python3 -c "
import sys
line = sys.stdin.read()
assert \"Brine''wick \$x \`y; 水槽\" in line, line
assert 'Wait-Process -Id ' in line and '::Start(' in line, line
" || fail "the apply command line: $(tail -n 1 "$calls")"

# Without relaunch nothing is started; a program folder that cannot be written is left alone.
out=$(stage 0.4.0 "$base/files/good.zip" "$good" "$size" | grep -v '^staging')
[ "$out" = "staged" ] || fail "second staging: $out"
rm -f "$prog/started.txt"
out=$(wrun "$prog/updatecheck.exe" apply self 0 | tr -d '\r')
[ "$(echo "$out" | tail -n 1)" = "launched" ] || fail "apply without relaunch: $out"
wait_for '[ ! -e "$staging/files-0.4.0" ]' 20 || fail "the release folder was not removed"
# A relaunch would be started by the apply script: once it and anything it started are
# gone, started.txt would be there.
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "the apply script did not end"
[ -e "$prog/started.txt" ] && fail "the program was started without relaunch"
# A copy that fails half-way (a folder stands where a file of the release goes): the
# release folder is removed all the same.
out=$(stage 0.4.0 "$base/files/good.zip" "$good" "$size" | grep -v '^staging')
[ "$out" = "staged" ] || fail "staging before the failing copy: $out"
rm -f "$prog/NEW.txt"
mkdir "$prog/NEW.txt"
out=$(wrun "$prog/updatecheck.exe" apply self 0 | tr -d '\r')
[ "$(echo "$out" | tail -n 1)" = "launched" ] || fail "apply with a failing copy: $out"
wait_for '[ -z "$(own_pids "powershell|BrinewickDemo")" ]' 30 || fail "the apply script did not end"
rmdir "$prog/NEW.txt"
[ -e "$staging/files-0.4.0" ] && fail "a failed copy left the release folder behind"
# A program folder that cannot be written (here a folder stands where the write check's
# file would go): nothing is launched, the staged release stays, the reason is reported.
out=$(stage 0.4.0 "$base/files/good.zip" "$good" "$size" | grep -v '^staging')
[ "$out" = "staged" ] || fail "third staging: $out"
mkdir "$prog/update-write-check.tmp"
n0=$(wc -l < "$calls")
out=$(wrun "$prog/updatecheck.exe" apply self 1 | tr -d '\r')
rmdir "$prog/update-write-check.tmp"
echo "$out" | grep -q 'report: update: the program folder cannot be written; the update is not applied' ||
    fail "unwritable program folder: $out"
[ "$(echo "$out" | tail -n 1)" = "not launched" ] || fail "unwritable program folder: $out"
[ "$(wc -l < "$calls")" = "$n0" ] || fail "the apply script ran for an unwritable folder"
[ -f "$staging/files-0.4.0/BrinewickDemo.exe" ] || fail "the staged release was lost"

# updateNow on a window standing for the main one. Ready, but the folder cannot be written:
# nothing is launched, so the window stays and the release still waits for the exit.
mkdir "$prog/update-write-check.tmp"
n0=$(wc -l < "$calls")
out=$(wrun "$prog/updatecheck.exe" trynow 0.4.0 | tr -d '\r')
rmdir "$prog/update-write-check.tmp"
echo "$out" | grep -qx 'kept window open tried \[0.4.0\] at exit 1' || fail "updateNow, unwritable folder: $out"
[ "$(wc -l < "$calls")" = "$n0" ] || fail "the apply script ran for an unwritable folder"
# Nothing staged: the program's own executable starts again with --relaunch and this
# process's id, and the window is closed.
rm -f "$prog/relaunched.txt"
out=$(wrun "$prog/updatecheck.exe" trynow | tr -d '\r')
echo "$out" | grep -qx 'ended window gone tried \[0.4.0\] at exit 0' || fail "updateNow, nothing staged: $out"
wait_for '[ -s "$prog/relaunched.txt" ]' 20 || fail "the program was not started again"
tr -d '\r' < "$prog/relaunched.txt" | grep -qx 'relaunched [0-9][0-9]*' || fail "the relaunch: $(cat "$prog/relaunched.txt")"
# Ready and writable: the apply script with the restart, and the window is closed.
rm -f "$prog/started.txt"
out=$(wrun "$prog/updatecheck.exe" trynow 0.4.0 | tr -d '\r')
echo "$out" | grep -qx 'ended window gone tried \[0.4.0\] at exit 0' || fail "updateNow, ready: $out"
wait_for '[ -s "$prog/started.txt" ]' 40 || fail "the new program was not started by updateNow"
echo "PASS"
