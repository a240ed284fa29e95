#!/usr/bin/env bash
# A long run of the aquarium under Wine with a driver working it the whole time, to show
# that nothing it holds grows. Not part of ./test.
#
#   scripts/soak.sh [--minutes N] [--interval SECONDS] [--out FOLDER]
#   scripts/soak.sh --replot FOLDER     (the verdict and picture again from its soak.csv)
#
# Runs build/windows/BrinewickDemo.exe (developer profile mode, so the driver can read
# back what its commands did) on a private Xvfb with xcompmgr and a fresh Wine prefix for N
# minutes (60 by default), beside three windows of the project's test window helper. A
# driver keeps moving, gliding and shaking those windows, types into one of them, drops
# food with Ctrl+Alt+F, and opens the tray menu to pause and resume, add crabs, feed, switch
# day and night and take the strip away and back. Every interval (60 s) the driver is held
# at its next step (no menu open, no window moving) and the script samples the program's
# resident memory (/proc of its Wine process), working set and private bytes, handle count,
# GDI and USER objects (tests/helpers/procstats_win.cpp) and the frame rate (frames drawn
# between two samples), writes soak.csv, draws soak.png with gnuplot and prints both paths.
# Each figure is the least of eight reads over one second: what the program holds between
# frames. Under Wine every UpdateLayeredWindowIndirect call makes and frees a bitmap of the
# whole window (8 MB at 1920 x 1080) for itself, so a single read taken during a
# present is that much higher; the largest reads are kept in the CSV and drawn too.
# "flat" means that no sample after the first five minutes is more than 5 % above the sample
# at minute five, for every resource figure; the frame rate is printed beside it. Exit 0
# when flat, 1 otherwise.
set -u
here=$(cd "$(dirname "$0")/.." && pwd)
minutes=60 interval=60 out="" replot=""
while [ $# -gt 0 ]; do
    case $1 in
        --minutes) minutes=${2:?}; shift 2 ;;
        --interval) interval=${2:?}; shift 2 ;;
        --out) out=${2:?}; shift 2 ;;
        --replot) replot=${2:?}; shift 2 ;;
        -h|--help) sed -n '2,25p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "unknown option $1" >&2; exit 2 ;;
    esac
done
case $minutes in ''|*[!0-9]*) echo "--minutes takes a whole number" >&2; exit 2 ;; esac
case $interval in ''|*[!0-9]*|0) echo "--interval takes a whole number of seconds" >&2; exit 2 ;; esac
[ "$minutes" -ge 1 ] || { echo "--minutes must be at least 1" >&2; exit 2; }

