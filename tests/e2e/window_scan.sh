#!/usr/bin/env bash
# The real window scan under Wine: real top-level windows opened by a helper program are
# seen in Z order with their rectangles, moving windows get movement and velocity, hidden,
# minimised, untitled, tool and too-narrow windows are not rocks, and a window in front
# splits the ledge of the window behind it.
set -uo pipefail

: "${BW_BIN:?BW_BIN must name the build folder}"
TW="$BW_BIN/tests/testwindows.exe"
WS="$BW_BIN/tests/windowscan.exe"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
for f in "$TW" "$WS"; do
    [[ -f "$f" ]] || { echo "missing $f"; exit 1; }
done

work=$(mktemp -d /tmp/window_scan.XXXXXX)
twCmd="$work/tw.cmd" twStatus="$work/tw.status" wsCmd="$work/ws.cmd" wsOut="$work/ws.out"
: > "$twCmd"; : > "$wsCmd"
passed=0 failed=0
twPid="" wsPid=""

cleanup() {
    echo quit >> "$twCmd"; echo quit >> "$wsCmd"
    for pid in $twPid $wsPid; do
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill "$pid" 2>/dev/null
    done
    if (( failed > 0 )); then echo "--- scanner output"; cat "$wsOut"; fi
    rm -rf "$work"
}
trap cleanup EXIT

check() {  # check <name> <condition result 0/1>
    if [[ "$2" == 0 ]]; then passed=$((passed + 1)); echo "ok - $1"
    else failed=$((failed + 1)); echo "FAIL - $1"; fi
}

wait_for() {  # wait_for <file> <exact line> [seconds]
    local deadline=$((SECONDS + ${3:-60}))
    while (( SECONDS < deadline )); do
        grep -qxF -- "$2" "$1" 2>/dev/null && return 0
        sleep 0.1
    done
    echo "timed out waiting for '$2' in $1"; return 1
}

scans=0
scan() {  # runs one scan; its lines go to $work/scanN
    scans=$((scans + 1))
    echo scan >> "$wsCmd"
    wait_for "$wsOut" "end $scans" || exit 1
    sed -n "/^scan $scans /,/^end $scans\$/p" "$wsOut" > "$work/scan$scans"
}
cmds=0
send_cmd() {  # sends one command to the window helper and waits until it is carried out
    cmds=$((cmds + 1))
    echo "$1" >> "$twCmd"
    wait_for "$twStatus" "done $cmds" || exit 1
}
# "title rect" of our windows in scan order; untitled ones show as "- rect".
order() {
    grep '^window ' "$work/scan$1" | grep 'class=BrinewickTestWindow' |
        sed -E 's/.*rect=([^ ]*) class=[^ ]* title=(.*)$/\2 \1/; s/^ /- /'
}
field() {  # field <scan> <title> <move|vel>
    grep '^window ' "$work/scan$1" | grep -E "title=$2\$" | sed -E "s/.* $3=([^ ]*) .*/\1/"
}

# Created in this order, each in front of the previous: the last is frontmost.
wine "$TW" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Rear@100,300,900,700" \
    "Front@300,200,500,600" \
    "@400,100,800,500" \
    "Tool@50,50,400,400@t" \
    "Thin@1200,300,1230,600@p" \
    "Mover@1000,500,1500,800" \
    "Hidden@1300,100,1700,400" \
    "@1600,600,1900,900@a" \
    "Desk@0,0,1920,1080@pwh" &
twPid=$!
wait_for "$twStatus" "ready 9" || exit 1
wine "$WS" "$(winepath -w "$wsCmd")" "$(winepath -w "$wsOut")" &
wsPid=$!
wait_for "$wsOut" "ready" || exit 1

scan
expected=$'- 1600,600,1900,900\nHidden 1300,100,1700,400\nMover 1000,500,1500,800\nFront 300,200,500,600\nRear 100,300,900,700'
got=$(order 1)
[[ "$got" == "$expected" ]]; check "windows in Z order with their rectangles (got: ${got//$'\n'/; })" $?
! grep -q 'title=Tool$' "$work/scan1"; check "tool window is not a rock" $?
! grep -q 'title=Thin$' "$work/scan1"; check "30 px wide window is not counted" $?
! grep -q 'rect=400,100,800,500 ' "$work/scan1"; check "untitled window is not a rock" $?
grep -qx 'ledge 300 500 200 title=Front' "$work/scan1"; check "front window has its ledge" $?
grep -qx 'ledge 100 300 300 title=Rear' "$work/scan1" && grep -qx 'ledge 500 900 300 title=Rear' "$work/scan1"
check "front window splits the rear window's ledge" $?
[[ $(grep -c 'title=Rear$' "$work/scan1") == 3 ]]; check "rear ledge has exactly two parts" $?
[[ "$(field 1 Mover move)" == "0,0" && "$(field 1 Mover vel)" == "0,0" ]]
check "first sight has zero movement" $?

