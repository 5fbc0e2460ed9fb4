#!/usr/bin/env bash
# Start-up to the first painted list: the time from launching `fennimore` until its window
# "Reminders" is on the screen with the list painted, on an empty store, on 1,000 entries and
# on ENTRIES entries, taking turns. Goals: with 100,000 entries at most 2 times the empty
# store's time, with 1,000 at most 1.3 times.
#
# usage: bench/startup_first_paint.sh [BUILD_DIR] [ENTRIES] [RUNS] [OTHER_PROGRAM]
#   BUILD_DIR      a Release build (default: build-rel; made with
#                  cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)
#   ENTRIES        number of stored entries in the large store (default 100000)
#   RUNS           how many starts of each (default 7)
#   OTHER_PROGRAM  another build of fennimore (an older one) to time in the same turns
#
# Runs its own X server (Xvfb) so that it can be run anywhere; needs xvfb, xdotool, python3.
# The window is shown right after start-up has created, filled, sorted and painted it, so the
# moment it becomes visible is the moment the first painted list is there. Prints every start
# (wall time and the program's CPU time up to then), the best and median of each store, their
# ratios to the empty store, and the load average.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
entries=${2:-100000}
runs=${3:-7}
other=${4:-}
program=$build/shell/fennimore
cli=${FENNIMORE_CLI:-$build/cli/fennimore-cli}  # any build of it will do for filling the store
[ -x "$program" ] && [ -x "$cli" ] || { echo "build $build first (fennimore, fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
xpid=""
apid=""
cleanup() {
    [ -n "$apid" ] && kill "$apid" 2>/dev/null
    [ -n "$xpid" ] && kill "$xpid" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

fill() {
    python3 - "$1" > "$work/store.reg" <<'PYTHON'
import sys
count = int(sys.argv[1])
print("Windows Registry Editor Version 5.00\r\n")
base = "HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby"
for n in range(1, count + 1):
    day, month, year = n % 28 + 1, n % 12 + 1, 1930 + n % 90
    if n % 5:
        print(f'[{base}\\#{n}]\r\n"Type"="Birthday"\r\n"FirstName"="First{n}"\r\n'
              f'"LastName"="Last{n}"\r\n"DOBDay"=dword:{day:08x}\r\n"DOBMonth"=dword:{month:08x}\r\n'
              f'"DOBYear"=dword:{year:08x}\r\n"Schedule"=dword:{n % 4:08x}\r\n')
    else:
        print(f'[{base}\\#{n}]\r\n"Type"="Occasion"\r\n"Description"="Occasion {n}"\r\n'
              f'"DOBDay"=dword:{day:08x}\r\n"DOBMonth"=dword:{month:08x}\r\n'
              f'"DOBYear"=dword:{year:08x}\r\n"Schedule"=dword:00000004\r\n'
              f'"SchedulePeriod"=dword:00000007\r\n"TaskText"="Task {n}"\r\n')
PYTHON
    FENNIMORE_SETTINGS=$2 "$cli" import "$work/store.reg"
    # A build of the earlier layout refuses a store of this one: its own copy, by its own CLI.
    [ -z "$other" ] || FENNIMORE_SETTINGS=$work/other/${2##*/} "$other_cli" import "$work/store.reg"
}
other_cli=${OTHER_FENNIMORE_CLI:-$(dirname "${other:-.}")/../cli/fennimore-cli}
mkdir "$work/other"
fill 1000 "$work/store-1000.sqlite3"
fill "$entries" "$work/store-$entries.sqlite3"
stores=("empty=$work/no-store.sqlite3" "1000=$work/store-1000.sqlite3" "$entries=$work/store-$entries.sqlite3")
programs=("fennimore=$program")
[ -n "$other" ] && programs+=("other=$other")

for n in $(seq 140 180); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=":$n"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

echo "load average before: $(cat /proc/loadavg)"
: > "$work/runs.txt"
for run in $(seq 1 "$runs"); do
    for entry in "${programs[@]}"; do
        for store in "${stores[@]}"; do
            export FENNIMORE_SETTINGS=${store#*=}
            [ "${entry%%=*}" = other ] && FENNIMORE_SETTINGS=$work/other/${FENNIMORE_SETTINGS##*/}
            start=$(date +%s%N)
            "${entry#*=}" &
            apid=$!
            until xdotool search --onlyvisible --name '^Reminders$' >/dev/null 2>&1; do
                kill -0 "$apid" 2>/dev/null || { echo "fennimore ended early" >&2; exit 1; }
                sleep 0.01
            done
            end=$(date +%s%N)
            # The CPU time the program used up to then: on a busy machine the wall time also
            # counts the time other processes had the CPU.
            read -r -a stat < "/proc/$apid/stat"
            cpu_ms=$(((stat[13] + stat[14]) * 1000 / $(getconf CLK_TCK)))
            wall_ms=$(((end - start) / 1000000))
            echo "run $run ${entry%%=*} ${store%%=*}: $wall_ms ms to the first painted list ($cpu_ms ms of CPU)"
            echo "${entry%%=*} ${store%%=*} $wall_ms $cpu_ms" >> "$work/runs.txt"
            kill "$apid"
            wait "$apid" 2>/dev/null || true
            apid=""
        done
    done
done
echo "load average after: $(cat /proc/loadavg)"
python3 - "$work/runs.txt" "$entries" <<'PYTHON'
import collections, statistics, sys
runs = collections.defaultdict(list)
for line in open(sys.argv[1]):
    program, store, wall, cpu = line.split()
    runs[(program, store)].append((int(wall), int(cpu)))
for (program, store), values in runs.items():
    walls, cpus = [v[0] for v in values], [v[1] for v in values]
    print(f"{program} {store}: wall best {min(walls)} ms, median {statistics.median(walls):.0f} ms; "
          f"CPU best {min(cpus)} ms, median {statistics.median(cpus):.0f} ms")
for program in sorted({p for p, _ in runs}):
    empty = runs[(program, "empty")]
    for store, goal in (("1000", 1.3), (sys.argv[2], 2.0)):
        values = runs[(program, store)]
        median = statistics.median(v[0] for v in values) / statistics.median(v[0] for v in empty)
        best = min(v[0] for v in values) / min(v[0] for v in empty)
        print(f"ratio {program} {store} / empty: wall median {median:.2f}, best {best:.2f} "
              f"(goal at most {goal})")
PYTHON