# The verdict (verdict.txt; $word is "flat" or "not flat") and the picture from $csv.
judge_and_plot() {
verdict=$(python3 - "$csv" <<'EOF'
import csv, statistics, sys
rows = list(csv.DictReader(open(sys.argv[1])))
figures = ["rss_kb", "anon_kb", "virtual_kb", "workingset_kb", "private_kb", "handles", "gdi", "user"]
late = [r for r in rows if float(r["minute"]) >= 5.0]
flat = True
out = []
if len(late) < 2:
    out.append("too short to judge: fewer than two samples after minute five")
    flat = False
def fmt(v):
    return f"{v:.0f}" if v == int(v) else f"{v:.1f}"
# Every sample after minute five against the one at minute five.
for f in figures:
    vals = [int(r[f]) for r in rows]
    if min(vals) < 0:
        out.append(f"{f}: not readable")
        continue
    line = f"{f}: start {vals[0]} end {vals[-1]}"
    if len(late) >= 2:
        lv = [int(r[f]) for r in late]
        base = lv[0]
        top = max(lv[1:])
        worst = (top - base) / base * 100 if base else (0.0 if top == 0 else float("inf"))
        end = (lv[-1] - base) / base * 100 if base else 0.0
        line += (f", minute 5: {base}, end {lv[-1]} ({end:+.1f} %),"
                 f" highest later sample {top} ({worst:+.1f} %)")
        if worst > 5.0:
            flat = False
            line += "  GROWS"
    out.append(line)
# The largest single reads (presents in flight), shown and not judged.
for f in ["anon_peak_kb", "gdi_peak", "user_peak"]:
    if rows and f in rows[0] and rows[0][f] not in ("", None):
        vals = [int(r[f]) for r in rows if r[f] not in ("", None)]
        out.append(f"{f} (largest read, not judged): lowest {min(vals)} highest {max(vals)}")
if rows and "at_rest" in rows[0]:
    busy = sum(1 for r in rows if r["at_rest"] != "1")
    if busy:
        out.append(f"samples taken without the driver at rest: {busy}")
fps = [float(r["fps"]) for r in rows if r["fps"]]
if fps:
    out.append(f"fps: first {fps[0]:.1f} last {fps[-1]:.1f} min {min(fps):.1f} max {max(fps):.1f} "
               f"mean {sum(fps) / len(fps):.1f}")
print("\n".join(out))
print("flat" if flat else "not flat")
EOF
)
echo "$verdict" > "$out/verdict.txt"
word=$(echo "$verdict" | tail -1)
gnuplot <<EOF
set terminal pngcairo size 1400,1000 font "DejaVu Sans,10"
set output "$png"
set datafile separator ","
set key bottom right opaque box
set grid
set xlabel "minute"
set xrange [0:*]
set multiplot layout 2,2 title "Brinewick soak, $minutes min under Wine: $word"
set title "memory (MB)"
set yrange [0:*]
plot "$csv" using 1:(\$2/1024) with linespoints title "resident (/proc VmRSS)", \
     "" using 1:(\$3/1024) with linespoints title "anonymous resident (/proc RssAnon)", \
     "" using 1:(\$5/1024) with linespoints title "working set", \
     "" using 1:(column(11) > 0 ? \$11/1024 : NaN) with lines dt 2 title "anonymous, largest read (a present in flight)", \
     "" using 1:(\$6 < 0 ? NaN : \$6/1024) with linespoints title "private bytes (none under Wine)"
set title "address space (MB, /proc VmSize)"
plot "$csv" using 1:(\$4/1024) with linespoints title "virtual"
set title "handles, GDI and USER objects\n($how)"
plot "$csv" using 1:7 with linespoints title "handles", "" using 1:8 with linespoints title "GDI", \
     "" using 1:9 with linespoints title "USER", \
     "" using 1:(column(12) > 0 ? \$12 : NaN) with lines dt 2 title "GDI, largest read", \
     "" using 1:(column(13) > 0 ? \$13 : NaN) with lines dt 2 title "USER, largest read"
set title "frame rate (frames/s between samples)"
plot "$csv" using 1:10 with linespoints title "fps"
unset multiplot
EOF
}

cd "$here" || exit 1
if [ -n "$replot" ]; then
    out=$(cd "$replot" && pwd) || exit 2
    csv=$out/soak.csv png=$out/soak.png
    [ -s "$csv" ] || { echo "no soak.csv in $replot" >&2; exit 2; }
    minutes=$(tail -1 "$csv" | awk -F, '{ printf "%.0f", $1 }')
    how=$(cat "$out/sources.txt" 2>/dev/null)
    judge_and_plot
    echo "$verdict"
    echo "CSV: $csv"
    echo "plot: $png"
    [ "$word" = flat ]
    exit
fi
. scripts/prereqs.sh
bw_install_prereqs || exit 1
command -v gnuplot >/dev/null 2>&1 || {
    sudo=""; [ "$(id -u)" -ne 0 ] && sudo="sudo"
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        gnuplot-nox >/dev/null || { echo "gnuplot could not be installed" >&2; exit 1; }
}
bw_build windows >/dev/null || { echo "the windows build failed" >&2; exit 1; }
BW_BIN=$here/build/windows
BW_EXE=$BW_BIN/BrinewickDemo.exe
[ -n "$out" ] || out=$here/build/soak-$(date -u +%Y%m%d-%H%M%S)
mkdir -p "$out/bin/tests" && out=$(cd "$out" && pwd)
# The run uses its own copy, so a rebuild meanwhile changes nothing under it.
for f in BrinewickDemo.exe tests/procstats.exe tests/testwindows.exe tests/wincheck.exe; do
    cp "$BW_BIN/$f" "$out/bin/$f" || { echo "missing $BW_BIN/$f" >&2; exit 1; }
done
BW_BIN=$out/bin
BW_EXE=$BW_BIN/BrinewickDemo.exe
csv=$out/soak.csv png=$out/soak.png dlog=$out/driver.log
hold=$out/hold held=$out/held
: > "$dlog"
rm -f "$hold" "$held"

bw_start_desktop
. tests/e2e/lib.sh
bw_warm_desktop "$BW_BIN/tests/wincheck.exe"
twCmd=$out/tw.cmd twStatus=$out/tw.status
: > "$twCmd"
twPid="" appPid="" driverPid=""
finish() {
    [ -n "$driverPid" ] && kill "$driverPid" 2>/dev/null && wait "$driverPid" 2>/dev/null
    wrun "$BW_EXE" --quit
    for _ in $(seq 100); do [ -z "$appPid" ] || ! kill -0 "$appPid" 2>/dev/null && break; sleep 0.2; done
    stop_helper "$twCmd" "$twPid"
    bw_stop_desktop
}
trap finish EXIT

wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$twStatus")" \
    "Editor@100,120,760,560@d" "Rock@900,420,1600,820@d" "Notes@380,640,980,960@d" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 3' '$twStatus'" 60 || fail "the helper windows did not open"

temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
diag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-profile.txt"
rm -f "$diag"
( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$out/exit-code" ) &
appPid=$!
wait_for "helper wincheck window" 90 || fail "no BrinewickOverlay window appeared"
wait_for "grep -q 'tray icon' '$diag'" 60 || fail "no diagnostic file"
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
datafolder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"

# The Linux process of the running program (its Wine process carries our prefix).
linux_pid() {
    local p
    for p in $(pgrep -f 'BrinewickDemo.exe --profile'); do
        tr '\0' '\n' < "/proc/$p/environ" 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" &&
            { echo "$p"; return 0; }
    done
    return 1
}
lpid=$(linux_pid) || fail "the program's Linux process was not found"

# ---- the driver ----------------------------------------------------------------------
drive() {
    local cmds=0 menus=0 round=0 pick=0
    note() { echo "$(date -u +%H:%M:%S) $*" >> "$dlog"; }
    # While the sampler reads the figures the driver waits here, between two steps.
    rest() {
        while [ -e "$hold" ]; do : > "$held"; sleep 0.2; done
        rm -f "$held"
    }
    send() {
        rest
        cmds=$((cmds + 1))
        echo "$1" >> "$twCmd"
        wait_for "grep -qx 'done $cmds' '$twStatus'" 60 || note "helper did not finish '$1'"
    }
    # Opens the tray menu over the Editor window, presses the keys and waits for the
    # command's note; returns 1 when the menu or the command did not come.
    choose() {
        rest
        xdotool mousemove 400 300
        local before; before=$(grep -c 'tray command' "$diag")
        menus=$((menus + 1))
        helper wincheck post 0x8001 1 0x205 || { note "callback not posted"; return 1; }
        wait_for "[ \$(grep -c 'tray menu:' '$diag') -ge $menus ]" 20 ||
            { menus=$(grep -c 'tray menu:' "$diag"); note "menu did not open"; return 1; }
        sleep 0.7
        xdotool key "$@"
        wait_for "[ \$(grep -c 'tray command' '$diag') -gt $before ]" 20 ||
            { note "no command after $*"; return 1; }
        note "$(grep 'tray command' "$diag" | tail -1 | tr -d '\r')"
    }
    paused() { grep 'tray command' "$diag" | tail -1 | grep -q 'paused 1'; }
    while :; do
        round=$((round + 1))
        # Windows: a slow glide there and back, a hard shake, a jump and a change of order.
        send "glide 0 3 0 80"
        send "glide 0 -3 0 80"
        send "shake 1 40 48 6"
        send "move 2 $((200 + RANDOM % 900)) $((560 + RANDOM % 300))"
        send "top $((RANDOM % 3))"
        send "size 1 $((600 + RANDOM % 300)) $((300 + RANDOM % 200))"
        if [ $((round % 4)) -eq 0 ]; then send "min 2"; sleep 2; send "restore 2"; fi
        # Typing into another program's window, then food under the pointer.
        xdotool mousemove 400 300
        xdotool type --delay 90 "the quick brown fox $round"
        xdotool key Return
        sleep 1
        xdotool mousemove $((200 + RANDOM % 400)) $((250 + RANDOM % 200))
        xdotool key ctrl+alt+f
        sleep 2
        # One tray command per round, in turn.
        case $((round % 5)) in
            1) choose Down Down Return && sleep 4 && choose Down Down Return ;;  # pause, resume
            2) choose Down Down Down Return ;;                                    # add a crab
            3) choose Down Down Down Down Return ;;                               # feed
            4) pick=$(((pick + 1) % 3))                                           # day and night
               local keys=(Down Down Down Down Down Right) k
               for ((k = 0; k < pick; k++)); do keys+=(Down); done
               choose "${keys[@]}" Return ;;
            0) choose Down Down Down Down Down Down Return && sleep 3 &&
               choose Down Down Down Down Down Down Return ;;                     # strip off, on
        esac
        # A menu that failed half-way must not leave the tank paused for the rest.
        if paused; then note "left paused; resuming"; choose Down Down Return; fi
        choose Escape
        sleep 3
    done
}
drive &
driverPid=$!

