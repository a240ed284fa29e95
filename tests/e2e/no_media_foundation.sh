#!/usr/bin/env bash
# A Windows edition without Media Foundation (its libraries switched off in Wine): the
# program starts, `--quit` ends it, the aquarium draws, and the video modes end with their
# "encoder not available" code 4 naming the missing libraries, on the console and in app.log.
. "$(dirname "$0")/lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mfplat,mfreadwrite=d"
dir=$(mktemp -d)
trap 'cleanup_instance; rm -rf "$dir"' EXIT
w() { winepath -w "$1"; }

wrun "$BW_EXE" --quit
rc=$?
[ "$rc" -eq 0 ] || fail "--quit without Media Foundation exited $rc"

( wrun "$BW_EXE"; echo $? > "$dir/rc" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window without Media Foundation"
wait_frames 10 >/dev/null || fail "the aquarium drew no frames without Media Foundation"
wrun "$BW_EXE" --quit
wait_for "[ -s '$dir/rc' ]" 30 || fail "the run did not end after --quit"
[ "$(cat "$dir/rc")" = 0 ] || fail "the run ended with $(cat "$dir/rc")"

for mode in "--make-video $(w "$dir/v.mp4") novoice" "--make-short $(w "$dir/s.mp4") $(w "$dir")"; do
    # shellcheck disable=SC2086
    wine "$BW_EXE" $mode </dev/null >"$dir/out.raw" 2>&1
    rc=$?
    tr -d '\r' < "$dir/out.raw" | grep '^Brinewick:' > "$dir/out"
    [ "$rc" -eq 4 ] || { cat "$dir/out"; fail "${mode%% *} exited $rc, wanted 4"; }
    grep -q "the video encoder is not available here" "$dir/out" &&
        grep -q "loading Media Foundation (mfplat.dll, mfreadwrite.dll)" "$dir/out" ||
        { cat "$dir/out"; fail "${mode%% *} did not say Media Foundation is missing"; }
done
ls "$dir"/*.mp4* >/dev/null 2>&1 && fail "a video file was left behind"
appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
log="$(winepath -u "$appdata\\Brinewick" 2>/dev/null)/app.log"
grep -a "ERROR" "$log" | grep -q "loading Media Foundation" ||
    fail "the missing Media Foundation is not in app.log"
echo "PASS"
