#!/usr/bin/env bash
# The seasonal events in the snapshot: --event snow fills the sky above the windows with
# white flakes, --event sakura with pink petals, each drawn by both back ends; without an
# event, or with one the tank does not know, the sky stays empty.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --seconds 3 "$@" || fail "snapshot $* exited $?"
}

# The band above the scripted windows (rows 0 to 99 of 1280 x 720) holds only the night-blue
# desktop unless something falls through it. Flakes are white; petals 0xFFB7CF at 0.95
# over that blue.
sky="0,0,1280,100"
flakes() { $png "$1" count 40 "$sky,FFFFFF"; }
petals() { $png "$1" count 30 "$sky,F4B1C9"; }

for backend in "" --cpu; do
    snap none.png $backend
    snap snow.png --event snow $backend
    snap sakura.png --event sakura $backend
    snap unknown.png --event halloween $backend
    echo "${backend:-d2d}: flakes none $(flakes "$dir/none.png") snow $(flakes "$dir/snow.png")" \
        "petals none $(petals "$dir/none.png") sakura $(petals "$dir/sakura.png")"
    [ "$(flakes "$dir/none.png")" -eq 0 ] || fail "flakes without an event ($backend)"
    [ "$(petals "$dir/none.png")" -eq 0 ] || fail "petals without an event ($backend)"
    [ "$(flakes "$dir/snow.png")" -ge 40 ] || fail "too few flakes with snow ($backend)"
    [ "$(petals "$dir/snow.png")" -eq 0 ] || fail "petals with snow ($backend)"
    [ "$(petals "$dir/sakura.png")" -ge 80 ] || fail "too few petals with sakura ($backend)"
    [ "$(flakes "$dir/sakura.png")" -eq 0 ] || fail "flakes with sakura ($backend)"
    cmp -s "$dir/none.png" "$dir/unknown.png" || fail "an unknown event changed the picture ($backend)"
done
echo "PASS"
