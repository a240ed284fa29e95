#!/usr/bin/env bash
# Runs the fuzz targets at length (not part of ./test):
#
#   scripts/fuzz.sh [-n INPUTS] [-j PARALLEL] [-w WORKERS] [-t SECONDS] [TARGET...]
#
# -n  inputs per target (default 10000000)
# -j  targets run at once (default: half the cores)
# -w  processes per target, sharing its corpus and splitting its inputs (default 1), so a
#     slow target reaches -n in a fraction of the time
# -t  stop each target after this many seconds even if it has not run -n inputs
# TARGET names (json, bridge, manifest, save, name, cmdline, wav, canvas); default all.
#
# Each target starts from its committed corpus (tests/fuzz/corpus/NAME) and keeps what it
# finds in build/native-fuzz/fuzz-corpus/NAME, so a second run goes on from there. Prints
# inputs run and inputs per second per target, and for a crash the input's saved path.
# Exits non-zero when any target crashed, leaked or broke a property.
set -u
cd "$(dirname "$0")/.." || exit 1
. scripts/prereqs.sh

runs=10000000
jobs=$(( $(nproc) / 2 ))
[ "$jobs" -lt 1 ] && jobs=1
seconds=0
workers=1
while getopts "n:j:w:t:h" opt; do
    case $opt in
        n) runs=$OPTARG ;;
        j) jobs=$OPTARG ;;
        w) workers=$OPTARG ;;
        t) seconds=$OPTARG ;;
        *) sed -n '2,16p' "$0"; exit 2 ;;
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

# One worker: worker 0 logs to NAME.log, the others to NAME.K.log.
run_worker() {
    local t=$1 k=$2 n=$3 corpus=$out/fuzz-corpus/$1 log=$out/fuzz-logs/$1.log
    [ "$k" -gt 0 ] && log=$out/fuzz-logs/$t.$k.log
    local args=(-runs="$n" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
                -artifact_prefix="$out/fuzz-crashes/$t-")
    [ "$seconds" -gt 0 ] && args+=(-max_total_time="$seconds")
    [ -f "tests/fuzz/$t.dict" ] && args+=(-dict="tests/fuzz/$t.dict")
    # Each worker draws its own random inputs; they meet in the shared corpus folder,
    # which libFuzzer reloads now and then.
    [ "$k" -gt 0 ] && args+=(-seed=$((k * 7919 + 1)))
    "$bin/${t}_fuzz" "${args[@]}" "$corpus" "tests/fuzz/corpus/$t" >"$log" 2>&1
}

run_one() {
    local t=$1 k pids=() rc=0
    mkdir -p "$out/fuzz-corpus/$t"
    rm -f "$out/fuzz-logs/$t".*.log
    local each=$(( (runs + workers - 1) / workers ))
    for ((k = 0; k < workers; ++k)); do
        run_worker "$t" "$k" "$each" &
        pids+=($!)
    done
    for p in "${pids[@]}"; do wait "$p" || rc=$?; done
    echo $rc >"$out/fuzz-logs/$t.rc"
}

report() {
    local t=$1 rc=$2 log=$out/fuzz-logs/$1.log
    local logs=("$log") units=0 rate=0 time=0 l u r s
    for l in "$out/fuzz-logs/$t".*.log; do [ -f "$l" ] && logs+=("$l"); done
    # Inputs add up over the workers, and so does the rate; the time is the slowest's.
    for l in "${logs[@]}"; do
        u=$(sed -n 's/^stat::number_of_executed_units: *//p' "$l" | tail -1)
        r=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$l" | tail -1)
        s=$(sed -n 's/^Done [0-9]* runs in \([0-9]*\) second.*/\1/p' "$l" | tail -1)
        units=$((units + ${u:-0}))
        rate=$((rate + ${r:-0}))
        [ "${s:-0}" -gt "$time" ] && time=$s
    done
    if [ "$rc" -eq 0 ]; then
        printf '%-9s %10s inputs  %7s inputs/s  %6s s  clean\n' "$t" "$units" "$rate" "$time"
    elif [ "$rc" -eq 72 ] && ! grep -q -E "^==[0-9]+==ERROR|runtime error|fuzz property broken|deadly signal" "${logs[@]}"; then
        # libFuzzer's exit code when it is interrupted (Ctrl+C): stopped early, nothing found.
        printf '%-9s %10s inputs  %7s inputs/s  %6s s  stopped early, clean so far\n' "$t" "$units" "$rate" "$time"
    else
        printf '%-9s CRASH after %s inputs (exit %s), log %s\n' "$t" "$units" "$rc" "${logs[*]}"
        for l in "${logs[@]}"; do
            grep -m3 -E "^==[0-9]+==ERROR|runtime error|fuzz property broken|^SUMMARY" "$l" | sed 's/^/    /'
            sed -n 's/.*Test unit written to \(.*\)$/    input saved at \1/p' "$l"
        done
    fi
}

echo "== fuzzing ${targets[*]}: $runs inputs each, $jobs at a time, $workers process(es) each"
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
