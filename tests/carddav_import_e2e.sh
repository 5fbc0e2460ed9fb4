#!/usr/bin/env bash
# Contacts from a CardDAV address book, with the companion, against a real Radicale on
# 127.0.0.1 (and the fault stub in front of it for what Radicale will not do on demand):
# 1,000 cards give the same entries as the same cards in a folder; a card changed on the server
# refreshes one date (and, asked for, the occasion of its anniversary); a run with nothing
# changed fetches no card; each fault is told, naming the server, and leaves the store as it
# was; the password is found nowhere but the secret store.
#   carddav_import_e2e.sh CLI
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/radicale_lib.sh"
dav_private_bus "$0" "$@"
source "$here/e2e_lib.sh"
cli=$1
e2e_setup "" "$cli"
password="Tr0ub4dor-$RANDOM-e2e"
# Each request may take as long as it needs on a machine busy with other work: the verdicts
# below never depend on speed (the one fault that waits sets its own short time).
export FENNIMORE_DAV_TIMEOUT=600
stub_pid=""
stop_servers() {
  [ -n "$stub_pid" ] && kill "$stub_pid" 2>/dev/null && wait "$stub_pid" 2>/dev/null
  radicale_stop "$work/radicale"
  radicale_stop "$work/radicale-tls"
  secret_store_stop
}
e2e_before_cleanup=stop_servers
out=$work/out
mkdir -p "$out"

# run NAME ARGS...: the companion's exit code, its output kept in $out/NAME.{out,err}
run() {
  local name=$1
  shift
  "$cli" "$@" >"$out/$name.out" 2>"$out/$name.err" </dev/null
}
run_with_password() {  # run_with_password NAME PASSWORD ARGS...
  local name=$1 secret=$2
  shift 2
  printf '%s\n' "$secret" | "$cli" "$@" --password-stdin >"$out/$name.out" 2>"$out/$name.err"
}
entries() { "$cli" list --by-name | cut -f2-; }  # without the keys, which follow the order read

