#!/usr/bin/env bash
# Runs one fuzz target for a fixed number of inputs over its committed corpus:
#   run_one.sh PROGRAM NAME RUNS OUTDIR
# New inputs land in OUTDIR/work/NAME (emptied first), a crashing input in OUTDIR/crashes.
# Exits non-zero on any crash, leak, sanitizer report or time-out of one input.
set -u
prog=$1 name=$2 runs=$3 out=$4
here=$(cd "$(dirname "$0")" && pwd)
work=$out/work/$name
rm -rf "$work"
mkdir -p "$work" "$out/crashes"
args=(-runs="$runs" -seed=1 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
      -artifact_prefix="$out/crashes/$name-")
[ -f "$here/$name.dict" ] && args+=(-dict="$here/$name.dict")
"$prog" "${args[@]}" "$work" "$here/corpus/$name"
