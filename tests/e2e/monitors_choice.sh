#!/usr/bin/env bash
# The `monitor` setting naming one monitor of two: the second monitor's id gives one view,
# on that monitor only (its window, its fish, its strip along its own bottom; nothing on
# the primary); an id that matches no monitor gives one view on the primary; and the
# chosen monitor unplugged under the running aquarium leaves one view on the primary,
# with the setting kept as the user chose it.
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../helpers/monitors_lib.sh"
trap monitors_cleanup EXIT

second='\\.\DISPLAY2'
helper monitorlist | grep -q "^$(printf '%s' "$second" | sed 's/\\/\\\\/g') 1920 0 3200 1024 " ||
    fail "the second monitor is not $second at 1920,0: $(helper monitorlist)"

# A monitor that is not connected: the primary.
write_save '\\.\DISPLAY9'
start_aquarium
wait_views "0 0 1920 1080" || fail "with a monitor not connected the views are $(views_line)"
wait_fish_in "0 0 1920 1080" || fail "the fish are not on the primary: $(last_fish)"
wait_bare "$work/missing.png" monitors-choice-missing 1920 0 3200 1080
wait_strips "$work/missing.png" monitors-choice-missing "0 0 1920 1080"
echo "missing: views $(views_line)"
no_failures_logged
quit_aquarium

# The second monitor alone.
log_from=""
write_save "$second"
start_aquarium
wait_views "1920 0 3200 1024" || fail "with $second the views are $(views_line)"
wait_for "[ \"\$(helper wincheck rect)\" = '1920 0 3200 1024' ]" 20 ||
    fail "the main window is at $(helper wincheck rect)"
wait_fish_in "1920 0 3200 1024" || fail "the fish are not all on the second monitor: $(last_fish)"
wait_bare "$work/second.png" monitors-choice-second 0 0 1920 1080
wait_strips "$work/second.png" monitors-choice-second "1920 0 3200 1024"
echo "second: views $(views_line), fish $(last_fish)"

# It is unplugged: the view goes to the primary; the save keeps the choice.
resets=$(grep -c 'ResizeGraphics' "$diag")
xrandr --output DUMMY1 --off
wait_for "outputs_are 1920x1080+0+0 off" 20 || fail "the server kept the second monitor"
# Windows tells every top-level window of a changed display; Wine with no window manager
# was seen not to pass the server's change on, so the notice is sent here.
helper wincheck post 0x7E 32 0x04380780 || fail "no main window to tell"
wait_for "[ \$(grep -c 'ResizeGraphics' '$diag') -gt $resets ]" 30 || fail "no new layout after the unplugging"
wait_views "0 0 1920 1080" || fail "after the unplugging the views are $(views_line)"
wait_fish_in "0 0 1920 1080" || fail "the fish are not on the primary: $(last_fish)"
wait_strips "$work/unplugged.png" monitors-choice-unplugged "0 0 1920 1080"
[ "$(saved_monitor)" = "$second" ] || fail "the save's monitor setting became $(saved_monitor)"
echo "unplugged: views $(views_line), fish $(last_fish)"
no_failures_logged
quit_aquarium

echo PASS
