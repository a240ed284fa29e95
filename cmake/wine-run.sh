#!/usr/bin/env bash
# Runs one Windows program under Wine. ./test sets up the prefix and display; when run on
# its own (ctest by hand) sensible defaults are filled in.
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-brinewick}"
# Wine's note that the 32-bit loader is missing is not ours to show.
exec wine "$@" 2> >(grep -v -E 'wine32 is missing|multiarch|dpkg --add-architecture|apt-get install wine32|it looks like' >&2)
