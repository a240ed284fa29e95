#!/usr/bin/env bash
# Opening the settings with no WebView2 Runtime installed: a second start asks the running
# aquarium for its settings, which asks whether to install the runtime (a Yes/No box with
# the runtime text and the "Brinewick Demo" caption), while the aquarium keeps drawing and
# without a second box for a second request. No leaves the aquarium running and
# opens nothing; Yes opens the runtime's download page, recorded through the shell log the
# program writes instead of opening anything while BRINEWICK_TEST_SHELL_LOG is set.
. "$(dirname "$0")/lib.sh"
trap cleanup_instance EXIT

shell_log=$(mktemp)
: > "$shell_log"
export BRINEWICK_TEST_SHELL_LOG
BRINEWICK_TEST_SHELL_LOG=$(winepath -w "$shell_log")

( wrun "$BW_EXE" ) &
wait_for "helper wincheck window" 30 || fail "no BrinewickOverlay window appeared"

expected_en="The settings window needs the Microsoft Edge WebView2 Runtime."
ask() {
    timeout 60 wine "$BW_EXE" 2>/dev/null || fail "the second start did not hand over"
    wait_for "helper msgbox text 'Brinewick Demo'" 20 || fail "no question box with the caption Brinewick Demo"
}

ask
# The aquarium goes on while the question is open, and a second request (a second start,
# a tray click) stacks no second box.
wait_frames +30 30 >/dev/null || fail "the aquarium stood still while the question was open"
timeout 60 wine "$BW_EXE" 2>/dev/null || fail "the third start did not hand over"
wait_frames +10 30 >/dev/null || fail "the aquarium stood still after the second request"
[ "$(helper msgbox count "Brinewick Demo")" = 1 ] ||
    fail "$(helper msgbox count "Brinewick Demo") question boxes are open"
text=$(helper msgbox text "Brinewick Demo")
echo "question: $text"
case "$text" in
    "$expected_en"*) ;;
    *) fail "the question box says something else: $text" ;;
esac
echo "$text" | grep -q "Install it now?" || fail "the question does not ask to install"
import -window root "$BW_BIN/settings-runtime-question.png" 2>/dev/null || true
buttons=$(helper msgbox buttons "Brinewick Demo" | sort | tr '\n' ' ')
[ "$buttons" = "6 7 " ] || fail "the box's buttons are not Yes and No: $buttons"

# No, from the keyboard: the box goes, nothing is opened, the aquarium stays. A real key
# press (XTEST) with the pointer over the box and the focus on it: one sent to the window
# (XSendEvent) closes this box but leaves Wine's next box of the program closing unseen.
wid=$(xdotool search --name '^Brinewick Demo$' | head -1)
[ -n "$wid" ] || fail "xdotool cannot see the question box"
eval "$(xdotool getwindowgeometry --shell "$wid")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2))
xdotool windowfocus --sync "$wid" 2>/dev/null || true
xdotool key n
if ! wait_for "! helper msgbox text 'Brinewick Demo'" 10; then
    echo "the N key did not reach the box; pressing its No button"
    helper msgbox press "Brinewick Demo" 7
fi
wait_for "! helper msgbox text 'Brinewick Demo'" 10 || fail "No did not close the question"
wait_frames +5 >/dev/null || fail "the aquarium stopped drawing after No"
helper wincheck window || fail "the aquarium ended after No"
[ -s "$shell_log" ] && fail "No opened something: $(cat "$shell_log")"

# A second request asks again (nothing was left half open); Yes opens the download page.
ask
helper msgbox press "Brinewick Demo" 6 || fail "cannot press Yes"
wait_for "[ -s '$shell_log' ]" 10 || fail "Yes opened nothing"
opened=$(tr -d '\r' < "$shell_log")
echo "opened: $opened"
[ "$opened" = "https://developer.microsoft.com/microsoft-edge/webview2/" ] || fail "Yes opened $opened"
helper wincheck window || fail "the aquarium ended after Yes"
[ "$(helper wincheck window >/dev/null; wrun "$BW_EXE" --quit; echo $?)" = 0 ] || fail "--quit failed"
rm -f "$shell_log"
echo "PASS"
