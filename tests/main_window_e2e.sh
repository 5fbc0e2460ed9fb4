#!/usr/bin/env bash
# End-to-end checks of the main window with the real program, meant to run under `xvfb-run -a`:
# start-up with and without a store, the menu bar's sort commands with their check marks and
# greying, second launches with and without a command line, the swallowed accelerators, Delete
# answered No and Yes, and the list moving on at midnight.
#
# usage: main_window_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
#
# The screen cannot be read as text, so the program reports what it shows into the file named
# by FENNIMORE_STATE_REPORT (rows in list order, selection, sort mode, menu states); the store
# is checked with fennimore-cli; dates are fixed with faketime.
set -u
program=${1:?fennimore}
cli=${2:?fennimore-cli}
fixture=${3:?fixture store}

work=$(mktemp -d /tmp/fen-e2e-XXXXXX)
export FENNIMORE_SETTINGS=$work/settings.sqlite3
export FENNIMORE_STATE_REPORT=$work/state.txt
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
export QT_QPA_PLATFORM=xcb
# faketime preloads a library, which AddressSanitizer would refuse to follow; leaks are the
# unit tests' business, X and Qt keep caches until exit.
export ASAN_OPTIONS=verify_asan_link_order=0:detect_leaks=0
# The date is moved with faketime's library, preloaded straight into the program so that the
# process we start is the program itself (the faketime wrapper would stand between). Only the
# calendar moves: with a faked monotonic clock the X connection breaks, and with faked file
# times fontconfig takes its caches for stale and rescans every font at each start.
libfaketime=$(dpkg -L libfaketime 2>/dev/null | grep -m1 '/libfaketime\.so\.1$')
[ -n "$libfaketime" ] || { echo "libfaketime is not installed"; exit 1; }
export FAKETIME_DONT_FAKE_MONOTONIC=1 NO_FAKE_STAT=1
unset FENNIMORE_CONTACTS

pid=""
failures=0
cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

ok() { echo "ok - $1"; }
fail() { echo "not ok - $1"; failures=$((failures + 1)); }
check() {  # check NAME EXPECTED ACTUAL
    if [ "$2" = "$3" ]; then ok "$1"; else fail "$1: expected '$2', got '$3'"; fi
}

# Waits up to $1 tenths of a second for the command in the remaining arguments to succeed.
wait_until() {
    local tenths=$1; shift
    for _ in $(seq 1 "$tenths"); do
        "$@" && return 0
        sleep 0.1
    done
    return 1
}

