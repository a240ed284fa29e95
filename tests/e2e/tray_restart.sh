#!/usr/bin/env bash
# The shell restarts: it loses the icon and announces "TaskbarCreated"; the program adds
# the icon again, without the start-up balloon, and it answers the right button as before.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
trap 'cleanup_instance; rm -rf "$work"' EXIT
rcfile="$work/rc"

rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
wait_for "grep -q 'tray icon' '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 30 ||
    fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
[ "$(grep -c 'tray icon added, balloon: Brinewick is running' "$diag")" -eq 1 ] ||
    fail "the start did not add the icon with its balloon"

helper wincheck untray || fail "the icon was not in the shell"
helper wincheck untray && fail "the icon is still in the shell after its removal"
helper wincheck taskbar || fail "TaskbarCreated could not be posted"
wait_for "[ \$(grep -c 'tray icon' '$diag') -ge 2 ]" 20 || fail "the icon was not added again"
again=$(grep 'tray icon' "$diag" | tail -1 | tr -d '\r')
echo "after the restart: $again"
[ "$again" = "tray icon added" ] || fail "added again as [$again], not without balloon"
helper wincheck untray || fail "the icon added again is not in the shell"
helper wincheck taskbar
wait_for "[ \$(grep -c 'tray icon' '$diag') -ge 3 ]" 20 || fail "the icon was not added a second time"

wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ "$(cat "$rcfile" 2>/dev/null)" = 0 ] || fail "the program did not end with 0"
echo "PASS"
