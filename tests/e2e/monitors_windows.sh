#!/usr/bin/env bash
# Windows on the second of two monitors (`monitor=all`): crabs land on a window there, ride
# it while it glides and are thrown off when it shakes; a full-screen window in front on
# the second monitor hides that monitor's view only, the first keeps drawing, and the view
# comes back when the window goes. Then the visibility probe on this desktop, and with the
# shorter monitor placed left of the primary: the marker is read back and the run ends 0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../helpers/monitors_lib.sh"
twCmd="$work/tw.cmd" twStatus="$work/tw.status"
: > "$twCmd"
twPid=""
trap 'stop_helper "$twCmd" "$twPid"; monitors_cleanup' EXIT

write_save all crabCount=10
# A wide window on the second monitor, and a hidden one that covers all of it.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Rock@1960,420,3160,700" "Game@1920,0,3200,1024@ph" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 2' '$twStatus'" 30 || fail "the helper windows did not open"
start_aquarium
wait_views "0 0 1920 1080|1920 0 3200 1024" || fail "the views are $(views_line)"
lines="$work/lines"
snapshot() { tr -d '\r' < "$diag" 2>/dev/null | sed '1s/^\xEF\xBB\xBF//' > "$lines"; }
wait_for "grep -q 'lands on window' '$diag'" 120 || {
    snapshot; grep crab "$lines" | sed 's/^/    /'; fail "no crab landed on the window on the second monitor"; }
snapshot
grep 'lands on window' "$lines" | awk -F'at ' '{split($2, p, ","); if (p[1] < 1960 || p[1] > 3160) bad = 1} END {exit bad}' ||
    fail "a crab landed on a window away from the second monitor's: $(grep 'lands on window' "$lines")"
before=$(wc -l < "$lines")

cmds=0
send() {
    cmds=$((cmds + 1))
    echo "$1" >> "$twCmd"
    wait_for "grep -qx 'done $cmds' '$twStatus'" 120 || fail "the helper did not carry out '$1'"
}
send "glide 0 0 1 150"      # 150 px down, slowly: the crabs ride along
wait_frames +30 20 >/dev/null
snapshot
glided=$(wc -l < "$lines")
# To and fro, 600 px each way at 3750 px/s (above the throw-off speed at scales up to 2),
# in legs long enough for a tank that looks at the windows only now and then, ending where
# it started.
send "shake 0 60 80 10"
wait_frames +30 20 >/dev/null
snapshot
sed 's/^/    /' "$lines" | grep crab | tail -20
# A crab that stood on the window before the glide, did not leave it while it glided, and
# was thrown off it by the shake, on the second monitor.
rode=$(crabs_that_rode "$lines" "$before" "$glided")
echo "crabs that rode the window on the second monitor and were thrown off: $rode"
[ "$rode" -ge 1 ] 2>/dev/null || fail "no crab rode the window on the second monitor and tumbled off"

# The full-screen window in front on the second monitor.
send "hide 0"
send "show 1"
gid=$(xdotool search --name '^Game$' | head -1)
[ -n "$gid" ] || fail "xdotool cannot see the full-screen window"
xdotool windowfocus "$gid"
wait_for "[ \"\$(xdotool getwindowfocus getwindowname 2>/dev/null)\" = Game ]" 10 ||
    fail "the full-screen window did not take the focus"
# Drawn frames go on (the first view), and after them the second monitor shows the window
# alone: no strip along its bottom.
wait_frames +60 30 >/dev/null || fail "the first view stopped drawing"
# (A fish passing a column of the first strip takes the screenshot again.)
wait_for "shot '$work/full.png' monitors-windows-fullscreen && ! check_strip_quiet '$work/full.png' 1920 0 3200 1024 && check_strip_quiet '$work/full.png' 0 0 1920 1080" 20 ||
    ! check_strip_quiet "$work/full.png" 1920 0 3200 1024 ||
    fail "the second view still shows over the full-screen window"
check_strip "$work/full.png" 0 0 1920 1080
echo "full screen on the second monitor: its view hidden, the first drawn"

send "hide 1"
wait_for "shot '$work/back.png' monitors-windows-back && check_strip_quiet '$work/back.png' 1920 0 3200 1024 && check_strip_quiet '$work/back.png' 0 0 1920 1080" 20 ||
    check_strip_quiet "$work/back.png" 1920 0 3200 1024 ||
    fail "the second view did not come back after the full-screen window went"
check_strip "$work/back.png" 0 0 1920 1080
no_failures_logged
quit_aquarium

# The probe on this desktop, then with the shorter monitor left of the primary (the
# views' union then reaches below that monitor's bottom).
pdiag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-probe.txt"
probe() {
    rm -f "$pdiag"
    timeout 120 wine "$BW_EXE" --probe 2>/dev/null
    local rc=$?
    tr -d '\r' < "$pdiag" | grep -E '^ *(output|work area|probe:)' | sed 's/^/    /'
    [ "$rc" = 0 ] || fail "$1: --probe exited $rc"
    tr -d '\r' < "$pdiag" | grep -q '^probe: pixel B=2[0-9][0-9] G=[0-5]\?[0-9] R=2[0-9][0-9] A=[0-9]* (read 1)$' ||
        fail "$1: no magenta pixel read"
    [ "$(tr -d '\r' < "$pdiag" | grep -c '^   output ')" = 2 ] || fail "$1: the probe did not list two outputs"
}
probe "two monitors"
xrandr --output DUMMY0 --primary --mode 1920x1080 --pos 1280x0 --output DUMMY1 --mode "$second_mode" --pos 0x0
wait_for "outputs_are 1920x1080+1280+0 1280x1024+0+0" 20 || fail "the server did not take the layout"
wait_for "helper monitorlist | grep -q ' -1280 0 0 1024 '" 20 || fail "Wine does not see the monitor left of the primary"
probe "a shorter monitor left of the primary"
echo PASS
