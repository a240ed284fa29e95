#!/usr/bin/env bash
# The video generators under Wine. Wine 8 has no Media Foundation sink writer for H.264 and
# AAC, so the modes must say exactly that and fail with code 4, leaving no file behind;
# everything before the encoder is checked through the dump (BW_VIDEO_DUMP): the frames of
# the short (size, caption panel, closing card, the same on a second run), the soundtrack
# (length, peak, the whooshes and the fanfare at their times, the scene's own sounds), and
# the narration files of each format made by sox. Bad output paths and bad narration files
# get their own codes and messages. Where an encoder exists the file is read back by ffprobe.
. "$(dirname "$0")/lib.sh"
png="python3 $(dirname "$0")/pngread.py"
wav="python3 $(dirname "$0")/wavtool.py"
command -v sox >/dev/null || fail "sox is needed (apt-get install sox)"
dir=$(mktemp -d)
trap '[ -n "${BW_KEEP:-}" ] || { chmod -R u+w "$dir"; rm -rf "$dir"; }' EXIT
w() { winepath -w "$1"; }
# gen <lines file> <command...>: runs a generator, keeps its "Brinewick:" lines and returns
# its exit code. Output goes through a file: service processes Wine starts on the way can
# outlive the program and would hold a pipe open, so the test would wait for ever.
gen() {
    local out=$1; shift
    "$@" </dev/null >"$out.raw" 2>&1
    local rc=$?
    tr -d '\r' < "$out.raw" | grep '^Brinewick:' > "$out"
    return $rc
}

# run <expected code> <log file> <arguments...>
run() {
    local want=$1 log=$2; shift 2
    gen "$log" wine "$BW_EXE" "$@"
    local got=$?
    [ "$got" -eq "$want" ] || { cat "$log"; fail "$* exited $got, wanted $want"; }
}
says() { grep -q -- "$2" "$1" || { cat "$1"; fail "no \"$2\" in the output"; }; }
# Each picture is decoded once, however many reads it gets.
export BW_PNG_CACHE="$dir/.decoded"

# --- Bad output paths: code 3 before anything is drawn.
bad_paths() {
    run 3 "$dir/o1" --make-video "$(w "$dir")\\no such folder\\v.mp4"
    says "$dir/o1" "the output folder does not exist"
    long="$dir/$(printf 'a%.0s' $(seq 300)).mp4"
    run 3 "$dir/o2" --make-video "$(w "$dir")\\$(basename "$long")"
    says "$dir/o2" "the output path is too long"
    touch "$dir/ro.mp4"; chmod 444 "$dir/ro.mp4"
    run 3 "$dir/o3" --make-short "$(w "$dir/ro.mp4")" "$(w "$dir")"
    says "$dir/o3" "read-only"
    [ -s "$dir/ro.mp4" ] && fail "the read-only file was changed"
    return 0
}

# --- The encoder: Wine 8 has none, so code 4 naming what is missing and nothing left
# behind; with one, the file is read back by ffprobe.
encoder() {
    gen "$dir/e1" wine "$BW_EXE" --make-video "$(w "$dir/long.mp4")" vertical novoice
    code=$?
    if [ "$code" -eq 0 ]; then
        command -v ffprobe >/dev/null || fail "ffprobe is needed to read the video back"
        probe() { ffprobe -v error -select_streams "$1" -show_entries "$2" -of csv=p=0 "$dir/long.mp4"; }
        [ "$(probe v:0 stream=codec_name,width,height,avg_frame_rate)" = "h264,1080,1920,60/1" ] ||
            fail "video stream: $(probe v:0 stream=codec_name,width,height,avg_frame_rate)"
        [ "$(probe a:0 stream=codec_name,sample_rate,channels)" = "aac,48000,2" ] ||
            fail "audio stream: $(probe a:0 stream=codec_name,sample_rate,channels)"
        dur=$(ffprobe -v error -show_entries format=duration -of csv=p=0 "$dir/long.mp4")
        python3 -c "import sys; sys.exit(abs(float('$dur') - 50) > 0.1)" || fail "duration $dur"
    else
        [ "$code" -eq 4 ] || { cat "$dir/e1"; fail "--make-video exited $code"; }
        says "$dir/e1" "the video encoder is not available here"
        says "$dir/e1" "H.264 video and AAC audio failed at MF"
    fi
    ls "$dir"/long.mp4.partial* >/dev/null 2>&1 && fail "a partial video was left behind"
    # The same reason in the log, with its code (which call fails first depends on the
    # Media Foundation pieces the machine has).
    appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
    log="$(winepath -u "$appdata\\Brinewick" 2>/dev/null)/app.log"
    [ "$code" -eq 0 ] || grep -a "ERROR" "$log" | grep -a "H.264 video and AAC audio failed at MF" |
        grep -Eq "0x[0-9A-Fa-f]{8}" || fail "the encoder failure is not in $log"
}

