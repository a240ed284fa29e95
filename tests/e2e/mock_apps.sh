#!/usr/bin/env bash
# The snapshot's --mock-apps: the made-up desktop (wallpaper by day and by night) and the
# three application windows, text editor, browser and chat, in both back ends, read back
# by an independent decoder.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
dir=$(mktemp -d)
trap '[ -n "${BW_KEEP_SHOTS:-}" ] && cp "$dir"/*.png "$BW_KEEP_SHOTS"/; rm -rf "$dir"' EXIT

snap() {  # snap <file> <options...>
    local f=$1; shift
    wrun "$BW_EXE" --snapshot "$(winepath -w "$dir/$f")" --mock-apps "$@"
}

for backend in d2d cpu; do
    extra=()
    [ "$backend" = cpu ] && extra=(--cpu)
    f="day-$backend.png"
    snap "$f" --hour 12 --seconds 2 "${extra[@]}" || fail "$backend: snapshot --mock-apps exited $?"
    [ "$($png "$dir/$f" size)" = "1280 720" ] || fail "$backend: size $($png "$dir/$f" size)"
    [ "$($png "$dir/$f" minalpha)" = "255" ] || fail "$backend: transparent pixels"
    # The sky of the wallpaper at noon, not the plain water colour.
    n=$($png "$dir/$f" count 2 560,0,720,3,3F7FC4)
    [ "$n" -ge 400 ] || fail "$backend: no day sky ($n pixels)"
    # Title bars: chat (415,422)-(840,592) teal (the front window has risen by 19 pixels
    # in the 120 frames), browser (768,86)-(1236,412) grey, editor (42,134)-(472,558) light
    # grey.
    [ "$($png "$dir/$f" mode 560 405 640 411)" = "43 138 126 255" ] || fail "$backend: no chat title bar"
    [ "$($png "$dir/$f" mode 900 88 1000 94)" = "222 225 230 255" ] || fail "$backend: no browser title bar"
    [ "$($png "$dir/$f" mode 120 136 300 142)" = "238 240 243 255" ] || fail "$backend: no editor title bar"
    # The editor's white page, the browser's address field, a chat avatar.
    [ "$($png "$dir/$f" mode 400 280 460 300)" = "255 255 255 255" ] || fail "$backend: no editor page"
    [ "$($png "$dir/$f" mode 1150 132 1200 140)" = "232 234 237 255" ] || fail "$backend: no address field"
    [ "$($png "$dir/$f" pixel 440 461)" = "245 101 101 255" ] || fail "$backend: no chat avatar"
    # The windows' text is drawn: dark pixels in the browser's title where the text goes.
    n=$($png "$dir/$f" count 40 804,92,1000,112,202124)
    [ "$n" -ge 40 ] || fail "$backend: no title text in the browser's bar ($n pixels)"

    f="night-$backend.png"
    snap "$f" --hour 0 --seconds 2 "${extra[@]}" || fail "$backend: night snapshot exited $?"
    # Night: the sky's near-black navy (the night amount at midnight is nearly 1).
    n=$($png "$dir/$f" count 4 560,0,720,3,050B1C)
    [ "$n" -ge 400 ] || fail "$backend: no night sky ($n pixels)"
done

# The same options give the same picture.
snap again.png --hour 12 --seconds 2 || fail "second snapshot exited $?"
cmp -s "$dir/day-d2d.png" "$dir/again.png" || fail "the same options gave different images"
echo "PASS"
