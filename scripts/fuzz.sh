#!/usr/bin/env bash
# Runs the fuzz targets at length (not part of ./test):
#
#   scripts/fuzz.sh [-n INPUTS] [-j PARALLEL] [-t SECONDS] [TARGET...]
#
# -n  inputs per target (default 10000000)
# -j  targets run at once (default: half the cores)
# -t  stop each target after this many seconds even if it has not run -n inputs
# TARGET names (json, bridge, manifest, save, name, cmdline, wav, canvas); default all.
#
# Each target starts from its committed corpus (tests/fuzz/corpus/NAME) and keeps what it
# finds in build/native-fuzz/fuzz-corpus/NAME, so a second run goes on from there. Prints
# inputs run and inputs per second per target, and for a crash the input's saved path.
# Exits non-zero when any target crashed, leaked or broke a property.
set -u
cd "$(dirname "$0")/.."
. scripts/prereqs.sh

runs=10000000
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -lt 1 ] && jobs=1
seconds=0
while getopts "n:j:t:h" opt; do
    case $opt in
        n) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        t) seconds=$OPTARG ;;
        *) sed -n '2,14p' "$0"; exit 2 ;;
    esac
done
shift $((OPTIND - 1))

bw_install_prereqs || { echo "could not install the prerequisites"; exit 1; }
bw_build native-fuzz || { echo "fuzz build failed"; exit 1; }

bin=build/native-fuzz/tests/fuzz
out=build/native-fuzz
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
    for f in tests/fuzz/*_fuzz.cpp; do
        n=$(basename "$f" _fuzz.cpp)
        targets+=("$n")
    done
fi
for t in "${targets[@]}"; do
    [ -x "$bin/${t}_fuzz" ] || { echo "no fuzz target '$t'"; exit 2; }
done
mkdir -p "$out/fuzz-logs" "$out/fuzz-crashes"

run_one() {
    local t=$1 corpus=$out/fuzz-corpus/$1
    mkdir -p "$corpus"
    local args=(-runs="$runs" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$out/fuzz-crashes/$t-")
    [ "$seconds" -gt 0 ] && args+=(-max_total_time="$seconds")
    [ -f "tests/fuzz/$t.dict" ] && args+=(-dict="tests/fuzz/$t.dict")
    "$bin/${t}_fuzz" "${args[@]}" "$corpus" "tests/fuzz/corpus/$t" >"$out/fuzz-logs/$t.log" 2>&1
    echo $? >"$out/fuzz-logs/$t.rc"
}

report() {
    local t=$1 rc=$2 log=$out/fuzz-logs/$1.log
    local units rate time
    units=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    time=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$log" | tail -1)
    if [ "$rc" -eq 0 ]; then
        printf '%-9s %10s inputs  %7s inputs/s  %6s s  clean\n' "$t" "${units:-?}" "${rate:-?}" "${time:-?}"
    else
        printf '%-9s CRASH after %s inputs (exit %s), log %s\n' "$t" "${units:-?}" "$rc" "$log"
        grep -m3 -E "^==[0-9]+==ERROR|runtime error|fuzz property broken|^SUMMARY" "$log" | sed 's/^/    /'
        sed -n 's/.*Test unit written to \(.*\)$/    input saved at \1/p' "$log"
    fi
}

echo "== fuzzing ${targets[*]}: $runs inputs each, $jobs at a time"
status=0
for t in "${targets[@]}"; do
    rm -f "$out/fuzz-logs/$t.rc"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n; done
    run_one "$t" &
done
wait
for t in "${targets[@]}"; do
    rc=$(cat "$out/fuzz-logs/$t.rc" 2>/dev/null || echo 1)
    [ "$rc" -ne 0 ] && status=1
    report "$t" "$rc"
done
exit $status
