#!/usr/bin/env bash
# Monitors plugged and unplugged under the running aquarium (`monitor=all`, two monitors):
# unplugging the second leaves one view on the first, the second window gone (no window
# of the program left where it was), the tank laid out again in the remaining view and
# the save whole; plugging it back gives two views again; then the other monitor made the
# primary, and the second monitor placed left of and above the primary (negative desktop
# coordinates): each time a view on each monitor, the main window on the primary, the fish
# inside the views and the primary's strip along its bottom. X places windows in its own
# coordinates (the screen's top-left is 0,0); the program sees the primary at 0,0.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../helpers/monitors_lib.sh"
trap monitors_cleanup EXIT

# Every Brinewick window of the program X knows of, shown or not.
all_windows() { xwininfo -root -tree | grep -c '"Brinewick": ("brinewickdemo.exe"'; }

# step NAME XRANDR-ARGS -- OUTPUT0 OUTPUT1 X-VIEWS MAIN-RECT WINDOWS-VIEWS PRIMARY-X-RECT
#      [OTHER-X-RECT]: the strip checked along the bottom of each monitor
step() {
    local name=$1; shift
    local args=()
    while [ "$1" != -- ]; do args+=("$1"); shift; done
    shift
    local out0=$1 out1=$2 xviews=$3 main=$4 views=$5 primary=$6 other=${7:-} resets
    resets=$(grep -c 'ResizeGraphics' "$diag")
    xrandr "${args[@]}" || fail "$name: xrandr ${args[*]} refused"
    wait_for "outputs_are '$out0' '$out1'" 20 || fail "$name: the server did not take the layout: $(xrandr --query | grep connected)"
    # Windows tells every top-level window of a changed display; Wine with no window
    # manager was seen not to pass the server's change on, so the notice is sent here.
    helper wincheck post 0x7E 32 0x04380780 || fail "$name: no main window to tell"
    wait_for "[ \$(grep -c 'ResizeGraphics' '$diag') -gt $resets ]" 30 || fail "$name: the program did not lay its views out again"
    wait_views "$xviews" 30 || fail "$name: the views are $(views_line), not $xviews"
    wait_for "[ \"\$(helper wincheck rect)\" = '$main' ]" 20 || fail "$name: the main window is at $(helper wincheck rect), not $main"
    local shown; shown=$(all_windows)
    [ "$shown" = "$(echo "$xviews" | tr '|' '\n' | wc -l)" ] || fail "$name: $shown windows of the program for the views $xviews"
    wait_fish_in "$views" 30 "${fishes:-each}" || fail "$name: the fish are not in the views $views: $(last_fish)"
    if [ -n "$other" ]; then
        wait_strips "$work/$name.png" "monitors-plug-$name" "$primary" "$other"
    else
        wait_strips "$work/$name.png" "monitors-plug-$name" "$primary"
    fi
    echo "$name: views $(views_line), main $main, fish $(last_fish)"
}

write_save all
start_aquarium
two_x="0 0 1920 1080|1920 0 3200 1024"
wait_views "$two_x" || fail "the views start as $(views_line)"
wait_fish_in "0 0 1920 1080|1920 0 3200 1024" || fail "the fish are not in both views: $(last_fish)"

step unplugged --output DUMMY1 --off -- 1920x1080+0+0 off \
    "0 0 1920 1080" "0 0 1920 1080" "0 0 1920 1080" "0 0 1920 1080"
# The screen is one monitor wide now: nothing of the program can be left right of it.
[ "$(xdpyinfo | awk '/dimensions:/ {print $2}')" = 1920x1080 ] ||
    echo "the X screen stayed $(xdpyinfo | awk '/dimensions:/ {print $2}')"
# The layout changed, so the tank was laid out again: every crab drops in anew, every fish
# is in the one view (checked above), and the save still holds the whole tank and the
# setting as it was.
mark=$(tr -d '\r' < "$diag" | grep -n 'display change: rebuild' | tail -1 | cut -d: -f1)
crab_ids() { tr -d '\r' < "$diag" | awk -v m="$mark" -v after="$1" '(after ? NR > m : NR < m) && /^crab [0-9]+: lands on/ {print $2}' | sort -u | paste -sd' '; }
wait_for "[ \"\$(crab_ids 1)\" = \"\$(crab_ids 0)\" ]" 20 ||
    fail "not every crab dropped in again after the unplugging: $(crab_ids 0) before, $(crab_ids 1) after"
echo "crabs dropped in anew: $(crab_ids 1)"
saved=$(python3 "$e2e_dir/ini16.py" dump "$folder/save.ini")
echo "$saved" | grep -qx 'fish.n=12' || fail "the save lost fish: $(echo "$saved" | grep '^fish\.n=')"
[ "$(saved_monitor)" = all ] || fail "the save's monitor setting became $(saved_monitor)"

step plugged --output DUMMY1 --mode "$second_mode" --pos 1920x0 -- 1920x1080+0+0 1280x1024+1920+0 \
    "$two_x" "0 0 1920 1080" "0 0 1920 1080|1920 0 3200 1024" "0 0 1920 1080" "1920 0 3200 1024"

# The second monitor made the primary: the program's desktop now starts there (0,0), the
# first lies left of it; the main window moves to the new primary.
step primary_moved --output DUMMY1 --primary -- 1920x1080+0+0 1280x1024+1920+0 \
    "$two_x" "0 0 1280 1024" "-1920 0 0 1080|0 0 1280 1024" "1920 0 3200 1024" "0 0 1920 1080"

# The second monitor left of the primary.
step left_neighbour --output DUMMY0 --primary --mode 1920x1080 --pos 1280x0 \
    --output DUMMY1 --mode "$second_mode" --pos 0x0 -- 1920x1080+1280+0 1280x1024+0+0 \
    "0 0 1280 1024|1280 0 3200 1080" "0 0 1920 1080" "-1280 0 0 1024|0 0 1920 1080" "1280 0 3200 1080" "0 0 1280 1024"

# The second monitor above the primary. The tank finds a view by x alone, so views one
# above the other share their fish: every fish is in a view, not each view has one.
fishes=any step above_neighbour --output DUMMY0 --primary --mode 1920x1080 --pos 0x1024 \
    --output DUMMY1 --mode "$second_mode" --pos 0x0 -- 1920x1080+0+1024 1280x1024+0+0 \
    "0 0 1280 1024|0 1024 1920 2104" "0 0 1920 1080" "0 -1024 1280 0|0 0 1920 1080" "0 1024 1920 2104" "0 0 1280 1024"

saved=$(python3 "$e2e_dir/ini16.py" dump "$folder/save.ini")
echo "$saved" | grep -qx 'fish.n=12' || fail "the save lost fish"
no_failures_logged
quit_aquarium
echo PASS
