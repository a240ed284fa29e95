#!/usr/bin/env bash
# Runs one command on a Windows desktop of its own: a private Xvfb with xcompmgr (so
# layered windows show over the ones below, as on Windows), a fresh copy of the template
# Wine prefix and that copy's own wineserver. Commands run this way can run side by side:
# none sees another's data folder, HKCU, single-instance mutex or system32.
#
#   wine-sandbox.sh --template DIR          makes the template prefix DIR (once per run)
#   wine-sandbox.sh [--screen WxHxD] COMMAND...
#                                           runs COMMAND in a copy of $BW_WINE_TEMPLATE
#
# With BW_SANDBOX_MONITORS=two the desktop is an Xorg server with the dummy video driver
# instead (Xvfb cannot place two screens side by side): two monitors, 1920 x 1080 at 0,0
# (primary, output DUMMY0) and 1280 x 1024 at 1920,0 (DUMMY1), which the command may
# rearrange, unplug and plug back with xrandr. BW_SANDBOX_DPI=N sets the prefix copy's
# LogPixels to N before anything runs in it (Wine has one DPI for every monitor).
#
# COMMAND's exit code is the sandbox's; with BW_SANDBOX_TIMEOUT (seconds, ctest's limit)
# it is stopped 20 s before that limit (exit 124). BW_KEEP=1 keeps the prefix copy (its path
# is printed), BW_KEEP_FAILED=1 only when the command failed. Without BW_WINE_TEMPLATE
# (ctest by hand) the template is made in the build folder's wine-template the first time.
set -u
here=$(cd "$(dirname "$0")" && pwd)

export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEARCH=win64
# The software GPU (Mesa's llvmpipe, under Direct3D and Direct2D) starts a drawing thread per
# core in every process; with desktops side by side that is dozens per core, and on a
# machine so overloaded Wine programs were seen to end by SIGKILL (exit 137).
export LP_NUM_THREADS=${LP_NUM_THREADS:-2}

xvfb_pid="" xcompmgr_pid="" prefix="" xorg_dir=""

# A private X server; Xvfb picks a free display number itself (-displayfd), so servers
# started side by side never race for one.
start_display() {
    local screen=$1 fifo n
    fifo=$(mktemp -u /tmp/brinewick-xfd.XXXXXX)
    mkfifo "$fifo"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fifo" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    n=$(timeout 30 head -n 1 "$fifo")
    rm -f "$fifo"
    [ -n "$n" ] || { echo "wine-sandbox: Xvfb did not start" >&2; return 1; }
    export DISPLAY=":$n"
    xcompmgr </dev/null >/dev/null 2>&1 &
    xcompmgr_pid=$!
}

# The second monitor's mode; xrandr offers it to DUMMY1 only once it is made.
second_mode=1280x1024_60
second_modeline="109.00 1280 1368 1496 1712 1024 1027 1034 1063 -hsync +vsync"

# Two monitors on an Xorg server with the dummy driver. Started as the server binary itself
# (not the /usr/bin/Xorg wrapper, which wants a console), with its configuration and log in
# a folder of its own, so it runs without root; it picks a free display itself, as Xvfb.
start_xorg() {
    local fifo n i
    xorg_dir=$(mktemp -d /tmp/brinewick-xorg.XXXXXX)
    cat > "$xorg_dir/xorg.conf" <<'CONF'
Section "ServerFlags"
    Option "AutoAddDevices" "false"
    Option "AutoEnableDevices" "false"
    Option "DontVTSwitch" "true"
    Option "AllowMouseOpenFail" "true"
EndSection
Section "Device"
    Identifier "dummy"
    Driver "dummy"
    VideoRam 256000
EndSection
Section "Monitor"
    Identifier "monitor"
    HorizSync 5.0-1000.0
    VertRefresh 5.0-200.0
EndSection
Section "Screen"
    Identifier "screen"
    Device "dummy"
    Monitor "monitor"
    DefaultDepth 24
    SubSection "Display"
        Depth 24
        Virtual 3200 2104
    EndSubSection
EndSection
CONF
    fifo="$xorg_dir/displayfd"
    mkfifo "$fifo"
    /usr/lib/xorg/Xorg -displayfd 3 -config "$xorg_dir/xorg.conf" -logfile "$xorg_dir/xorg.log" \
        -noreset -nolisten tcp -br 3>"$fifo" </dev/null >/dev/null 2>&1 &
    xvfb_pid=$!
    n=$(timeout 30 head -n 1 "$fifo")
    [ -n "$n" ] || { echo "wine-sandbox: Xorg did not start" >&2; cat "$xorg_dir/xorg.log" >&2; return 1; }
    export DISPLAY=":$n"
    xrandr --newmode "$second_mode" $second_modeline >/dev/null 2>&1
    xrandr --addmode DUMMY1 "$second_mode" &&
        xrandr --output DUMMY0 --mode 1920x1080 --pos 0x0 --primary \
            --output DUMMY1 --mode "$second_mode" --pos 1920x0 ||
        { echo "wine-sandbox: xrandr could not make the second monitor" >&2; return 1; }
    # Wine reads the layout when its desktop process starts: a layout it looks at while the
    # server is still applying it can come out as one monitor. Wait until the server itself
    # reports both.
    for i in $(seq 50); do
        xrandr --query | grep -q '^DUMMY1 connected 1280x1024+1920+0' &&
            xrandr --query | grep -q '^DUMMY0 connected primary 1920x1080+0+0' && break
        sleep 0.1
    done
    xrandr --query | grep -q '^DUMMY1 connected 1280x1024+1920+0' ||
        { echo "wine-sandbox: the second monitor did not appear" >&2; return 1; }
    xcompmgr </dev/null >/dev/null 2>&1 &
    xcompmgr_pid=$!
}

