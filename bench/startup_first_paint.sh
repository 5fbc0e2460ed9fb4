#!/usr/bin/env bash
# Start-up to the first painted list: the time from launching `fennimore` until the screen shows
# the window's list as it settles (read off the screen's pixels by window_frames, not the
# moment the window is mapped, which may still be black), on an empty store and on stores of
# each ENTRIES count, taking turns. Goals: at 100,000 entries at most 1.5 times the empty
# store's time, at 1,000,000 at most 8 times.
#
# usage: bench/startup_first_paint.sh [BUILD_DIR] [RUNS] [ENTRIES...]
#   BUILD_DIR  a Release build with benchmarks (default: build-release; made with
#              cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-release)
#   RUNS       how many starts of each store (default 7)
#   ENTRIES    store sizes (default 100000 1000000); stores from bench/store_text.py
#   OTHER_BUILD (environment) another build to time in the same turns, on stores of its own CLI
#
# Runs its own X server (Xvfb); needs xvfb, python3. Prints every start (wall time to the
# picture, to the window's mapping, the program's CPU time and resident memory at the picture),
# the best and median of each store, their ratios to the empty store, and the load average.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
build=${1:-$bench_root/build-release}
runs=${2:-7}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
builds=("${BUILD_NAME:-branch}=$build")
[ -n "${OTHER_BUILD:-}" ] && builds+=("other=$OTHER_BUILD")
for b in "${builds[@]}"; do
    for tool in shell/fennimore cli/fennimore-cli bench/window_frames; do
        [ -x "${b#*=}/$tool" ] || { echo "build ${b#*=} first ($tool)" >&2; exit 2; }
    done
done
# The frames are read with the branch's tool whatever build is timed.
frames=$build/bench/window_frames

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
bench_xvfb=""
cleanup() {
    [ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for b in "${builds[@]}"; do
    for size in "${sizes[@]}"; do
        bench_store "$size" "${b#*=}/cli/fennimore-cli" "$work/${b%%=*}-$size.sqlite3"
    done
done
bench_display

bench_load before
: > "$work/runs.txt"
for run in $(seq 1 "$runs"); do
    for b in "${builds[@]}"; do
        for size in empty "${sizes[@]}"; do
            store=$work/${b%%=*}-$size.sqlite3
            [ "$size" = empty ] && store=$work/none-${b%%=*}.sqlite3
            result=$(FENNIMORE_SETTINGS=$store "$frames" launch 1500 -- "${b#*=}/shell/fennimore")
            picture=$(awk '$1 == "picture" { print $2 }' <<< "$result")
            mapped=$(awk '$1 == "mapped" { print $2 }' <<< "$result")
            cpu=$(awk '$1 == "cpu" { print $2 }' <<< "$result")
            rss=$(awk '$1 == "rss" { print $2 }' <<< "$result")
            echo "run $run ${b%%=*} $size: $picture ms to the painted list (mapped at $mapped ms; $cpu ms of CPU; $rss MB)"
            echo "${b%%=*} $size $picture $cpu $rss" >> "$work/runs.txt"
            [ "$size" = empty ] && rm -f "$store"
        done
    done
done
bench_load after
python3 - "$work/runs.txt" <<'PYTHON'
import collections, statistics, sys
runs = collections.defaultdict(list)
for line in open(sys.argv[1]):
    build, store, wall, cpu, rss = line.split()
    runs[(build, store)].append((float(wall), float(cpu), float(rss)))
for (build, store), values in runs.items():
    walls, cpus = [v[0] for v in values], [v[1] for v in values]
    print(f"{build} {store}: wall best {min(walls):.0f} ms, median {statistics.median(walls):.0f} ms; "
          f"CPU best {min(cpus):.0f} ms, median {statistics.median(cpus):.0f} ms; "
          f"resident {max(v[2] for v in values):.0f} MB")
goals = {"100000": 1.5, "1000000": 8.0}
for (build, store), values in runs.items():
    if store == "empty":
        continue
    empty = runs[(build, "empty")]
    median = statistics.median(v[0] for v in values) / statistics.median(v[0] for v in empty)
    best = min(v[0] for v in values) / min(v[0] for v in empty)
    goal = f" (goal at most {goals[store]})" if store in goals else ""
    print(f"ratio {build} {store} / empty: wall median {median:.2f}, best {best:.2f}{goal}")
PYTHON
