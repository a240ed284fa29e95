#!/usr/bin/env bash
# The snapshot mode: a 1280 x 720 PNG that an independent decoder reads, the same bytes
# for the same options, the scripted windows standing over the water, and every variant
# of the script ending with 0.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

snap() {  # snap <file> <options...>; noon unless the options name another hour
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --hour 12 "$@"
}
# Without --hour the snapshot follows the local clock: Wine's local time is the process's
# time zone, set so the local hour is $1.
snap_at_local() {  # snap_at_local <hour> <file> <options...>
    local hour=$1 f=$2 offset; shift 2
    offset=$(( $(date -u +%-H) - hour ))
    TZ="LOC$offset" wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" "$@" ||
        fail "snapshot at local hour $hour exited $?"
}
snap_or_fail() {  # snap_or_fail <what fails> <file> <options...>
    local what=$1
    shift
    snap "$@" || fail "$what exited $?"
}
shot() { spawn "$dir/$2.log" snap_or_fail "$@"; }  # shot <what fails> <file> <options...>
unwritable() {
    wrun "$BW_EXE" --snapshot 'Q:\no\such\folder\x.png' && fail "an unwritable path reported success"
    return 0
}
# q <file> <query> [-- <query>...]: the answers, one a line, into the array "a".
q() { mapfile -t a < <($png "$dir/$1" "${@:2}"); }

# The snapshots are independent of one another: all of them first, a few at a time.
shot "snapshot" a.png --seconds 4
shot "second snapshot" b.png --seconds 4
shot "snapshot --seconds 6" c.png --seconds 6
shot "--maximized" max.png --maximized --seconds 1
for v in --feed --all --poke --chaos --whale; do
    shot "snapshot $v" "v$v.png" $v --seconds 3
done
shot "--debug" dbg.png --debug --seconds 2
shot "snapshot --seconds 2" two.png --seconds 2
shot "snapshot --all --debug" all.png --all --debug --seconds 3
shot "--hour 12" noon.png --hour 12 --seconds 2
shot "--hour 23" midnight.png --hour 23 --seconds 2
spawn "$dir/localnight.log" snap_at_local 0 localnight.png --seconds 2
spawn "$dir/localday.log" snap_at_local 12 localday.png --seconds 2
shot "--all --hour 12" deco.png --all --hour 12 --seconds 3
shot "--whale --mock-apps" whale.png --whale --mock-apps --hour 12 --seconds 3
shot "--mock-apps" nowhale.png --mock-apps --hour 12 --seconds 3
# A path that cannot be written gives 1 and no crash.
spawn "$dir/unwritable.log" unwritable
join_jobs "a snapshot failed"

[ -s "$dir/a.png" ] || fail "no image written"
cmp -s "$dir/a.png" "$dir/b.png" || fail "the same options gave different images"

q a.png size -- minalpha -- pixel 1000 160 -- pixel 1000 300 -- pixel 248 300 -- mode 0 0 1280 140
[ "${a[0]:-}" = "1280 720" ] || fail "size ${a[0]:-}"
[ "${a[1]:-}" = "255" ] || fail "the snapshot has transparent pixels"
# The second window (248,150)-(1200,470): its title bar and its body, right of the front one.
[ "${a[2]:-}" = "218 221 227 255" ] || fail "no title bar at (1000,160)"
[ "${a[3]:-}" = "243 243 243 255" ] || fail "no window body at (1000,300)"
[ "${a[4]:-}" = "154 160 170 255" ] || fail "no window outline at (248,300)"
# Above the windows the water shows.
[ "${a[5]:-}" = "35 57 91 255" ] || fail "no water above the windows"

# A different length of time gives a different picture (the tank really runs).
cmp -s "$dir/a.png" "$dir/c.png" && fail "4 s and 6 s gave the same image"

q max.png pixel 640 300 -- pixel 640 15
[ "${a[0]:-}" = "243 243 243 255" ] || fail "no maximized window"
[ "${a[1]:-}" = "218 221 227 255" ] || fail "no maximized title bar"

for v in --feed --all --poke --chaos --whale; do
    [ "$($png "$dir/v$v.png" size)" = "1280 720" ] || fail "snapshot $v is not 1280 x 720"
done

[ -s "$dir/dbg.png.txt" ] || fail "--debug wrote no text file"
lines=$(grep -c -E '^fish p=\(-?[0-9]+,-?[0-9]+\) v=\(-?[0-9]+,-?[0-9]+\) resident=[01] seeking=[01] hidden=[0-9.]+ flee=[0-9.]+$' "$dir/dbg.png.txt")
[ "$lines" -eq 7 ] || fail "debug text has $lines well-formed fish lines, not 7"

