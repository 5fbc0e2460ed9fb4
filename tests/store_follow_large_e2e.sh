#!/usr/bin/env bash
# The window follows a store of 10,000 entries change by change, end to end under Xvfb: its own
# save through the editor and another program's rename and deletion are shown without a reload
# of the store.
#
# usage: store_follow_large_e2e.sh FENNIMORE FENNIMORE_CLI
#
# Each outside change prints "shown after N ms" (from the companion's end to the window's
# report); the wait itself is generous, so that a busy machine does not fail the test.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"

today='2030-03-10 12:00:00'
key=HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby
# 10,000 birthdays, the first one on today's date so that it is the top row.
awk -v key="$key" 'BEGIN {
    print "Windows Registry Editor Version 5.00\n"
    for (i = 1; i <= 10000; i++) {
        day = i == 1 ? 10 : 1 + i % 28; month = i == 1 ? 3 : 1 + i % 12
        if (i > 1 && day == 10 && month == 3) day = 11
        printf "[%s\\#%d]\n\"Type\"=\"Birthday\"\n\"FirstName\"=\"Given%d\"\n\"LastName\"=\"Family\"\n", key, i, i
        printf "\"DOBDay\"=dword:%08x\n\"DOBMonth\"=dword:%08x\n\"DOBYear\"=dword:00000000\n\"Schedule\"=dword:00000000\n\n", day, month
    }
}' > "$work/large.reg"
"$cli" import "$work/large.reg" >/dev/null || fail "store of 10,000 entries imported"

reg() {
    printf 'Windows Registry Editor Version 5.00\n\n'
    printf '%s\n' "$@"
}
rows_count_is() { [ "$(grep -c '^row' "$FENNIMORE_STATE_REPORT" 2>/dev/null)" = "$1" ]; }

start "$today"
wait_until 300 rows_count_is 10000 || fail "10,000 rows shown"
check "top row" "#1" "$(report_rows | cut -d' ' -f1)"

# Three ticks of the window's timer with nothing changed.
sleep 3.5
check "no reload while nothing changed" "0" "$(report_field reloads)"

echo "# the window's own save"
# The top row, Tools > Edit reminder; the editor takes the keyboard once it is on the screen,
# and Return in its fields is its OK.
click_at 120 "$(row_y 0)"
wait_until 300 field_is selected '#1' || fail "top row selected"
bar_button 2
choose_item 1
wait_titled "Birthday Item Screen"
xdotool key ctrl+a
xdotool type --delay 40 "saved"
xdotool key Return
shown_after "the window's own save" row_name_is '#1' 'Saved Family'
check "the save is stored" "#1 Saved Family" "$("$cli" list --search saved | cut -f1,3 | tr '\t' ' ')"
# Three ticks of the window's timer after the save.
sleep 3.5
check "no reload after the window's own save" "0" "$(report_field reloads)"
selected=$(report_field selected)

echo "# another program's changes"
"$cli" edit '#2' --first Renamed >/dev/null || fail "rename stored"
shown_after "a rename" row_name_is '#2' 'Renamed Family'
"$cli" delete '#3' --yes >/dev/null || fail "deletion stored"
shown_after "a deletion" no_row '#3'
check "rows after the changes" "9999" "$(grep -c '^row' "$FENNIMORE_STATE_REPORT")"
check "no reload for another program's changes" "0" "$(report_field reloads)"
check "the selection is kept" "$selected" "$(report_field selected)"

stop
e2e_finish
