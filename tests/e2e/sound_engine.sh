#!/usr/bin/env bash
# The sound engine under Wine in each state a user's machine can be in: an output device,
# none at all, no xaudio2_9.dll, and a damaged one. Each run must pass the engine tests and
# report the path it took: playing, or silent without a crash.
set -uo pipefail

: "${BW_BIN:?BW_BIN must name the build folder}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-brinewick}"
WT="$BW_BIN/tests/win_tests.exe"
[[ -f "$WT" ]] || { echo "missing $WT"; exit 1; }
base_overrides="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export WINEDEBUG="${WINEDEBUG:--all}"

work=$(mktemp -d /tmp/sound_engine.XXXXXX)
broken_prefix=""
passed=0 failed=0
cleanup() {
    if [[ -n "$broken_prefix" ]]; then
        WINEPREFIX="$broken_prefix" wineserver -k 2>/dev/null
        rm -rf "$broken_prefix"
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# ALSA's null device as the default output: Wine then offers one render endpoint.
mkdir -p "$work/device-home"
printf 'pcm.!default {\n    type null\n}\n' > "$work/device-home/.asoundrc"

# case name, expected audio line (regex), then VAR=value settings for the run
check() {
    local name=$1 expect=$2; shift 2
    local out rc
    env "$@" wine "$WT" --gtest_filter="SystemAudio*" --gtest_brief=1 >"$work/out" 2>/dev/null
    rc=$?
    out=$(tr -d '\r' <"$work/out")
    local line
    line=$(grep -m1 '^\[ audio' <<<"$out")
    if (( rc == 0 )) && grep -Eq "$expect" <<<"$line"; then
        echo "ok   $name: $line"
        passed=$((passed + 1))
    else
        echo "FAIL $name (exit $rc): ${line:-no audio line}"
        echo "$out" | tail -n 20
        failed=$((failed + 1))
    fi
}

check "output device" 'engine started' \
    HOME="$work/device-home" WINEDLLOVERRIDES="$base_overrides"
check "as the machine is" 'engine started|no engine' WINEDLLOVERRIDES="$base_overrides"
check "library disabled" 'no engine \(library not loaded, failed step "LoadLibraryExW"' \
    HOME="$work/device-home" WINEDLLOVERRIDES="$base_overrides;xaudio2_9=d"

# A damaged DLL in the system folder of a copy of the prefix, loaded as a native one.
broken_prefix=$(mktemp -d /tmp/sound_engine_prefix.XXXXXX)
cp -a "$WINEPREFIX/." "$broken_prefix/"
dll="$broken_prefix/drive_c/windows/system32/xaudio2_9.dll"
if [[ -f "$dll" ]]; then
    head -c 4096 /dev/urandom > "$dll"
    check "damaged library" 'no engine \(library not loaded, failed step "LoadLibraryExW"' \
        HOME="$work/device-home" WINEPREFIX="$broken_prefix" \
        WINEDLLOVERRIDES="$base_overrides;xaudio2_9=n"
else
    echo "FAIL damaged library: the prefix has no system32/xaudio2_9.dll to damage"
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
(( failed == 0 ))
