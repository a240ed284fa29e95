#!/usr/bin/env bash
# A system without Direct3D 11, DXGI and Direct2D (their libraries
# switched off in Wine): the aquarium, which presents through layered windows here, still
# starts, draws and ends with 0, since those libraries are loaded only when used, and the
# CPU snapshot is still made; the Direct2D snapshot says it cannot start the graphics and
# ends with 1 (a missing library answers its reason, never success with nothing made).
. "$(dirname "$0")/lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;d3d11,dxgi,d2d1=d"
dir=$(mktemp -d)
trap 'cleanup_instance; rm -rf "$dir"' EXIT
w() { winepath -w "$1"; }

( wrun "$BW_EXE"; echo $? > "$dir/rc" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window without Direct3D"
wait_frames 10 >/dev/null || fail "the aquarium drew no frames without Direct3D"
wrun "$BW_EXE" --quit
wait_for "[ -s '$dir/rc' ]" 30 || fail "the run did not end after --quit"
[ "$(cat "$dir/rc")" = 0 ] || fail "the run ended with $(cat "$dir/rc")"

wrun "$BW_EXE" --snapshot "$(w "$dir/cpu.png")" --cpu
rc=$?
[ "$rc" -eq 0 ] && [ -s "$dir/cpu.png" ] || fail "the CPU snapshot failed ($rc)"

appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
log="$(winepath -u "$appdata\\Brinewick" 2>/dev/null)/app.log"
# Wine's debugger would keep a crashed run waiting: the timeout ends it.
timeout 60 wine "$BW_EXE" --snapshot "$(w "$dir/d2d.png")" </dev/null >"$dir/out.raw" 2>&1
rc=$?
text="the graphics could not be started"
[ "$rc" -eq 1 ] || fail "the Direct2D snapshot without Direct2D ended with $rc, wanted 1"
tr -d '\r' < "$dir/out.raw" | grep -qF "Brinewick: $text" || fail "the Direct2D snapshot did not say \"$text\""
grep -a ERROR "$log" | grep -qF "$text" || fail "no \"$text\" in app.log"
[ ! -s "$dir/d2d.png" ] || fail "a Direct2D snapshot was written without Direct2D"
echo "PASS"