# --- Fonts missing: the executable alone, without its third_party folder.
no_fonts() {
    mkdir "$dir/bare"; cp "$BW_EXE" "$dir/bare/"
    gen "$dir/f1" wine "$dir/bare/BrinewickDemo.exe" --make-short "$(w "$dir/s.mp4")" "$(w "$dir")"
    code=$?
    [ "$code" -eq 2 ] || { cat "$dir/f1"; fail "without fonts the short exited $code, wanted 2"; }
    says "$dir/f1" 'third_party\\fonts\\fredoka\\Fredoka-Variable.ttf が見つかりません'
}

# --- Narration files, one per format, each with its own tone, read from the second path.
v="$dir/voice/marketing/voice/en"; mkdir -p "$v"
tone() { sox -n $1 "$2" synth 0.5 sine "$3" vol 0.5 || fail "sox $1"; }
tone "-r 22050 -c 1 -b 16 -e signed-integer" "$v/01.wav" 2700
tone "-r 44100 -c 2 -b 32 -e floating-point" "$v/02.wav" 3100
tone "-r 44100 -c 2 -b 16 -e signed-integer" "$dir/x.wav" 3600
$wav extensible "$dir/x.wav" "$v/03.wav"
tone "-r 22050 -c 1 -b 32 -e floating-point" "$v/04.wav" 4300
tone "-r 44100 -c 1 -b 16 -e signed-integer" "$dir/y.wav" 5000
$wav extensible "$dir/y.wav" "$v/05.wav"

