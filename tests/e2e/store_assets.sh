#!/usr/bin/env bash
# --make-store-assets: every file of the store, library and screenshots folders exists
# with its size, read back by independent readers (PNG IHDR, the decoder's pixels); the
# logo image is transparent around the logo. Without the Latin title font the generator
# shows its message box (caption "Brinewick") naming the missing file, ends with 2 and
# writes nothing. The community icon is the program icon as JPEG.
. "$(dirname "$0")/lib.sh"
dir=$(mktemp -d)
trap '[ -n "${BW_KEEP_SHOTS:-}" ] && cp -r "$dir/out" "$BW_KEEP_SHOTS"/ 2>/dev/null; rm -rf "$dir"' EXIT

wrun "$BW_EXE" --make-store-assets "$(winepath -w "$dir/out")"
rc=$?
[ "$rc" -eq 0 ] || fail "store assets exited $rc"

# The pictures are read in the background while the run without fonts goes on below.
python3 - "$dir/out" >"$dir/listed.log" 2>&1 <<'PY' &
import os, struct, sys
sys.path.insert(0, os.environ["BW_SRC"] + "/tests/e2e")
from pngread import decode, pixel
root = sys.argv[1]
files = {
    "store/header_capsule_920x430.png": (920, 430),
    "library/library_header_920x430.png": (920, 430),
    "store/small_capsule_462x174.png": (462, 174),
    "store/main_capsule_1232x706.png": (1232, 706),
    "store/vertical_capsule_748x896.png": (748, 896),
    "store/page_background_1438x810.png": (1438, 810),
    "library/library_capsule_600x900.png": (600, 900),
    "library/library_hero_3840x1240.png": (3840, 1240),
    "library/library_logo_1280x720.png": (1280, 720),
    "screenshots/01_day.png": (1920, 1080),
    "screenshots/02_maximized_feeding.png": (1920, 1080),
    "screenshots/03_night.png": (1920, 1080),
    "screenshots/04_sakura.png": (1920, 1080),
    "screenshots/05_crab_tumble.png": (1920, 1080),
    "screenshots/06_snow.png": (1920, 1080),
}
bad = []
for name, (w, h) in files.items():
    path = os.path.join(root, name)
    if not os.path.isfile(path):
        bad.append(name + ": missing")
        continue
    data = open(path, "rb").read(33)
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        bad.append(name + ": not a PNG")
        continue
    size = struct.unpack(">II", data[16:24])
    if size != (w, h):
        bad.append("%s: %dx%d" % (name, size[0], size[1]))
# Scenes are opaque; the logo image is transparent at its corners and opaque white in
# the wordmark somewhere along its middle row.
day = decode(os.path.join(root, "screenshots/01_day.png"))
if min(pixel(day, x, y)[3] for x in range(0, 1920, 37) for y in range(0, 1080, 41)) != 255:
    bad.append("01_day has transparent pixels")
logo = decode(os.path.join(root, "library/library_logo_1280x720.png"))
if pixel(logo, 0, 0)[3] != 0 or pixel(logo, 1279, 719)[3] != 0:
    bad.append("the logo image is not transparent at its corners")
if not any(pixel(logo, x, y)[:4] == (255, 255, 255, 255) for x in range(400, 1100) for y in range(330, 380)):
    bad.append("no white wordmark in the logo image")
# Night and day differ at the top of the sky.
night = decode(os.path.join(root, "screenshots/03_night.png"))
if sum(pixel(night, 960, 2)[:3]) >= sum(pixel(day, 960, 2)[:3]):
    bad.append("the night screenshot is not darker than the day one")
print("\n".join(bad))
sys.exit(1 if bad else 0)
PY
listed=$!
# The community icon: a baseline JPEG of 184 x 184 (its SOF0 read here), the program
# icon's transparent corner over the deep-water blue (11, 33, 64), the icon's water inside.
jpg="$dir/out/store/community_icon_184x184.jpg"
python3 - "$jpg" <<'PY' || fail "the community icon is not a 184 x 184 JPEG"
import struct, sys
d = open(sys.argv[1], "rb").read()
assert d[:2] == b"\xff\xd8", "no SOI"
i = 2
while i < len(d):
    assert d[i] == 0xFF, "bad marker"
    m = d[i + 1]
    n = struct.unpack(">H", d[i + 2:i + 4])[0]
    if m in (0xC0, 0xC1, 0xC2):
        h, w = struct.unpack(">HH", d[i + 5:i + 9])
        comps = d[i + 9]
        assert (w, h, comps) == (184, 184, 3), (w, h, comps)
        sys.exit(0)
    i += 2 + n
sys.exit("no SOF")
PY
corner=$(convert "$jpg" -format '%[fx:int(255*p{1,1}.r)] %[fx:int(255*p{1,1}.g)] %[fx:int(255*p{1,1}.b)]' info:)
read -r r g b <<< "$corner"
[ $((r > 3 && r < 20 && g > 25 && g < 42 && b > 56 && b < 73)) -eq 1 ] ||
    fail "the icon's corner is ($corner), not the deep-water blue"
middle=$(convert "$jpg" -format '%[fx:int(255*p{92,30}.b)]' info:)
[ "$middle" -gt 150 ] || fail "no water inside the icon ($middle)"

# Without the fonts: the program alone in a folder of its own.
mkdir -p "$dir/bare"
cp "$BW_EXE" "$dir/bare/"
wine "$dir/bare/$(basename "$BW_EXE")" --make-store-assets "$(winepath -w "$dir/nofonts")" \
    >"$dir/stdout" 2>"$dir/stderr" &
pid=$!
wait_for "xdotool search --name '^Brinewick\$'" 30 || { kill $pid; fail "no message box"; }
wid=$(xdotool search --name '^Brinewick$' | head -1)
xdotool key --window "$wid" Return
wait_for "! kill -0 $pid" 10 || { kill $pid; fail "the generator did not end after its message"; }
wait $pid
rc=$?
[ "$rc" -eq 2 ] || fail "missing fonts gave $rc, not 2"
grep -q 'third_party\\fonts\\fredoka\\Fredoka-Variable.ttf が見つかりません' "$dir/stderr" "$dir/stdout" ||
    fail "the message does not name the missing font: $(cat "$dir/stderr")"
[ -e "$dir/nofonts" ] && fail "folders were made without the fonts"
wait $listed || { cat "$dir/listed.log"; fail "store assets are not as listed"; }
echo "PASS"
