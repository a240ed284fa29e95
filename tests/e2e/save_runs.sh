#!/usr/bin/env bash
# The save file as a new user meets it, read by the script's own UTF-16 reader: a first
# normal run writes the new user's tank, the starting coins and the default settings; what
# a run earned is there in the next; a hand-edited file (developer section, a stray
# section, values out of range, a Japanese name) is read and written back by the rules.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
[ -n "$appdata" ] || fail "no roaming application-data folder"
folder="$(winepath -u "$appdata" 2>/dev/null)/Brinewick"
save="$folder/save.ini"
rm -rf "$folder"  # this program's data as in a fresh profile
# The scripts after this one find no hand-edited save either.
trap 'cleanup_instance; rm -rf "$folder"' EXIT
today=$(date +%Y%m%d)

# One normal run, ended the ordinary way; the save at exit must replace the file.
run_once() {
    local before=$1 rcfile
    rcfile=$(mktemp)
    ( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
    wait_for "helper wincheck window" 30 || fail "no overlay window appeared"
    if [ "$before" = none ]; then
        # A new user's first tank is saved at start-up, not only at exit.
        wait_for "[ -s '$save' ]" 20 || fail "the first start-up did not save"
    fi
    # Started all the way: the frame loop runs.
    wait_frames 1 >/dev/null || fail "the run drew no frames"
    # The stamp counts whole seconds: the exit's save must fall in a later one.
    [ "$before" = none ] || wait_for "[ \$(date +%s) -gt ${before%%.*} ]" 5
    wrun "$BW_EXE" --quit
    for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
    [ "$(cat "$rcfile")" = 0 ] || fail "the run did not end with 0"
    rm -f "$rcfile"
    [ "$(stat -c %Y.%s.%i "$save")" != "$before" ] || fail "the exit did not save"
}
value() { python3 "$here/ini16.py" dump "$save" | grep -m1 -x "$1=.*" | cut -d= -f2-; }
expect() {
    local got; got=$(value "$1")
    [ "$got" = "$2" ] || fail "$1 is '$got', expected '$2'"
}

# 1. A first run: the new user's three fish, 60 coins plus the first visit's bonus (15).
run_once none
python3 "$here/ini16.py" dump "$save" > /dev/null || fail "save.ini is not UTF-16 LE"
sections=$(python3 "$here/ini16.py" dump "$save" | grep '^\[' | tr -d '\n')
[ "$sections" = "[settings][progress][meta][daily][fish]" ] || fail "sections: $sections"
for kv in settings.strip=1 settings.stripHeight=110 settings.dayNight=0 settings.feedHotkey=1 \
          settings.fishCount=7 settings.crabCount=3 settings.language=0 settings.sound=1 \
          settings.soundVolume=50 settings.typingReact=1 settings.telemetry=1 \
          settings.monitor= fish.n=3 fish.s0=tangerine fish.m0=20 fish.s1=tangerine \
          fish.m1=8 fish.s2=sky fish.m2=4 progress.coins=75.000 progress.streakDays=1 \
          progress.lastVisitDay=$today daily.day=$today meta.welcomeDone=0; do
    expect "${kv%%=*}" "${kv#*=}"
done
for key in fish.n0 fish.l0 fish.r0 fish.n2 meta.shinySpecies; do
    [ -z "$(python3 "$here/ini16.py" dump "$save" | grep "^$key=")" ] || fail "$key was written"
done
echo "first run: $(value progress.coins) coins, $(value fish.n) fish"

# 2. The next run on the same day finds its coins and grants no second bonus.
stamp=$(stat -c %Y.%s.%i "$save")
run_once "$stamp"
coins=$(value progress.coins)
python3 -c "import sys; sys.exit(0 if 75 <= float('$coins') < 80 else 1)" ||
    fail "the second run has $coins coins"
expect fish.n 3
expect progress.streakDays 1

# 3. A hand-edited file.
python3 "$here/ini16.py" write "$save" <<INI
[stray]
junk=1
[dev]
telemetryUrl=http://127.0.0.1:9/t
manifestUrl=http://127.0.0.1:9/m
[settings]
stripHeight=500
dayNight=-3
sound=0
unknownKey=5
[progress]
coins=123.25
lastVisitDay=$today
streakDays=6
[fish]
n=2
s0=moon
m0=30
n0=つきこ🐟
l0=12
r0=1
s1=pagodafish
m1=99999999999
[decor]
coral=2
pagoda=7
INI
stamp=$(stat -c %Y.%s.%i "$save")
run_once "$stamp"
python3 "$here/ini16.py" dump "$save" > "$folder/dump.txt"
head -3 "$folder/dump.txt" | tr '\n' ' ' | grep -q '^\[dev\] dev.telemetryUrl=http://127.0.0.1:9/t dev.manifestUrl=http://127.0.0.1:9/m ' ||
    fail "the [dev] section did not come first and unchanged: $(head -3 "$folder/dump.txt")"
grep -q '^\[stray\]' "$folder/dump.txt" && fail "the stray section survived"
grep -q 'unknownKey' "$folder/dump.txt" && fail "an unknown key survived"
for kv in settings.stripHeight=240 settings.dayNight=0 settings.sound=0 fish.n=2 fish.s0=moon \
          fish.m0=30 "fish.n0=つきこ🐟" fish.l0=12 fish.r0=1 fish.s1=pagodafish \
          fish.m1=1000000000 decor.coral=2 decor.pagoda=7 progress.streakDays=6; do
    expect "${kv%%=*}" "${kv#*=}"
done
coins=$(value progress.coins)
python3 -c "import sys; sys.exit(0 if 123.25 <= float('$coins') < 130 else 1)" ||
    fail "the edited coins came back as $coins"
# The moon fish made its achievement at start-up.
value meta.achievements | grep -q ACH_MOONFISH || fail "no Moonfish achievement: $(value meta.achievements)"
rm -f "$folder/dump.txt"

# 4. Feeding five times with Ctrl+Alt+F, as a user would, completes the day's feeding task:
# the counters and the 20 coins of the reward are in the file the run leaves.
before=$(value progress.coins)
twdir=$(mktemp -d); : > "$twdir/cmd"
trap 'stop_helper "$twdir/cmd" "${twPid:-}"; cleanup_instance; rm -rf "$folder" "$twdir"' EXIT
wrun "$BW_BIN/tests/testwindows.exe" "$(winepath -w "$twdir/cmd")" "$(winepath -w "$twdir/status")" \
    "Desk@100,100,500,400" >/dev/null &
twPid=$!
wait_for "grep -q '^ready 1' '$twdir/status'" 30 || fail "the helper window did not open"
rcfile=$(mktemp)
( wrun "$BW_EXE"; echo $? > "$rcfile" ) &
wait_for "helper wincheck window" 30 || fail "no overlay window appeared"
# Keys go where the pointer is: wait until Windows programs see it there, and for the
# hotkeys, taken at start-up before the first frame.
pointer_at 300 250
wait_frames 1 >/dev/null || fail "the run drew no frames"
for _ in 1 2 3 4 5; do xdotool key ctrl+alt+f; done
# The fifth feeding completes the day's task, which saves at once.
wait_for "[ \"\$(value daily.claimed)\" = 1 ]" 20
wrun "$BW_EXE" --quit
for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
[ "$(cat "$rcfile")" = 0 ] || fail "the feeding run did not end with 0"
expect daily.day "$today"
expect daily.feeds 5
expect daily.claimed 1
after=$(value progress.coins)
python3 -c "import sys; sys.exit(0 if float('$after') >= float('$before') + 20 else 1)" ||
    fail "coins went from $before to $after after the feeding task"
echo "feeding task: coins $before -> $after, meals counted $(value progress.feeds)"

# 5. Files that are no save at all: the program starts, runs and writes a sane one.
for kind in empty junk truncated; do
    case $kind in
        empty) : > "$save" ;;
        junk) head -c 3000000 /dev/urandom > "$save" ;;
        truncated) python3 "$here/ini16.py" write "$save" <<INI
[progress]
coins=NaN
activeSeconds=1e308
[fish]
n=100000
s0=sky
m0=99999999999
INI
            truncate -s -3 "$save" ;;
    esac
    stamp=$(stat -c %Y.%s.%i "$save")
    run_once "$stamp"
    python3 "$here/ini16.py" dump "$save" > /dev/null || fail "after the $kind file: not UTF-16"
    coins=$(value progress.coins)
    python3 -c "import sys; c = float('$coins'); sys.exit(0 if 0 <= c <= 1e15 else 1)" ||
        fail "after the $kind file: coins $coins"
    [ "$(value fish.n)" -ge 1 ] || fail "after the $kind file: no fish"
    echo "$kind file: coins $coins, fish $(value fish.n)"
done
echo "PASS"
