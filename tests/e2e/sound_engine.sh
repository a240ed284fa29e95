#!/usr/bin/env bash
# The sound engine under Wine in each state a user's machine can be in: an output device,
# none at all, no xaudio2_9.dll, and a damaged one. Each run must pass the engine tests and
# report the path it took: playing, or silent without a crash. Then what reaches the sound
# card is recorded (ALSA's file output) and compared with the effect's own samples: levels,
# pan, pitch and a silent master.
set -uo pipefail

: "${BW_BIN:?BW_BIN must name the build folder}"
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-brinewick}"
WT="$BW_BIN/tests/win_tests.exe"
SP="$BW_BIN/tests/soundplay.exe"
for f in "$WT" "$SP"; do
    [[ -f "$f" ]] || { echo "missing $f"; exit 1; }
done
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

# What the sound card receives, written by ALSA to a WAV file.
mkdir -p "$work/capture-home"
capture="$work/capture.wav"
cat > "$work/capture-home/.asoundrc" <<ALSA
pcm.!default {
    type file
    slave.pcm "null"
    file "$capture"
    format "wav"
}
ALSA

# name, python condition on the recording (see analyse), then the soundplay arguments
record() {
    local name=$1 condition=$2; shift 2
    rm -f "$capture"
    local said
    said=$(HOME="$work/capture-home" WINEDLLOVERRIDES="$base_overrides" \
        wine "$SP" play "$@" 2>/dev/null | tr -d '\r')
    if python3 - "$capture" "$work/effect.f32" "$said" "$condition" <<'PY'; then
import array, os, struct, sys

path, ref_path, said, condition = sys.argv[1:5]
ref = array.array("f", open(ref_path, "rb").read())
left = right = array.array("f")
fmt = None
if os.path.exists(path):
    data = open(path, "rb").read()
    pos, body = 12, b""
    while pos + 8 <= len(data):
        cid, size = data[pos:pos + 4], struct.unpack("<I", data[pos + 4:pos + 8])[0]
        if cid == b"fmt ":
            fmt = struct.unpack("<HHIIHH", data[pos + 8:pos + 24])
        if cid == b"data":
            body = data[pos + 8:]
            break
        pos += 8 + size
    if fmt and fmt[1] == 2 and fmt[5] == 32:
        # ALSA labels float samples as plain PCM; Wine hands it floats.
        frames = array.array("f", body[:len(body) // 8 * 8])
        left, right = frames[0::2], frames[1::2]
audible = [i for i, v in enumerate(left) if v != 0 or right[i] != 0]
first = audible[0] if audible else 0
span = audible[-1] - audible[0] + 1 if audible else 0


def fit(channel, start):
    seg = channel[max(start, 0):max(start, 0) + len(ref)]
    n = min(len(seg), len(ref))
    den = sum(ref[i] * ref[i] for i in range(n)) or 1.0
    g = sum(seg[i] * ref[i] for i in range(n)) / den
    return g, max((abs(seg[i] - g * ref[i]) for i in range(n)), default=1.0)


def gain(channel):
    # Least-squares level of the reference in the recording and the worst mismatch, at the
    # best alignment (an effect may begin with silent samples).
    return min((fit(channel, first + d) for d in range(-3, 4)), key=lambda r: r[1])


ok = eval(" ".join(condition.split()))
print(f"    said {said!r}, format {fmt}, span {span} of {len(ref)}")
for name, ch in (("left", left), ("right", right)):
    if ch:
        g, err = gain(ch)
        print(f"    {name} gain {g:.6f}, worst error {err:.2e}")
sys.exit(0 if ok else 1)
PY
        echo "ok   $name"
        passed=$((passed + 1))
    else
        echo "FAIL $name"
        failed=$((failed + 1))
    fi
}

coin_ref=$(winepath -w "$work/effect.f32" 2>/dev/null)
if wine "$SP" dump 6 "$coin_ref" 2>/dev/null && [[ -s "$work/effect.f32" ]]; then
    # master 0.8, volume 0.5, pan +0.6: v = 0.32; left sqrt(0.2), right sqrt(0.8), x 1.41421
    record "levels and pan reach the output" \
        'said == "engine running" and abs(span - len(ref)) <= 2
         and abs(gain(left)[0] - 0.2 ** 0.5 * 0.32 * 1.41421) < 1e-4
         and abs(gain(right)[0] - 0.8 ** 0.5 * 0.32 * 1.41421) < 1e-4
         and gain(left)[1] < 1e-4 and gain(right)[1] < 1e-4' \
        6 0.8 0.5 0.6 1 2500
    # pitch 3 is held at 2: half as long
    record "pitch is held at twice the rate" \
        'said == "engine running" and abs(span - len(ref) / 2) < 0.01 * len(ref)' \
        6 1 0.5 0 3 2000
    record "a silent master opens no output" 'said == "no engine" and not audible' \
        6 0 1 0 1 500
else
    echo "FAIL soundplay could not write the effect's samples"
    failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
(( failed == 0 ))
