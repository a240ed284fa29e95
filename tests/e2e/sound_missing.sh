#!/usr/bin/env bash
# The aquarium on a machine without sound: no audio driver at all (so no output device),
# and no XAudio2 library. Feeding asks for a sound each time; the program keeps running
# silently, app.log names the missing piece once however often a sound is asked for, and
# the run ends with 0. (A device that vanishes while the engine runs is the engine's
# critical-error path, tested in sound/tests/xaudio2_wintest.cpp.)
. "$(dirname "$0")/lib.sh"
work=$(mktemp -d)
twCmd="$work/tw.cmd"; : > "$twCmd"
twPid=""
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
log="$folder/app.log"
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
base_overrides=${WINEDLLOVERRIDES:-mscoree,mshtml=}

# Keys reach Wine's programs only while one of its windows is under the pointer.
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$work/tw.status")" \
    "Desk@100,100,700,500" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$work/tw.status'" 30 || fail "the helper window did not open"

run_without() {
    local what=$1 overrides=$2 want=$3 also=${4:-$3} n line
    mkdir -p "$folder"; : > "$log"
    rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
    # The profile mode notes each feeding in its diagnostic file.
    ( WINEDLLOVERRIDES="$overrides" wine "$BW_EXE" --profile 2>/dev/null; echo $? > "$work/rc" ) &
    rm -f "$work/rc"
    wait_for "helper wincheck window" 30 || fail "$what: no overlay window appeared"
    wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "$what: no diagnostic file"
    local diag; diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
    wait_line "$diag" 'tray icon' 30 || fail "$what: the start-up did not get to the tray icon"
    xdotool mousemove 300 250
    # Four feedings, each seen in the file before the next; a key sent before Wine has
    # seen the pointer over its window is lost, so a feeding not seen is asked for again.
    local fed try
    for fed in 1 2 3 4; do
        for try in 1 2 3; do
            xdotool key ctrl+alt+f
            wait_for "[ \$(grep -c 'feed at' '$diag') -ge $fed ]" 3 && break
        done
        [ "$(grep -c 'feed at' "$diag")" -ge "$fed" ] || fail "$what: feeding $fed did not happen"
    done
    # Frames after the last feeding: its sound has been asked for.
    wait_frames +10 >/dev/null || fail "$what: the program stopped drawing"
    helper wincheck window >/dev/null || fail "$what: the program is gone"
    helper wincheck ping || fail "$what: the main window does not answer"
    n=$(grep -c '\[sound\]' "$log")
    [ "$n" = 1 ] || fail "$what: $n sound lines: $(cat "$log")"
    line=$(grep '\[sound\]' "$log" | tr -d '\r' | sed 's/^\[[^]]*\] //')
    echo "$what: $line"
    case "$line" in $want|$also) ;; *) fail "$what: the line is: $line" ;; esac
    wrun "$BW_EXE" --quit
    for _ in $(seq 100); do [ -s "$work/rc" ] && break; sleep 0.2; done
    [ "$(cat "$work/rc" 2>/dev/null)" = 0 ] || fail "$what: the run did not end with 0"
    wait_for "! helper wincheck mutex" 20 || fail "$what: the instance did not go away"
}

# Without any driver the device list itself cannot be made (Wine's XAudio2 used to be
# reached then, and crashed the program).
run_without "no audio driver" "$base_overrides;winealsa.drv,winepulse.drv,wineoss.drv=d" \
    "\[WARN\] \[sound\] CoCreateInstance (MMDeviceEnumerator) failed (hr=0x8*)" \
    "\[WARN\] \[sound\] GetDefaultAudioEndpoint failed (hr=0x8*)"
run_without "no XAudio2" "$base_overrides;xaudio2_9=d" \
    "\[WARN\] \[sound\] LoadLibraryExW failed (hr=0x8007007E)"
echo "PASS"
