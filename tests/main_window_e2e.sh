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
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}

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

timeout "$(scaled 20)" "$program"
check "second launch without arguments exits 0" "0" "$?"
sleep 0.5
check "no arguments: order kept" "ByName" "$(report_field sort)"
check "no arguments: selection kept" "#4" "$(report_field selected)"
kill -0 "$pid" 2>/dev/null && ok "first copy still runs" || fail "first copy still runs"

timeout "$(scaled 20)" "$program" reset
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

e2e_finish