# --- Bad narration: code 5 with the reason, before anything is drawn.
bad_narration() {
    for bad in truncated:truncated zerochannels:"not 1 or 2 channels" onehertz:"sample rate" \
        hugedata:truncated unknown:"not 16-bit PCM or 32-bit float"; do
        kind=${bad%%:*} why=${bad#*:}
        b="$dir/bad_$kind/marketing/voice/en"; mkdir -p "$b"
        $wav bad "$kind" "$v/01.wav" "$b/01.wav"
        run 5 "$dir/n_$kind" --make-short "$(w "$dir/s.mp4")" "$(w "$dir/bad_$kind")"
        says "$dir/n_$kind" "$why"
    done
}

# The runs above do not reach the encoder, so the one that does has the log to itself.
for group in bad_paths encoder no_fonts bad_narration; do
    spawn "$dir/$group.log" "$group"
done
join_jobs "a video mode did not end as it should"

# --- The short drawn into the dump up to 1 s into its closing card; beside it a second
# run of its first frames and the long video's first frames.
mkdir "$dir/dump" "$dir/dump2" "$dir/dump3"
export BW_VIDEO_DUMP_EVERY=30
dump_short() {
    gen "$dir/d1" env BW_VIDEO_DUMP="$(w "$dir/dump")" BW_VIDEO_FRAMES=1260 \
        wine "$BW_EXE" --make-short "$(w "$dir/short.mp4")" "$(w "$dir/voice")"
    code=$?
    cat "$dir/d1"
    [ "$code" -eq 4 ] || [ "$code" -eq 0 ] || fail "the dumped short exited $code"
    says "$dir/d1" "frames 1260,"
    sounds=$(sed -n 's/.*sounds \([0-9]*\).*/\1/p' "$dir/d1" | head -1)
    [ "${sounds:-0}" -ge 3 ] || fail "the scene asked for ${sounds:-no} sounds"
}
# Its own output file: two runs writing one file at once would get in each other's way.
dump_again() {
    gen "$dir/d2" env BW_VIDEO_DUMP="$(w "$dir/dump2")" BW_VIDEO_FRAMES=31 \
        wine "$BW_EXE" --make-short "$(w "$dir/short2.mp4")" "$(w "$dir/voice")"
    return 0
}
dump_long() {
    gen "$dir/d3" env BW_VIDEO_DUMP="$(w "$dir/dump3")" BW_VIDEO_FRAMES=31 \
        wine "$BW_EXE" --make-video "$(w "$dir/long.mp4")" ja novoice
    return 0
}
# The same first frame in English, to set beside the Japanese one.
dump_long_en() {
    mkdir -p "$dir/dump4"
    gen "$dir/d4" env BW_VIDEO_DUMP="$(w "$dir/dump4")" BW_VIDEO_FRAMES=1 \
        wine "$BW_EXE" --make-video "$(w "$dir/long_en.mp4")" novoice
    return 0
}
spawn "$dir/dump_short.log" dump_short
spawn "$dir/dump_again.log" dump_again
spawn "$dir/dump_long.log" dump_long
spawn "$dir/dump_long_en.log" dump_long_en
join_jobs "a dumped video failed"

# panel_over <before "R G B A"> <after "R G B A">: the caption panel (0x0A1830 at 0.62) over
# the scene's colour, each channel within 3.
panel_over() {
    python3 - "$1" "$2" <<'PY'
import sys
b = [int(v) for v in sys.argv[1].split()]
a = [int(v) for v in sys.argv[2].split()]
want = [round(p * 0.62 + s * 0.38) for p, s in zip((0x0A, 0x18, 0x30), b[:3])]
sys.exit(0 if len(a) == 4 and all(abs(x - y) <= 3 for x, y in zip(a, want)) else 1)
PY
}

# Frames: size, the caption panel once faded in, the card over the end, the same twice.
check_frames() {
    local first
    mapfile -t first < <($png "$dir/dump/frame_00000.png" size -- mode 90 300 200 340)
    [ "${first[0]:-}" = "1080 1920" ] || fail "frame size"
    [ -f "$dir/dump/frame_01230.png" ] || fail "frame 1230 missing"
    [ ! -f "$dir/dump/frame_01260.png" ] || fail "frames past the limit"
    before=${first[1]:-}
    panel=$($png "$dir/dump/frame_00030.png" mode 90 300 200 340)
    echo "panel region: $before -> $panel"
    # The mock desktop's wallpaper, not the bare blue of plain boxes.
    [ "$before" != "35 57 91 255" ] || fail "the short is not on the mock desktop"
    panel_over "$before" "$panel" || fail "no caption panel at frame 30: $before -> $panel"
    # The card (0x0B2140 at 0.88) over the desktop's top band as it was before the card.
    sky=$($png "$dir/dump/frame_01170.png" mode 0 0 1080 150)
    ink=$(python3 -c "import sys; b = [int(v) for v in '$sky'.split()[:3]]; print(''.join('%02X' % round(c * 0.88 + s * 0.12) for c, s in zip((0x0B, 0x21, 0x40), b)))")
    card=$($png "$dir/dump/frame_01230.png" count 6 0,0,1080,150,$ink)
    echo "closing card pixels ($ink over $sky) in the top band: $card of 162000"
    [ "$card" -ge 150000 ] || fail "no closing card: $card"
    [ "$($png "$dir/dump/frame_01170.png" count 6 0,0,1080,150,$ink)" -lt 1000 ] ||
        fail "the card shows before its time"
    for f in frame_00000.png frame_00030.png; do
        cmp -s "$dir/dump/$f" "$dir/dump2/$f" || fail "$f differs between two runs ($dir)"
    done
    sha256sum "$dir"/dump/frame_00000.png "$dir"/dump/frame_00030.png "$dir"/dump/frame_01230.png 2>/dev/null
    return 0
}

check_soundtrack() {
    # Soundtrack: 24 s of 16-bit stereo at 48 kHz under full scale.
    t="$dir/dump/soundtrack.wav"
    info=$($wav info "$t")
    echo "soundtrack: $info"
    set -- $info
    [ "$1 $2 $3 $4" = "2 48000 16 1152000" ] || fail "soundtrack layout $info"
    python3 -c "import sys; sys.exit(not 0.2 < $5 < 1.0)" || fail "soundtrack peak $5"
    # The whooshes: noise far brighter than the music just before them.
    for at in 6.5 9 15; do
        quiet=$($wav hf "$t" "$(python3 -c "print($at - 0.45)")" 0.4)
        loud=$($wav hf "$t" "$(python3 -c "print($at + 0.05)")" 0.4)
        echo "whoosh at $at: $quiet -> $loud"
        python3 -c "import sys; sys.exit(not $loud > 4 * $quiet)" || fail "no whoosh at $at s"
    done
    # The fanfare's first bell (1046.5 Hz) starts at 20 s.
    onset=$($wav onset "$t" 1046.5 19.0 21.0 0.05)
    [ "$onset" = "20.00" ] || fail "fanfare onset at $onset s"
    # Each narration line at its cue (0.3 s after each cut), at 0.9 of the level sox wrote.
    i=0
    for cue in 0.3:2700 6.8:3100 9.3:3600 15.3:4300 20.3:5000; do
        at=${cue%%:*} hz=${cue#*:}
        on=$($wav tone "$t" "$hz" "$(python3 -c "print($at + 0.05)")" 0.4)
        off=$($wav tone "$t" "$hz" "$(python3 -c "print($at - 0.3)")" 0.25)
        echo "narration $hz Hz at $at s: $on (before: $off)"
        python3 -c "import sys; sys.exit(not (0.40 < $on < 0.50 and $off < 0.03))" ||
            fail "narration line at $at s"
    done
}

# The long video's first frames: landscape, Japanese caption panel; the scene itself in
# Japanese too (the desktop's icon names and the windows' titles and menus differ from the
# English run's first frame, the strip's water and sand do not).
check_long() {
    mapfile -t first < <($png "$dir/dump3/frame_00030.png" size -- mode 150 150 300 190)
    [ "${first[0]:-}" = "1920 1080" ] || fail "long video frame size"
    before=$($png "$dir/dump3/frame_00000.png" mode 150 150 300 190)
    panel_over "$before" "${first[1]:-}" || fail "no caption panel above the windows: $before -> ${first[1]:-}"
    [ -f "$dir/dump4/frame_00000.png" ] || fail "no English first frame"
    crop() { convert "$1" -crop "$2" +repage -depth 8 rgba:- | sha256sum; }
    for box in 110x24+0+50 300x60+63+282; do
        [ "$(crop "$dir/dump3/frame_00000.png" $box)" != "$(crop "$dir/dump4/frame_00000.png" $box)" ] ||
            fail "the scene's texts in $box are the same in Japanese and English"
    done
    [ "$(crop "$dir/dump3/frame_00000.png" 1920x40+0+1040)" = "$(crop "$dir/dump4/frame_00000.png" 1920x40+0+1040)" ] ||
        fail "the strip differs between the languages"
    # The browser's large Japanese heading is whole white lettering, not a few specks.
    heading=$($png "$dir/dump3/frame_00000.png" count 40 1180,315,1420,365,FFFFFF)
    echo "white pixels of the Japanese heading: $heading"
    [ "$heading" -ge 600 ] || fail "the browser's Japanese heading is not drawn ($heading)"
    $wav info "$dir/dump3/soundtrack.wav" | grep -q "^2 48000 16 2400000 " || fail "50 s soundtrack"
}
for check in check_frames check_soundtrack check_long; do
    spawn "$dir/$check.log" "$check"
done
join_jobs "the dumped videos are not as they should be"
echo "PASS"
