#!/usr/bin/env bash
# The snapshot's --mock-apps: the made-up desktop (wallpaper by day and by night) and the
# three application windows, text editor, browser and chat, in both back ends, read back
# by an independent decoder.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap '[ -n "${BW_KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$BW_KEEP_SHOTS"/; rm -rf "$dir"' EXIT

# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --mock-apps --hour 12 "$@"
}
snap_or_fail() {  # snap_or_fail <what fails> <file> <options...>
    local what=$1
    shift
    snap "$@" || fail "$what exited $?"
}

for backend in d2d cpu; do
    extra=()
    [ "$backend" = cpu ] && extra=(--cpu)
    spawn "$dir/day-$backend.log" snap_or_fail "$backend: snapshot --mock-apps" \
        "day-$backend.png" --hour 12 --seconds 2 "${extra[@]}"
    spawn "$dir/night-$backend.log" snap_or_fail "$backend: night snapshot" \
        "night-$backend.png" --hour 0 --seconds 2 "${extra[@]}"
done
spawn "$dir/again.log" snap_or_fail "second snapshot" again.png --hour 12 --seconds 2
join_jobs "a snapshot failed"

for backend in d2d cpu; do
    f="day-$backend.png"
    mapfile -t a < <($png "$dir/$f" size -- minalpha -- count 2 560,0,720,3,3F7FC4 \
        -- mode 560 405 640 411 -- mode 900 88 1000 94 -- mode 120 136 300 142 \
        -- mode 400 280 460 300 -- mode 1150 132 1200 140 -- pixel 440 461 \
        -- count 40 804,92,1000,112,202124)
    [ "${a[0]:-}" = "1280 720" ] || fail "$backend: size ${a[0]:-}"
    [ "${a[1]:-}" = "255" ] || fail "$backend: transparent pixels"
    # The sky of the wallpaper at noon, not the plain water colour.
    [ "${a[2]:-0}" -ge 400 ] || fail "$backend: no day sky (${a[2]:-0} pixels)"
    # Title bars: chat (415,422)-(840,592) teal (the front window has risen by 19 pixels
    # in the 120 frames), browser (768,86)-(1236,412) grey, editor (42,134)-(472,558) light
    # grey.
    [ "${a[3]:-}" = "43 138 126 255" ] || fail "$backend: no chat title bar"
    [ "${a[4]:-}" = "222 225 230 255" ] || fail "$backend: no browser title bar"
    [ "${a[5]:-}" = "238 240 243 255" ] || fail "$backend: no editor title bar"
    # The editor's white page, the browser's address field, a chat avatar.
    [ "${a[6]:-}" = "255 255 255 255" ] || fail "$backend: no editor page"
    [ "${a[7]:-}" = "232 234 237 255" ] || fail "$backend: no address field"
    [ "${a[8]:-}" = "245 101 101 255" ] || fail "$backend: no chat avatar"
    # The windows' text is drawn: dark pixels in the browser's title where the text goes.
    [ "${a[9]:-0}" -ge 40 ] || fail "$backend: no title text in the browser's bar (${a[9]:-0} pixels)"

    f="night-$backend.png"
    # Night: the sky's near-black navy (the night amount at midnight is nearly 1).
    n=$($png "$dir/$f" count 4 560,0,720,3,050B1C)
    [ "${n:-0}" -ge 400 ] || fail "$backend: no night sky (${n:-0} pixels)"
done

# The same options give the same picture.
cmp -s "$dir/day-d2d.png" "$dir/again.png" || fail "the same options gave different images"
echo "PASS"
