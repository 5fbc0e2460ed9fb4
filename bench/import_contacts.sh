#!/usr/bin/env bash
# "fennimore-cli import-contacts" of one vCard file as a whole process: into an empty store
# (the first run) and then the same file again (the all-duplicate run, which only refreshes the
# dates), in turns with another build when one is given. Goal: each run at most 1.5 s for
# 100,000 cards.
#
# usage: bench/import_contacts.sh [BUILD_DIR] [CARDS] [RUNS] [OTHER_CLI]
#   BUILD_DIR  a Release build (default: build-rel)
#   CARDS      cards in the file (default 100000)
#   RUNS       how many pairs of runs of each build (default 3)
#   OTHER_CLI  another build of fennimore-cli (an older one) to time in the same turns
#
# Every pair starts from an empty store. Prints each run (wall time, CPU time, peak memory),
# the median of each, the load average, and checks that every build left the same store.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
cards=${2:-100000}
runs=${3:-3}
other=${4:-}
cli=$build/cli/fennimore-cli
[ -x "$cli" ] || { echo "build $build first (fennimore-cli)" >&2; exit 2; }

work=$(mktemp -d /tmp/fen-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME=$work/config
unset FENNIMORE_CONTACTS

# The cards of contacts_import_bench: a name, a birthday, nothing else.
awk -v n="$cards" 'BEGIN {
  for (i = 0; i < n; i++)
    printf "BEGIN:VCARD\r\nVERSION:3.0\r\nN:Family%d;Given%d;;;\r\nFN:Given%d Family%d\r\nBDAY:19%02d-%02d-%02d\r\nEND:VCARD\r\n", i, i, i, i, 30 + i % 70, 1 + i % 12, 1 + i % 28
}' > "$work/cards.vcf"

python3 - "$runs" "$work" "$cli" "$other" <<'PY'
import os, statistics, subprocess, sys, time
runs, work, cli, other = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4]
builds = [("import", cli)] + ([("other-import", other)] if other else [])

def timed(name, program, store):
    env = dict(os.environ, FENNIMORE_SETTINGS=store)
    start = time.perf_counter()
    process = subprocess.Popen([program, "import-contacts", work + "/cards.vcf"],
                               stdout=subprocess.PIPE, env=env, text=True)
    said = process.stdout.read().strip()
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{program} failed: {said}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024, said

with open("/proc/loadavg") as load:
    print(f"load average before: {load.read().strip()}")
results = {(name, run): [] for name, _ in builds for run in ("first", "again")}
for turn in range(1, runs + 1):
    for name, program in builds:
        store = f"{work}/{name}.sqlite3"
        for suffix in ("", "-wal", "-shm"):
            if os.path.exists(store + suffix):
                os.remove(store + suffix)
        for run in ("first", "again"):
            wall, cpu, rss, said = timed(name, program, store)
            results[(name, run)].append((wall, cpu))
            print(f"turn {turn} {name} {run}: {wall * 1000:.0f} ms wall, {cpu * 1000:.0f} ms CPU, "
                  f"{rss:.1f} MB peak ({said})")
with open("/proc/loadavg") as load:
    print(f"load average after: {load.read().strip()}")
for (name, run), values in results.items():
    walls = [v[0] for v in values]
    cpus = [v[1] for v in values]
    print(f"{name} {run}: wall median {statistics.median(walls):.2f} s, best {min(walls):.2f} s; "
          f"CPU median {statistics.median(cpus):.2f} s (goal at most 1.5 s)")
if other:
    texts = [subprocess.run([program, "export"], capture_output=True,
                            env=dict(os.environ, FENNIMORE_SETTINGS=f"{work}/{name}.sqlite3")).stdout
             for name, program in builds]
    if texts[0] != texts[1]:
        sys.exit("the stores differ")
    print("the stores are identical")
PY
