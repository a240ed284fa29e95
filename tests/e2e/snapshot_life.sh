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

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --seconds 4 "$@" ||
        fail "snapshot $f $* exited $?"
    [ -s "$dir/$f" ] || fail "no image for $f $*"
}
count() {  # count <file> <tolerance> <rect,colours>
    $png "$dir/$1" count "$2" "$3"
}
atleast() {  # atleast <what> <value> <minimum>
    [ "$2" -ge "$3" ] || fail "$1: $2, fewer than $3"
    echo "$1: $2"
}
none() {  # none <what> <value>
    [ "$2" -eq 0 ] || fail "$1: $2, expected none"
    echo "$1: none"
}

for backend in d2d cpu; do
    extra=()
    [ "$backend" = cpu ] && extra=(--cpu)
    snap "day-$backend.png" --hour 12 "${extra[@]}"
    snap "night-$backend.png" --hour 0 "${extra[@]}"
    snap "feed-$backend.png" --hour 12 --feed "${extra[@]}"
    snap "poke-$backend.png" --hour 12 --poke "${extra[@]}"
    snap "chaos-$backend.png" --hour 12 --chaos "${extra[@]}"

    # Four crabs on the window tops and the sand: shell 0xF0603C by day, 0.65 of it at night.
    atleast "$backend day crab shell" "$(count "day-$backend.png" 3 "$all,F0603C")" 600
    none "$backend night undimmed shell" "$(count "night-$backend.png" 3 "$all,F0603C")"
    atleast "$backend night dimmed shell" "$(count "night-$backend.png" 3 "$all,9C3E27")" 600
    # Pellets (0xC9772E) only where food was dropped.
    none "$backend day pellets" "$(count "day-$backend.png" 3 "$all,C9772E")"
    atleast "$backend feed pellets" "$(count "feed-$backend.png" 3 "$all,C9772E")" 25
    # The fed pellets lie near the drop at x 640.
    atleast "$backend feed pellets near x 640" \
        "$(count "feed-$backend.png" 3 "560,560,720,720,C9772E")" 25
    # Poking: name tags (their text 0x1B2A44 on white cards) and hearts (0xFF5C8D).
    none "$backend day tag text" "$(count "day-$backend.png" 10 "$all,1B2A44")"
    atleast "$backend poke tag text" "$(count "poke-$backend.png" 10 "$all,1B2A44")" 300
    none "$backend day hearts" "$(count "day-$backend.png" 3 "$all,FF5C8D")"
    atleast "$backend poke hearts" "$(count "poke-$backend.png" 3 "$all,FF5C8D")" 200
    # Chaos: over the big window's plain body, the popup cards (0x141C2A at 0.62 over
    # 0xF3F3F3) and their coin-yellow text ("2x CRAB DROP! +5", "CRAB PARTY!").
    body=249,181,1199,379
    none "$backend day overlay over the window" "$(count "day-$backend.png" 6 "$body,696D74")"
    atleast "$backend chaos popup cards" "$(count "chaos-$backend.png" 6 "$body,696D74")" 1500
    atleast "$backend chaos popup text" "$(count "chaos-$backend.png" 40 "$body,FFD84D")" 400
    # The crab drop's text sits on its card, the party's on its own.
    atleast "$backend crab drop text" "$(count "chaos-$backend.png" 40 "610,296,770,318,FFD84D")" 150
    atleast "$backend crab party text" "$(count "chaos-$backend.png" 40 "590,326,700,348,FFD84D")" 100
    # More crabs in chaos, and more of them cheering with raised claws.
    atleast "$backend chaos crab shell" "$(count "chaos-$backend.png" 3 "$all,F0603C")" 1200
done
echo "PASS"
