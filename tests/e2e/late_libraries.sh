#!/usr/bin/env bash
# The libraries for web requests, signatures and text (winhttp, bcrypt, dwrite) are loaded
# on their first call, not at process start: with them switched off in Wine the aquarium
# still starts, draws, saves at the end and ends with 0, since a run that nobody touches
# calls none of them (no endpoint is built in here, no text is on screen).
. "$(dirname "$0")/lib.sh"
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winhttp,bcrypt,dwrite=d"
dir=$(mktemp -d)
trap 'cleanup_instance; rm -rf "$dir"' EXIT

appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
save="$(winepath -u "$appdata\\Brinewick" 2>/dev/null)/save.ini"
rm -f "$save"

# Wine's debugger would keep a run that touched a missing library waiting: timeout ends it.
( timeout 120 wine "$BW_EXE" </dev/null >/dev/null 2>&1; echo $? > "$dir/rc" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window without winhttp, bcrypt and dwrite"
wait_frames 30 >/dev/null || fail "the aquarium drew no frames without winhttp, bcrypt and dwrite"
wrun "$BW_EXE" --quit
wait_for "[ -s '$dir/rc' ]" 30 || fail "the run did not end after --quit"
[ "$(cat "$dir/rc")" = 0 ] || fail "the run ended with $(cat "$dir/rc")"
[ -s "$save" ] || fail "no save file was written at the end"
echo "PASS"
