#!/usr/bin/env bash
# A normal run shows the overlay: compared with a screenshot taken before the start, the
# tank appears where the desktop is bare, while a real window in front keeps every one of
# its pixels; --quit then ends the program with 0.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
rcfile="$work/rc"

# One real window, a third of the screen, in front of the desktop.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Rock@600,300,1200,750" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twStatus'" 30 || fail "the helper window did not open"
sleep 2
import -window root "$work/before.png" || fail "no screenshot"

( wrun "$BW_EXE" >/dev/null; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
sleep 25  # under Wine a frame takes a while; let the fish swim in
import -window root "$work/after.png" || fail "no screenshot"

# Pixels that changed: outside the window (the tank) and inside it (must be none).
for shot in before after; do
    convert "$work/$shot.png" -fill black -draw "rectangle 600,300 1199,749" "$work/$shot-out.png"
    convert "$work/$shot.png" -crop 560x380+620+350 +repage "$work/$shot-in.png"
done
outside=$(compare -metric AE -fuzz 2% "$work/before-out.png" "$work/after-out.png" null: 2>&1)
inside=$(compare -metric AE -fuzz 2% "$work/before-in.png" "$work/after-in.png" null: 2>&1)
echo "changed pixels: outside the window $outside, inside $inside"
[ "${outside%%.*}" -gt 200 ] 2>/dev/null || fail "the tank did not show where the desktop is bare"
[ "${inside%%.*}" -eq 0 ] 2>/dev/null || fail "the overlay drew over the real window"

wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ -s "$rcfile" ] || fail "--quit did not end the program"
[ "$(cat "$rcfile")" -eq 0 ] || fail "exit code $(cat "$rcfile") after --quit"
echo "PASS"
