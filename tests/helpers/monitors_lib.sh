# Shared by the end-to-end scripts of the two-monitor desktop (tests/e2e/monitors_*.sh, run
# by wine-sandbox.sh with BW_SANDBOX_MONITORS=two): the aquarium started in profile mode
# with a save of its own, where its windows are, where its fish are, its strips in a
# screenshot, and the second monitor unplugged, plugged back and moved with xrandr.
# Sourced after tests/e2e/lib.sh.
e2e_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../e2e" && pwd)
work=$(mktemp -d)
dpi=${BW_SANDBOX_DPI:-96}
# The strip is 110 device-independent pixels, rounded at the scale.
strip_px=$(( (110 * dpi + 48) / 96 ))
suffix=""
[ "$dpi" = 96 ] || suffix="-dpi$dpi"
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
diag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-profile.txt"
log="$folder/app.log"
runrc="$work/run.rc"

monitors_cleanup() {
    [ -s "$runrc" ] || cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}

# write_save MONITOR [KEY=VALUE...]: twelve grown fish, the monitor setting and any further
# settings, the welcome seen.
write_save() {
    rm -rf "$folder" && mkdir -p "$folder"
    {
        printf '[meta]\nwelcomeDone=1\n[settings]\nmonitor=%s\n' "$1"
        shift
        local kv
        for kv in "$@"; do printf '%s\n' "$kv"; done
        printf '[fish]\nn=12\n'
        local i=0 sp
        for sp in tangerine sky lemon sakura mint lavender tangerine sky lemon mint lavender sky; do
            printf 's%d=%s\nm%d=20\n' $i "$sp" $i
            i=$((i + 1))
        done
    } | python3 "$e2e_dir/ini16.py" write "$folder/save.ini"
}

# The monitor setting the save file holds now.
saved_monitor() {
    python3 "$e2e_dir/ini16.py" dump "$folder/save.ini" 2>/dev/null | sed -n 's/^settings\.monitor=//p'
}

start_aquarium() {
    rm -f "$diag" "$runrc"
    ( wrun "$BW_EXE" --profile "$@" >/dev/null; echo $? > "$runrc" ) &
    wait_for "helper wincheck window" 60 || fail "no overlay window appeared"
    wait_for "[ -f '$diag' ] && grep -q 'tray icon' '$diag'" 60 || fail "the start-up did not reach the tray icon"
    wait_line "$diag" 'fish [0-9]+:' 60 || fail "no fish report in the diagnostic file"
    log_mark
}

quit_aquarium() {
    wrun "$BW_EXE" --quit || fail "--quit exited $?"
    wait_for "[ -s '$runrc' ]" 30 || fail "the run did not end"
    [ "$(cat "$runrc")" = 0 ] || fail "the run ended with exit code $(cat "$runrc")"
}

# The overlay windows as one line, "l t r b|l t r b".
views_line() { overlay_rects | paste -sd'|'; }

# wait_views "l t r b|...": until the shown overlay windows are exactly these.
wait_views() { wait_for "[ \"\$(views_line)\" = '$1' ]" "${2:-30}"; }

# The positions of the last fish report, "x,y x,y ...".
last_fish() { tr -d '\r' < "$diag" | grep -E 'fish [0-9]+:' | tail -1 | sed -E 's/.*fish [0-9]+: ?//'; }
fish_reports() { tr -d '\r' < "$diag" | grep -cE 'fish [0-9]+:'; }

# fish_in "l t r b|..." [any]: the last report has twelve fish, every one inside one of
# these rectangles, and each rectangle holds at least one (with "any": not each).
fish_in() {
    python3 - "$1" "$(last_fish)" "${2:-each}" <<'PY'
import sys
views = [tuple(int(v) for v in r.split()) for r in sys.argv[1].split("|")]
fish = [tuple(float(v) for v in p.split(",")) for p in sys.argv[2].split()]
inside = lambda p, r: r[0] <= p[0] <= r[2] and r[1] <= p[1] <= r[3]
assert len(fish) == 12, fish
assert all(any(inside(p, r) for r in views) for p in fish), fish
assert sys.argv[3] == "any" or all(any(inside(p, r) for p in fish) for r in views), fish
PY
}

# wait_fish_in "l t r b|..." [seconds] [any]: a report made after this call that passes
# fish_in.
wait_fish_in() {
    local n; n=$(fish_reports)
    wait_for "[ \$(fish_reports) -gt $n ] && fish_in '$1' ${3:-each}" "${2:-30}"
}

# shot FILE NAME: the whole X screen, also kept in the build folder as NAME.png to look at.
shot() {
    import -window root PNG24:"$1" || fail "no screenshot"
    cp "$1" "$BW_BIN/$2$suffix.png" 2>/dev/null
    return 0
}

# The bare desktop of this X server, as Wine's desktop window paints it.
desktop_rgb="128 128 128"