# The fish are drawn where the tank has them. fish_boxes <debug text> prints, for each fish
# in the open (not behind a window), its index and the 41 x 41 box around its centre.
fish_boxes() {
    sed -nE 's/^fish p=\((-?[0-9]+),(-?[0-9]+)\).* hidden=([0-9.]+) .*/\1 \2 \3/p' "$1" |
        awk '{ if ($3 == "0.0") printf "%d %d,%d,%d,%d\n", NR - 1, $1 - 20, $2 - 20, $1 + 21, $2 + 21 }'
}
# The same run without --debug draws no ledges: around each fish in the open there is more
# than water and window.
mapfile -t open < <(fish_boxes "$dir/dbg.png.txt")
[ "${#open[@]}" -ge 3 ] || fail "only ${#open[@]} of 7 fish in the open"
queries=()
for f in "${open[@]}"; do queries+=("${f#* },!23395B/F3F3F3/DADDE3/9AA0AA"); done
mapfile -t counts < <($png "$dir/two.png" count 6 "${queries[@]}")
for k in "${!open[@]}"; do
    [ "${counts[$k]:-0}" -ge 60 ] || fail "no fish drawn around fish ${open[$k]} (${counts[$k]:-0} pixels)"
done
# With --all fish i is of species i: each fish in the open shows its species' body colour
# (the shiny 5th and 10th shimmer gold and are left out).
bodies=(FF8A3D 4FA3FF FFD23F FF7EB6 3DD6C6 A78BFA FF7A1A 38BDF8 E5E7EB FDE68A F0442E DCE7F5)
[ "$(grep -c '^fish ' "$dir/all.png.txt")" -eq 12 ] || fail "--all does not show 12 fish"
mapfile -t open < <(fish_boxes "$dir/all.png.txt" | grep -v -E '^(4|9) ')
[ "${#open[@]}" -ge 6 ] || fail "only ${#open[@]} of the plain fish in the open"
queries=()
for f in "${open[@]}"; do queries+=("${f#* },${bodies[${f%% *}]}"); done
mapfile -t counts < <($png "$dir/all.png" count 6 "${queries[@]}")
for k in "${!open[@]}"; do
    [ "${counts[$k]:-0}" -ge 20 ] || fail "fish ${open[$k]} is not in its body colour (${counts[$k]:-0} pixels)"
done

# The bottom of the tank: the strip (its top at 720 - 110) holds water that darkens towards
# the bottom, the floor rows hold sand, clearly darker at night.
q noon.png count 6 "0,718,1280,720,DBC99B" -- count 3 "10,611,60,614,233B5E" \
    -- count 4 "10,690,60,700,224E7E" "1102,684,1107,689,9AA5B1" -- mode 0 0 1280 140
noon=("${a[@]}")
q midnight.png count 6 "0,718,1280,720,655B47" -- count 12 "0,718,1280,720,DBC99B" \
    -- count 4 "10,690,60,700,12203D"
night=("${a[@]}")
[ "${noon[0]:-0}" -ge 2000 ] || fail "no sand in the floor rows by day"
[ "${night[0]:-0}" -ge 2000 ] || fail "no darker sand at night"
[ "${night[1]:-1}" -eq 0 ] || fail "day sand at night"
# Left of the first light shaft: clear at the strip's top, the day gradient's blue lower down.
[ "${noon[1]:-0}" -ge 120 ] || fail "the strip's top is not nearly clear"
[ "${noon[2]:-0}" -ge 400 ] || fail "no day water gradient in the strip"
[ "${night[2]:-0}" -ge 400 ] || fail "no night water gradient in the strip"
# Without --hour: night sand at local midnight, day sand at local noon.
q localnight.png count 6 "0,718,1280,720,655B47" -- count 6 "0,718,1280,720,DBC99B"
[ "${a[0]:-0}" -ge 2000 ] && [ "${a[1]:-1}" -eq 0 ] ||
    fail "no night at local midnight without --hour (night sand ${a[0]:-0}, day sand ${a[1]:-})"
q localday.png count 6 "0,718,1280,720,DBC99B"
[ "${a[0]:-0}" -ge 2000 ] || fail "no day at local noon without --hour (day sand ${a[0]:-0})"
# The strip stays clear of the sky above it.
[ "${noon[4]:-}" = "35 57 91 255" ] || fail "water drawn above the strip"

# Every decoration of --all stands on the floor in its colour (rock, coral, chest, castle).
q deco.png count 4 189,689,194,694,7C8794 461,699,463,704,FF7F9E 797,705,802,709,8B5A2B \
    1102,684,1107,689,9AA5B1
names=(rock coral chest castle)
for i in 0 1 2 3; do
    [ "${a[$i]:-0}" -ge 8 ] || fail "no ${names[$i]} in --all"
done
[ "${noon[3]:-1}" -eq 0 ] || fail "a castle without --all"

# The whale placed at (552, 274) swims behind the windows; between the mock desktop's
# windows its body shows.
# The mock desktop's wallpaper is a gradient: count the pixels the whale changes there.
changed=$(PYTHONPATH="$(dirname "$0")" python3 -c '
import sys
from pngread import decode, pixel
a, b = decode(sys.argv[1]), decode(sys.argv[2])
print(sum(1 for y in range(220, 320) for x in range(560, 760)
          if max(abs(p - q) for p, q in zip(pixel(a, x, y)[:3], pixel(b, x, y)[:3])) > 8))' "$dir/whale.png" "$dir/nowhale.png")
[ "$changed" -ge 18000 ] || fail "only $changed pixels of whale where it swims"

echo "PASS"
