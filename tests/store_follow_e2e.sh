#!/usr/bin/env bash
# The window follows the store while the companion changes it, end to end under `xvfb-run -a`:
# entries added, edited and deleted with `fennimore-cli import`, birthdays added with
# `fennimore-cli import-contacts`; each shows in the window without doubling or losing an entry,
# with the sort, the selection and the view kept; nothing is taken up while a message box is
# open, and nothing is reloaded when nothing changed.
#
# usage: store_follow_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
#
# Each change prints "shown after N ms" (from the companion's end to the window's report).
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}

today='2030-03-10 12:00:00'
key=HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby
"$cli" import "$fixture" >/dev/null || fail "fixture imported"

# Registry text with the given sections, for the companion to import.
reg() {
    printf 'Windows Registry Editor Version 5.00\n\n'
    printf '%s\n' "$@"
}
# Sorted keys the window shows, and those the store holds.
window_keys() { awk -F'\t' '$1 == "row" { print $2 }' "$FENNIMORE_STATE_REPORT" | sort | tr '\n' ' '; }
store_keys() { LD_PRELOAD=$libfaketime FAKETIME="@$today" "$cli" list | cut -f1 | sort | tr '\n' ' '; }
same_keys() { [ "$(window_keys)" = "$(store_keys)" ]; }

has_rows() { for k in "$@"; do has_row "$k" || return 1; done; }

start "$today"
check "rows at start" "#1 #3 #2 #4" "$(report_rows)"

echo "# nothing changed: nothing reloaded"
sleep 3
check "no reload without a change" "0" "$(report_field reloads)"

echo "# sort and selection are kept"
bar_button 1
choose_item 2  # Sort > By Name
wait_until 30 field_is sort ByName
click_at 120 "$(row_y 1)"
wait_until 30 field_is selected '#4'

echo "# the companion adds, edits and deletes"
reg "[$key\\#5]" '"Type"="Birthday"' '"FirstName"="Cora"' '"LastName"="Diaz"' \
    '"DOBDay"=dword:0000000b' '"DOBMonth"=dword:00000003' >"$work/add.reg"
"$cli" import "$work/add.reg" || fail "companion adds #5"
shown_after "an added entry" has_row '#5'
check "added: Cora Diaz" "Cora Diaz" "$(report_row_name '#5')"
check "added: still By Name" "ByName" "$(report_field sort)"
check "added: #4 still selected" "#4" "$(report_field selected)"
check "added: rows By Name" "#1 #4 #5 #3 #2" "$(report_rows)"

reg "[$key\\#2]" '"FirstName"="Zoey"' >"$work/edit.reg"
"$cli" import "$work/edit.reg" || fail "companion edits #2"
shown_after "an edited entry" row_name_is '#2' 'Zoey Brown'
check "edited: #4 still selected" "#4" "$(report_field selected)"

reg "[-$key\\#4]" >"$work/delete.reg"
"$cli" import "$work/delete.reg" || fail "companion deletes #4"
shown_after "a deleted entry" no_row '#4'
check "deleted: the selection went with its entry" "-" "$(report_field selected)"
check "deleted: Edit greyed" "unchecked,greyed" "$(report_menu 1002)"

echo "# the companion imports contacts"
cat >"$work/contacts.vcf" <<'VCF'
BEGIN:VCARD
VERSION:3.0
N:Ortiz;Eva
FN:Eva Ortiz
BDAY:1985-03-15
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Quinn;Finn
FN:Finn Quinn
BDAY:1979-04-01
END:VCARD
BEGIN:VCARD
VERSION:3.0
N:Diaz;Cora
FN:Cora Diaz
BDAY:1990-03-11
END:VCARD
VCF
"$cli" import-contacts "$work/contacts.vcf" >/dev/null || fail "companion imports contacts"
# Cora Diaz is there already; Eva and Finn take the next keys.
shown_after "imported contacts" has_rows '#6' '#7'
check "imported: every entry once" "$(store_keys)" "$(window_keys)"
check "imported: no name twice" "" \
    "$(awk -F'\t' '$1 == "row" { print $3 }' "$FENNIMORE_STATE_REPORT" | sort | uniq -d)"

echo "# nothing is taken up while a message box is open"
click_at 120 "$(row_y 0)"
wait_until 30 field_is selected '#1'
bar_button 2
choose_item 2  # Tools > Delete reminder: the question stays open
wait_until 100 find_box || fail "the Delete question appears"
before=$(report_rows)
reg "[$key\\#9]" '"Type"="Occasion"' '"Description"="Picnic"' \
    '"DOBDay"=dword:00000001' '"DOBMonth"=dword:00000006' >"$work/later.reg"
"$cli" import "$work/later.reg" || fail "companion adds #9"
sleep 2.5
check "rows unchanged while the box is open" "$before" "$(report_rows)"
answer_box Escape
shown_after "a change made while the box was open" has_row '#9'
check "after the box: every entry once" "$(store_keys)" "$(window_keys)"

echo "# the window's own change is no reload"
reloads=$(report_field reloads)
click_at 120 "$(row_y 0)"
wait_until 30 field_is selected '#1'
bar_button 2
choose_item 2
answer_box alt+y
wait_until 50 no_row '#1'
sleep 2.5
check "own delete: no reload" "$reloads" "$(report_field reloads)"
check "own delete: every entry once" "$(store_keys)" "$(window_keys)"

e2e_finish
