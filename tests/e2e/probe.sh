#!/usr/bin/env bash
# The visibility probe under Wine: the overlay comes up, its magenta marker is read back
# from the screen (through GDI where desktop duplication is missing) and the run ends
# with 0; the diagnostic file names the adapter, the outputs and the pixel read.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

temp=$(wine cmd /c echo %TEMP% 2>/dev/null | tr -d '\r')
diag="$(winepath -u "$temp" 2>/dev/null)/Brinewick-probe.txt"
rm -f "$diag"

timeout 240 wine "$BW_EXE" --probe 2>/dev/null
rc=$?
[ -f "$diag" ] || fail "no probe diagnostic file at $diag (exit $rc)"
lines=$(mktemp)
trap 'rm -f "$lines"; cleanup_instance' EXIT
tr -d '\r' < "$diag" > "$lines"  # Windows line ends
diag=$lines
sed 's/^/    /' "$diag"
[ $rc -eq 0 ] || fail "--probe exited $rc"
grep -q '^.*render adapter: .* (luid [0-9A-F]\{8\})' "$diag" || fail "no render adapter line"
grep -q '^adapter 0: ' "$diag" || fail "no adapter list"
grep -q '^   output 0: ' "$diag" || fail "no output line"
grep -qx 'presenter: \(composition\|layered\)' "$diag" || fail "no presenter line"
grep -q '^work area (-\?[0-9]*,-\?[0-9]*)-(-\?[0-9]*,-\?[0-9]*) scale [0-9]\.[0-9][0-9] exstyle [0-9A-F]\{8\}$' "$diag" ||
    fail "no work area line"
grep -q '^probe: pixel B=2[0-9][0-9] G=[0-5]\?[0-9] R=2[0-9][0-9] A=[0-9]* (read 1)$' "$diag" ||
    fail "no magenta pixel read"
echo "PASS"
