#!/usr/bin/env bash
# Hostile values from outside the program, met by the real executable: paths on the command
# line far over any limit or full of control characters end the snapshot mode with 1 and
# write nothing anywhere; a start-with-Windows value someone altered is replaced by exactly
# the program's quoted path when the option is turned on and removed when it is turned off;
# known folders pointed at a relative, missing or unexpandable place leave a normal run
# working in its documented fallback folder (.\save under the working folder, log included),
# with the real save untouched.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
shellKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Explorer\User Shell Folders'
runKey='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
saved_roaming="" saved_local=""
restore_folders() {
    [ -n "$saved_roaming" ] && wine reg add "$shellKey" /v AppData /t REG_EXPAND_SZ /d "$saved_roaming" /f >/dev/null 2>&1
    [ -n "$saved_local" ] && wine reg add "$shellKey" /v "Local AppData" /t REG_EXPAND_SZ /d "$saved_local" /f >/dev/null 2>&1
    saved_roaming="" saved_local=""
}
cleanup() {
    restore_folders
    wine reg delete "$runKey" /v BrinewickDemo /f >/dev/null 2>&1
    cleanup_instance
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# ---- command line ------------------------------------------------------------------------
mkdir -p "$work/out"
winout=$(winepath -w "$work/out")
snap() {  # snap <windows path>: the exit code of a short CPU snapshot to that path
    timeout 120 wine "$BW_EXE" --snapshot "$1" --cpu --seconds 1 </dev/null >/dev/null 2>&1
}
long30k="$winout\\$(python3 -c 'print("a" * 30000)').png"
long100k="$winout\\$(python3 -c 'print("b" * 100000)').png"
control="$winout\\$(printf 'c\001d\te\033[2J\r\nf').png"
snap "$long30k"; rc=$?
echo "30 000-character path: exit $rc"
[ "$rc" = 1 ] || fail "a 30 000-character path ended with $rc, not 1"
snap "$long100k"; rc=$?
echo "100 000-character path: exit $rc"
[ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "a 100 000-character path ended with $rc"
snap "$control"; rc=$?
echo "control characters in the path: exit $rc"
[ "$rc" = 1 ] || fail "a path with control characters ended with $rc, not 1"
[ -z "$(ls -A "$work/out")" ] || fail "a refused path left files: $(ls -A "$work/out" | head -c 200)"
# The same folder takes an ordinary name: the refusals were the names, not the folder.
snap "$winout\\plain.png" || fail "an ordinary path failed after the hostile ones"
[ -s "$work/out/plain.png" ] || fail "no picture at the ordinary path"

# ---- the start-with-Windows value -----------------------------------------------------------
query() { wine reg query "$runKey" /v BrinewickDemo 2>/dev/null | tr -d '\r' | grep BrinewickDemo; }
longValue=$(python3 -c 'print("C:\\\\x\\\\" + "y" * 10000 + ".exe")')
while IFS='|' read -r type data readsOn; do
    wine reg add "$runKey" /v BrinewickDemo /t "$type" /d "$data" /f >/dev/null 2>&1 ||
        fail "could not plant the $type value"
    if helper autostart query; then got=on; else got=off; fi
    [ "$got" = "$readsOn" ] || fail "an altered $type value (${data:0:40}) reads as $got, not $readsOn"
    path=$(helper autostart on) || fail "turning the option on over an altered $type value failed"
    line=$(query) || fail "no Run value after turning the option on over $type"
    value=$(echo "$line" | sed -E 's/^ *BrinewickDemo +REG_SZ +//')
    echo "$line" | grep -q ' REG_SZ ' || fail "the replaced value is not a plain string: $line"
    [ "$value" = "\"$path\"" ] || fail "over $type the value is [${value:0:80}], not the quoted path"
    helper autostart off || fail "turning the option off failed"
    query >/dev/null && fail "the value outlived turning the option off"
done <<EOF
REG_SZ|"C:\\Users\\Public\\other.exe" --evil|on
REG_SZ|$longValue|on
REG_EXPAND_SZ|%SystemRoot%\\system32\\calc.exe|on
REG_MULTI_SZ|a\\0b|off
REG_BINARY|00ff00ff|off
EOF
echo "altered start-with-Windows values: replaced and removed"

# ---- known folders pointed elsewhere ---------------------------------------------------------
appdata=$(wine cmd /c echo %APPDATA% 2>/dev/null | tr -d '\r')
realSave="$(winepath -u "$appdata" 2>/dev/null)/Brinewick/save.ini"
planted=""
if [ ! -f "$realSave" ]; then  # something to compare against, removed again at the end
    mkdir -p "$(dirname "$realSave")"
    printf '\xff\xfe[\0p\0]\0' > "$realSave"
    planted=1
fi
before=$(md5sum < "$realSave")
regval() { wine reg query "$shellKey" /v "$1" 2>/dev/null | tr -d '\r' | sed -nE "s/^ *$1 +REG_(EXPAND_)?SZ +//p"; }
saved_roaming=$(regval AppData)
saved_local=$(regval 'Local AppData')
[ -n "$saved_roaming" ] && [ -n "$saved_local" ] || fail "the known folders are not in the registry"
for bad in 'rel\dir' 'Z:\does\not\exist' '%NO_SUCH_VARIABLE%\x'; do
    # Both values must hold before the start, or the run would use the real folder: read
    # back, and set again when a reg start did not take (seen once on a crowded machine).
    for _ in 1 2 3; do
        wine reg add "$shellKey" /v AppData /t REG_EXPAND_SZ /d "$bad" /f >/dev/null 2>&1
        wine reg add "$shellKey" /v "Local AppData" /t REG_EXPAND_SZ /d "$bad" /f >/dev/null 2>&1
        [ "$(regval AppData)" = "$bad" ] && [ "$(regval 'Local AppData')" = "$bad" ] && break
    done
    [ "$(regval AppData)" = "$bad" ] && [ "$(regval 'Local AppData')" = "$bad" ] ||
        fail "the known folders could not be pointed at [$bad]: [$(regval AppData)]"
    cwd="$work/cwd-$(echo "$bad" | tr -c 'A-Za-z0-9' '_')"
    mkdir -p "$cwd"
    rcfile="$work/rc"
    rm -f "$rcfile"
    ( cd "$cwd" && wrun "$BW_EXE" >/dev/null; echo $? > "$rcfile" ) &
    wait_for "helper wincheck window" 60 || fail "no overlay window with the known folders at [$bad]"
    wait_for "[ -s '$cwd/save/save.ini' ]" 30 ||
        fail "no save in the fallback folder for [$bad]: $(ls -R "$cwd" | head); in the real folder: $(ls -l "$(dirname "$realSave")" | tail -n +2 | head -5)"
    wait_frames +10 >/dev/null || fail "the program stopped drawing with the known folders at [$bad]"
    helper wincheck ping || fail "the program stopped answering with the known folders at [$bad]"
    wrun "$BW_EXE" --quit
    for _ in $(seq 100); do [ -s "$rcfile" ] && break; sleep 0.2; done
    [ "$(cat "$rcfile" 2>/dev/null)" = 0 ] || fail "the run with the known folders at [$bad] ended with $(cat "$rcfile" 2>/dev/null)"
    # The log follows the data folder into the fallback.
    grep -q 'start ver=' "$cwd/save/app.log" 2>/dev/null || fail "no app.log in the fallback folder for [$bad]"
    python3 "$here/ini16.py" dump "$cwd/save/save.ini" > "$cwd/dump.txt"
    grep -q '^progress.coins=75.000' "$cwd/dump.txt" ||
        fail "the fallback save for [$bad] holds no new tank (75 coins)"
    wait_for "! helper wincheck mutex" 20
    echo "known folders at [$bad]: ran and saved in .\\save"
done
want_roaming=$saved_roaming
restore_folders
[ "$(regval AppData)" = "$want_roaming" ] || fail "the known folders were not put back for the scripts after this one"
after=$(md5sum < "$realSave" 2>/dev/null)
[ -n "$planted" ] && rm -f "$realSave"
[ "$before" = "$after" ] || fail "the real save changed while the known folders pointed elsewhere"
echo "PASS"
