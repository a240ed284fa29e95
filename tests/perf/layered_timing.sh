#!/usr/bin/env bash
# Speed of the layered presenter under Wine at the private desktop's 1920 x 1080: a
# minimal CPU-drawn program, the program's own path with the normal tank and the heaviest
# one, and a tank hidden behind a window, each measured in the same run (not part of
# ./test: the numbers depend on the machine).
#
#   tests/perf/layered_timing.sh [seconds per phase]
set -u
cd "$(dirname "$0")/../.."
. scripts/prereqs.sh
seconds=${1:-5}
[ -f build/windows/tests/layeredtiming.exe ] || bw_build windows || exit 1
trap bw_stop_desktop EXIT
bw_start_desktop
bw_warm_desktop build/windows/tests/wincheck.exe
echo "== normal tank (8 young fish)"
wine build/windows/tests/layeredtiming.exe "$seconds" 8 0 2>/dev/null
echo "== heaviest tank (30 fish, 10 crabs)"
wine build/windows/tests/layeredtiming.exe "$seconds" 30 10 2>/dev/null
