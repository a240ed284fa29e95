#!/usr/bin/env bash
# The program installed without its ui folder (a damaged install): asking for the settings
# shows a warning box that the settings window could not be opened, rather than a window
# that would stay blank, and no runtime question (installing WebView2 would not bring the
# page back). OK leaves the aquarium running; asking again shows the box again; app.log
# names the missing page once.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
cleanup() {
    cleanup_instance
    rm -rf "$folder"
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The program alone in a folder of its own, as an install that lost its ui folder.
mkdir -p "$work/app"
cp "$BW_EXE" "$work/app/"
exe="$work/app/$(basename "$BW_EXE")"
[ -e "$work/app/ui" ] && fail "the copy has a ui folder"
[ -f "$(dirname "$BW_EXE")/ui/settings.html" ] || fail "the build has no ui folder to leave out"

# Not a first start, so the welcome does not open the settings on its own.
rm -rf "$folder"; mkdir -p "$folder"
python3 "$here/ini16.py" write "$folder/save.ini" <<INI
[meta]
welcomeDone=1
INI
log="$folder/app.log"

( wrun "$exe" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window appeared"
wait_for "grep -q 'start ver=' '$log'" 20 || fail "no start line in app.log"

expected="Could not open the settings window."
ask() {
    timeout 60 wine "$exe" 2>/dev/null || fail "the second start did not hand over"
    wait_for "helper msgbox text 'Brinewick Demo'" 20 || fail "no box with the caption Brinewick Demo"
    local text; text=$(helper msgbox text "Brinewick Demo")
    [ "$text" = "$expected" ] || fail "the box says: $text"
    local buttons; buttons=$(helper msgbox buttons "Brinewick Demo" | tr '\n' ' ')
    [ "$buttons" = "1 " ] || fail "the box's buttons are not OK alone: $buttons"
    import -window root "$BW_BIN/settings-page-missing.png" 2>/dev/null || true
    helper msgbox press "Brinewick Demo" 1 || fail "cannot press OK"
    wait_for "! helper msgbox text 'Brinewick Demo'" 10 || fail "OK did not close the box"
    wait_frames +5 >/dev/null || fail "the aquarium stopped drawing after the box"
    helper wincheck window >/dev/null || fail "the aquarium ended after the box"
}
ask
ask
n=$(grep -c 'settings.html missing' "$log")
[ "$n" = 1 ] || fail "the missing page is in app.log $n times: $(cat "$log")"
line=$(grep 'settings.html missing' "$log" | tr -d '\r' | sed 's/^\[[^]]*\] //')
echo "log: $line"
case "$line" in
    "[ERROR] [webview2] ui\\settings.html missing (hr=0x80070002)"|\
    "[ERROR] [webview2] ui\\settings.html missing (hr=0x80070003)") ;;
    *) fail "the log line is: $line" ;;
esac
grep -q 'Runtime not installed' "$log" && fail "the runtime question came too: $(cat "$log")"
[ "$(wrun "$BW_EXE" --quit; echo $?)" = 0 ] || fail "--quit failed"
wait_for "! helper wincheck window" 20 || fail "the aquarium did not quit"
echo "PASS"
