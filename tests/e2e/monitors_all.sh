#!/usr/bin/env bash
# The aquarium with `monitor=all` on a desktop of two monitors of different heights (1920 x
# 1080 at 0,0, the primary, and 1280 x 1024 right of it): a view on each, covering that
# monitor's work area and reaching down over its own strip; the strip's water along each
# monitor's own bottom (so each keeps its own floor line), the desktop above it; fish in
# both views; the settings page's monitor list naming both monitors with their sizes.
# Run at 96 DPI and, with BW_SANDBOX_DPI=144, at scale 1.5 (strips 165 pixels high).
. "$(dirname "$0")/lib.sh"
. "$(dirname "$0")/../helpers/monitors_lib.sh"
trap monitors_cleanup EXIT

write_save all
start_aquarium
wait_views "0 0 1920 1080|1920 0 3200 1024" || fail "the views are $(overlay_rects | paste -sd'|')"
echo "views: $(overlay_rects | paste -sd'|')"
views="0 0 1920 1080|1920 0 3200 1024"
wait_fish_in "$views" || fail "the fish are not in both views: $(last_fish)"
echo "fish: $(last_fish)"
wait_strips "$work/all.png" monitors-all "0 0 1920 1080" "1920 0 3200 1024"
bare "$work/all.png" 1920 1024 3200 1080 ||  # below the shorter monitor: no view there
    fail "something is drawn below the second monitor ($(bare_count "$work/all.png" 1920 1024 3200 1080) pixels bare)"

list=$(helper monitorlist)
echo "$list"
python3 - "$(echo "$list" | head -1)" <<'PY' || fail "the settings page's monitor list is wrong"
import json, sys
mons = json.loads(sys.argv[1])
assert [(m["w"], m["h"], m["primary"]) for m in mons] == [(1920, 1080, True), (1280, 1024, False)], mons
ids = [m["id"] for m in mons]
assert len(set(ids)) == 2 and all(i.startswith("\\\\.\\DISPLAY") for i in ids), ids
assert all(m["name"] for m in mons), mons
PY
no_failures_logged
quit_aquarium
echo PASS
