#!/usr/bin/env bash
# The display changes size under a running aquarium. Xvfb offers one fixed mode, so the
# aquarium runs in a Wine virtual desktop, whose display a helper resizes the way a user's
# display settings would (ChangeDisplaySettingsExW): the program gets the display-change
# message and its view, window and tank strip must follow the new size each time, down to
# 1280 x 720, then to 800 x 600 and back up to 1920 x 1080, with the strip drawn along the
# new bottom edge (after the growth, the bottom of the work area the program is told: Wine
# keeps the previous mode's there). The fish (twelve of a known save; the profile mode writes where they
# are once a second) follow each time: after the shrink none is left past the new edge and
# they are not piled against it, after the growth they have moved out with the view within
# a second, not stayed in its old 800-pixel part. The run logs no failure
# for it and the program ends on --quit with exit code 0.
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
desk="wine explorer /desktop=brinewick-display"
runin=$(winepath -w "$BW_BIN/tests/runin.exe" 2>/dev/null)
exe=$(winepath -w "$BW_EXE" 2>/dev/null)
# A program run inside the desktop. The desktop's launcher returns before the program has
# run, with an exit code of its own, and its process can outlive the program (a pipe would
# stay open): runin waits for the program, puts its output in a file and its exit code in
# the file's .rc, last. After the growth a start in the desktop takes Wine some 20 s.
din() {
    local out rc prog
    out=$(mktemp "$work/din.XXXXXX")
    prog=$(winepath -w "$1" 2>/dev/null); shift
    $desk "$runin" "$(winepath -w "$out" 2>/dev/null)" "$prog" "$@" </dev/null >/dev/null 2>&1
    wait_for "[ -s '$out.rc' ]" 120 || { echo "din: $prog $* did not end" >&2; rm -f "$out"; return 124; }
    rc=$(cat "$out.rc")
    tr -d '\r' < "$out"
    [ "$rc" = 127 ] && tr -d '\r' < "$out" >&2
    rm -f "$out" "$out.rc"
    return "$rc"
}
runrc="$work/run.out.rc"
cleanup() {
    if [ ! -s "$runrc" ]; then
        $desk "$exe" --quit </dev/null >/dev/null 2>&1
        wait_for "[ -s '$runrc' ]" 10
    fi
    local p
    for p in $(jobs -p); do pkill -P "$p" 2>/dev/null; kill "$p" 2>/dev/null; done
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
    [ -n "${folder:-}" ] && rm -rf "$folder"
}
trap cleanup EXIT
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
log="$folder/app.log"
# Twelve grown fish, so where they went can be told from their spread.
rm -rf "$folder" && mkdir -p "$folder"
{
    printf '[meta]\nwelcomeDone=1\n[fish]\nn=12\n'
    i=0
    for sp in tangerine sky lemon sakura mint lavender tangerine sky lemon mint lavender sky; do
        printf 's%d=%s\nm%d=20\n' $i $sp $i
        i=$((i + 1))
    done
} | python3 "$(dirname "$0")/ini16.py" write "$folder/save.ini"
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt

( $desk,1920x1080 "$runin" "$(winepath -w "$work/run.out" 2>/dev/null)" "$exe" --profile </dev/null >/dev/null 2>&1 ) &
# The program's start makes the desktop; a helper started in it any earlier would make it
# first, and the program's start would then only hand over to it.
wait_for "xwininfo -root -tree | grep -q '\"brinewick-display - Wine desktop\"'" 60 ||
    fail "the virtual desktop did not open"
wait_for "din '$BW_BIN/tests/wincheck.exe' window" 60 || fail "no overlay window in the virtual desktop"
wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
wait_for "grep -q 'tray icon' '$diag'" 30 || fail "the start-up did not get to the tray icon"
# The tank runs: its first report of where the fish are.
wait_line "$diag" 'fish [0-9]+:' 30 || fail "no fish report in the diagnostic file"
# Asked until it holds: under load one answer may come while the strip is still being laid out.
wait_for "[ \"\$(din '$BW_BIN/tests/wincheck.exe' rect)\" = '0 0 1920 1080' ]" 20 ||
    fail "the view starts at $(din "$BW_BIN/tests/wincheck.exe" rect)"
lines_before=$(grep -c . "$log")

# A pixel of the root window as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

