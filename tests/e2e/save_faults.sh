#!/usr/bin/env bash
# The data folder fails under a running aquarium: it turns read-only, then fills up to the
# last byte, then the save file is overwritten with garbage. The data folder is a small
# tmpfs of its own (remounted read-only, filled with a file of zeros); app.log is bound in
# from outside so the log stays writable, as a log kept open in a folder that lost its
# write right would. Saves are asked for by the tray's Add a crab (every setting change
# saves at once) and the day's feeding task; the file is read back by the script's own
# reader after every step. Through every fault the program keeps running, the old file
# stays whole, each run of failures is one line in app.log and the first good save after
# it writes everything the run had.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
[ "$(id -u)" = 0 ] || fail "needs root: the data folder is a tmpfs this script mounts"
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
save="$folder/save.ini"
work=$(mktemp -d)
twCmd="$work/tw.cmd"; : > "$twCmd"
twPid=""
cleanup() {
    stop_helper "$twCmd" "$twPid"
    cleanup_instance
    mountpoint -q "$folder/app.log" && umount "$folder/app.log"
    mountpoint -q "$folder" && umount "$folder"
    rm -rf "$folder"
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

rm -rf "$folder"
mkdir -p "$folder"
mount -t tmpfs -o size=256k,mode=0755 brinewick-data "$folder" || fail "cannot mount a tmpfs"
log="$work/app.log"
: > "$log"
: > "$folder/app.log"
mount --bind "$log" "$folder/app.log" || fail "cannot bind the log in"
# A long hand-written [dev] note makes every save span a few pages of the tmpfs (it is
# carried into every save), so a nearly full folder can take the first bytes of a save
# and not the rest.
python3 "$here/ini16.py" write "$save" <<INI
[dev]
note=$(printf 'n%.0s' $(seq 3000))
INI

value() { python3 "$here/ini16.py" dump "$save" | grep -m1 -x "$1=.*" | cut -d= -f2-; }
expect() {
    local got; got=$(value "$1")
    [ "$got" = "$2" ] || fail "$3: $1 is '$got', expected '$2'"
}
lines() { grep -c "$1" "$log"; }
alive() { helper wincheck window >/dev/null || fail "the program is gone $1"; }

wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twCmd")" "$(winepath -w "$work/tw.status")" \
    "Desk@100,100,700,500" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$work/tw.status'" 30 || fail "the helper window did not open"
rm -f "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt
( wrun "$BW_EXE" --profile >/dev/null; echo $? > "$work/rc" ) &
wait_for "helper wincheck window" 60 || fail "no overlay window appeared"
wait_for "ls '$WINEPREFIX'/drive_c/users/*/Temp/Brinewick-profile.txt" 20 || fail "no diagnostic file"
diag=$(ls "$WINEPREFIX"/drive_c/users/*/Temp/Brinewick-profile.txt | head -1)
wait_for "[ -s '$save' ]" 20 || fail "the first tank was not saved"
wait_for "grep -q 'tray icon' '$diag'" 20 || fail "no tray icon"
pointer_at 300 250
# The hotkeys and the tray are taken at start-up, before the first frame.
wait_frames 1 >/dev/null || fail "the tank drew no frames"

commands=0 feeds=0
# Add a crab from the tray menu; waits until the command ran and its save was tried (the
# frame loop writes the saves asked for at the top of its next pass, before it draws).
add_crab() {
    commands=$((commands + 1))
    helper wincheck post 0x8001 1 0x205 || fail "the tray callback could not be posted"
    wait_for "[ \$(grep -c 'tray menu:' '$diag') -ge $commands ]" 20 || fail "the menu did not open"
    helper wincheck menu 20 >/dev/null || fail "the menu was not shown"
    xdotool key Down Down Down Return
    wait_for "[ \$(grep -c 'tray command' '$diag') -ge $commands ]" 20 || fail "the crab was not added"
    wait_frames +2 20 >/dev/null || fail "no frame after the crab was added"
}
# Ctrl+Alt+F $1 times, each waited for: the day's feeding counter goes up as the food drops.
feed() {
    local i
    for i in $(seq "$1"); do
        feeds=$((feeds + 1))
        xdotool key ctrl+alt+f
        wait_for "[ \$(grep -c 'feed at' '$diag') -ge $feeds ]" 20 || fail "Ctrl+Alt+F dropped no food"
    done
}

# 1. A good save to start from.
feed 1
add_crab
expect settings.crabCount 4 "the first save"
expect daily.feeds 1 "the first save"
cp "$save" "$work/good.ini"
fish=$(value fish.n)
warnings_before=$(lines 'WARN')

# 2. Read-only: two saves fail; the file stays as it was, one line says so.
mount -o remount,ro "$folder" || fail "cannot remount read-only"
feed 2
add_crab
add_crab
alive "with a read-only data folder"
cmp -s "$save" "$work/good.ini" || fail "the read-only folder changed save.ini"
[ "$(lines 'WARN.*save')" = 1 ] || fail "read-only: save failures logged $(lines 'WARN.*save') times: $(cat "$log")"
mount -o remount,rw "$folder" || fail "cannot remount read-write"
add_crab
expect settings.crabCount 7 "after the folder was writable again"
expect daily.feeds 3 "after the folder was writable again"
expect fish.n "$fish" "after the folder was writable again"
[ "$(lines 'INFO.*save')" = 1 ] || fail "the recovery is not one line: $(cat "$log")"
[ ! -e "$save.tmp" ] || fail "save.ini.tmp was left behind"
echo "read-only: $(grep 'save' "$log" | sed 's/^\[[^]]*\] //' | tr '\n' '|')"
cp "$save" "$work/good.ini"

# 3. Full to the last byte: the save fails, the old file stays whole; once there is room
# again the next save holds everything.
dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null
dd if=/dev/zero of="$folder/filler2" bs=1 2>/dev/null
[ "$(df --output=avail "$folder" | tail -1 | tr -d ' ')" = 0 ] || fail "the folder is not full"
feed 1
add_crab
alive "with a full data folder"
cmp -s "$save" "$work/good.ini" || fail "the full folder changed save.ini"
python3 "$here/ini16.py" dump "$save" > /dev/null || fail "save.ini is no longer whole"
[ "$(lines 'WARN.*save')" = 2 ] || fail "full: save failures logged $(( $(lines 'WARN.*save') - 1 )) times: $(cat "$log")"
rm -f "$folder/filler" "$folder/filler2"
add_crab
expect settings.crabCount 9 "after room was made"
expect daily.feeds 4 "after room was made"
[ "$(lines 'INFO.*save')" = 2 ] || fail "the second recovery is not one line: $(cat "$log")"
echo "full: $(grep 'save' "$log" | tail -2 | sed 's/^\[[^]]*\] //' | tr '\n' '|')"
cp "$save" "$work/good.ini"

# 4. Nearly full: one page is left, enough for the start of a save but not all of it.
# The cut copy must not replace the whole file.
dd if=/dev/zero of="$folder/filler" bs=4k 2>/dev/null
truncate -s -4096 "$folder/filler"
[ "$(df --output=avail "$folder" | tail -1 | tr -d ' ')" = 4 ] || fail "not one page left"
add_crab
alive "with a nearly full data folder"
cmp -s "$save" "$work/good.ini" || fail "a cut save replaced save.ini: $(python3 "$here/ini16.py" dump "$save" 2>&1 | tail -2)"
[ "$(lines 'WARN.*save')" = 3 ] || fail "nearly full: save failures logged $(( $(lines 'WARN.*save') - 2 )) times: $(cat "$log")"
[ ! -e "$save.tmp" ] || fail "the cut save.ini.tmp was left taking room"
rm -f "$folder/filler"
add_crab
expect settings.crabCount 10 "after room was made again"
[ "$(lines 'INFO.*save')" = 3 ] || fail "the third recovery is not one line: $(cat "$log")"
echo "nearly full: $(grep 'save' "$log" | tail -2 | sed 's/^\[[^]]*\] //' | tr '\n' '|')"

# 5. Garbage over the save file while the program runs: the next save writes the run's
# state over it; the run's progress is not replaced by the garbage's defaults.
coins=$(value progress.coins)
head -c 65536 /dev/urandom > "$save"
add_crab
python3 "$here/ini16.py" dump "$save" > /dev/null || fail "the garbage was not replaced by a save"
expect settings.crabCount 10 "after the garbage"
expect daily.feeds 4 "after the garbage"
expect fish.n "$fish" "after the garbage"
expect progress.streakDays 1 "after the garbage"
python3 -c "import sys; sys.exit(0 if float('$(value progress.coins)') >= float('$coins') else 1)" ||
    fail "coins went from $coins to $(value progress.coins) after the garbage"

# 6. The run ends the ordinary way and its last save holds everything.
feed 1
alive "at the end"
wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$work/rc" ] && break; sleep 0.2; done
[ "$(cat "$work/rc")" = 0 ] || fail "the run did not end with 0"
expect daily.feeds 5 "at exit"
expect daily.claimed 1 "at exit"
expect settings.crabCount 10 "at exit"
[ "$(lines 'WARN.*save')" = 3 ] || fail "more save failures at the end: $(cat "$log")"
echo "log: $(grep -c . "$log") lines"
echo "PASS"
