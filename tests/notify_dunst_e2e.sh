#!/usr/bin/env bash
# upcoming --notify with a real notification server: dunst on a private session bus (run this
# under dbus-run-session) and a private X server. One summary arrives with the program's name,
# desktop entry and normal urgency; its default action starts the window, and raises the one
# that is open; the same day brings nothing twice.
#
# usage: dbus-run-session -- notify_dunst_e2e.sh FENNIMORE FENNIMORE_CLI
set -u
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
[ -n "${DBUS_SESSION_BUS_ADDRESS:-}" ] || { echo "no private session bus: run under dbus-run-session"; exit 1; }

today='2030-03-10 12:00:00'
# The companion leaves a sender behind that starts the window on a click, after the companion
# has exited. libfaketime shares its clock through a semaphore made by the first program of a
# command and removed when that one exits, and a program started later cannot always open it
# and exits at once. So a keeper that lives as long as the test owns it.
LD_PRELOAD=$libfaketime FAKETIME="@$today" sleep infinity &
keeper=$!
wait_until 600 test -e "/dev/shm/sem.faketime_sem_$keeper" || fail "the clock keeper is up"
companion() {
    LD_PRELOAD=$libfaketime FAKETIME="@$today" \
        FAKETIME_SHARED="/faketime_sem_$keeper /faketime_shm_$keeper" "$cli" "$@"
}
# The default action starts "fennimore" from PATH: the one under test, through a wrapper that
# counts the starts.
mkdir -p "$work/bin"
printf '#!/bin/sh\necho start >>"%s"\nexec "%s" "$@"\n' "$work/starts" "$program" >"$work/bin/fennimore"
chmod +x "$work/bin/fennimore"
PATH=$work/bin:$PATH
starts() { if [ -e "$work/starts" ]; then wc -l <"$work/starts"; else echo 0; fi; }
starts_are() { [ "$(starts)" = "$1" ]; }

# Every notification dunst shows is written down by a rule's script, one file each.
mkdir -p "$work/seen"
cat >"$work/seen.sh" <<SH
#!/bin/sh
f=\$(mktemp "$work/seen/n-XXXXXX")
printf 'app=%s\nsummary=%s\nentry=%s\nurgency=%s\nbody=%s\n' "\$DUNST_APP_NAME" \
    "\$DUNST_SUMMARY" "\$DUNST_DESKTOP_ENTRY" "\$DUNST_URGENCY" "\$DUNST_BODY" >"\$f"
SH
chmod +x "$work/seen.sh"
# Notifications stay until acted on, however slow the machine.
cat >"$work/dunstrc" <<RC
[urgency_normal]
    timeout = 0
[record]
    summary = "*"
    script = $work/seen.sh
RC
dunst -config "$work/dunstrc" >"$work/dunst.log" 2>&1 &
dunst_pid=$!
stop_dunst() {
    kill "$dunst_pid" "$keeper" 2>/dev/null
    wait "$dunst_pid" "$keeper" 2>/dev/null
    rm -f "/dev/shm/sem.faketime_sem_$keeper" "/dev/shm/faketime_shm_$keeper"
}
e2e_before_cleanup=stop_dunst
# Asked of the bus itself: a call to the service before dunst holds its name would have the bus
# start another dunst.
dunst_answers() {
    dbus-send --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
        org.freedesktop.DBus.NameHasOwner string:org.freedesktop.Notifications 2>/dev/null |
        grep -q true
}
wait_until 600 dunst_answers || fail "dunst answers on the private bus"

seen() { ls "$work/seen" | wc -l; }
seen_is() { [ "$(seen)" = "$1" ]; }
displayed_is() { [ "$(dunstctl count displayed)" = "$1" ]; }
windows() { xdotool search --onlyvisible --name '^Reminders$' 2>/dev/null | wc -l; }
windows_are() { [ "$(windows)" = "$1" ]; }

for name in Ann Bob Cy Dee Eve; do
    companion add birthday "$name" Lee 1990-03-1"${#name}" --card >/dev/null || fail "add $name"
done

echo "# one summary"
companion upcoming --notify; code=$?
check "notify: exit 0" "0" "$code"
wait_until 600 seen_is 1 || fail "dunst shows a notification"
wait_until 600 displayed_is 1 || fail "the notification is on the screen"
sleep 1
shot notify-summary
check "notify: one notification, not one per item" "1" "$(seen)"
record=$(cat "$work"/seen/n-*)
check "notify: the program's name" "app=Fennimore" "$(grep '^app=' <<<"$record")"
check "notify: the summary counts the items" "summary=10 reminders" "$(grep '^summary=' <<<"$record")"
check "notify: the desktop entry" "entry=fennimore" "$(grep '^entry=' <<<"$record")"
check "notify: normal urgency" "urgency=NORMAL" "$(grep '^urgency=' <<<"$record")"
check "notify: the first lines, then how many more" \
    "body=Cy Lee: 40 in 2 days|Ann Lee: 40 in 3 days|Bob Lee: 40 in 3 days|Dee Lee: 40 in 3 days|and 6 more" \
    "$(sed -n '/^body=/,$p' <<<"$record" | paste -sd'|')"

echo "# its default action starts the window"
check "no window yet" "0" "$(windows)"
check "not started yet" "0" "$(starts)"
dunstctl action 0
wait_until 900 find_window && ok "the default action starts the window" ||
    fail "the default action starts the window"

echo "# the same day repeats nothing"
dunstctl close-all
companion upcoming --notify; code=$?
check "again: exit 0" "0" "$code"
sleep 2
check "again: nothing new shown" "1" "$(seen)"

echo "# a new item's notification raises the open window"
companion add birthday Fay Lee 1990-03-12 >/dev/null || fail "add Fay"
companion upcoming --notify >/dev/null || fail "notify Fay"
wait_until 600 seen_is 2 || fail "dunst shows Fay's notification"
wait_until 600 displayed_is 1 || fail "Fay's notification is on the screen"
dunstctl action 0
wait_until 600 starts_are 2 && ok "the default action starts the program again" ||
    fail "the default action starts the program again"
sleep 2
check "the running window is raised, no second one" "1" "$(windows)"

e2e_finish
