#!/usr/bin/env bash
# The window's Import from contacts with an address book on a real Radicale: the password is
# asked once and kept in the secret store (on a private bus), of two books the user picks one,
# the count is told as for a file, a second import asks nothing and adds nothing, and a server
# that is gone is told by name with the store left as it was.
#   carddav_window_e2e.sh PROGRAM CLI
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/radicale_lib.sh"
dav_private_bus "$0" "$@"
source "$here/e2e_lib.sh"
e2e_setup "$1" "$2"
export LANG=en_GB.UTF-8 LC_ALL=
password="Window-$RANDOM-secret"
stop_servers() {
  radicale_stop "$work/radicale"
  secret_store_stop
}
e2e_before_cleanup=stop_servers

secret_store_start "$work/keyring" || exit 1
radicale_start "$work/radicale" alice "$password" || exit 1
port=${RADICALE_URL##*:}
port=${port%/}
/usr/bin/python3 "$here/carddav_cards.py" 30 "$work/cards" "$work/all.vcf"
radicale_put "$work/radicale" /alice/contacts/ "$work/all.vcf"
radicale_name "$work/radicale" /alice/contacts/ "Contacts"
radicale_mkcol "$work/radicale" /alice/work/ addressbook "Work"
# The source chosen before: the server, with the user's name in it.
mkdir -p "$XDG_CONFIG_HOME/fennimore"
echo "http://alice@127.0.0.1:$port/" >"$XDG_CONFIG_HOME/fennimore/contacts-source"

import_contacts() {  # Tools > Import from contacts, the popup's last item
    bar_button 2
    choose_last_item
}

start '2030-03-10 12:00:00'
seen=$(boxes_seen)
import_contacts
wait_titled "Sign in to 127.0.0.1:$port" && ok "the password is asked for"
shot carddav-01-sign-in
xdotool type --delay 30 "$password"
xdotool key Return
# Two address books: the user picks one by name.
wait_titled "Address books at 127.0.0.1:$port" && ok "the books are offered"
shot carddav-02-choose-book
xdotool type C
xdotool key Return
# One card has no birthday.
check "first import" "29 contacts have been imported" "$(box_text Fennimore "$seen")"
xdotool key Return
sleep 0.8
check "rows shown" 29 "$(awk -F'\t' '$1 == "row"' "$FENNIMORE_STATE_REPORT" | wc -l | tr -d ' ')"

# Nothing changed: no password asked, nothing added.
seen=$(boxes_seen)
import_contacts
check "second import" "No contacts have been imported" "$(box_text Fennimore "$seen")"
find_titled "Sign in to 127.0.0.1:$port" && fail "the password is asked again"
xdotool key Return
sleep 0.5

# A second import asks nothing: the password and the book are kept.
check "no second choice" "" "$(find_titled "Address books at 127.0.0.1:$port" && echo shown)"

# The server is gone: the count, then why, naming the server.
"$cli" export "$work/before.reg"
radicale_stop "$work/radicale"
seen=$(boxes_seen)
import_contacts
check "server gone: count" "No contacts have been imported" "$(box_text Fennimore "$seen")"
xdotool key Return
check "server gone: why" "Could not connect to the server 127.0.0.1:$port: Connection refused." \
  "$(box_text Fennimore $((seen + 1)))"
check "server gone: told as a warning" 48 "$(box_flags Fennimore)"
shot carddav-03-server-gone
xdotool key Return
sleep 0.5
"$cli" export "$work/after.reg"
cmp -s "$work/before.reg" "$work/after.reg" && ok "server gone: store unchanged" ||
  fail "server gone: the store changed"
found=$(grep -rlaF --exclude-dir=keyring --exclude-dir=radicale -- "$password" "$work")
check "the password is in no file of ours" "" "$found"
stop
e2e_finish
