# Shared by the end-to-end scripts: run Windows programs under the prefix and display the
# script was given (tests/wine-sandbox.sh makes a private pair for each script).
set -u
BW_EXE=${BW_EXE:?BW_EXE is the path of BrinewickDemo.exe}
BW_BIN=${BW_BIN:?BW_BIN is the windows build folder}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

fail() { echo "FAIL: $*"; exit 1; }
wrun() { wine "$@" 2>/dev/null; }
# Console output of Windows programs ends lines with CR LF.
# A helper that ends by a signal (128 + its number) says so on stderr: its output is lost
# with it, and a check of that output would otherwise only say it was empty.
helper() {
    local h=$1 rc; shift
    wrun "$BW_BIN/tests/$h.exe" "$@" | tr -d '\r'
    rc=${PIPESTATUS[0]}
    [ "$rc" -gt 128 ] && echo "helper $h $* ended by signal $((rc - 128))" >&2
    return "$rc"
}

# Waits up to $2 seconds (default 20) for a command to succeed.
wait_for() {
    local cmd=$1 limit=${2:-20} i
    for i in $(seq $((limit * 5))); do
        eval "$cmd" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

# Waits until the running program has drawn at least $1 frames since its start ("+N": N more
# than now), at most $2 seconds (default 60); prints the count reached.
wait_frames() {
    helper wincheck frames "$1" "${2:-60}"
}

# Waits up to $3 seconds (default 20) until file $1 has a line matching the extended regular
# expression $2.
wait_line() {
    wait_for "grep -qE -- '$2' '$1'" "${3:-20}"
}

# The Linux process ids of this prefix's Windows programs whose command line matches the
# extended regular expression $1: other scripts' programs, in other prefixes, are not ours.
own_pids() {
    local d
    for d in /proc/[0-9]*; do
        tr '\0' '\n' 2>/dev/null < "$d/environ" | grep -qxF "WINEPREFIX=$WINEPREFIX" || continue
        tr '\0' ' ' 2>/dev/null < "$d/cmdline" | grep -qE -- "$1" && echo "${d#/proc/}"
    done
    return 0
}

# Waits until Windows programs see the pointer at $1 $2 (where menus open and keys go)
# after moving it there.
pointer_at() {
    xdotool mousemove "$1" "$2"
    wait_for "[ \"\$(helper wincheck cursor)\" = '$1 $2' ]" 20 || fail "the pointer did not reach $1 $2"
}

# The shown windows of Wine's shell (the tray it draws on a bare desktop, balloons), one
# "left top right bottom" line each: not the program's, so screenshot checks leave them out.
shell_window_rects() {
    local id
    while read -r id; do
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, x + w - 1, y + h - 1}'
    done < <(xwininfo -root -tree | grep '("explorer.exe"' | awk '{print $1}')
}

# Makes sure no instance and no helper program is left behind, whatever happened: a
# program still running holds the test's output open, and the test would never end.
cleanup_instance() {
    wrun "$BW_EXE" --quit
    # An instance started by the program itself (a relaunch) is no job of this script:
    # wait until its mutex is gone, so the next script starts with nothing running.
    wait_for "! helper wincheck mutex" 20
    local p
    for p in $(jobs -p); do
        for _ in $(seq 25); do kill -0 "$p" 2>/dev/null || break; sleep 0.2; done
        pkill -P "$p" 2>/dev/null  # the Windows program itself, then its shell
        kill "$p" 2>/dev/null
    done
    return 0
}

# Asks a helper started in the background (its pid in $2) to quit through its command file
# and waits for it, at most 10 s; a helper left running would hold the test's output open.
stop_helper() {
    local cmdfile=$1 pid=$2
    [ -n "$pid" ] || return 0
    echo quit >> "$cmdfile"
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || return 0; sleep 0.2; done
    pkill -P "$pid" 2>/dev/null
    kill "$pid" 2>/dev/null
}

# Jobs side by side: spawn LOG COMMAND... starts one with its own log, at most $par at once
# (default 3), and one at a time while the machine is short of memory (a Direct2D snapshot
# takes some 400 MB) or has more runnable processes than cores (there, Wine programs
# started together were seen to die of SIGKILL); join_jobs MESSAGE waits for all, prints
# their logs in order and fails with MESSAGE when any failed.
par=${par:-3} job_pids=() job_logs=()
crowded() {
    local runnable
    read -r _ _ _ runnable _ < /proc/loadavg
    [ "${runnable%/*}" -gt "$(nproc)" ] ||
        [ "$(awk '/^MemAvailable:/ { print int($2 / 1024) }' /proc/meminfo)" -lt 2000 ]
}
spawn() {  # spawn <log> <command...>
    local log=$1; shift
    while [ "$(jobs -rp | wc -l)" -ge "$par" ] || { [ -n "$(jobs -rp)" ] && crowded; }; do
        wait -n
    done
    "$@" >"$log" 2>&1 &
    job_pids+=("$!") job_logs+=("$log")
}
join_jobs() {
    local i bad=0
    for i in "${!job_pids[@]}"; do
        wait "${job_pids[$i]}" || bad=1
        cat "${job_logs[$i]}"
    done
    job_pids=() job_logs=()
    [ "$bad" -eq 0 ] || fail "$1"
}

# The program's shown overlay windows as X places them, "left top right bottom" each, in
# order of their left, then top edge.
overlay_rects() {
    local id
    while read -r id; do
        xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || continue
        xwininfo -id "$id" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
            /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, x + w, y + h}'
    done < <(xwininfo -root -tree | grep '"Brinewick": ("brinewickdemo.exe"' | awk '{print $1}') |
        sort -n -k1,1 -k2,2
}

# A pixel of a screenshot as "r,g,b".
pixel() {
    convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}

# crabs_that_rode LINES BEFORE GLIDED: how many crabs of the profile's crab lines stood on a
# window before line BEFORE (the glide's start), did not leave it while it glided (to line
# GLIDED), and were then thrown off that same window (by the shake): they rode along, then
# tumbled.
crabs_that_rode() {
    awk -v before="$2" -v glided="$3" '
    match($0, /^crab [0-9]+: /) {
        id = substr($0, 6, RLENGTH - 7)
        if (NR <= before) { last[id] = $0; next }
        if (!(id in first)) first[id] = $0
        if (NR <= glided && $0 !~ /thrown off/) moved[id] = 1
    }
    END {
        n = 0
        for (id in last) {
            if (last[id] !~ /lands on window/ || moved[id] || !(id in first)) continue
            w = last[id]; sub(/.*lands on window /, "", w); sub(/ at .*/, "", w)
            if (first[id] ~ ("thrown off window " w " at ")) n++
        }
        print n
    }' "$1"
}