# The fish line of the diagnostic file: the last one before line $1 ("before"), or the
# first one after it ("after"), as "x,y x,y ...".
fish_at() {
    local all; all=$(grep -n -E 'fish [0-9]+:' "$diag" | tr -d '\r')
    if [ "$2" = before ]; then
        echo "$all" | awk -F: -v n="$1" '$1 <= n' | tail -1 | sed -E 's/^[0-9]+:.*fish [0-9]+: ?//'
    else
        echo "$all" | awk -F: -v n="$1" '$1 > n' | head -1 | sed -E 's/^[0-9]+:.*fish [0-9]+: ?//'
    fi
}
# Checks where the fish are in a w x h view: every one inside it, at most two within 15 px
# of its left or right edge; after a growth ($4 = the positions before it), their mean x
# at least 1.8 times what it was (the view grew 2.4 times) and 150 px further right, and
# their spread at least 1.5 times as wide.
check_fish() {
    python3 - "$@" <<'PY' || exit 1
import sys
w, h, now = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
before = sys.argv[4] if len(sys.argv) > 4 else ""
def fail(message):
    print(message)
    sys.exit(1)
def parse(text):
    return [tuple(float(v) for v in p.split(",")) for p in text.split()]
fish = parse(now)
if len(fish) != 12:
    fail(f"FAIL: {w} x {h}: {len(fish)} fish in the report, not 12: {now}")
out = [p for p in fish if not (0 <= p[0] <= w and 0 <= p[1] <= h)]
if out:
    fail(f"FAIL: {w} x {h}: fish outside the view: {out}")
edge = [p for p in fish if p[0] < 15 or p[0] > w - 15]
if len(edge) > 2:
    fail(f"FAIL: {w} x {h}: {len(edge)} fish piled at an edge: {now}")
xs = sorted(p[0] for p in fish)
if before:
    # The fish may be gathered anywhere (round a resting cursor, in a school): what must
    # follow the growth is where they are relative to the view, not an even spread.
    old = sorted(p[0] for p in parse(before))
    mean_old, mean_new = sum(old) / len(old), sum(xs) / len(xs)
    spread_old, spread_new = old[-1] - old[0], xs[-1] - xs[0]
    if mean_new < 1.8 * mean_old or mean_new - mean_old < 150:
        fail(f"FAIL: {w} x {h}: the fish stayed in the old part (mean x {mean_old:.0f} before, "
             f"{mean_new:.0f} after): {now}")
    if spread_new < 1.5 * spread_old:
        fail(f"FAIL: {w} x {h}: the fish did not spread with the view (x over {spread_old:.0f} "
             f"before, {spread_new:.0f} after): {now}")
print(f"fish x {xs[0]:.0f}..{xs[-1]:.0f}")
PY
}

# The overlay window's rectangle as X sees it, "left top right bottom" (asked without a
# program started in the desktop, which after the growth takes Wine some 20 s each).
xrect() {
    xwininfo -root -tree | grep '"Brinewick": ("brinewickdemo.exe"' | head -1 |
        sed -E 's/.* ([0-9]+)x([0-9]+)\+(-?[0-9]+)\+(-?[0-9]+) .*/\3 \4 \1 \2/' |
        awk '{print $1, $2, $1 + $3, $2 + $4}'
}

# The strip of the last layout, as "(left,top)-(right,bottom)".
last_strip() { grep 'view 0 strip' "$diag" | tail -1 | tr -d '\r' | sed -E 's/.*strip //'; }

