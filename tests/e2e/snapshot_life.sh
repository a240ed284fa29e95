#!/usr/bin/env bash
# The snapshot's creatures and effects, drawn with Direct2D and with the CPU canvas: the
# crabs' shell colour (dimmed at night), the pellets of --feed, the name tags and hearts of
# --poke, and in --chaos the popups over the big window with their text. The scenes are
# fixed (seed, geometry, step), so the counts are those of a recorded run, with room.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
all=0,0,1280,720

# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --seconds 4 "$@" ||
        fail "snapshot $f $* exited $?"
    [ -s "$dir/$f" ] || fail "no image for $f $*"
}
# counts <file> <tolerance> <rect,colours>... [-- <tolerance> <rect,colours>...]: one count
# a rectangle, in order, into the array "n", from one read of the picture.
counts() {
    local f=$1 args=(count)
    shift
    while [ $# -gt 0 ]; do
        if [ "$1" = "--" ]; then args+=(-- count); else args+=("$1"); fi
        shift
    done
    mapfile -t n < <($png "$dir/$f" "${args[@]}")
}
atleast() {  # atleast <what> <value> <minimum>
    [ "${2:-0}" -ge "$3" ] || fail "$1: ${2:-no count}, fewer than $3"
    echo "$1: $2"
}
none() {  # none <what> <value>
    [ "${2:-1}" -eq 0 ] || fail "$1: ${2:-no count}, expected none"
    echo "$1: none"
}

for backend in d2d cpu; do
    extra=()
    [ "$backend" = cpu ] && extra=(--cpu)
    spawn "$dir/day-$backend.log" snap "day-$backend.png" --hour 12 "${extra[@]}"
    spawn "$dir/night-$backend.log" snap "night-$backend.png" --hour 0 "${extra[@]}"
    spawn "$dir/feed-$backend.log" snap "feed-$backend.png" --hour 12 --feed "${extra[@]}"
    spawn "$dir/poke-$backend.log" snap "poke-$backend.png" --hour 12 --poke "${extra[@]}"
    spawn "$dir/chaos-$backend.log" snap "chaos-$backend.png" --hour 12 --chaos "${extra[@]}"
done
join_jobs "a snapshot failed"

body=249,181,1199,379
for backend in d2d cpu; do
    counts "day-$backend.png" 3 "$all,F0603C" "$all,C9772E" "$all,FF5C8D" -- 10 "$all,1B2A44" \
        -- 6 "$body,696D74"
    day=("${n[@]}")
    counts "night-$backend.png" 3 "$all,F0603C" "$all,9C3E27"
    night=("${n[@]}")
    counts "feed-$backend.png" 3 "$all,C9772E" "560,560,720,720,C9772E"
    feed=("${n[@]}")
    counts "poke-$backend.png" 10 "$all,1B2A44" -- 3 "$all,FF5C8D"
    poke=("${n[@]}")
    counts "chaos-$backend.png" 6 "$body,696D74" -- 40 "$body,FFD84D" "610,296,770,318,FFD84D" \
        "590,326,700,348,FFD84D" -- 3 "$all,F0603C"
    chaos=("${n[@]}")

    # Four crabs on the window tops and the sand: shell 0xF0603C by day, 0.65 of it at night.
    atleast "$backend day crab shell" "${day[0]:-}" 600
    none "$backend night undimmed shell" "${night[0]:-}"
    atleast "$backend night dimmed shell" "${night[1]:-}" 600
    # Pellets (0xC9772E) only where food was dropped.
    none "$backend day pellets" "${day[1]:-}"
    atleast "$backend feed pellets" "${feed[0]:-}" 25
    # The fed pellets lie near the drop at x 640.
    atleast "$backend feed pellets near x 640" "${feed[1]:-}" 25
    # Poking: name tags (their text 0x1B2A44 on white cards) and hearts (0xFF5C8D).
    none "$backend day tag text" "${day[3]:-}"
    atleast "$backend poke tag text" "${poke[0]:-}" 300
    none "$backend day hearts" "${day[2]:-}"
    atleast "$backend poke hearts" "${poke[1]:-}" 200
    # Chaos: over the big window's plain body, the popup cards (0x141C2A at 0.62 over
    # 0xF3F3F3) and their coin-yellow text ("2x CRAB DROP! +5", "CRAB PARTY!").
    none "$backend day overlay over the window" "${day[4]:-}"
    atleast "$backend chaos popup cards" "${chaos[0]:-}" 1500
    atleast "$backend chaos popup text" "${chaos[1]:-}" 400
    # The crab drop's text sits on its card, the party's on its own.
    atleast "$backend crab drop text" "${chaos[2]:-}" 150
    atleast "$backend crab party text" "${chaos[3]:-}" 100
    # More crabs in chaos, and more of them cheering with raised claws.
    atleast "$backend chaos crab shell" "${chaos[4]:-}" 1200
done
echo "PASS"
