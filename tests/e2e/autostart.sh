#!/usr/bin/env bash
# Start with Windows through the program's own code: the Run value appears with the exact
# quoted path as a string, is read back as enabled, and disappears again; Wine's own
# registry tool is the independent reader.
. "$(dirname "$0")/lib.sh"

key='HKCU\Software\Microsoft\Windows\CurrentVersion\Run'
query() { wine reg query "$key" /v BrinewickDemo 2>/dev/null | tr -d '\r'; }

helper autostart off || fail "turning the option off failed"
query | grep -q BrinewickDemo && fail "the value is there before it was turned on"
helper autostart query && fail "the option reads as on while the value is missing"

path=$(helper autostart on) || fail "turning the option on failed"
[ -n "$path" ] || fail "no executable path"
line=$(query | grep BrinewickDemo) || fail "no Run value after turning the option on"
echo "reg: $line"
# "    BrinewickDemo    REG_SZ    "<path>""
data=$(echo "$line" | sed -E 's/^ *BrinewickDemo +REG_SZ +//')
echo "$line" | grep -q 'REG_SZ' || fail "the value is not a string: $line"
[ "$data" = "\"$path\"" ] || fail "the value is [$data], not the quoted path [\"$path\"]"
helper autostart query || fail "the option does not read as on"

helper autostart off || fail "turning the option off failed"
query | grep -q BrinewickDemo && fail "the value outlived turning the option off"
helper autostart query && fail "the option still reads as on"

# A value of another type is not a start entry.
wine reg add "$key" /v BrinewickDemo /t REG_DWORD /d 1 /f >/dev/null 2>&1
helper autostart query && fail "a number reads as the option on"
helper autostart off
query | grep -q BrinewickDemo && fail "turning the option off left the number behind"
echo "PASS"