secret_store_start "$work/keyring" || exit 1
radicale_start "$work/radicale" alice "$password" || exit 1
url=$RADICALE_URL
port=${url##*:}
port=${port%/}

/usr/bin/python3 "$here/carddav_cards.py" 1000 "$work/cards" "$work/all.vcf"
radicale_put "$work/radicale" /alice/contacts/ "$work/all.vcf"
radicale_name "$work/radicale" /alice/contacts/ "Contacts"
radicale_mkcol "$work/radicale" /alice/work/ addressbook "Work"

# The same cards from a folder, into a store of their own.
FENNIMORE_SETTINGS=$work/folder.sqlite3 run folder import-contacts "$work/cards"
check "folder import" "960 contacts have been imported" "$(head -n 1 "$out/folder.out")"
FENNIMORE_SETTINGS=$work/folder.sqlite3 entries >"$work/folder-entries.txt"

# Two address books: the companion names them and imports nothing.
run_with_password several "$password" import-contacts "$url" --user alice
check "several books: exit code" 1 $?
check "several books: message" \
  "fennimore-cli: the server 127.0.0.1:$port has several address books: \"Contacts\" \"Work\"; name one with --book NAME" \
  "$(sed 's|/$||' "$out/several.err")"
check "several books: nothing stored" "" "$(entries)"

run_with_password first "$password" import-contacts "$url" --user alice --book Contacts
check "first import: exit code" 0 $?
check "first import: count" "960 contacts have been imported" "$(head -n 1 "$out/first.out")"
entries >"$work/server-entries.txt"
if cmp -s "$work/folder-entries.txt" "$work/server-entries.txt"; then
  ok "the server's cards give the same entries as the folder"
else
  fail "entries differ: $(diff "$work/folder-entries.txt" "$work/server-entries.txt" | head -5)"
fi
check "the source is remembered with its user" "http://alice@127.0.0.1:$port/" \
  "$(cat "$XDG_CONFIG_HOME/fennimore/contacts-source")"

# Nothing changed: no card is fetched, and the password comes from the secret store.
reports=$(radicale_count "$work/radicale" REPORT)
propfinds=$(radicale_count "$work/radicale" PROPFIND)
run again import-contacts
check "unchanged: exit code" 0 $?
check "unchanged: count" "No contacts have been imported" "$(head -n 1 "$out/again.out")"
check "unchanged: one sync report" $((reports + 1)) "$(radicale_count "$work/radicale" REPORT)"
check "unchanged: no listing" "$propfinds" "$(radicale_count "$work/radicale" PROPFIND)"
check "unchanged: no card fetched" 0 "$(radicale_count "$work/radicale" GET)"
check "unchanged: entries" "" "$(entries | diff - "$work/server-entries.txt")"

# One card changed on the server: one date is refreshed, nothing is added.
href=$(curl -s -u "alice:$password" -X PROPFIND -H 'Depth: 1' "${url}alice/contacts/" |
  grep -o '<href>[^<]*\.vcf</href>' | sed 's/<[^>]*>//g' | head -1)
curl -s -u "alice:$password" "${url%/}$href" | sed 's/^BDAY:.*/BDAY:1999-09-09\r/' >"$work/changed.vcf"
radicale_put "$work/radicale" "$href" "$work/changed.vcf"
# On a terminal the fetch shows how far it has come (script gives the command one).
script -qec "$cli import-contacts" /dev/null </dev/null >"$out/changed.tty" 2>&1
check "changed card: progress on a terminal" 1 "$(grep -c 'Fetching cards: 1 of 1' "$out/changed.tty")"
check "changed card: count" "No contacts have been imported" "$(tr -d '\r' <"$out/changed.tty" | grep 'been imported')"
check "changed card: one entry differs" 1 \
  "$(entries | diff - "$work/server-entries.txt" | grep -c '^<')"
check "changed card: its new date" 1 "$(entries | grep -c $'\t09/09/99\t')"
entries >"$work/server-entries.txt"

# Anniversaries, when asked for: the changed card gains one, which becomes an occasion named
# after the contact; a later change of it on the server moves that occasion, adding none.
name=$(sed -n 's/^FN:\(.*\)\r$/\1/p' "$work/changed.vcf")
sed -i 's/^END:VCARD/X-ANNIVERSARY:2001-05-05\r\nEND:VCARD/' "$work/changed.vcf"
radicale_put "$work/radicale" "$href" "$work/changed.vcf"
occasions() { entries | grep $'^Occasion\t' | cut -f1-3; }
run anniversary import-contacts --anniversaries
check "anniversary: exit code" 0 $?
check "anniversary: counts" "No contacts have been imported|1 anniversary has been imported" \
  "$(head -n 2 "$out/anniversary.out" | paste -sd'|')"
check "anniversary: the occasion" "Occasion"$'\t'"$name"$'\t'"05/05/01" "$(occasions)"
sed -i 's/^X-ANNIVERSARY:.*/X-ANNIVERSARY:2002-07-07\r/' "$work/changed.vcf"
radicale_put "$work/radicale" "$href" "$work/changed.vcf"
run anniversary-moved import-contacts --anniversaries
check "anniversary moved: counts" "No contacts have been imported|No anniversaries have been imported" \
  "$(head -n 2 "$out/anniversary-moved.out" | paste -sd'|')"
check "anniversary moved: still one, on its new date" "Occasion"$'\t'"$name"$'\t'"07/07/02" \
  "$(occasions)"
entries >"$work/server-entries.txt"

# A sync token the server no longer knows: one full listing, and still no card fetched.
sed -i 's|"syncToken":"[^"]*"|"syncToken":"http://radicale.org/ns/sync/forgotten"|' \
  "$XDG_STATE_HOME"/fennimore/address-books/*/state.json
reports=$(radicale_count "$work/radicale" REPORT)
run forgotten import-contacts
check "forgotten token: count" "No contacts have been imported" "$(head -n 1 "$out/forgotten.out")"
check "forgotten token: refused, then listed in full" $((reports + 2)) \
  "$(radicale_count "$work/radicale" REPORT)"
check "forgotten token: entries" "" "$(entries | diff - "$work/server-entries.txt")"

# Faults. Each run sees a card changed on the server that it must not bring in.
sed -i 's/^BDAY:.*/BDAY:1988-08-08\r/' "$work/changed.vcf"
radicale_put "$work/radicale" "$href" "$work/changed.vcf"
"$cli" export "$work/before.reg"
stub_log=$work/stub.txt
/usr/bin/python3 "$here/dav_fault_server.py" --upstream "$url" >"$stub_log" 2>&1 &
stub_pid=$!
for i in $(seq 3000); do grep -q '^PORT ' "$stub_log" && break; sleep 0.1; done
stub_port=$(sed -n 's/^PORT //p' "$stub_log")
stub="http://127.0.0.1:$stub_port"
stub_fault() { curl -s -X POST --data "$1" "$stub/_stub/fault" >/dev/null; }
# Through the stub once without a fault, so that later runs go straight to the sync report.
run_with_password via-stub "$password" import-contacts "$stub/" --user alice --book Contacts
check "through the stub: count" "No contacts have been imported" "$(head -n 1 "$out/via-stub.out")"
"$cli" export "$work/before.reg"
radicale_put "$work/radicale" "$href" "$work/changed.vcf"

server="the server 127.0.0.1:$stub_port"
closed_port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
# An endless answer is refused at the size bound too (sync/dav_client_test.cpp, with a small
# bound: at 64 MB it would take seconds).
fault_cases=(
  # name | fault (JSON, or "-") | address | text the message must hold
  "unreachable|-|http://alice@127.0.0.1:$closed_port/|Could not connect to the server 127.0.0.1:$closed_port"
  "password refused|{\"kind\":\"status\",\"status\":401}|$stub/|The user name or password was refused by $server (HTTP 401)"
  "kept password refused|{\"kind\":\"status\",\"status\":401}|$stub/|The password kept in the secret store was refused; give the new one with --password-stdin."
  "forbidden|{\"kind\":\"status\",\"status\":403}|$stub/|Access was refused by $server (HTTP 403)"
  "not found|{\"kind\":\"status\",\"status\":404}|$stub/|Nothing was found at the address on $server (HTTP 404)"
  "no answer|{\"kind\":\"silent\"}|$stub/|No answer from $server in time"
  "malformed xml|{\"kind\":\"malformed-xml\"}|$stub/|The answer of $server could not be read as WebDAV"
  "connection lost|{\"kind\":\"drop\"}|$stub/|The connection to $server was lost before the whole answer came"
  "redirect loop|{\"kind\":\"redirect-loop\"}|$stub/|Too many redirections by $server"
  # Followed without the password: the real server behind then refuses the request.
  "redirect elsewhere|{\"kind\":\"redirect-cross-host\",\"times\":1}|$stub/|refused by the server localhost:$stub_port (HTTP 401)"
)
for row in "${fault_cases[@]}"; do
  IFS='|' read -r name fault address expected <<<"$row"
  curl -s -X DELETE "$stub/_stub/fault" >/dev/null
  [ "$fault" != "-" ] && stub_fault "$fault"
  # Only the silent server is waited for to the end; the others keep the longest time, as a
  # server on a busy machine may be slow.
  if [ "$name" = "no answer" ]; then export FENNIMORE_DAV_TIMEOUT=2; else export FENNIMORE_DAV_TIMEOUT=600; fi
  if [ "$name" = "kept password refused" ]; then
    run "fault-$name" import-contacts "$address" --user alice
  else
    run_with_password "fault-$name" "$password" import-contacts "$address" --user alice
  fi
  code=$?
  check "$name: exit code" 1 "$code"
  echo "# $name: $(cat "$out/fault-$name.err")"
  if grep -qF "$expected" "$out/fault-$name.err"; then ok "$name: message"; else
    fail "$name: message '$(cat "$out/fault-$name.err")' lacks '$expected'"; fi
  "$cli" export "$work/after.reg"
  if cmp -s "$work/before.reg" "$work/after.reg"; then ok "$name: store unchanged"; else
    fail "$name: the store changed"; fi
done
export FENNIMORE_DAV_TIMEOUT=600
curl -s -X DELETE "$stub/_stub/fault" >/dev/null
# A password that is wrong on the real server.
run_with_password wrong "not-$password" import-contacts "$url" --user alice
check "wrong password: exit code" 1 $?
check "wrong password: message" \
  "fennimore-cli: The user name or password was refused by the server 127.0.0.1:$port (HTTP 401): REPORT /alice/contacts/." \
  "$(cat "$out/wrong.err")"
# Plain http to another computer never carries the password.
run_with_password insecure "$password" import-contacts http://alice@192.0.2.1/ --user alice
check "plain http elsewhere: exit code" 1 $?
if grep -q 'plain http is not encrypted' "$out/insecure.err"; then ok "plain http elsewhere: message"; else
  fail "plain http elsewhere: $(cat "$out/insecure.err")"; fi
run_with_password in-address "$password" import-contacts "http://alice:$password@127.0.0.1:1/"
check "password in the address: exit code" 1 $?
"$cli" export "$work/after.reg"
cmp -s "$work/before.reg" "$work/after.reg" && ok "faults left the store as it was" ||
  fail "the store changed during the faults"
# With the fault gone the pending change comes in.
run recovered import-contacts "$url" --user alice
check "after the faults: count" "No contacts have been imported" "$(head -n 1 "$out/recovered.out")"
check "after the faults: the change" 1 "$(entries | grep -c $'\t08/08/88\t')"

# TLS: a certificate made for this run verifies only with its authority given.
"$here/dav_test_cert.sh" "$work/tls"
radicale_start "$work/radicale-tls" alice "$password" "$work/tls/server.pem" "$work/tls/server.key" || exit 1
tls_url=$RADICALE_URL
tls_port=${tls_url##*:}
tls_port=${tls_port%/}
radicale_put "$work/radicale-tls" /alice/contacts/ "$work/cards/card-00001.vcf"
FENNIMORE_SETTINGS=$work/tls.sqlite3 run_with_password tls-refused "$password" import-contacts "$tls_url" --user alice
check "untrusted certificate: exit code" 1 $?
if grep -qF "The certificate of the server 127.0.0.1:$tls_port could not be verified, so nothing was sent to it" "$out/tls-refused.err"; then
  ok "untrusted certificate: message"; else fail "untrusted certificate: $(cat "$out/tls-refused.err")"; fi
check "untrusted certificate: nothing reached the server" 0 "$(radicale_count "$work/radicale-tls" PROPFIND)"
# On a terminal the password is asked for without echo (a pseudo-terminal stands in for it).
FENNIMORE_SETTINGS=$work/tls.sqlite3 PASSWORD=$password /usr/bin/python3 - "$cli" \
  import-contacts "$tls_url" --user alice --ca-file "$work/tls/ca.pem" >"$out/tls.tty" <<'PY'
import os, pty, sys
pid, fd = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], sys.argv[1:])
seen = b""
while b"Password for" not in seen:
    seen += os.read(fd, 1024)
