#!/usr/bin/env bash
# Mistyped tool commands: a tool option without its values, or a tool that cannot write
# where it was told, says why on the console and in app.log and ends with its code; the
# aquarium does not start instead.
. "$(dirname "$0")/lib.sh"
dir=$(mktemp -d)
trap 'cleanup_instance; rm -rf "$dir"' EXIT
w() { winepath -w "$1"; }
appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
log="$(winepath -u "$appdata\\Brinewick" 2>/dev/null)/app.log"
# check <code> <text> <arguments...>
check() {
    local want=$1 text=$2 rc; shift 2
    # The aquarium, started by mistake, would not end by itself.
    timeout 60 wine "$BW_EXE" "$@" </dev/null >"$dir/out.raw" 2>&1
    rc=$?
    tr -d '\r' < "$dir/out.raw" | grep '^Brinewick:' > "$dir/out"
    [ "$rc" -eq "$want" ] || { cat "$dir/out"; fail "$* exited $rc, wanted $want"; }
    grep -qF -- "Brinewick: $text" "$dir/out" || { cat "$dir/out"; fail "$* did not say \"$text\""; }
    grep -a "ERROR" "$log" | grep -qF -- "$text" || fail "$* left no \"$text\" in app.log"
    helper wincheck window >/dev/null 2>&1 && fail "$* started the aquarium"
    return 0
}
check 1 "--make-png needs a path after the size" --make-png 64
check 1 "--make-png needs a size and a path" --hour 3 --make-png
check 3 "--make-video needs a path for the video" --make-video
check 3 "--make-short needs the voice folder after the video's path" --make-short "$(w "$dir/s.mp4")"
check 1 "--snapshot needs a path for the PNG file" --cpu --snapshot
check 1 "the size must be 1 to 4096 pixels, not 0." --make-png 0 "$(w "$dir/zero.png")"
check 1 "could not write $(w "$dir")\\no such folder\\x.png" --snapshot "$(w "$dir")\\no such folder\\x.png" --cpu --seconds 0.1
[ -e "$dir/no such folder" ] && fail "a folder was made"
echo "PASS"
