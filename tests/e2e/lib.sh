# Shared by the end-to-end scripts: run Windows programs under the prefix ./test made.
set -u
BW_EXE=${BW_EXE:?BW_EXE is the path of BrinewickDemo.exe}
BW_BIN=${BW_BIN:?BW_BIN is the windows build folder}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}

fail() { echo "FAIL: $*"; exit 1; }
wrun() { wine "$@" 2>/dev/null; }
# Console output of Windows programs ends lines with CR LF.
helper() {
    local h=$1; shift
    wrun "$BW_BIN/tests/$h.exe" "$@" | tr -d '\r'
    return "${PIPESTATUS[0]}"
}

# Waits up to $2 seconds (default 20) for a command to succeed.
wait_for() {
    local cmd=$1 limit=${2:-20} i
    for i in $(seq $((limit * 5))); do
        eval "$cmd" >/dev/null 2>&1 && return 0
        sleep 0.2
    done
    return 1
}

# Makes sure no instance is left behind, whatever happened.
cleanup_instance() {
    wrun "$BW_EXE" --quit
    sleep 1
}
