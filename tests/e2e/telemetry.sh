#!/usr/bin/env bash
# Diagnostics of real runs against a loopback server named by the save file's [dev]
# telemetryUrl: a normal run writes its start line to app.log and posts the startup event
# with its keys in order; a test program that installs the crash handler and faults
# leaves crash.log, which the next start moves aside and posts once; an outside http host
# gets nothing and holds nothing up; the fourth graphics error is logged, not sent; a
# server that never answers leaves the main window answering, and the post gives up after
# the save file's [dev] httpTimeoutSeconds.
. "$(dirname "$0")/lib.sh"
here=$(dirname "$0")
work=$(mktemp -d)
pids=()
cleanup() {
    cleanup_instance
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    [ -n "${BW_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

appdata=$(wrun cmd /c echo %APPDATA% | tr -d '\r')
data=$(winepath -u "$appdata\\Brinewick" 2>/dev/null)
[ -n "$data" ] || fail "no data folder path"
rm -rf "$data"; mkdir -p "$data"

start_sink() {  # name mode
    python3 "$here/httpsink.py" "$work/$1.port" "$work/$1.log" "$2" &
    pids+=($!)
    wait_for "[ -s '$work/$1.port' ]" 10 || fail "the $1 server did not start"
    : >> "$work/$1.log"
}
set_url() { printf '[dev]\r\ntelemetryUrl=%s\r\n%s' "$1" "${2:-}" > "$data/save.ini"; }
requests() { grep -c '"event": "request"' "$work/$1.log"; }

# Starts the program, waits for its window, and leaves it running.
start_program() {
    ( wrun "$BW_EXE" "$@" >/dev/null; echo $? > "$work/rc" ) &
    wait_for "helper wincheck window" 60 || fail "no BrinewickOverlay window appeared"
}
quit_program() {
    rm -f "$work/rc"
    wrun "$BW_EXE" --quit
    wait_for "[ -s '$work/rc' ]" 30 || fail "the program did not end after --quit"
    [ "$(cat "$work/rc")" -eq 0 ] || fail "the program ended with $(cat "$work/rc")"
    wait_for "! helper wincheck mutex" 20
}

start_sink ok answer
okPort=$(cat "$work/ok.port")
set_url "http://127.0.0.1:$okPort/v1/event"

# 1. A normal run: the start line, the startup event.
rm -f "$work/rc"; start_program
wait_for "[ \$(requests ok) -ge 1 ]" 30 || fail "the startup event did not arrive"
sleep 1  # a second event must not come: nothing marks that none will, so it gets a second
quit_program
python3 - "$work/ok.log" "$data" <<'PY' || fail "startup event or log not as documented"
import json, re, sys, collections
entries = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
assert len(entries) == 1, entries
e = entries[0]
assert e["method"] == "POST" and e["path"] == "/v1/event", e
h = {k.lower(): v for k, v in e["headers"]}
assert h["user-agent"] == "Brinewick/0.3.0", h
assert h["content-type"] == "application/json; charset=utf-8", h
body = json.loads(e["body"], object_pairs_hook=collections.OrderedDict)
assert list(body) == ["event", "ver", "demo", "steam", "os", "gpu", "monitors", "allMonitors",
                      "dpi", "webview2"], list(body)
assert body["event"] == "startup" and body["ver"] == "0.3.0" and body["demo"] is True
assert body["steam"] is False and body["webview2"] is False and body["allMonitors"] is False
assert re.fullmatch(r"Win1[01] \d+|Windows", body["os"]), body["os"]
assert body["monitors"] >= 1 and body["dpi"] == 96, body
assert e["body"] == json.dumps(body, separators=(",", ":"), ensure_ascii=False), "spaces in the event"
log = open(sys.argv[2] + "/app.log", "rb").read()
assert not log.startswith(b"\xef\xbb\xbf"), "byte-order mark"
lines = log.split(b"\r\n")
assert lines[-1] == b"", "the log does not end with CR LF"
assert re.fullmatch(rb"\[\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\] \[INFO\] \[app\] start ver=0\.3\.0 demo=1",
                    lines[0]), lines[0]
assert b"\n" not in log.replace(b"\r\n", b""), "a bare line feed"
# The reports of the graphics reach the log with their result codes: under Wine the
# composition swap chains are missing (E_NOTIMPL), so the layered presenter is chosen.
text = log.decode("utf-8").split("\r\n")
assert any(re.fullmatch(r"\[[^]]+\] \[INFO\] \[graphics\] presenter: layered window "
                        r"\(composition swap chains unavailable\) \(hr=0x80004001\)", l)
           for l in text), text
print("startup event:", e["body"])
print("log:", lines[0].decode())
PY

# 2. A crash in a test program that installs the program's handler. Wine's own crash
# window would wait for a click after the handler passes the crash on: turn it off.
wrun reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null
wrun "$BW_BIN/tests/diagrun.exe" crash "$appdata\\Brinewick"; rc=$?
# The exit code of a crashed program is Wine's debugger's business; 9 would mean no fault.
[ $rc -ne 9 ] || fail "the write did not fault"
[ -s "$data/crash.log" ] || fail "no crash.log after the crash"
python3 - "$data" <<'PY' || fail "crash note or CRASH line not as documented"
import json, re, sys, collections
raw = open(sys.argv[1] + "/crash.log", "rb").read()
assert not raw.startswith(b"\xef\xbb\xbf") and b"\n" not in raw, raw
note = json.loads(raw.decode("utf-8"), object_pairs_hook=collections.OrderedDict)
assert list(note) == ["code", "module", "offset", "ver", "demo"], list(note)
assert note["code"] == "0xC0000005", note
assert note["module"].lower() == "diagrun.exe", note
assert re.fullmatch(r"0x[0-9A-F]+", note["offset"]) and note["offset"] != "0x0", note
assert note["ver"] == "0.3.0" and note["demo"] is True
log = open(sys.argv[1] + "/app.log", "rb").read().decode("utf-8").split("\r\n")
crash = [l for l in log if "[CRASH]" in l]
assert len(crash) == 1, log
want = "[CRASH] [crash] code=0xC0000005 module=%s offset=%s" % (note["module"], note["offset"])
assert crash[0].endswith(want), (crash[0], want)
print("note:", raw.decode())
PY

# The next start moves the note aside and posts it once; the start after that does not.
rm -f "$work/rc"; start_program
wait_for "[ \$(requests ok) -ge 3 ]" 30 || fail "crash and startup events did not arrive"
quit_program
[ -e "$data/crash.log" ] && fail "crash.log is still there"
[ -s "$data/crash.log.sent" ] || fail "no crash.log.sent"
rm -f "$work/rc"; start_program
wait_for "[ \$(requests ok) -ge 4 ]" 30 || fail "the third start's startup event did not arrive"
sleep 1  # a second crash event must not come: nothing marks that none will
quit_program
python3 - "$work/ok.log" "$data" <<'PY' || fail "the crash was not reported exactly once"
import json, sys, collections
bodies = [json.loads(json.loads(l)["body"], object_pairs_hook=collections.OrderedDict)
          for l in open(sys.argv[1], encoding="utf-8")]
kinds = [b["event"] for b in bodies]
# The second start's two events travel on threads of their own, in either order.
assert kinds[0] == "startup" and sorted(kinds[1:3]) == ["crash", "startup"], kinds
assert kinds[3:] == ["startup"], kinds
crash = [b for b in bodies if b["event"] == "crash"][0]
assert list(crash) == ["event", "ver", "demo", "code", "module", "offset", "os", "gpu"], list(crash)
note = json.loads(open(sys.argv[2] + "/crash.log.sent", encoding="utf-8").read())
for k in ("code", "module", "offset", "ver", "demo"):
    assert crash[k] == note[k], (k, crash, note)
print("crash event:", json.dumps(crash))
PY

# 3. Crashes while the diagnostics lock is held, by another thread or the crashing one,
# and a stack overflow: the note is written and so is the CRASH line.
for mode in crash-held crash-own crash-deep; do
    rm -f "$data/crash.log"
    before=$(grep -c '\[CRASH\]' "$data/app.log")
    timeout 60 wine "$BW_BIN/tests/diagrun.exe" $mode "$appdata\\Brinewick" >/dev/null 2>&1
    rc=$?
    [ $rc -ne 124 ] || fail "$mode: the handler hung"
    [ -s "$data/crash.log" ] || fail "$mode: no crash.log"
    after=$(grep -c '\[CRASH\]' "$data/app.log")
    [ "$after" -eq $((before + 1)) ] || fail "$mode: no CRASH line"
    want=0xC0000005; [ $mode = crash-deep ] && want=0xC00000FD
    grep -q "^{\"code\":\"$want\",\"module\":\"diagrun.exe\"" "$data/crash.log" ||
        fail "$mode: crash.log is $(cat "$data/crash.log")"
    tail -n 1 "$data/app.log" | grep -q "\[CRASH\] \[crash\] code=$want module=diagrun.exe" ||
        fail "$mode: the last log line is $(tail -n 1 "$data/app.log")"
done
rm -f "$data/crash.log"

# 4. Four graphics errors and one webview2 error: all logged, three plus one sent.
n0=$(requests ok)
wrun "$BW_BIN/tests/diagrun.exe" errors "$appdata\\Brinewick" || fail "the error run failed"
python3 - "$work/ok.log" "$data" "$n0" <<'PY' || fail "error events not as documented"
import json, sys, collections
entries = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")][int(sys.argv[3]):]
bodies = [json.loads(e["body"], object_pairs_hook=collections.OrderedDict) for e in entries]
areas = sorted(b["area"] for b in bodies)
assert areas == ["graphics"] * 3 + ["webview2"], areas
g = [b for b in bodies if b["area"] == "graphics"][0]
assert list(g) == ["event", "ver", "demo", "steam", "area", "detail", "code", "os", "gpu"], list(g)
assert g["detail"] == "Device lost on Present" and g["code"] == "0x887A0005", g
log = open(sys.argv[2] + "/app.log", "rb").read().decode("utf-8").split("\r\n")
lost = [l for l in log if l.endswith("[ERROR] [graphics] Device lost on Present (hr=0x887A0005)")]
assert len(lost) == 4, lost
assert any(l.endswith("[WARN] [desktop] SHAppBarMessage failed") for l in log)
print("error events:", areas)
PY

# With telemetry off: errors are logged and nothing is sent; a crash note is moved aside
# and not sent.
n0=$(requests ok)
lines0=$(grep -c 'Device lost on Present' "$data/app.log")
wrun "$BW_BIN/tests/diagrun.exe" errors "$appdata\\Brinewick" off || fail "the error run failed"
[ "$(grep -c 'Device lost on Present' "$data/app.log")" -eq $((lines0 + 4)) ] ||
    fail "errors with telemetry off were not logged"
printf '{"code":"0x1","module":"m.exe","offset":"0x2","ver":"0.3.0","demo":true}' > "$data/crash.log"
wrun "$BW_BIN/tests/diagrun.exe" report "$appdata\\Brinewick" off
[ -e "$data/crash.log" ] && fail "telemetry off: crash.log was not moved aside"
grep -q '"module":"m.exe"' "$data/crash.log.sent" || fail "telemetry off: crash.log.sent is not the note"
[ "$(requests ok)" -eq "$n0" ] || fail "something was sent with telemetry off"
# A note edited into invalid JSON is moved aside and dropped, even with telemetry on.
printf '{"code":"0x1",' > "$data/crash.log"
wrun "$BW_BIN/tests/diagrun.exe" report "$appdata\\Brinewick" on
[ -e "$data/crash.log" ] && fail "an invalid note was not moved aside"
[ "$(requests ok)" -eq "$n0" ] || fail "an invalid note was sent"

# No switch of the program makes it crash: words a user might try start a normal run.
n0=$(requests ok)
rm -f "$work/rc"; start_program --crash --fault crash /crash
wait_for "[ \$(requests ok) -gt $n0 ]" 30 || fail "no startup event with crash-like words"
helper wincheck ping || fail "the main window does not answer"
quit_program
[ -e "$data/crash.log" ] && fail "crash-like words made the program crash"

# 5. An http address on an outside host: nothing is sent, the program runs as usual.
n0=$(requests ok)
set_url "http://example.invalid:$okPort/v1/event"
rm -f "$work/rc"; start_program
# The startup event has been dealt with once its refusal is in the log.
wait_line "$data/app.log" 'telemetry address refused: http only to localhost' 30 ||
    fail "the refusal is not in the log"
helper wincheck ping || fail "the main window does not answer"
quit_program
[ "$(requests ok)" -eq "$n0" ] || fail "something was sent for an outside http host"
grep -q 'telemetry address refused: http only to localhost' "$data/app.log" ||
    fail "the refusal is not in the log"

# 6. A server that takes the event and never answers: the main window answers while the
# post is still held, and the post gives up on its own, after the [dev] timeout of 3 s
# (the built-in one is 8 s).
start_sink slow hang
set_url "http://127.0.0.1:$(cat "$work/slow.port")/v1/event" $'httpTimeoutSeconds=3\r\n'
rm -f "$work/rc"; start_program
wait_for "[ \$(requests slow) -ge 1 ]" 30 || fail "the slow server got no event"
helper wincheck ping || fail "the main window did not answer while the post was held"
grep -q '"event": "closed"' "$work/slow.log" &&
    fail "the main window answered only after the post gave up"
wait_for "grep -q '\"event\": \"closed\"' '$work/slow.log'" 30 ||
    fail "the post never gave up on the silent server"
python3 - "$work/slow.log" <<'PY' || fail "the post did not give up after the [dev] timeout"
import json, sys
e = [json.loads(l) for l in open(sys.argv[1], encoding="utf-8")]
held = [x for x in e if x["event"] == "closed"][0]["time"] - e[0]["time"]
print(f"post given up {held:.1f} s after the event arrived")
assert e[0]["event"] == "request" and 2.5 <= held <= 7, e
PY
helper wincheck ping || fail "the main window stopped answering"
quit_program

# 7. A data folder that cannot be written (a file stands where it should be): no log, and
# the program runs as usual.
rm -rf "$data"; echo "not a folder" > "$data"
rm -f "$work/rc"; start_program
wait_frames +60 30 >/dev/null || fail "the program does not draw without a data folder"
helper wincheck ping || fail "the main window does not answer without a data folder"
quit_program
[ "$(cat "$data")" = "not a folder" ] || fail "the file in the data folder's place was changed"
rm -f "$data"
echo "PASS"
