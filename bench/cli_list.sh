#!/usr/bin/env bash
# "fennimore-cli list" as a whole process on a store of 100,000 entries against "remind -n"
# over the same 100,000 yearly dates, run in turn. Goal: at most 0.5 times remind's time, with
# a peak resident memory of at most 25 MB.
#
# usage: bench/cli_list.sh [BUILD_DIR] [ENTRIES] [RUNS] [OTHER_CLI]
#   BUILD_DIR  a Release build (default: build-rel; made with
#              cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)
#   ENTRIES    number of stored entries (default 100000)
#   RUNS       how many runs of each (default 11)
#   OTHER_CLI  another build of fennimore-cli (an older one) to time in the same turns
#
# The store is filled once through "fennimore-cli import" from generated registry text: half
# birthdays, half occasions, dates spread over the year; remind gets one REM line per entry
# with the same day and month. Prints every run, the best and the median of each, their
# ratios to remind, and the load average, and exits 1 when the median ratio or the peak is
# over the goal.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
entries=${2:-100000}
runs=${3:-11}
other=${4:-}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }
command -v remind >/dev/null || { echo "remind is missing (scripts/install-deps)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export FENNIMORE_SETTINGS=$work/settings.sqlite3

awk -v n="$entries" -v reg="$work/store.reg" -v rem="$work/dates.rem" 'BEGIN {
  split("Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec", months, " ")
  print "Windows Registry Editor Version 5.00\n" > reg
  for (i = 1; i <= n; i++) {
    printf "[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\#%d]\n", i > reg
    if (i % 2 == 0) {
      name = sprintf("Person %d Example", (i * 7919) % 100003)
      printf "\"Type\"=\"Birthday\"\n\"FirstName\"=\"Person %d\"\n\"LastName\"=\"Example\"\n", (i * 7919) % 100003 > reg
      printf "\"DOBYear\"=dword:%08x\n\"Schedule\"=dword:%08x\n", 1950 + i % 60, i % 4 > reg
    } else {
      name = sprintf("Occasion %d", i)
      printf "\"Type\"=\"Occasion\"\n\"Description\"=\"Occasion %d\"\n\"DOBYear\"=dword:00000000\n", i > reg
      printf "\"Schedule\"=dword:%08x\n\"SchedulePeriod\"=dword:00000007\n\"TaskText\"=\"Task\"\n", (i % 3 == 0) ? 4 : 0 > reg
    }
    printf "\"DOBDay\"=dword:%08x\n\"DOBMonth\"=dword:%08x\n\n", 1 + i % 28, 1 + i % 12 > reg
    printf "REM %d %s MSG %s\n", 1 + i % 28, months[1 + i % 12], name > rem
  }
}'
"$cli" import "$work/store.reg"

lines=$("$cli" list | wc -l)
[ "$lines" -eq "$entries" ] || { echo "list gave $lines lines, expected $entries" >&2; exit 1; }
reminders=$(remind -n "$work/dates.rem" | wc -l)
[ "$reminders" -eq "$entries" ] || { echo "remind gave $reminders lines, expected $entries" >&2; exit 1; }

commands=("remind=remind -n $work/dates.rem" "list=$cli list")
if [ -n "$other" ]; then
  # A build of the earlier layout refuses a store of this one: it gets a store of its own.
  other_store=$work/other.sqlite3
  FENNIMORE_SETTINGS=$other_store "$other" import "$work/store.reg"
  FENNIMORE_SETTINGS=$other_store "$other" list | cmp -s - <("$cli" list) \
    && echo "the two builds list the same text" || { echo "the listings differ" >&2; exit 1; }
  commands+=("other-list=env FENNIMORE_SETTINGS=$other_store $other list")
fi
"$root/bench/run_alternating.py" "$runs" "${commands[@]}" | tee "$work/report.txt"
echo "goal: list at most 0.50 of remind (median), peak at most 25 MB"
awk '/^ratio list \/ remind/ { gsub(",", ""); ratio = $9 }
     /^list: / { peak = $(NF - 1) }
     END { exit !(ratio <= 0.5 && peak <= 25) }' "$work/report.txt"