# change_to W H [grow]
change_to() {
    local w=$1 h=$2 strip_top=$(( $2 - 110 )) n rect mark before after layout_line
    n=$(grep -c 'view 0 strip' "$diag")
    mark=$(grep -c '' "$diag")
    before=$(fish_at "$mark" before)
    din "$BW_BIN/tests/displaymode.exe" set "$w" "$h" >/dev/null || fail "$w x $h was refused"
    wait_for "[ \$(grep -c 'view 0 strip' '$diag') -gt $n ]" 20 || fail "$w x $h: the view was not laid out again"
    local strip
    if [ "${3:-}" = grow ]; then
        # After the display grows, Wine's virtual desktop keeps the previous mode's work-area
        # bottom in a running process (a program started afterwards is told the new one) and
        # sends no work-area notice: the view takes the new width and the work area it is
        # told, with the strip along that bottom.
        local sl st sr sb
        strip_parts() {
            strip=$(last_strip)
            read -r sl st sr sb < <(echo "$strip" | sed -E 's/\((-?[0-9]+),(-?[0-9]+)\)-\((-?[0-9]+),(-?[0-9]+)\)/\1 \2 \3 \4/')
        }
        # Until the window has followed the last layout (a second one may come).
        wait_for "strip_parts; [ \"\$(xrect)\" = \"0 0 $w \$sb\" ]" 20
        strip_parts
        [ "$sl" = 0 ] && [ "$sr" = "$w" ] && [ $(( sb - st )) = 110 ] && [ "$sb" -le "$h" ] ||
            fail "$w x $h: the strip is $strip"
        rect=$(xrect)
        [ "$rect" = "0 0 $w $sb" ] || fail "$w x $h: the view window is $rect, the strip $strip"
        [ "$sb" = "$h" ] || echo "$w x $h: the program is told a work area $sb high (Wine keeps the last mode's)"
        h=$sb strip_top=$st
    else
        wait_for "[ \"\$(din '$BW_BIN/tests/wincheck.exe' rect)\" = '0 0 $w $h' ]" 20 ||
            fail "$w x $h: the view window is $(din "$BW_BIN/tests/wincheck.exe" rect)"
        strip=$(last_strip)
        [ "$strip" = "(0,$strip_top)-($w,$h)" ] || fail "$w x $h: the strip is $strip"
    fi
    # The first fish line after the layout that reached this size.
    layout_line=$(grep -n "view 0 strip (0,$strip_top)-($w,$h)" "$diag" | cut -d: -f1 |
        awk -v m="$mark" '$1 > m' | head -1)
    wait_for "[ -n \"\$(fish_at $layout_line after)\" ]" 10 || fail "$w x $h: no fish line after the layout"
    after=$(fish_at "$layout_line" after)
    echo "$w x $h: fish before: $before"
    echo "$w x $h: fish after:  $after"
    local fishnote
    if [ "${3:-}" = grow ]; then
        fishnote=$(check_fish "$w" "$h" "$after" "$before") ||
            { tail -n +"$mark" "$diag" | tr -d '\r' | grep -v '^fish' | head -20; tail -n +$((mark - 30)) "$diag" | grep 'fish' | head -45; fail "${fishnote#FAIL: }"; }
    else
        fishnote=$(check_fish "$w" "$h" "$after") || fail "${fishnote#FAIL: }"
    fi
    # Two more reports: the tank has run on and drawn at this size for a second.
    local reports; reports=$(grep -c -E 'fish [0-9]+:' "$diag")
    wait_for "[ \$(grep -c -E 'fish [0-9]+:' '$diag') -ge $((reports + 2)) ]" 20 ||
        fail "$w x $h: the tank stopped reporting"
    import -window root PNG24:"$work/$w.png"
    cp "$work/$w.png" "$BW_BIN/display-change-$w.png" 2>/dev/null
    # The strip's water is drawn along the new bottom, across the whole new width; above it
    # the desktop shows through.
    local sky water_left water_right
    sky=$(pixel "$work/$w.png" $(( w / 2 )) $(( strip_top / 3 )))
    water_left=$(pixel "$work/$w.png" 20 $(( h - 40 )))
    water_right=$(pixel "$work/$w.png" $(( w - 20 )) $(( h - 40 )))
    [ "$water_left" != "$sky" ] && [ "$water_right" != "$sky" ] ||
        fail "$w x $h: no strip at the new bottom (sky $sky, strip $water_left / $water_right)"
    echo "$w x $h: window 0 0 $w $h, strip $strip, sky $sky, water $water_left, $fishnote"
}
change_to 1280 720
change_to 800 600
change_to 1920 1080 grow
new=$(tail -n +$(( lines_before + 1 )) "$log" | grep -E 'WARN|ERROR')
[ -z "$new" ] || fail "the display change logged failures: $new"
din "$BW_EXE" --quit >/dev/null || fail "--quit exited $?"
wait_for "[ -s '$runrc' ]" 20 || fail "the run did not end"
[ "$(cat "$runrc")" = 0 ] || fail "the run ended with exit code $(cat "$runrc")"
echo "PASS"
