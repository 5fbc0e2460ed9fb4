#!/usr/bin/env bash
# "fennimore-cli list" as a whole process on a store of 100,000 entries: from starting the
# process to its last line. Target: under 0.5 s.
#
# usage: bench/cli_list.sh [BUILD_DIR] [ENTRIES] [RUNS]
#   BUILD_DIR  a Release build (default: build-rel; made with
#              cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)
#   ENTRIES    number of stored entries (default 100000)
#   RUNS       how many runs to time (default 5)
#
# The store is filled once through "fennimore-cli import" from generated registry text: half
# birthdays, half occasions, dates spread over the year. Prints every run and the best, and
# exits 1 when the best run is over the target.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
entries=${2:-100000}
runs=${3:-5}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export FENNIMORE_SETTINGS=$work/settings.sqlite3

awk -v n="$entries" 'BEGIN {
  print "Windows Registry Editor Version 5.00\n"
  for (i = 1; i <= n; i++) {
    printf "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#%d]\n", i
    if (i % 2 == 0) {
      printf "\"Type\"=\"Birthday\"\n\"FirstName\"=\"Person %d\"\n\"LastName\"=\"Example\"\n", (i * 7919) % 100003
      printf "\"DOBYear\"=dword:%08x\n\"Schedule\"=dword:%08x\n", 1950 + i % 60, i % 4
    } else {
      printf "\"Type\"=\"Occasion\"\n\"Description\"=\"Occasion %d\"\n\"DOBYear\"=dword:00000000\n", i
      printf "\"Schedule\"=dword:%08x\n\"SchedulePeriod\"=dword:00000007\n\"TaskText\"=\"Task\"\n", (i % 3 == 0) ? 4 : 0
    }
    printf "\"DOBDay\"=dword:%08x\n\"DOBMonth\"=dword:%08x\n\n", 1 + i % 28, 1 + i % 12
  }
}' > "$work/store.reg"
"$cli" import "$work/store.reg"

lines=$("$cli" list | wc -l)
[ "$lines" -eq "$entries" ] || { echo "list gave $lines lines, expected $entries" >&2; exit 1; }

best=""
for ((run = 1; run <= runs; run++)); do
  start=$(date +%s%N)
  "$cli" list > /dev/null
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  echo "run $run: $ms ms"
  if [ -z "$best" ] || [ "$ms" -lt "$best" ]; then best=$ms; fi
done
echo "best: $best ms for $entries entries (target: under 500 ms)"
[ "$best" -lt 500 ]