# ---- the sampler ---------------------------------------------------------------------
echo "minute,rss_kb,anon_kb,virtual_kb,workingset_kb,private_kb,handles,gdi,user,fps,anon_peak_kb,gdi_peak,user_peak,at_rest" > "$csv"
start=$(date +%s)
end=$((start + minutes * 60))
prevFrames="" prevTime=""
echo "soak: $minutes min, a sample every $interval s, output in $out"
# Eight reads of /proc over about a second: the least resident, anonymous and virtual
# figures, and the largest anonymous one.
proc_reads() {
    local _
    for _ in 1 2 3 4 5 6 7 8; do
        cat "/proc/$lpid/status" 2>/dev/null
        sleep 0.125
    done | awk 'function low(k, v) { if (!(k in lo) || v < lo[k]) lo[k] = v }
                $1 == "VmRSS:" { low("r", $2) }
                $1 == "VmSize:" { low("v", $2) }
                $1 == "RssAnon:" { low("a", $2); if ($2 > top) top = $2 }
                END { print lo["r"], lo["a"], lo["v"], top }'
}
while :; do
    now=$(date +%s)
    rm -f "$held"
    : > "$hold"
    atRest=1
    wait_for "[ -e '$held' ]" 120 || { atRest=0; echo "$(date -u +%H:%M:%S) driver did not come to rest" >> "$dlog"; }
    kill -0 "$lpid" 2>/dev/null || fail "the program is gone (minute $(((now - start) / 60)))"
    mem=$(proc_reads)
    line=$(helper procstats 8 125 2>/dev/null) || fail "the program is gone (minute $(((now - start) / 60)))"
    rm -f "$hold"
    t=$(date +%s.%N)
    read -r rss anon virt anonTop <<<"$mem"
    get() { echo "$line" | sed -E "s/.* $1 (-?[0-9]+).*/\1/"; }
    peak() { echo "$line" | sed -E "s/.* peak .*$1 (-?[0-9]+).*/\1/"; }
    frames=$(get frames) ws=$(get workingset) priv=$(get private)
    fps=""
    if [ -n "$prevFrames" ] && [ "$frames" -ge 0 ]; then
        fps=$(awk -v a="$prevFrames" -v b="$frames" -v s="$prevTime" -v e="$t" \
              'BEGIN { printf "%.2f", (b - a) / (e - s) }')
    fi
    prevFrames=$frames prevTime=$t
    minute=$(awk -v s="$start" -v n="$t" 'BEGIN { printf "%.2f", (n - s) / 60 }')
    row="$minute,${rss:--1},${anon:--1},${virt:--1},$((ws < 0 ? -1 : ws / 1024)),$((priv < 0 ? -1 : priv / 1024)),$(get handles),$(get gdi),$(get user),$fps,${anonTop:--1},$(peak gdi),$(peak user),$atRest"
    echo "$row" >> "$csv"
    echo "  $row"
    # Where the figures came from: the documented calls, or (under Wine, which answers them
    # with 0) the system's handle list, the GDI handle table and the windows of the process.
    [ -n "${how:-}" ] || {
        how=$(echo "$line" | sed -E 's/ peak .*//; s/.* from //; s/^count/handles: GetProcessHandleCount/;
            s/^list/handles: system handle list/; s/,gui,/, GDI: GetGuiResources,/;
            s/,table,/, GDI: handle table,/; s/,gui$/, USER: GetGuiResources/;
            s/,windows$/, USER: windows of the process/')
        echo "$how" > "$out/sources.txt"
    }
    [ "$now" -ge "$end" ] && break
    sleep $((interval - ($(date +%s) - now) > 0 ? interval - ($(date +%s) - now) : 1))
done
kill "$driverPid" 2>/dev/null; wait "$driverPid" 2>/dev/null; driverPid=""

# ---- verdict and plot ----------------------------------------------------------------
judge_and_plot
[ -f "$datafolder/app.log" ] && cp "$datafolder/app.log" "$out/app.log"
echo "tray commands: $(grep -c 'tray command' "$diag"), key presses: $(grep -c 'typing: key press' "$diag"), feeds: $(grep -c 'feed at' "$diag"), driver problems: $(grep -vc 'tray command' "$dlog")" |
    tee "$out/driver-summary.txt"
grep -v 'tray command' "$dlog" | head -20
cp "$diag" "$out/profile.txt" 2>/dev/null
echo "$verdict"
echo "CSV: $csv"
echo "plot: $png"
[ "$word" = flat ]
