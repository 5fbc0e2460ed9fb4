# Shell helpers around tests/radicale_server.py: a real Radicale on 127.0.0.1 for one test.
#   radicale_start DIR [USER PASSWORD [CERT KEY]]   sets RADICALE_URL (ends in "/")
#   radicale_stop DIR                                (also run it from the test's EXIT trap)
#   radicale_count DIR METHOD [PATH-PART]           prints how many such requests were logged
#   radicale_put DIR PATH FILE                      PUT as the user (".../" + .vcf: a whole book)
#   radicale_mkcol DIR PATH addressbook|calendar [DISPLAY-NAME]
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
