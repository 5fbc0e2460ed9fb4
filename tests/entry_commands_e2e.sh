#!/usr/bin/env bash
# End-to-end checks of the entry commands with the real program, meant to run under
# `xvfb-run -a`: new birthdays from the tap-and-hold menu and from New > Birthday, a duplicate
# new birthday, an edit into a duplicate, a new occasion with a task, an edit then By Name, a
# delete, imports of zero, one and twelve contacts and one that only refreshes dates, and a
# store that becomes unwritable while the program runs (new entry, delete, edit, import).
#
# usage: entry_commands_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
# With FEN_E2E_SHOTS set to a folder, screenshots of the flows are left there.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}
export FENNIMORE_CONTACTS=$work/contacts.vcf
: > "$FENNIMORE_CONTACTS"
export LANG=en_GB.UTF-8 LC_ALL=

# stored KEY NAME: a value of an entry's subkey as the store's text export writes it.
stored() {
    "$cli" export | tr -d '\r' | awk -v key="$1" -v name="$2" '
        /^\[/ { n = split($0, parts, "\\"); inside = (parts[n] == key "]"); next }
        inside && index($0, "\"" name "\"=") == 1 {
            value = substr($0, length(name) + 4); gsub(/^"|"$/, "", value); print value }'
}
row_shown() { [ -n "$(report_row_name "$1")" ]; }
stored_keys() { "$cli" list | cut -f1 | sort | tr '\n' ' '; }

# The editor opens over the window with the first field focused; Return is its OK.
editor() { wait_titled "Birthday Item Screen"; }
ok_editor() { xdotool key Return; sleep 0.8; }
replace_field() { xdotool key ctrl+a; xdotool type --delay 40 "$1"; }

# card FAMILY GIVEN DATE
card() { printf 'BEGIN:VCARD\r\nVERSION:3.0\r\nN:%s;%s;;;\r\nBDAY:%s\r\nEND:VCARD\r\n' "$1" "$2" "$3"; }
import_contacts() {  # Tools > Import from contacts, the popup's last item; prints the box text
    local seen
    seen=$(boxes_seen)
    bar_button 2
    choose_last_item
    box_text Fennimore "$seen"
}

today='2030-03-10 12:00:00'
"$cli" import "$fixture" >/dev/null || fail "fixture imported"
start "$today"
check "fixture rows" "#1 #3 #2 #4" "$(report_rows)"

echo "# a new birthday from the tap-and-hold menu"
hold_at 120 "$(row_y 6)"
shot 01-tap-and-hold-menu
choose_item 1
editor
xdotool type --delay 40 "cy"
xdotool key Tab
xdotool type --delay 40 "dunn"
shot 02-new-birthday-editor
ok_editor
# 1 January is 297 days away: before Bob Adams's 360.
wait_until 50 rows_are "#1 #3 #2 #5 #4"
check "row added" "#1 #3 #2 #5 #4" "$(report_rows)"
check "names capitalised" "Cy Dunn" "$(report_row_name '#5')"
check "nothing selected" "-" "$(report_field selected)"
check "stored first name" "Cy" "$(stored '#5' FirstName)"
check "stored last name" "Dunn" "$(stored '#5' LastName)"
shot 03-new-birthday-added

echo "# New > Birthday"
bar_button 0
choose_item 1
editor
xdotool type --delay 40 "di"
xdotool key Tab
xdotool type --delay 40 "east"
ok_editor
wait_until 50 rows_are "#1 #3 #2 #5 #6 #4"
check "second row added" "#1 #3 #2 #5 #6 #4" "$(report_rows)"
check "stored under #6" "Di" "$(stored '#6' FirstName)"

echo "# a duplicate new birthday"
before=$("$cli" export)
bar_button 0
choose_item 1
editor
xdotool type --delay 40 "zoe"
xdotool key Tab
xdotool type --delay 40 "brown"
ok_editor
check "duplicate message" "There is an existing entry for this name. This item will not be saved." \
    "$(box_text 'Duplicate item')"
shot 04-duplicate-birthday
xdotool key Return
sleep 0.8
check "no row for the duplicate" "#1 #3 #2 #5 #6 #4" "$(report_rows)"
check "nothing written for the duplicate" "$before" "$("$cli" export)"

echo "# an edit into a duplicate"
click_at 120 "$(row_y 3)"
wait_until 30 field_is selected '#4'
bar_button 2
choose_item 1  # Tools > Edit reminder
editor
replace_field "ann"
xdotool key Tab
replace_field "lee"
ok_editor
check "duplicate message on edit" "There is an existing entry for this name. This item will not be saved." \
    "$(box_text 'Duplicate item')"
xdotool key Return
sleep 0.8
check "old name on screen" "Bob Adams" "$(report_row_name '#4')"
check "old name stored" "Bob" "$(stored '#4' FirstName)"
check "store unchanged by the rejected edit" "$before" "$("$cli" export)"

echo "# a new occasion with a task"
bar_button 0
choose_item 2
editor
xdotool type --delay 40 "Picnic"
xdotool key Tab Tab Tab Tab space Tab
xdotool type --delay 40 "Buy bread"
shot 05-new-occasion-with-task
ok_editor
wait_until 50 row_shown "#7"
check "occasion added" "Picnic" "$(report_row_name '#7')"
check "stored as an occasion" "Occasion" "$(stored '#7' Type)"
check "task scheduled" "dword:00000004" "$(stored '#7' Schedule)"
check "task text stored" "Buy bread" "$(stored '#7' TaskText)"

echo "# edit, then By Name"
row=$(awk -F'\t' '$1 == "row" { i++; if ($2 == "#5") print i - 1 }' "$FENNIMORE_STATE_REPORT")
click_at 120 "$(row_y "$row")"
wait_until 30 field_is selected '#5'
bar_button 2
choose_item 1
editor
replace_field "cyril"
ok_editor
wait_until 30 field_is selected '-'
check "edited name shown" "Cyril Dunn" "$(report_row_name '#5')"
check "edited name stored" "Cyril" "$(stored '#5' FirstName)"
bar_button 1
choose_item 2  # Sort > By Name
wait_until 30 field_is sort ByName
check "By Name order" "$("$cli" list --by-name | cut -f1 | tr '\n' ' ' | sed 's/ $//')" "$(report_rows)"
shot 06-by-name-after-edit

echo "# delete"
row=$(awk -F'\t' '$1 == "row" { i++; if ($2 == "#6") print i - 1 }' "$FENNIMORE_STATE_REPORT")
click_at 120 "$(row_y "$row")"
wait_until 30 field_is selected '#6'
bar_button 2
choose_item 2
answer_box alt+y
sleep 0.5
check "deleted row gone" "" "$(report_row_name '#6')"
check "deleted from the store" "" "$(stored '#6' Type)"
bar_button 1
choose_item 1  # back to By Priority
wait_until 30 field_is sort ByPriority

echo "# imports"
check "no contacts" "No contacts have been imported" "$(import_contacts)"
check "count told with the information icon" "64" "$(box_flags Fennimore)"
shot 07-import-none
xdotool key Return
sleep 0.5
card Hale Ivy 1975-04-02 > "$FENNIMORE_CONTACTS"
check "one contact" "1 contact has been imported" "$(import_contacts)"
xdotool key Return
sleep 0.8
check "imported row shown" "Ivy Hale" "$(report_row_name '#8')"
for i in $(seq 1 12); do card "Family$i" Kim "1981-05-$(printf %02d "$i")"; done >> "$FENNIMORE_CONTACTS"
check "twelve contacts" "12 contacts have been imported" "$(import_contacts)"
shot 08-import-twelve
xdotool key Return
sleep 0.8
check "nineteen rows" "19" "$(awk -F'\t' '$1 == "row"' "$FENNIMORE_STATE_REPORT" | wc -l | tr -d ' ')"
check "store holds them" "19" "$("$cli" list | wc -l | tr -d ' ')"
# The same contacts again with other dates: nothing new, the dates follow.
: > "$FENNIMORE_CONTACTS"
card Hale Ivy 1975-03-12 >> "$FENNIMORE_CONTACTS"
for i in $(seq 1 12); do card "Family$i" Kim "1982-06-$(printf %02d "$i")"; done >> "$FENNIMORE_CONTACTS"
check "second import adds nothing" "No contacts have been imported" "$(import_contacts)"
xdotool key Return
sleep 0.8
check "refreshed day stored" "dword:0000000c" "$(stored '#8' DOBDay)"
check "refreshed month stored" "dword:00000003" "$(stored '#8' DOBMonth)"
check "still nineteen" "19" "$("$cli" list | wc -l | tr -d ' ')"

echo "# the store becomes unwritable"
# Root writes through file modes, so the store's folder and files are made immutable, which
# holds for root too (ext4 and tmpfs, with CAP_LINUX_IMMUTABLE as root has it here and in CI).
# Where that is refused, or a probe file can still be made, the check is skipped, not passed.
store_dir=$(dirname "$FENNIMORE_SETTINGS")
unlock_store() { chattr -R -i "$store_dir" 2>/dev/null; }
e2e_before_cleanup=unlock_store
before=$("$cli" export)
sorted_rows() { report_rows | tr ' ' '\n' | sort | tr '\n' ' '; }
rows_before=$(sorted_rows)
if chattr -R +i "$store_dir" 2>/dev/null && ! touch "$store_dir/probe" 2>/dev/null; then
    bar_button 0
    choose_item 1
    editor
    xdotool type --delay 40 "gus"
    ok_editor
    check "refused save told" "The new reminder could not be saved because the settings store could not be changed. It has not been added." \
        "$(box_text Fennimore)"
    check "refused save is a warning" "48" "$(box_flags Fennimore)"
    shot 09-store-refuses-save
    check "refused entry not shown" "$rows_before" "$(sorted_rows)"
    xdotool key Return
    sleep 0.8
    click_at 120 "$(row_y 0)"
    sleep 0.5
    selected=$(report_field selected)
    bar_button 2
    choose_item 2
    seen=$(boxes_seen)
    answer_box alt+y
    check "refused delete told" "The reminder could not be deleted because the settings store could not be changed. It is still in the list." \
        "$(box_text Fennimore "$seen")"
    xdotool key Return
    sleep 0.8
    row_shown "$selected" && ok "refused delete keeps the row" || fail "refused delete keeps the row ($selected)"
    name=$(report_row_name "$selected")
    click_at 120 "$(row_y 0)"
    wait_until 30 field_is selected "$selected"
    bar_button 2
    choose_item 1
    editor
    replace_field "zed"
    seen=$(boxes_seen)
    ok_editor
    check "refused edit told" "The changes could not be saved because the settings store could not be changed. The reminder keeps its previous details." \
        "$(box_text Fennimore "$seen")"
    xdotool key Return
    sleep 0.8
    check "refused edit keeps the old name" "$name" "$(report_row_name "$selected")"
    # Every contact is known already, so each would only refresh a date: none is taken.
    check "refused import adds nothing" "No contacts have been imported" "$(import_contacts)"
    seen=$(boxes_seen)
    xdotool key Return
    check "refused import told" "No contact could be saved because the settings store could not be changed. Nothing has been imported." \
        "$(box_text Fennimore "$seen")"
    check "refused import is a warning" "48" "$(box_flags Fennimore)"
    shot 10-store-refuses-import
    xdotool key Return
    sleep 0.8
    unlock_store
    check "nothing lost" "$before" "$("$cli" export)"
    kill -0 "$pid" 2>/dev/null && ok "program still runs" || fail "program still runs"
else
    unlock_store
    echo "ok - # SKIP the store cannot be made unwritable here"
fi
stop

e2e_finish
