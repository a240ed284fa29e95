#!/usr/bin/env bash
# The two drawing back ends agree: the snapshot scenes (default, every species, night, dusk,
# the whale, chaos, poke, feed) drawn with Direct2D and with the CPU canvas (--cpu) are
# compared pixel by pixel away from edges, where Wine's Direct2D draws a staircase and the
# CPU canvas antialiases. Near an edge is within a pixel of a step of more than 16 in a
# channel in either image (thin faint lines, such as the castle's brick joints, are steps
# of 8 to 17: Wine draws them in one pixel row at full strength, the CPU canvas spreads
# them over two); every
# other pixel may differ by at most 8 in any channel, with at most 1 in 10 000 pixels
# over that and none over 32.
. "$(dirname "$0")/lib.sh"
cmp_py="python3 $(dirname "$0")/pngcompare.py"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --hour 12 "$@" || fail "snapshot $f $* exited $?"
    [ -s "$dir/$f" ] || fail "no image for $f $*"
}

check() {  # check <name>: compares <name>-d2d.png with <name>-cpu.png
    local name=$1 out compared masked over worst
    out=$($cmp_py "$dir/$name-d2d.png" "$dir/$name-cpu.png" 16 8) || fail "$name: compare failed"
    read -r _ compared _ masked _ over _ worst <<< "$out"
    echo "$name: $out"
    # Busy scenes (the chaos script over the scenery) are edge-rich; a fifth is the most that
    # may be left out, so most of every picture is still compared.
    [ "$masked" -lt $(( (compared + masked) / 5 )) ] || fail "$name: $masked pixels are edges"
    [ "$over" -le $(( compared / 10000 )) ] || fail "$name: $over pixels differ by more than 8"
    [ "$worst" -le 32 ] || fail "$name: a pixel away from edges differs by $worst"
}

scene() {  # scene <name> <options...>: both back ends, then their checks
    local name=$1 shape
    shift
    snap "$name-d2d.png" "$@"
    snap "$name-cpu.png" "$@" --cpu
    mapfile -t shape < <($png "$dir/$name-cpu.png" size -- minalpha)
    [ "${shape[0]:-}" = "1280 720" ] || fail "$name: the CPU image is not 1280 x 720"
    [ "${shape[1]:-}" = "255" ] || fail "$name: the CPU image has transparent pixels"
    check "$name"
}
for s in "default" "all --all" "night --hour 23" "dusk --hour 18.5" \
    "whale --whale --mock-apps" "allnight --all --hour 23" "chaos --chaos --hour 12" \
    "poke --poke --hour 12" "feed --feed --hour 12"; do
    # shellcheck disable=SC2086
    spawn "$dir/${s%% *}.log" scene $s
done
join_jobs "the back ends disagree"

# The CPU image holds the fish: along the bottom of the water, where the snapshot's fish
# swim, their body colours show.
fish=$($png "$dir/all-cpu.png" count 6 "0,560,1280,720,FF8A3D/4FA3FF/FFD23F/FF7EB6/3DD6C6/A78BFA/FF7A1A/38BDF8")
[ "$fish" -gt 500 ] || fail "only $fish pixels of fish in the CPU image of every species"

# The comparison tells different scenes apart.
out=$($cmp_py "$dir/default-d2d.png" "$dir/all-cpu.png" 24 8)
read -r _ compared _ _ _ over _ <<< "$out"
[ "$over" -gt $(( compared / 10000 )) ] || fail "different scenes passed the comparison: $out"
echo "backends agree"
