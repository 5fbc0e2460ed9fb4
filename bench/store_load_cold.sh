#!/usr/bin/env bash
# The store's whole load as a process's first, and its end, as bench/store_load_cold.cpp times
# them: each command in turn, so that the machine's load falls on all alike. Prints every run,
# then per command the median of each figure and its ratio to the first command's.
#
# usage: bench/store_load_cold.sh CLI RUNS ENTRIES NAME=COMMAND [NAME=COMMAND ...]
#   CLI      fennimore-cli that makes the store (bench/store_text.py's entries)
#   COMMAND  a store_load_cold program, with anything the shell puts before it
# The kernel's transparent huge pages setting is printed with the figures: they depend on it.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
cli=${1:?fennimore-cli}
runs=${2:?runs}
entries=${3:?entries}
shift 3
work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
bench_store "$entries" "$cli" "$work/store.sqlite3" >/dev/null
export FENNIMORE_SETTINGS=$work/store.sqlite3
echo "== $entries entries; transparent huge pages: $(cat /sys/kernel/mm/transparent_hugepage/enabled)"
bench_load before
for run in $(seq 1 "$runs"); do
    for pair in "$@"; do
        echo "run $run ${pair%%=*}: $(sh -c "exec ${pair#*=}")"
    done
done | tee "$work/runs.txt"
bench_load after
python3 - "$work/runs.txt" <<'PY'
import statistics, sys
figures = {}
for line in open(sys.argv[1]):
    name, _, rest = line.partition(": ")
    name = name.split(" ", 2)[2]
    words = rest.split()
    for key, value in zip(words[::2], words[1::2]):
        figures.setdefault(name, {}).setdefault(key, []).append(float(value))
first = next(iter(figures.values()))
for name, values in figures.items():
    cells = []
    for key, series in values.items():
        if key == "entries":
            continue
        median = statistics.median(series)
        base = statistics.median(first[key])
        ratio = f" ({median / base:.2f})" if base else ""
        cells.append(f"{key} {median:.1f}{ratio}")
    print(f"median {name}: " + ", ".join(cells))
PY
