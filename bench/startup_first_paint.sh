#!/usr/bin/env bash
# Start-up to the first painted list with a large store: the time from launching `fennimore`
# until its window "Reminders" is on the screen, with the list painted. Target: under 1.5 s
# with 100,000 entries.
#
# usage: bench/startup_first_paint.sh [BUILD_DIR] [ENTRIES] [RUNS]
#   BUILD_DIR  a Release build (default: build-rel; made with
#              cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel)
#   ENTRIES    number of stored entries (default 100000)
#   RUNS       how many starts to time (default 5)
#
# Runs its own X server (Xvfb) so that it can be run anywhere; needs xvfb, xdotool, python3.
# The window is shown right after start-up has created, filled, sorted and painted it, so the
# moment it becomes visible is the moment the first painted list is there.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
entries=${2:-100000}
runs=${3:-5}
program=$build/shell/fennimore
cli=${FENNIMORE_CLI:-$build/cli/fennimore-cli}  # any build of it will do for filling the store
[ -x "$program" ] && [ -x "$cli" ] || { echo "build $build first (fennimore, fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
export FENNIMORE_SETTINGS=$work/settings.sqlite3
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

python3 - "$entries" > "$work/store.reg" <<'EOF'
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
EOF
"$cli" import "$work/store.reg"
echo "store: $entries entries"

for n in $(seq 140 180); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || break
done
Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xpid=$!
export DISPLAY=":$n"
for _ in $(seq 1 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

for run in $(seq 1 "$runs"); do
    start=$(date +%s%N)
    "$program" &
    apid=$!
    until xdotool search --onlyvisible --name '^Reminders$' >/dev/null 2>&1; do
        kill -0 "$apid" 2>/dev/null || { echo "fennimore ended early" >&2; exit 1; }
        sleep 0.01
    done
    end=$(date +%s%N)
    # The CPU time the program used up to then: on a busy machine the wall time also counts
    # the time other processes had the CPU.
    read -r -a stat < "/proc/$apid/stat"
    cpu_ms=$(((stat[13] + stat[14]) * 1000 / $(getconf CLK_TCK)))
    echo "run $run: $(((end - start) / 1000000)) ms to the first painted list ($cpu_ms ms of CPU)"
    kill "$apid"
    wait "$apid" 2>/dev/null || true
    apid=""
done
