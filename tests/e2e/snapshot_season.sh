#!/usr/bin/env bash
# The seasonal events in the snapshot: --event snow fills the sky above the windows with
# white flakes, --event sakura with pink petals, each drawn by both back ends; without an
# event, or with one the tank does not know, the sky stays empty.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT

# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --seconds 3 --hour 12 "$@" || fail "snapshot $* exited $?"
}

# The band above the scripted windows (rows 0 to 99 of 1280 x 720) holds only the night-blue
# desktop unless something falls through it. Flakes are white; petals 0xFFB7CF at 0.95
# over that blue. sky <file>: "flakes petals" of the picture, from one read of it.
sky="0,0,1280,100"
sky() { $png "$1" count 40 "$sky,FFFFFF" -- count 30 "$sky,F4B1C9" | tr '\n' ' '; }

for backend in "" --cpu; do
    b=${backend#--} && b=-${b:-d2d}
    spawn "$dir/none$b.log" snap "none$b.png" $backend
    spawn "$dir/snow$b.log" snap "snow$b.png" --event snow $backend
    spawn "$dir/sakura$b.log" snap "sakura$b.png" --event sakura $backend
    spawn "$dir/unknown$b.log" snap "unknown$b.png" --event halloween $backend
done
join_jobs "a snapshot failed"

for backend in "" --cpu; do
    b=${backend#--} && b=-${b:-d2d}
    read -r none_flakes none_petals <<< "$(sky "$dir/none$b.png")"
    read -r snow_flakes snow_petals <<< "$(sky "$dir/snow$b.png")"
    read -r sakura_flakes sakura_petals <<< "$(sky "$dir/sakura$b.png")"
    echo "${backend:-d2d}: flakes none $none_flakes snow $snow_flakes" \
        "petals none $none_petals sakura $sakura_petals"
    [ "${none_flakes:-1}" -eq 0 ] || fail "flakes without an event ($backend)"
    [ "${none_petals:-1}" -eq 0 ] || fail "petals without an event ($backend)"
    [ "${snow_flakes:-0}" -ge 40 ] || fail "too few flakes with snow ($backend)"
    [ "${snow_petals:-1}" -eq 0 ] || fail "petals with snow ($backend)"
    [ "${sakura_petals:-0}" -ge 80 ] || fail "too few petals with sakura ($backend)"
    [ "${sakura_flakes:-1}" -eq 0 ] || fail "flakes with sakura ($backend)"
    cmp -s "$dir/none$b.png" "$dir/unknown$b.png" || fail "an unknown event changed the picture ($backend)"
done
echo "PASS"
