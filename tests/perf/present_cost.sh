#!/usr/bin/env bash
# What a layered present costs under Wine by the size of its dirty rectangle and by the
# number of presents a frame (tests/helpers/presentcost_win.cpp), with what Xvfb and the
# compositor spent meanwhile, on a private 1920 x 1080 desktop. Not part of ./test.
#
#   tests/perf/present_cost.sh [frames per case]
set -u
cd "$(dirname "$0")/../.."
. scripts/prereqs.sh
frames=${1:-150}
bin=$PWD/build/windows/tests
[ -f "$bin/presentcost.exe" ] || bw_build windows || exit 1
trap bw_stop_desktop EXIT
bw_start_desktop
bw_warm_desktop "$bin/wincheck.exe"
hz=$(getconf CLK_TCK)
ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
run() {  # width height count each|one
    local x0 c0 x1 c1 line
    x0=$(ticks "$BW_XVFB_PID") c0=$(ticks "$BW_XCOMPMGR_PID")
    line=$(wine "$bin/presentcost.exe" "$@" "$frames" 2>/dev/null | tr -d '\r')
    x1=$(ticks "$BW_XVFB_PID") c1=$(ticks "$BW_XCOMPMGR_PID")
    awk -v l="$line" -v x=$((x1 - x0)) -v c=$((c1 - c0)) -v hz="$hz" -v f="$frames" \
        'BEGIN { printf "%s | Xvfb %.2f ms/frame, xcompmgr %.2f ms/frame\n", l, 1000 * x / hz / f, 1000 * c / hz / f }'
}
echo "== one present a frame, by dirty rectangle"
run 0 0 1 one            # no dirty rectangle: the whole window
run 1920 1080 1 one
run 1920 540 1 one
run 1920 270 1 one
run 1920 110 1 one
run 1920 16 1 one
run 64 64 1 one
echo "== several boxes a frame: a present each, or one around them all"
for n in 2 4 8; do
    run 64 64 "$n" each
    run 64 64 "$n" one
done
run 1920 110 2 each
run 1920 110 2 one
