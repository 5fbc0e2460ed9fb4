#!/usr/bin/env bash
# Figures for docs/publishing.md: fennimore-cli publish of 1,000 entries to a real Radicale on
# 127.0.0.1, then a run with nothing changed, then one edit; wall time of each run and the
# requests Radicale logged. usage: publish-figures.sh FENNIMORE-CLI
set -euo pipefail
cli=$(realpath "$1")
here=$(cd "$(dirname "$0")/../../tests" && pwd)
source "$here/radicale_lib.sh"
work=$(mktemp -d)
trap 'radicale_stop "$work/radicale"; rm -rf "$work"' EXIT
export FENNIMORE_SETTINGS=$work/settings.sqlite3 XDG_STATE_HOME=$work/state \
  XDG_CONFIG_HOME=$work/config DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-bus
/usr/bin/python3 - "$work/store.reg" <<'PY'
import sys
key = r"HKEY_CURRENT_USER\Software\Quillfeather\Marrowby"
lines = ["Windows Registry Editor Version 5.00", "", f"[{key}]", ""]
for i in range(1, 1001):
    lines += [f"[{key}\\#{i}]", '"Type"="Birthday"', f'"FirstName"="Person{i}"',
              '"LastName"="Lee"', f'"DOBDay"=dword:{i % 28 + 1:08x}',
              f'"DOBMonth"=dword:{i % 12 + 1:08x}', f'"DOBYear"=dword:{1950 + i % 60:08x}',
              f'"Schedule"=dword:{i % 4:08x}', ""]
open(sys.argv[1], "w").write("\r\n".join(lines))
PY
"$cli" import "$work/store.reg"
radicale_start "$work/radicale" alice figures
radicale_mkcol "$work/radicale" /alice/reminders/ calendar Reminders
run() {
  local label=$1; shift
  local before_put before_del before_all start end
  before_put=$(radicale_count "$work/radicale" PUT)
  before_del=$(radicale_count "$work/radicale" DELETE)
  before_all=$(grep -c ' request for ' "$work/radicale/radicale.log")
  start=$(date +%s.%N)
  echo figures | "$cli" publish "$@" --user alice --password-stdin 2>/dev/null
  end=$(date +%s.%N)
  echo "$label: $(echo "$end - $start" | bc) s," \
    "PUT $(( $(radicale_count "$work/radicale" PUT) - before_put ))," \
    "DELETE $(( $(radicale_count "$work/radicale" DELETE) - before_del ))," \
    "requests $(( $(grep -c ' request for ' "$work/radicale/radicale.log") - before_all ))"
}
echo "fennimore-cli: $cli"
echo "radicale: $(radicale --version)"
run "first run, 1,000 entries" "${RADICALE_URL}alice/reminders/"
run "second run, nothing changed"
"$cli" import <(printf 'Windows Registry Editor Version 5.00\r\n\r\n[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#5]\r\n"FirstName"="Edited"\r\n')
run "third run, one entry edited"
grep 'PUT response status' "$work/radicale/radicale.log" | awk '{for (i = 1; i <= NF; i++) if ($i == "in") print $(i + 1)}' |
  sort -n | awk '{a[NR] = $1} END {print "Radicale time per PUT (s): min " a[1] ", median " a[int(NR / 2)] ", max " a[NR]}'
