#!/usr/bin/env bash
# The display changes size under a running aquarium. Xvfb offers one fixed mode, so the
# aquarium runs in a Wine virtual desktop, whose display a helper resizes the way a user's
# display settings would (ChangeDisplaySettingsExW): the program gets the display-change
# message and its view, window and tank strip must follow the new size each time, down to
# 1280 x 720 and then to 800 x 600, with the strip drawn along the new bottom edge; the run
# logs no failure for it and the program ends on --quit (the exit code seen is that of
# the desktop process). (Growing is left out: Wine's virtual desktop
# keeps reporting the smaller mode's work area for a while after it grows.)
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
desk="wine explorer /desktop=brinewick-display"
# A program run inside the desktop. Its output goes through a file: the desktop's own
# process can outlive the program and would hold a pipe open.
din() {
    local rc
    $desk "$@" </dev/null >"$work/din.out" 2>/dev/null
    rc=$?
    tr -d '\r' < "$work/din.out"
    return $rc
}
cleanup() {
    # Back to the desktop's own size, so later programs of the prefix start on it.
    [ -s "$work/rc" ] || { din "$BW_BIN/tests/displaymode.exe" set 1920 1080 >/dev/null 2>&1
                           din "$BW_EXE" --quit >/dev/null; }
    sleep 2
    local p
    for p in $(jobs -p); do pkill -P "$p" 2>/dev/null; kill "$p" 2>/dev/null; done
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
log="$(winepath -u "$appdata" 2>/dev/null)/Brinewick/app.log"
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt

( $desk,1920x1080 "$BW_EXE" --profile </dev/null >/dev/null 2>&1; echo $? > "$work/rc" ) &
# The program's start makes the desktop; a helper started in it any earlier would make it
# first, and the program's start would then only hand over to it.
wait_for "xwininfo -root -tree | grep -q '\"brinewick-display - Wine desktop\"'" 60 ||
    fail "the virtual desktop did not open"
wait_for "din '$BW_BIN/tests/wincheck.exe' window" 60 || fail "no overlay window in the virtual desktop"
wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
wait_for "grep -q 'tray icon' '$diag'" 30 || fail "the start-up did not get to the tray icon"
sleep 6
# Asked until it holds: under load one answer may come while the strip is still being laid out.
wait_for "[ \"\$(din '$BW_BIN/tests/wincheck.exe' rect)\" = '0 0 1920 1080' ]" 20 ||
    fail "the view starts at $(din "$BW_BIN/tests/wincheck.exe" rect)"
lines_before=$(grep -c . "$log")

# A pixel of the root window as "r,g,b".
pixel() { convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:; }

change_to() {
    local w=$1 h=$2 strip_top=$(( $2 - 110 )) n rect
    n=$(grep -c 'view 0 strip' "$diag")
    din "$BW_BIN/tests/displaymode.exe" set "$w" "$h" >/dev/null || fail "$w x $h was refused"
    wait_for "[ \$(grep -c 'view 0 strip' '$diag') -gt $n ]" 20 || fail "$w x $h: the view was not laid out again"
    wait_for "[ \"\$(din '$BW_BIN/tests/wincheck.exe' rect)\" = '0 0 $w $h' ]" 20 ||
        fail "$w x $h: the view window is $(din "$BW_BIN/tests/wincheck.exe" rect)"
    local strip; strip=$(grep 'view 0 strip' "$diag" | tail -1 | tr -d '\r' | sed -E 's/.*strip //')
    [ "$strip" = "(0,$strip_top)-($w,$h)" ] || fail "$w x $h: the strip is $strip"
    sleep 3
    import -window root PNG24:"$work/$w.png"
    cp "$work/$w.png" "$BW_BIN/display-change-$w.png" 2>/dev/null
    # The strip's water is drawn along the new bottom, across the whole new width; above it
    # the desktop shows through.
    local sky water_left water_right
    sky=$(pixel "$work/$w.png" $(( w / 2 )) $(( strip_top / 3 )))
    water_left=$(pixel "$work/$w.png" 20 $(( h - 40 )))
    water_right=$(pixel "$work/$w.png" $(( w - 20 )) $(( h - 40 )))
    [ "$water_left" != "$sky" ] && [ "$water_right" != "$sky" ] ||
        fail "$w x $h: no strip at the new bottom (sky $sky, strip $water_left / $water_right)"
    echo "$w x $h: window 0 0 $w $h, strip $strip, sky $sky, water $water_left"
}
change_to 1280 720
change_to 800 600
new=$(tail -n +$(( lines_before + 1 )) "$log" | grep -E 'WARN|ERROR')
[ -z "$new" ] || fail "the display change logged failures: $new"
din "$BW_BIN/tests/displaymode.exe" set 1920 1080 >/dev/null
din "$BW_EXE" --quit >/dev/null
for _ in $(seq 100); do [ -s "$work/rc" ] && break; sleep 0.2; done
[ -s "$work/rc" ] || fail "the run did not end"
echo "PASS"