stop_all() {
    local rc=$?
    if [ -n "$prefix" ]; then
        WINEPREFIX=$prefix wineserver -k 2>/dev/null
        WINEPREFIX=$prefix timeout 20 wineserver -w 2>/dev/null
    fi
    [ -n "$xcompmgr_pid" ] && kill "$xcompmgr_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
    if [ -n "$xorg_dir" ]; then
        [ -n "$xvfb_pid" ] && timeout 10 tail --pid="$xvfb_pid" -f /dev/null 2>/dev/null
        rm -rf "$xorg_dir"
    fi
    if [ -n "$prefix" ]; then
        if [ -n "${BW_KEEP:-}" ] || { [ -n "${BW_KEEP_FAILED:-}" ] && [ "$rc" -ne 0 ]; }; then
            echo "wine-sandbox: prefix kept in $prefix"
        else rm -rf "$prefix"; fi
    fi
    return 0
}

make_template() {
    local dir=$1 tmp
    mkdir -p "$(dirname "$dir")"
    tmp=$(mktemp -d "$dir.new.XXXXXX")
    trap 'WINEPREFIX=$tmp wineserver -k 2>/dev/null; stop_all; rm -rf "$tmp"' EXIT
    start_display 1920x1080x24 || return 1
    export WINEPREFIX=$tmp
    wineboot -i </dev/null >/dev/null 2>&1 || { echo "wine-sandbox: wineboot failed" >&2; return 1; }
    # Xvfb has no window manager: left "managed", Wine's X11 driver waits for one twice
    # for 2 s at every program's exit.
    wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f \
        </dev/null >/dev/null 2>&1 || { echo "wine-sandbox: registry setting failed" >&2; return 1; }
    # The registry is written out when the server ends on its own.
    timeout 60 wineserver -w || wineserver -k
    rm -rf "$dir"
    mv "$tmp" "$dir" || return 1
    trap stop_all EXIT
    echo "wine-sandbox: template prefix in $dir"
}

if [ "${1:-}" = "--template" ]; then
    make_template "${2:?the template folder}"
    exit $?
fi

screen=1920x1080x24
if [ "${1:-}" = "--screen" ]; then screen=$2; shift 2; fi
[ $# -gt 0 ] || { echo "usage: wine-sandbox.sh [--screen WxHxD] COMMAND..." >&2; exit 2; }

template=${BW_WINE_TEMPLATE:-}
if [ -z "$template" ]; then
    template=${BW_BIN:-$here/../build/windows}/wine-template
    # One maker at a time when tests started by hand find no template yet.
    exec 9>"$template.lock"
    flock 9
    [ -f "$template/system.reg" ] || "$0" --template "$template" || exit 1
    flock -u 9
fi
[ -f "$template/system.reg" ] || { echo "wine-sandbox: no template prefix in $template" >&2; exit 1; }

trap stop_all EXIT
trap 'exit 130' INT TERM
case "${BW_SANDBOX_MONITORS:-one}" in
    two) start_xorg || exit 1 ;;
    one) start_display "$screen" || exit 1 ;;
    *) echo "wine-sandbox: BW_SANDBOX_MONITORS is one or two, not $BW_SANDBOX_MONITORS" >&2; exit 2 ;;
esac
prefix=$(mktemp -d /tmp/brinewick-wine.XXXXXX)
cp -a "$template/." "$prefix/" || { echo "wine-sandbox: cannot copy the template" >&2; exit 1; }
export WINEPREFIX=$prefix
if [ -n "${BW_SANDBOX_DPI:-}" ]; then
    case "$BW_SANDBOX_DPI" in
        *[!0-9]* | "") echo "wine-sandbox: BW_SANDBOX_DPI is a number, not $BW_SANDBOX_DPI" >&2; exit 2 ;;
    esac
    # Before any program of the prefix runs: Wine reads the DPI once per process.
    wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$BW_SANDBOX_DPI" /f \
        </dev/null >/dev/null 2>&1 || { echo "wine-sandbox: LogPixels not set" >&2; exit 1; }
    timeout 30 wineserver -w
fi
# One server and Wine's desktop process for the whole command, started with no terminal or
# pipe attached: a program started while a server winds down can fail to come up, and
# services started by the command would hold its output open.
wineserver -p </dev/null >/dev/null 2>&1
if [ -n "${BW_BIN:-}" ] && [ -f "$BW_BIN/tests/wincheck.exe" ]; then
    wine "$BW_BIN/tests/wincheck.exe" warm </dev/null >/dev/null 2>&1
fi
# Under ctest the command ends a little before the test's own time limit, so that this
# script still stops the display and the server of a command that hangs.
if [ -n "${BW_SANDBOX_TIMEOUT:-}" ] && [ "$BW_SANDBOX_TIMEOUT" -gt 30 ]; then
    timeout -k 5 $((BW_SANDBOX_TIMEOUT - 20)) "$@"
else
    "$@"
fi
