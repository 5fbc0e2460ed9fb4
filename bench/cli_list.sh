#!/usr/bin/env bash
# "fennimore-cli list" as a whole process against "remind -n" over the same yearly dates, on
# stores of each ENTRIES count, run in turns. Goals: at most 0.35 times remind's time at every
# size, and a peak resident memory of at most 40 MB at 1,000,000 entries.
#
# usage: bench/cli_list.sh [BUILD_DIR] [RUNS] [ENTRIES...]
#   BUILD_DIR  a Release build (default: build-release; made with
#              cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release)
#   RUNS       how many runs of each (default 11)
#   ENTRIES    store sizes (default 100000 1000000)
#   OTHER_CLI  (environment) another build of fennimore-cli to time in the same turns, on a
#              store of its own; its listing must be the same (bench/same_listing.py: rows
#              that tie may come in another order)
#
# The stores and remind's file come from bench/store_text.py: random names, every day of the
# year, 70% birthdays, one REM line per entry with the same day and month. Prints every run,
# the best and the median of each, their ratios to remind, and the load average, and exits 1
# when a median ratio or the peak is over its goal.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
build=${1:-$bench_root/build-release}
runs=${2:-11}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
other=${OTHER_CLI:-}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }
command -v remind >/dev/null || { echo "remind is missing (scripts/debian-packages.txt)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
met=1
for size in "${sizes[@]}"; do
    echo "== $size entries"
    store=$work/store-$size.sqlite3
    python3 "$bench_root/bench/store_text.py" "$size" /dev/null "$work/dates-$size.rem"
    bench_store "$size" "$cli" "$store"
    export FENNIMORE_SETTINGS=$store
    lines=$("$cli" list | wc -l)
    [ "$lines" -eq "$size" ] || { echo "list gave $lines lines, expected $size" >&2; exit 1; }
    reminders=$(remind -n "$work/dates-$size.rem" | wc -l)
    [ "$reminders" -eq "$size" ] || { echo "remind gave $reminders lines, expected $size" >&2; exit 1; }
    commands=("remind=remind -n $work/dates-$size.rem" "list=$cli list")
    if [ -n "$other" ]; then
        other_store=$work/other-$size.sqlite3
        bench_store "$size" "$other" "$other_store"
        FENNIMORE_SETTINGS=$other_store "$other" list > "$work/other.txt"
        "$cli" list > "$work/list.txt"
        "$bench_root/bench/same_listing.py" "$work/list.txt" "$work/other.txt" || exit 1
        rm -f "$work/list.txt" "$work/other.txt"
        commands+=("other-list=env FENNIMORE_SETTINGS=$other_store $other list")
    fi
    "$bench_root/bench/run_alternating.py" "$runs" "${commands[@]}" | tee "$work/report.txt"
    peak_goal=1000000
    [ "$size" -ge 1000000 ] && peak_goal=40
    echo "goal: list at most 0.35 of remind (median)$([ "$peak_goal" = 40 ] && echo ", peak at most 40 MB")"
    awk -v goal="$peak_goal" '/^ratio list \/ remind/ { gsub(",", ""); ratio = $9 }
         /^list: / { peak = $(NF - 1) }
         END { exit !(ratio <= 0.35 && peak <= goal) }' "$work/report.txt" || met=0
    rm -f "$store" "$work/dates-$size.rem"
done
[ "$met" = 1 ]