# check_strip FILE L T R B [own|floor]: the monitor L T R B of the screenshot shows the
# strip's water along its own bottom, strip_px high (its top found within 4 pixels, in a
# column at each end of the monitor), with the sand at the bottom and the bare desktop
# above it. With "floor", only the sand along the monitor's own bottom and the water above
# it, wherever the shell put the strip's top (Wine's shell stacks bottom toolbars of every
# monitor on one another).
check_strip() { strip_ok "$@" || fail "no strip along the bottom of monitor $2 $3 $4 $5"; }
# The same check, quietly, as a condition to wait for.
check_strip_quiet() { strip_ok "$@" >/dev/null 2>&1; }
# wait_strips FILE NAME "L T R B"...: the strip along the bottom of each monitor named, in
# one screenshot. A monitor just plugged back can show the compositor's old picture of it
# for a while, and fish pass the columns looked at: the screenshot is taken again (at most
# 20 s) until it shows every strip, and the last one is checked aloud.
wait_strips() {
    local f=$1 name=$2 cond r
    shift 2
    cond="shot '$f' '$name'"
    for r in "$@"; do cond="$cond && check_strip_quiet '$f' $r"; done
    wait_for "$cond" 20 || true
    # shellcheck disable=SC2086
    for r in "$@"; do check_strip "$f" $r; done
}
strip_ok() {
    python3 - "$e2e_dir" "$strip_px" "$desktop_rgb" "$@" <<'PY'
import sys
sys.path.insert(0, sys.argv[1])
import pngread
h = int(sys.argv[2])
desk = tuple(int(v) for v in sys.argv[3].split())
path = sys.argv[4]
l, t, r, b = (int(v) for v in sys.argv[5:9])
mode = sys.argv[9] if len(sys.argv) > 9 else "own"
img = pngread.decode(path)
rgb = lambda x, y: pngread.pixel(img, x, y)[:3]
bare = lambda x, y: max(abs(a - c) for a, c in zip(rgb(x, y), desk)) <= 1
sandy = lambda x, y: rgb(x, y)[0] > 180 and rgb(x, y)[0] > rgb(x, y)[2] + 30
def column(x):
    # The sand ends the strip at the monitor's bottom.
    if not any(sandy(x, y) for y in range(b - 8, b)):
        return f"no sand at the bottom {b}: {rgb(x, b - 3)}"
    # The water's top: going up from the sand, the first of five bare rows.
    y = b - 1
    if mode == "floor":
        # Water (blue over the desktop's grey) somewhere in the strip's height or the one
        # above it, and the desktop above that.
        band = [y for y in range(b - 2 * h - 10, b - 8) if rgb(x, y)[2] > rgb(x, y)[0] + 20]
        if len(band) < 30:
            return "no water above the sand"
        rows = range(t + 5, band[0] - 20, 7)
        if sum(bare(x, y) for y in rows) < 0.9 * len(rows):
            return "not the bare desktop above the strip"
        return f"water from {band[0]}, sand at {b}"
    while y > t and not all(bare(x, y - k) for k in range(5)):
        y -= 1
    top = y + 1
    if mode == "own" and abs(top - (b - h)) > 4:
        return f"the strip's top at {top}, not {b - h}"
    water = [y for y in range(top + 5, b - 20) if not bare(x, y) and not sandy(x, y)]
    if len(water) < 30:
        return "no water in the strip"
    rows = range(t + 5, top - 20, 7)
    if sum(bare(x, y) for y in rows) < 0.9 * len(rows):
        return "not the bare desktop above the strip"
    return f"water from {top}, {rgb(x, (top + b) // 2)} to sand at {b}"
# Columns across the monitor; a fish, a crab or a plant may stand in one or two of them.
xs = [l + 6 + (r - l - 13) * k // 6 for k in range(7)]
results = [(x, column(x)) for x in xs]
good = [x for x, m in results if m.startswith("water")]
for x, m in results:
    print(f"strip of {l} {t} {r} {b} at x {x}: {m}")
assert len(good) >= 5, "the strip is not along the bottom"
PY
}

# bare_count FILE L T R B: how many pixels of that part of the screenshot are the bare desktop.
bare_count() { python3 "$e2e_dir/pngread.py" "$1" count 1 "$2,$3,$4,$5,808080" | head -1; }
bare() { [ "$(bare_count "$@")" -ge $(( ($4 - $2) * ($5 - $3) * 99 / 100 )) ]; }

# wait_bare FILE NAME L T R B: until a screenshot shows the bare desktop there. A part of the
# screen that a monitor plugged back has just added can show what the compositor held
# there before, until Wine's desktop window paints it.
wait_bare() {
    local f=$1 name=$2; shift 2
    wait_for "shot '$f' '$name' && bare '$f' $*" 20 ||
        fail "something is drawn in $* ($(bare_count "$f" "$@") of $(( ($3 - $1) * ($4 - $2) )) pixels bare)"
}

# No warning or error in the log after the first log_mark (what Wine lacks is noted at the
# start: sound device, DWM attributes, efficiency mode). Wine's display configuration can
# refuse a query while it applies a changed layout; the program then only goes without
# the friendly names, and says so once: that line is let through.
log_from=""
log_mark() { [ -n "$log_from" ] || log_from=$(( $(grep -c '' "$log" 2>/dev/null) + 1 )); }
no_failures_logged() {
    local bad; bad=$(tail -n +"${log_from:-1}" "$log" 2>/dev/null | grep -E 'WARN|ERROR|CRASH' |
        grep -vF -- 'QueryDisplayConfig failed (hr=0x8007001F)')
    [ -z "$bad" ] || fail "the run logged failures: $bad"
}

# The layout of the X outputs: xrandr_layout DUMMY0-ARGS -- DUMMY1-ARGS, then waits until
# the server reports the given geometry of each output that is on ("off" for one that is not).
second_mode=1280x1024_60
outputs_are() {  # outputs_are "1920x1080+0+0" "1280x1024+1920+0"|off
    local q; q=$(xrandr --query | awk '/^DUMMY[01] connected/ {print $1, ($3 == "primary" ? $4 : $3)}')
    echo "$q" | grep -qxF "DUMMY0 $1" || return 1
    if [ "$2" = off ]; then
        ! echo "$q" | grep -qE '^DUMMY1 [0-9]+x[0-9]+'
    else
        echo "$q" | grep -qxF "DUMMY1 $2"
    fi
}