report_field() { awk -F'\t' -v k="$1" '$1 == k { print $2 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
report_rows() { awk -F'\t' '$1 == "row" { printf "%s%s", sep, $2; sep = " " }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
report_menu() { awk -F'\t' -v c="$1" '$1 == "menu" && $2 == c { print $3 "," $4 }' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }
rows_are() { [ "$(report_rows)" = "$1" ]; }
field_is() { [ "$(report_field "$1")" = "$2" ]; }
report_ready() { grep -q '^end$' "$FENNIMORE_STATE_REPORT" 2>/dev/null; }

window=""
find_window() {
    window=$(xdotool search --onlyvisible --name '^Reminders$' 2>/dev/null | head -n 1)
    [ -n "$window" ]
}

# start FAKETIME [ARGS...]: the program at that local time, its window shown and reported.
start() {
    local when=$1; shift
    rm -f "$FENNIMORE_STATE_REPORT"
    LD_PRELOAD=$libfaketime FAKETIME="@$when" "$program" "$@" &
    pid=$!
    wait_until 200 find_window || { fail "window appears"; return 1; }
    wait_until 100 report_ready || { fail "state report appears"; return 1; }
    # The start-up sort is the last thing before the window shows; let the first paint happen.
    sleep 0.5
}

stop() {
    [ -n "$pid" ] || return 0
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
    pid=""
}

# Pixels of about one colour in the window (text is antialiased), as ImageMagick counts them.
count_colour() {
    import -window "$window" "$work/shot.png" 2>/dev/null || { echo 0; return; }
    convert "$work/shot.png" -fuzz 12% -fill white +opaque "$1" -fill black -opaque "$1" \
        -negate -format '%[fx:round(mean*w*h)]' info: 2>/dev/null
}

geometry() {  # sets X Y W H of the window on the screen
    eval "$(xdotool getwindowgeometry --shell "$window")"
    X=$X; Y=$Y; W=$WIDTH; H=$HEIGHT
}

click_at() {  # click_at X Y BUTTON, window-relative
    xdotool mousemove --window "$window" "$1" "$2" click "${3:-1}"
}

# The bar of four auto-sized drop-down buttons lies along the window's bottom, in the order
# New, Sort, Tools, Help, each opening its popup, whose items the keyboard walks. The buttons'
# centres follow from their captions in DejaVu Sans, the one font the program draws with.
bar_button() {  # bar_button INDEX: opens popup INDEX (0..3)
    geometry
    local centres=(20 60 102 145)
    click_at "${centres[$1]}" $((H - 12))
    sleep 0.8
}
choose_item() {  # choose_item N: the Nth item of the open popup (1-based)
    for _ in $(seq 1 "$1"); do xdotool key Down; done
    xdotool key Return
    sleep 0.8
}

row_y() { echo $((30 * $1 + 15)); }

# Answers the message box captioned "Fennimore" with a key, once it is on the screen.
box=""
find_box() {
    box=$(xdotool search --onlyvisible --name '^Fennimore$' 2>/dev/null | head -n 1)
    [ -n "$box" ]
}
answer_box() {
    wait_until 100 find_box || { fail "message box appears"; return 1; }
    sleep 0.3
    # Keys go to the focused window: events sent to a window directly are ignored by Qt.
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key "$1"
    sleep 0.5
}

today='2030-03-10 12:00:00'

echo "# first start without a store"
start "$today"
check "no rows" "" "$(report_rows)"
check "started By Priority" "ByPriority" "$(report_field sort)"
text_pixels=$(count_colour 'rgb(66,0,0)')
if [ "${text_pixels:-0}" -gt 20 ]; then ok "empty-list text drawn"; else fail "empty-list text drawn ($text_pixels pixels)"; fi
check "nothing written at start" "no store" "$([ -e "$FENNIMORE_SETTINGS" ] && echo store || echo "no store")"
stop

echo "# a start with a stored list"
"$cli" import "$fixture" >/dev/null || fail "fixture imported"
start "$today"
check "rows By Priority" "#1 #3 #2 #4" "$(report_rows)"
check "By Priority checked" "checked,enabled" "$(report_menu 40010)"
check "By Name unchecked" "unchecked,enabled" "$(report_menu 40011)"
check "Edit enabled before the first selection" "unchecked,enabled" "$(report_menu 1002)"
check "Delete enabled before the first selection" "unchecked,enabled" "$(report_menu 1003)"
check "nothing selected" "-" "$(report_field selected)"

echo "# Sort > By Name, a selection, then second launches"
bar_button 1
choose_item 2
wait_until 30 field_is sort ByName
check "rows By Name" "#1 #4 #3 #2" "$(report_rows)"
check "By Priority unchecked" "unchecked,enabled" "$(report_menu 40010)"
check "By Name checked" "checked,enabled" "$(report_menu 40011)"
click_at 120 "$(row_y 1)"
wait_until 30 field_is selected '#4'
check "tapped row selected" "#4" "$(report_field selected)"
check "Edit enabled with a selection" "unchecked,enabled" "$(report_menu 1002)"

timeout 20 "$program"
check "second launch without arguments exits 0" "0" "$?"
sleep 0.5
check "no arguments: order kept" "ByName" "$(report_field sort)"
check "no arguments: selection kept" "#4" "$(report_field selected)"
kill -0 "$pid" 2>/dev/null && ok "first copy still runs" || fail "first copy still runs"

timeout 20 "$program" reset
check "second launch with an argument exits 0" "0" "$?"
wait_until 30 field_is sort ByPriority
check "reset: By Priority" "ByPriority" "$(report_field sort)"
check "reset: rows By Priority" "#1 #3 #2 #4" "$(report_rows)"
check "reset: nothing selected" "-" "$(report_field selected)"
check "reset: By Priority checked" "checked,enabled" "$(report_menu 40010)"
check "reset: By Name unchecked" "unchecked,enabled" "$(report_menu 40011)"
check "reset: Edit greyed" "unchecked,greyed" "$(report_menu 1002)"
check "reset: Delete greyed" "unchecked,greyed" "$(report_menu 1003)"

echo "# Ctrl+A and Ctrl+Q do nothing"
click_at 120 "$(row_y 2)"
wait_until 30 field_is selected '#2'
before=$(cat "$FENNIMORE_STATE_REPORT")
xdotool key --window "$window" ctrl+a
xdotool key --window "$window" ctrl+q
sleep 0.6
kill -0 "$pid" 2>/dev/null && ok "Ctrl+Q leaves the program running" || fail "Ctrl+Q leaves the program running"
check "Ctrl+A and Ctrl+Q change nothing" "$before" "$(cat "$FENNIMORE_STATE_REPORT")"

echo "# Delete answered No, then Yes"
click_at 120 "$(row_y 2)"
wait_until 30 field_is selected '#2'
bar_button 2
choose_item 2  # Tools > Delete reminder
answer_box Escape  # a Yes/No box answers No when closed
wait_until 50 field_is selected '-'
check "No: nothing selected" "-" "$(report_field selected)"
check "No: row kept" "#1 #3 #2 #4" "$(report_rows)"
check "No: Delete greyed" "unchecked,greyed" "$(report_menu 1003)"
"$cli" list | cut -f1 | grep -qx '#2' && ok "No: store keeps #2" || fail "No: store keeps #2"

click_at 120 "$(row_y 2)"
wait_until 30 field_is selected '#2'
bar_button 2
choose_item 2
answer_box alt+y
wait_until 50 rows_are "#1 #3 #4"
check "Yes: row gone" "#1 #3 #4" "$(report_rows)"
check "Yes: nothing selected" "-" "$(report_field selected)"
check "Yes: Edit greyed" "unchecked,greyed" "$(report_menu 1002)"
"$cli" list | cut -f1 | grep -qx '#2' && fail "Yes: store no longer holds #2" || ok "Yes: store no longer holds #2"
stop

echo "# a socket left behind by a crash does not stop the next start"
start "$today"
kill -KILL "$pid"
wait "$pid" 2>/dev/null
pid=""
stale=$(find "$XDG_RUNTIME_DIR" -type s -name 'fennimore-*' | head -n 1)
[ -n "$stale" ] && ok "killed copy left its socket" || fail "killed copy left its socket"

echo "# midnight"
start '2030-03-10 23:59:50'
before=$(report_rows)
wait_until 300 rows_are "#3 #4 #1"
check "after midnight the list is re-sorted" "#3 #4 #1" "$(report_rows)"
# A slow start may already have passed midnight; the order before it is only known otherwise.
[ "$before" = "#3 #4 #1" ] || check "before midnight" "#1 #3 #4" "$before"
stop

echo "# $failures failure(s)"
[ "$failures" -eq 0 ]
