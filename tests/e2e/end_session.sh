#!/usr/bin/env bash
# Logoff: Wine ends the session as Windows does (WM_QUERYENDSESSION, WM_ENDSESSION, then the
# process is ended without its window's destruction). What the run earned since its last
# save is in save.ini afterwards, read by the script's own reader.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
save="$folder/save.ini"
rm -rf "$folder"
mkdir -p "$folder"
trap 'cleanup_instance; rm -rf "$folder"' EXIT
today=$(date +%Y%m%d)
value() { python3 "$here/ini16.py" dump "$save" | grep -m1 -x "$1=.*" | cut -d= -f2-; }
# Visited today and welcomed: nothing at start-up needs a save, so the file keeps these
# values until the run saves.
python3 "$here/ini16.py" write "$save" <<INI
[progress]
coins=500
activeSeconds=0
lastVisitDay=$today
streakDays=3
[meta]
welcomeDone=1
[daily]
day=$today
[fish]
n=2
s0=tangerine
m0=3
s1=sky
m1=4
INI
( wrun "$BW_EXE"; echo $? > "$folder/rc" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window appeared"
# Some seconds of run time, which only a save brings into the file.
wait_frames +120 120 >/dev/null || fail "the run drew no frames"
python3 -c "import sys; sys.exit(0 if float('$(value progress.activeSeconds)') == 0 else 1)" ||
    fail "the run saved before the session ended: activeSeconds=$(value progress.activeSeconds)"
wineboot --end-session </dev/null >/dev/null 2>&1
wait_for "! helper wincheck window" 30 || fail "the program outlived the session"
active=$(value progress.activeSeconds)
coins=$(value progress.coins)
echo "after the session's end: activeSeconds=$active coins=$coins"
python3 -c "import sys; sys.exit(0 if float('$active') >= 2 else 1)" ||
    fail "the run's time was lost at the session's end (activeSeconds=$active)"
python3 -c "import sys; sys.exit(0 if float('$coins') >= 500 else 1)" ||
    fail "coins went back to $coins"
[ "$(value fish.n)" = 2 ] || fail "fish.n is $(value fish.n)"
echo "PASS"
