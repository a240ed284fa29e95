#!/usr/bin/env bash
# What the live aquarium costs under Wine at 1920 x 1080, against minimal programs of the
# same kind measured in the same run on the same private desktop (Xvfb with xcompmgr):
#   - launch to the first changed pixel 4 px above the bottom of the screen
#     (tests/helpers/launchwatch_win.cpp, from CreateProcess);
#   - CPU of the program's process as a percentage of one core, and separately of Xvfb,
#     xcompmgr and Wine's own processes (wineserver, explorer), over a window of steady
#     frames;
#   - resident memory (VmRSS, the least and the largest of eight reads over a second: Wine
#     makes and frees a bitmap of the whole window on every layered present);
#   - then the launch alone, a few launches of each subject in turn (--launches, 12 by
#     default; 0 for none), as median and range: one launch varies by some 20 ms here.
# Subjects: the minimal strip program (a 110 px band across the width redrawn plus a 48 px
# disc, 30 frames/s), the minimal disc program (60 frames/s), and each program given, with
# an idle normal tank (a new user's) and with the heaviest one (30 grown fish, 10 crabs).
# Not part of ./test: the figures depend on the machine.
#
#   tests/perf/layered_cost.sh [--seconds N] [--rounds N] [--launches N] [LABEL=EXE ...]
#
# Without LABEL=EXE the program is build/windows/BrinewickDemo.exe ("program"); several
# builds given side by side are measured in the same run, round after round.
set -u
cd "$(dirname "$0")/../.."
. scripts/prereqs.sh
seconds=10 rounds=2 launches=12 exes=()
while [ $# -gt 0 ]; do
    case $1 in
        --seconds) seconds=$2; shift 2 ;;
        --rounds) rounds=$2; shift 2 ;;
        --launches) launches=$2; shift 2 ;;
        *=*) exes+=("$1"); shift ;;
        *) echo "usage: $0 [--seconds N] [--rounds N] [--launches N] [LABEL=EXE ...]" >&2; exit 2 ;;
    esac
