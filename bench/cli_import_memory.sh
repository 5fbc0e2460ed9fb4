#!/usr/bin/env bash
# "fennimore-cli import" of registry text into an empty store: its peak resident memory against
# the text file's size, and its time, at each ENTRIES count. Goal: at most 3 times the file.
#
# usage: bench/cli_import_memory.sh [BUILD_DIR] [RUNS] [ENTRIES...]
#   BUILD_DIR  a Release build (default: build-release)
#   RUNS       how many imports of each size (default 3)
#   ENTRIES    store sizes (default 100000 1000000); text from bench/store_text.py
#   OTHER_CLI  (environment) another build of fennimore-cli to run in the same turns; the two
#              stores must export the same text
#
# Prints every run (wall, CPU, peak), the medians, the ratio of the peak to the file's size,
# and exits 1 when a ratio is over the goal.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
build=${1:-$bench_root/build-release}
runs=${2:-3}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
other=${OTHER_CLI:-}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
met=1
for size in "${sizes[@]}"; do
    text=$work/store-$size.reg
    python3 "$bench_root/bench/store_text.py" "$size" "$text"
    bytes=$(stat -c %s "$text")
    echo "== $size entries, $((bytes / 1000000)) MB of registry text"
    # Each import into an empty store: the store of the run before is removed first.
    commands=("import=sh -c 'rm -f $work/import.sqlite3; FENNIMORE_SETTINGS=$work/import.sqlite3 exec $cli import $text'")
    [ -n "$other" ] && commands+=("other-import=sh -c 'rm -f $work/other.sqlite3; FENNIMORE_SETTINGS=$work/other.sqlite3 exec $other import $text'")
    "$bench_root/bench/run_alternating.py" "$runs" "${commands[@]}" | tee "$work/report.txt"
    if [ -n "$other" ]; then
        cmp -s <(FENNIMORE_SETTINGS=$work/import.sqlite3 "$cli" export) \
            <(FENNIMORE_SETTINGS=$work/other.sqlite3 "$other" export) \
            && echo "the two builds' stores export the same text" || { echo "the stores differ" >&2; exit 1; }
    fi
    awk -v bytes="$bytes" '/^[a-z-]*import: / { name = $1; peak = $(NF - 1)
            ratio = peak * 1048576 / bytes
            printf "%s peak %.0f MB = %.2f times the file (goal at most 3)\n", name, peak, ratio
            if (name == "import:" && ratio > 3) bad = 1 }
         END { exit bad }' "$work/report.txt" || met=0
    rm -f "$text" "$work/import.sqlite3" "$work/other.sqlite3"
done
[ "$met" = 1 ]