os.write(fd, os.environ["PASSWORD"].encode() + b"\n")
while True:
    try:
        chunk = os.read(fd, 1024)
    except OSError:
        break
    if not chunk:
        break
    seen += chunk
os.waitpid(pid, 0)
sys.stdout.write(seen.decode().replace("\r", ""))
PY
check "trusted authority: the password asked" 1 \
  "$(grep -c "^Password for alice at https://127.0.0.1:$tls_port/: $" "$out/tls.tty")"
check "trusted authority: count" "1 contact has been imported" "$(tail -1 "$out/tls.tty")"
check "trusted authority: the password not echoed" 0 "$(grep -c -- "$password" "$out/tls.tty")"
# From an address that holds no book: found through /.well-known/carddav, whose redirection
# keeps the password because it stays on the same server.
FENNIMORE_SETTINGS=$work/tls-found.sqlite3 run_with_password tls-found "$password" \
  import-contacts "${tls_url}nowhere/" --user alice --ca-file "$work/tls/ca.pem"
check "found through the well-known address: count" "1 contact has been imported" \
  "$(cat "$out/tls-found.out")"
check "found through the well-known address: asked there" 1 \
  "$(radicale_count "$work/radicale-tls" PROPFIND /.well-known/carddav)"

# Another book on the same server: the local copy then holds that book's cards only.
run_with_password other-book "$password" import-contacts "$url" --user alice --book Work
check "other book: count" "No contacts have been imported" "$(head -n 1 "$out/other-book.out")"
copy=$(dirname "$(grep -l '"book":"[^"]*/alice/work/"' "$XDG_STATE_HOME"/fennimore/address-books/*/state.json)")
check "other book: the copy holds its cards only" 0 "$(ls "$copy/cards" | wc -l)"

# The password is nowhere on disk but in the secret store (and the server's own user file).
found=$(grep -rlaF --exclude-dir=keyring --exclude-dir=radicale --exclude-dir=radicale-tls \
  -- "$password" "$work")
check "the password is in no file of ours" "" "$found"

e2e_finish