done
[ ${#exes[@]} -gt 0 ] || exes=("program=$PWD/build/windows/BrinewickDemo.exe")
bin=$PWD/build/windows/tests
for h in minlayered launchwatch wincheck; do
    [ -f "$bin/$h.exe" ] || bw_build windows || exit 1
done
trap bw_stop_desktop EXIT
bw_start_desktop
bw_warm_desktop "$bin/wincheck.exe"
export BW_BIN=$PWD/build/windows BW_EXE=${exes[0]#*=}
. tests/e2e/lib.sh
hz=$(getconf CLK_TCK)

appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
# The save each run starts from: always day (the night's halos draw more), the welcome
# done, and for the heaviest tank 30 grown fish of every species and 10 crabs.
write_save() {
    rm -rf "$folder" && mkdir -p "$folder"
    {
        printf '[settings]\ndayNight=1\n'
        [ "$1" = heavy ] && printf 'crabCount=10\n'
        printf '[meta]\nwelcomeDone=1\n'
        if [ "$1" = heavy ]; then
            local species=(tangerine sky lemon sakura mint lavender clown neon angel puffer
                goldfish moon) i
            printf '[fish]\nn=30\n'
            for i in $(seq 0 29); do printf 's%d=%s\nm%d=30\n' "$i" "${species[i % 12]}" "$i"; done
        fi
    } | python3 tests/e2e/ini16.py write "$folder/save.ini"
}

ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo 0; }
sum_ticks() { local t=0 p; for p in "$@"; do t=$((t + $(ticks "$p"))); done; echo "$t"; }
rss_mb() {  # least and largest of eight reads over a second
    local p=$1 lo=999999 hi=0 v
    for _ in $(seq 8); do
        v=$(awk '/^VmRSS:/ { print $2 }' "/proc/$p/status" 2>/dev/null || echo 0)
        [ "$v" -lt "$lo" ] && lo=$v
        [ "$v" -gt "$hi" ] && hi=$v
        sleep 0.125
    done
    echo "$((lo / 1024)) $((hi / 1024))"
}
wine_pids() { own_pids 'wineserver|explorer\.exe' | tr '\n' ' '; }

# measure NAME KIND WINDOWS-COMMAND...: launches, waits 3 s, measures, leaves it running.
measure() {
    local name=$1 kind=$2 out pid t0 x0 c0 w0 t1 x1 c1 w1 f0 f1 mem others
    shift 2
    # The program started inherits the watcher's output: read it from a file, not a pipe
    # that stays open while the program runs.
    out=$(mktemp)
    wrun "$bin/launchwatch.exe" "$@" >"$out" &
    wait_line "$out" '^pid' 30
    local launch; launch=$(tr -d '\r' <"$out" | sed -n 's/^first pixel \([0-9]*\) ms$/\1/p')
    rm -f "$out"
    pid=""
    for _ in $(seq 50); do
        pid=$(own_pids "${kind}" | head -n 1)
        [ -n "$pid" ] && break
        sleep 0.1
    done
    [ -n "$pid" ] || { echo "$name: did not start"; return 1; }
    sleep 3
    others=$(wine_pids)
    [ "$kind" = BrinewickDemo ] && f0=$(helper wincheck frames +0 2)
    t0=$(ticks "$pid") x0=$(ticks "$BW_XVFB_PID") c0=$(ticks "$BW_XCOMPMGR_PID")
    # shellcheck disable=SC2086
    w0=$(sum_ticks $others)
    sleep "$seconds"
    t1=$(ticks "$pid") x1=$(ticks "$BW_XVFB_PID") c1=$(ticks "$BW_XCOMPMGR_PID")
    # shellcheck disable=SC2086
    w1=$(sum_ticks $others)
    local fps=""
    if [ "$kind" = BrinewickDemo ]; then
        f1=$(helper wincheck frames +0 2)
        fps=$(awk -v a="$f0" -v b="$f1" -v s="$seconds" 'BEGIN { printf "%.1f", (b - a) / s }')
    fi
    mem=$(rss_mb "$pid")
    pct() { awk -v d="$(($2 - $1))" -v hz="$hz" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / hz / s }'; }
    printf '%-28s launch %4s ms  CPU %5s %%  Xvfb %5s %%  xcompmgr %5s %%  wine %4s %%  RSS %s MB%s\n' \
        "$name" "${launch:-?}" "$(pct "$t0" "$t1")" "$(pct "$x0" "$x1")" "$(pct "$c0" "$c1")" \
        "$(pct "$w0" "$w1")" "${mem/ /-}" "${fps:+  $fps frames/s}"
    LAST_PID=$pid
}

stop_program() {
    wrun "$1" --quit
    wait_for "! helper wincheck mutex" 20
}
stop_minimal() {
    kill "$LAST_PID" 2>/dev/null
    wait_for "[ -z \"\$(own_pids minlayered)\" ]" 10
}

echo "layered cost at $(xdpyinfo | awk '/dimensions:/ { print $2 }'), $seconds s a window, $rounds rounds"
for r in $(seq "$rounds"); do
    echo "== round $r"
    measure "minimal strip+disc 30 Hz" minlayered "$(winepath -w "$bin/minlayered.exe")" strip 0 &&
        stop_minimal
    measure "minimal disc 60 Hz" minlayered "$(winepath -w "$bin/minlayered.exe")" disc 0 &&
        stop_minimal
    for e in "${exes[@]}"; do
        label=${e%%=*} exe=${e#*=}
        for tank in normal heavy; do
            write_save "$tank"
            measure "$label, $tank tank" BrinewickDemo "$(winepath -w "$exe")"
            stop_program "$exe"
        done
    done
done

# launch_ms KIND WINDOWS-COMMAND...: one launch to the first changed pixel, then stopped.
launch_ms() {
    local kind=$1 out ms
    shift
    out=$(mktemp)
    wrun "$bin/launchwatch.exe" "$@" >"$out" &
    wait_line "$out" '^pid' 30
    ms=$(tr -d '\r' <"$out" | sed -n 's/^first pixel \([0-9]*\) ms$/\1/p')
    rm -f "$out"
    wait_for "[ -n \"\$(own_pids $kind)\" ]" 10
    LAST_PID=$(own_pids "$kind" | head -n 1)
    LAST_MS=${ms:-?}
}
stats() { tr ' ' '\n' | grep -E '^[0-9]+$' | sort -n |
    awk '{ v[NR] = $1 } END { if (!NR) { print "?"; exit }
        m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
        printf "median %d ms (%d-%d, %d launches)", m, v[1], v[NR], NR }'; }
if [ "$launches" -gt 0 ]; then
    echo "== launches, normal tank, $launches of each in turn"
    declare -A got=()
    for _ in $(seq "$launches"); do
        launch_ms minlayered "$(winepath -w "$bin/minlayered.exe")" strip 0
        got[minimal]+=" $LAST_MS"
        stop_minimal
        for e in "${exes[@]}"; do
            label=${e%%=*} exe=${e#*=}
            write_save normal
            launch_ms BrinewickDemo "$(winepath -w "$exe")"
            got[$label]+=" $LAST_MS"
            stop_program "$exe"
        done
    done
    printf '%-28s launch %s\n' "minimal strip+disc 30 Hz" "$(echo "${got[minimal]}" | stats)"
    for e in "${exes[@]}"; do
        label=${e%%=*}
        printf '%-28s launch %s\n' "$label, normal tank" "$(echo "${got[$label]}" | stats)"
    done
fi
