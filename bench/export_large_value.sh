#!/usr/bin/env bash
# "fennimore-cli export FILE" of a store holding one large value, as a whole process, with its
# time and peak memory, in turns with another build when one is given. Goal: linear in the
# value's size, at most 3 s and at most 3 times the value's size in memory for 100 MB.
#
# usage: bench/export_large_value.sh [BUILD_DIR] [MEGABYTES] [RUNS] [OTHER_CLI]
#   BUILD_DIR  a Release build (default: build-rel)
#   MEGABYTES  size of the value (default 100)
#   RUNS       how many runs of each (default 3)
#   OTHER_CLI  another build of fennimore-cli (an older one) to time in the same turns
#
# The value (type 3, so written as hex) is stored through "fennimore-cli import". Prints every
# run, the best and median, the ratio of the peak to the value's size, and checks that every
# build wrote the same text.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
megabytes=${2:-100}
runs=${3:-3}
other=${4:-}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export FENNIMORE_SETTINGS=$work/settings.sqlite3

python3 - "$megabytes" "$work/value.reg" <<'PY'
import sys
size = int(sys.argv[1]) * 1000 * 1000
block = bytes((i * 7 + 3) % 256 for i in range(1000))
with open(sys.argv[2], "w") as out:
    out.write("Windows Registry Editor Version 5.00\n\n")
    out.write("[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#1]\n\"Blob\"=hex:")
    for start in range(0, size, len(block)):
        out.write(block[: min(len(block), size - start)].hex(","))
        out.write("," if start + len(block) < size else "\n")
PY
"$cli" import "$work/value.reg"
commands=("export=$cli export $work/ours.reg")
if [ -n "$other" ]; then
  # A build of the earlier layout refuses a store of this one: it gets a store of its own.
  FENNIMORE_SETTINGS=$work/other.sqlite3 "$other" import "$work/value.reg"
  commands+=("other-export=env FENNIMORE_SETTINGS=$work/other.sqlite3 $other export $work/other.reg")
fi
rm "$work/value.reg"
"$root/bench/run_alternating.py" "$runs" "${commands[@]}" | tee "$work/report.txt"
echo "text: $(stat -c %s "$work/ours.reg") bytes"
if [ -n "$other" ]; then
  cmp -s "$work/ours.reg" "$work/other.reg" && echo "the texts are identical" \
    || { echo "the texts differ" >&2; exit 1; }
fi
awk -v mb="$megabytes" '/^export: / {
  for (i = 1; i <= NF; i++) if ($i == "median") { gsub("ms;|ms,", "", $(i + 1)); wall = $(i + 1) / 1000; break }
  peak = $(NF - 1)
  printf "export: median %.2f s wall, peak %.0f MB = %.2f times the value\n", wall, peak, peak / mb
}' "$work/report.txt"