# Move by (+40, -20) between two scans.
send_cmd "move 5 1040 480"
scan
dt=$(sed -nE '1s/.* dt=([^ ]*) .*/\1/p' "$work/scan2")
[[ "$(field 2 Mover move)" == "40,-20" ]]; check "moved window's movement is its displacement (got $(field 2 Mover move))" $?
vel=$(field 2 Mover vel)
awk -v v="$vel" -v dt="$dt" 'BEGIN { split(v, a, ","); ex = 40 / dt * 0.4; ey = -20 / dt * 0.4;
    exit !(a[1] > ex * 0.999 && a[1] < ex * 1.001 && a[2] < ey * 0.999 && a[2] > ey * 1.001) }'
check "velocity is 40 % of the displacement rate (vel $vel, dt $dt)" $?
[[ "$(field 2 Front move)" == "0,0" ]]; check "windows that stayed have no movement" $?
grep -q 'rect=1040,480,1540,780 class=BrinewickTestWindow title=Mover$' "$work/scan2"
check "moved window's new rectangle" $?

scan
dt3=$(sed -nE '1s/.* dt=([^ ]*) .*/\1/p' "$work/scan3")
vel3=$(field 3 Mover vel)
[[ "$(field 3 Mover move)" == "0,0" ]] && awk -v a="$vel" -v b="$vel3" 'BEGIN {
    split(a, p, ","); split(b, q, ","); exit !(q[1] > p[1] * 0.599 && q[1] < p[1] * 0.601) }'
check "resting window's velocity decays to 60 % (before $vel, now $vel3)" $?

# Resizing at the right and bottom edges is not movement.
send_cmd "size 0 900 500"
scan
[[ "$(field 4 Rear move)" == "0,0" && "$(field 4 Rear vel)" == "0,0" ]] &&
    grep -q 'rect=100,300,1000,800 class=BrinewickTestWindow title=Rear$' "$work/scan4"
check "resize at right/bottom keeps zero movement" $?

send_cmd "min 5"
send_cmd "hide 6"
scan
! grep -q 'title=Mover$' "$work/scan5"; check "minimised window drops out" $?
! grep -q 'title=Hidden$' "$work/scan5"; check "hidden window drops out" $?
grep -q 'title=Front$' "$work/scan5"; check "the others stay" $?

send_cmd "restore 5"
send_cmd "move 5 1100 450"
scan
grep -q 'rect=1100,450,1600,750 class=BrinewickTestWindow title=Mover$' "$work/scan6" &&
    [[ "$(field 6 Mover move)" == "0,0" && "$(field 6 Mover vel)" == "0,0" ]]
check "window back from minimised starts with zero velocity" $?

# Bring the rear window to the front: its ledge is now whole and cuts the other one.
send_cmd "top 0"
scan
[[ "$(order 7 | head -n1)" == "Rear 100,300,1000,800" ]]; check "raised window is first" $?
grep -qx 'ledge 100 1000 300 title=Rear' "$work/scan7"; check "raised window's ledge is whole" $?

# A desktop window ("WorkerW") over the whole monitor, just behind Mover: the scan stops
# there, so Front behind it is ignored; a smaller one is only skipped.
send_cmd "show 8"
send_cmd "below 8 5"
scan
got=$(order 8 | tr '\n' ';')
[[ "$got" == "Rear 100,300,1000,800;- 1600,600,1900,900;Mover 1100,450,1600,750;" ]]
check "windows behind a full-monitor desktop window are ignored (got: $got)" $?
! grep -q 'class=WorkerW' "$work/scan8"; check "the desktop window itself is no rock" $?
send_cmd "size 8 1000 700"
scan
[[ "$(order 9 | tail -n1)" == "Front 300,200,500,600" ]] && ! grep -q 'class=WorkerW' "$work/scan9"
check "a desktop window smaller than the monitor is skipped, not a stop" $?
send_cmd "hide 8"

# The desktop click test: on a window no, on the bare desktop yes.
echo "click 400 400" >> "$wsCmd"
echo "click 1800 50" >> "$wsCmd"
wait_for "$wsOut" "click 1800 50 desktop=1" 20; check "a click on the bare desktop is a desktop click" $?
grep -qx 'click 400 400 desktop=0' "$wsOut"; check "a click on a window is not" $?

# What the platform offers here (reported, for the record).
echo probe >> "$wsCmd"
wait_for "$wsOut" "end probe" || exit 1
grep '^fact \|^log ' "$wsOut" | sed 's/^/  /'
grep -q '^fact monitor .*primary=1' "$wsOut"; check "monitor enumeration finds the primary monitor" $?
grep -qE '^fact appbar registered=1 strip=0,[0-9]+,[0-9]+,[0-9]+ .* quiet=1$' "$wsOut"
check "desktop toolbar registers, and its own echo is ignored" $?
[[ $(grep -c 'DWMWA_EXTENDED_FRAME_BOUNDS' "$wsOut") -le 1 ]]; check "a missing DWM attribute is reported once" $?

echo "$passed passed, $failed failed"
(( failed == 0 ))
