#!/usr/bin/env bash
# Installs what building and testing need on Debian 12, once. Sourced by ./run and ./test.
bw_packages=(
    cmake ninja-build g++ python3 googletest libgtest-dev libbenchmark-dev
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
    wine wine64 xvfb xauth xdotool x11-utils imagemagick xcompmgr
    xserver-xorg-core xserver-xorg-video-dummy x11-xserver-utils
    fonts-dejavu-core fonts-noto-cjk fonts-wine nodejs chromium woff2 python3-fonttools
    sox clang clang-14 libclang-rt-14-dev
)
# The settings page tests need npm; a Node.js build that brings its own npm conflicts with
# Debian's package, so it is asked for only when the command is missing.
command -v npm >/dev/null 2>&1 || bw_packages+=(npm)

bw_install_prereqs() {
    local missing=()
    for p in "${bw_packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" ||
            missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq || return 1
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null || return 1
}

# Builds one preset; configure only when the build folder is new.
bw_build() {
    local preset=$1
    # Configured every time, so a changed preset (a build setting) reaches a build folder
    # made before it.
    cmake --preset "$preset" >/dev/null || return 1
    cmake --build --preset "$preset" -- -k 0 2>&1 | grep -v '^\[' ; return "${PIPESTATUS[0]}"
}

# A private X display, a fresh Wine prefix and Wine's noise silenced. Sets BW_CLEANUP.
bw_start_desktop() {
    local n
    for n in $(seq 90 140); do
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
    done
    Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
    BW_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
    xcompmgr >/dev/null 2>&1 &
    BW_XCOMPMGR_PID=$!
    export WINEPREFIX
    WINEPREFIX=$(mktemp -d /tmp/brinewick-wine.XXXXXX)
    export WINEDEBUG=-all
    export WINEDLLOVERRIDES="mscoree,mshtml="
    export WINEARCH=win64
    # One server and one set of Wine's own services for the whole run, started here with
    # no terminal or pipe attached: a program started while a server winds down can fail
    # to come up, and services started by a test would hold that test's output open.
    wineserver -p </dev/null >/dev/null 2>&1
    wineboot -i </dev/null >/dev/null 2>&1
}

# Starts Wine's desktop process the same way (the first window of any program would).
bw_warm_desktop() {
    local probe=$1
    [ -f "$probe" ] && wine "$probe" warm </dev/null >/dev/null 2>&1
    return 0
}

bw_stop_desktop() {
    [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null
    [ -n "${BW_XCOMPMGR_PID:-}" ] && kill "$BW_XCOMPMGR_PID" 2>/dev/null
    [ -n "${BW_XVFB_PID:-}" ] && kill "$BW_XVFB_PID" 2>/dev/null
    case "${WINEPREFIX:-}" in /tmp/brinewick-wine.*) rm -rf "$WINEPREFIX" ;; esac
}
