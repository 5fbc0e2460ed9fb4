#!/usr/bin/env bash
# The companion's add, edit and delete while the window is open, end to end: each change shows
# in the window (the window follows the store), with the companion's words and exit codes.
#
# usage: companion_entries_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
#
# Each change prints "shown after N ms" (from the companion's end to the window's report); the
# window reads the store every second, so two seconds is what a user waits at most on an idle
# machine. The verdict never depends on that figure.
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}

today='2030-03-10 12:00:00'
"$cli" import "$fixture" >/dev/null || fail "fixture imported"
companion() { LD_PRELOAD=$libfaketime FAKETIME="@$today" "$cli" "$@"; }


start "$today"
check "rows at start" "#1 #3 #2 #4" "$(report_rows)"

echo "# add"
out=$(companion add birthday Cora Diaz 1990-03-11 --card)
check "add: exit 0 and the new key" "Added #5 (Cora Diaz)." "$out"
shown_after "an added birthday" row_name_is '#5' 'Cora Diaz'
check "add: the window sorts it in by days to go" "#1 #5 #3 #2 #4" "$(report_rows)"
out=$(companion add occasion Picnic --06-01 --task "Pack the basket" --task-days 3)
shown_after "an added occasion" row_name_is '#6' 'Picnic'

echo "# a refused add changes nothing"
err=$(companion add birthday Cora Diaz 1991-01-01 2>&1 >/dev/null); code=$?
check "duplicate: exit 1" "1" "$code"
check "duplicate: the editor's words" \
    "fennimore-cli: There is an existing entry for this name. This item will not be saved." "$err"
sleep 2.5
check "duplicate: rows unchanged" "#1 #5 #3 #2 #6 #4" "$(report_rows)"

echo "# edit"
companion edit 'cora diaz' --first Coral >/dev/null || fail "edit: exit 0"
shown_after "an edited name" row_name_is '#5' 'Coral Diaz'
companion edit '#5' --date 1990-03-25 >/dev/null || fail "edit date: exit 0"
shown_after "an edited date" rows_are "#1 #3 #2 #5 #6 #4"
check "edited date: rows" "#1 #3 #2 #5 #6 #4" "$(report_rows)"

echo "# delete"
companion delete 'Coral Diaz' </dev/null >/dev/null 2>&1; code=$?
check "delete without --yes and no terminal: exit 2" "2" "$code"
companion delete 'Coral Diaz' --yes >/dev/null || fail "delete: exit 0"
shown_after "a deleted entry" no_row '#5'
check "deleted: every other row stays" "#1 #3 #2 #6 #4" "$(report_rows)"
shot companion-after-delete

echo "# delete asks on a terminal"
companion add birthday Gus Lee 1990-04-01 >/dev/null || fail "add Gus Lee"
shown_after "Gus Lee" has_row '#7'
# script(1) gives the companion a terminal; the answer comes as typed.
on_terminal() { printf '%s\n' "$1" | script -qec "$(printf '%q ' "$cli" delete 'Gus Lee')" /dev/null; }
said=$(on_terminal n); code=$?
check "no: exit 1" "1" "$code"
case $said in
    *"Permanently remove birthday for 'Gus Lee'? [y/N] Nothing was deleted."*) ok "no: the window's question, then nothing deleted" ;;
    *) fail "no: the window's question, then nothing deleted: $said" ;;
esac
sleep 2.5
check "no: the row stays" "Gus Lee" "$(report_row_name '#7')"
on_terminal y >/dev/null; code=$?
check "yes: exit 0" "0" "$code"
shown_after "an entry deleted after the question" no_row '#7'

e2e_finish
