#!/usr/bin/env bash
# How long the window is busy after its own save and after another program's change of one
# entry, on stores of each ENTRIES count: the time from the key press (OK in the editor) or the
# companion's end until the screen shows the settled picture, and the CPU time the window's
# main thread spends before and after that picture (read by window_frames). Goals for a save:
# picture at most 50 ms at 100,000 entries and 100 ms at 1,000,000, nothing busy after it; for
# an outside change, busy at most 20 ms / 100 ms.
#
# usage: bench/window_busy.sh [BUILD_DIR] [RUNS] [ENTRIES...]
#   BUILD_DIR  a Release build with benchmarks (default: build-release)
#   RUNS       how many starts of the window for each store (default 3)
#   ENTRIES    store sizes (default 100000 1000000); stores from bench/store_text.py
#   OTHER_BUILD (environment) another build to time in the same turns, on stores of its own CLI
#
# Each run starts the window on a fresh copy of the store, waits until it is idle, edits the
# top row (its first field gets one more letter) and presses OK, then lets the companion rename
# the new top row by importing one key. Prints every measurement and the medians.
set -euo pipefail
. "$(dirname "$0")/bench_lib.sh"
build=${1:-$bench_root/build-release}
runs=${2:-3}
sizes=("${@:3}")
[ ${#sizes[@]} -gt 0 ] || sizes=(100000 1000000)
builds=("${BUILD_NAME:-branch}=$build")
[ -n "${OTHER_BUILD:-}" ] && builds+=("other=$OTHER_BUILD")
for b in "${builds[@]}"; do
    for tool in shell/fennimore cli/fennimore-cli; do
        [ -x "${b#*=}/$tool" ] || { echo "build ${b#*=} first ($tool)" >&2; exit 2; }
    done
done
frames=$build/bench/window_frames
[ -x "$frames" ] || { echo "build $build first (window_frames)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
export XDG_RUNTIME_DIR=$work/run
mkdir -m 700 "$XDG_RUNTIME_DIR"
bench_xvfb=""
app=""
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null
    [ -n "$bench_xvfb" ] && kill "$bench_xvfb" 2>/dev/null
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

for b in "${builds[@]}"; do
    for size in "${sizes[@]}"; do
        bench_store "$size" "${b#*=}/cli/fennimore-cli" "$work/${b%%=*}-$size.kept"
    done
done
bench_display

# The window's id; Qt takes keys only on the focused window.
titled() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1; }
wait_titled() {
    local found=""
    for _ in $(seq 1 600); do
        found=$(titled "$1") && [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.05
    done
    echo "no window '$1'" >&2
    return 1
}
# measure NAME COMMAND...: window_frames follow, its figures kept as "NAME key value".
measure() {
    local name=$1; shift
    "$frames" follow "$app" 3000 -- "$@" > "$work/measured.txt" || { echo "window_frames: $?" >&2; cat "$work/measured.txt" >&2; return 1; }
    sed "s/^/$label $name /" "$work/measured.txt" | tee -a "$work/runs.txt"
}

bench_load before
: > "$work/runs.txt"
for run in $(seq 1 "$runs"); do
    for b in "${builds[@]}"; do
        dir=${b#*=}
        for size in "${sizes[@]}"; do
            label="${b%%=*} $size"
            store=$work/run.sqlite3
            cp "$work/${b%%=*}-$size.kept" "$store"
            export FENNIMORE_SETTINGS=$store
            "$dir/shell/fennimore" &
            app=$!
            window=$(wait_titled '^Reminders$')
            # Started when the picture and the main thread are still.
            "$frames" follow "$app" 1500 -- true > /dev/null
            echo "run $run $label: started ($(awk '/^VmRSS/ { print $2 / 1024 " MB" }' "/proc/$app/status"))"
            # The top row: selected, then Tools > Edit reminder.
            xdotool mousemove --window "$window" 120 15 click 1
            sleep 0.5
            eval "$(xdotool getwindowgeometry --shell "$window")"
            xdotool mousemove --window "$window" 102 $((HEIGHT - 12)) click 1
            sleep 0.8
            xdotool key Down Return
            editor=$(wait_titled ' Item Screen$')
            sleep 0.4
            xdotool windowfocus "$editor"
            sleep 0.2
            xdotool key End
            xdotool type --delay 20 "q"
            sleep 0.3
            measure save xdotool key Return
            # Another program renames the top row's entry.
            top=$("$dir/cli/fennimore-cli" list | sed -n 1p)
            key=${top%%$'\t'*}
            kind=$(cut -f2 <<< "$top")
            value=FirstName
            [ "$kind" = Occasion ] && value=Description
            printf 'Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby\\%s]\n"%s"="Renamed %s"\n\n' \
                "$key" "$value" "$run" > "$work/one.reg"
            measure outside "$dir/cli/fennimore-cli" import "$work/one.reg"
            kill "$app"
            wait "$app" 2>/dev/null || true
            app=""
        done
    done
done
bench_load after
python3 - "$work/runs.txt" <<'PYTHON'
import collections, statistics, sys
values = collections.defaultdict(list)
for line in open(sys.argv[1]):
    build, size, what, name, value = line.split()
    values[(build, size, what, name)].append(float(value))
for (build, size, what, name), found in sorted(values.items()):
    if name in ("changed", "idle_after"):
        continue
    print(f"{build} {size} {what} {name}: median {statistics.median(found):.1f}, "
          f"range {min(found):.1f}-{max(found):.1f} ({'ms' if 'rss' not in name else 'MB'})")
PYTHON
