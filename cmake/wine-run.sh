#!/usr/bin/env bash
# Runs one Windows program under Wine. ./test sets up the prefix and display; when run on
# its own (ctest by hand) sensible defaults are filled in.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-brinewick}"
# Output goes through files, not pipes: Wine's helper processes can outlive the program and
# would hold a pipe open, so whoever reads it would wait for ever.
out=$(mktemp) err=$(mktemp)
wine "$@" </dev/null >"$out" 2>"$err"
rc=$?
cat "$out"
# Wine's note that the 32-bit loader is missing is not ours to show.
grep -v -E 'wine32 is missing|multiarch|dpkg --add-architecture|apt-get install wine32|it looks like' "$err" >&2
rm -f "$out" "$err"
exit $rc
