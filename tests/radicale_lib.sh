# Shell helpers around tests/radicale_server.py: a real Radicale on 127.0.0.1 for one test.
#   radicale_start DIR [USER PASSWORD [CERT KEY]]   sets RADICALE_URL (ends in "/")
#   radicale_stop DIR                                (also run it from the test's EXIT trap)
#   radicale_count DIR METHOD [PATH-PART]           prints how many such requests were logged
#   radicale_put DIR PATH FILE                      PUT as the user (".../" + .vcf: a whole book)
#   radicale_mkcol DIR PATH addressbook|calendar [DISPLAY-NAME]
#   radicale_name DIR PATH DISPLAY-NAME               (an uploaded book has no name of its own)
radicale_tool=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/radicale_server.py

radicale_start() {
  local dir=$1 user=${2:-alice} password=${3:-secret}
  local args=(start "$dir" --user "$user" --password "$password")
  [ -n "${4:-}" ] && args+=(--cert "$4" --key "$5")
  RADICALE_URL=$(/usr/bin/python3 "$radicale_tool" "${args[@]}") || return 1
  export RADICALE_URL
}
radicale_stop() { /usr/bin/python3 "$radicale_tool" stop "$1"; }
radicale_count() { /usr/bin/python3 "$radicale_tool" count "$@"; }
radicale_put() { /usr/bin/python3 "$radicale_tool" put "$@"; }
radicale_mkcol() { /usr/bin/python3 "$radicale_tool" mkcol "$@"; }
radicale_name() { /usr/bin/python3 "$radicale_tool" name "$@"; }

# The desktop's secret store for a test: a private session bus and GNOME Keyring on it.
#   dav_private_bus "$0" "$@"     first line of a script: runs it again inside dbus-run-session
#   secret_store_start DIR         gnome-keyring (Secret Service) with its files in DIR, unlocked
#   secret_store_stop
dav_private_bus() {
  [ -n "${FEN_PRIVATE_BUS:-}" ] && return 0
  FEN_PRIVATE_BUS=1 exec dbus-run-session -- "$@"
}
secret_store_start() {
  local dir=$1
  mkdir -p "$dir/data"
  printf 'keyring-unlock' | HOME=$dir XDG_DATA_HOME=$dir/data \
    gnome-keyring-daemon --foreground --unlock --components=secrets >"$dir/daemon.log" 2>&1 &
  secret_store_pid=$!
  local i
  for i in $(seq 3000); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
      org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
      grep -q 'boolean true' && return 0
    sleep 0.1
  done
  echo "the secret store did not start: $(cat "$dir/daemon.log")"
  return 1
}
secret_store_stop() {
  [ -n "${secret_store_pid:-}" ] || return 0
  kill "$secret_store_pid" 2>/dev/null
  wait "$secret_store_pid" 2>/dev/null
  secret_store_pid=""
}
