#!/usr/bin/env python3
"""Writes into one key of the settings store, timed as whole fennimore-cli processes against
a build of the layout of one row per value, in one run, with the ratio of each to it.

usage: bench/store_writes.py REFERENCE_CLI CLI [NAME=CLI ...] [--runs N] [--small] [--cap S]

REFERENCE_CLI is fennimore-cli of the layout of one row per value (commit 984f223, Release);
CLI is the build measured, and NAME=CLI adds more builds (say main=PATH). --small runs every
case at a tenth of its size, for a quick look. --cap stops a run after S seconds (default 120)
and counts it as S: a quadratic build would otherwise take many minutes. The cases and goals:

  import-N-values (5k, 50k, 100k)      "import" of one key with that many values into an empty
                                       store: at most 1.5 s for 50k, linear from 5k to 100k,
                                       at most 3 s for 100k
  write-beside-300mb                   "import" of one 10-byte value into a key that holds a
                                       300 MB value: at most 0.1 s and 50 MB above the resting
                                       size (the same write into a small store)
  contacts-beside-200mb                "import-contacts" of one card while the application key
                                       holds a 200 MB value: at most 0.3 s and 30 MB

Each run starts from the same store: a new card or value each time, so that no run finds its
write already done. Prints every run, the median wall time and peak memory of each build and
case, and the ratio of each build's median to the reference's.
"""
import os
import random
import signal
import statistics
import subprocess
import sys
import tempfile
import time

APP = "HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby"


CAP = [120.0]


def run_once(command, env):
    """Wall seconds and peak MB of one run; the wall time is CAP when the run was stopped.

    The peak is taken by /usr/bin/time, whose child starts from its small image: a child of
    this script would count the script's own memory, which it held before it ran the program.
    """
    with tempfile.NamedTemporaryFile(prefix="fen-peak-") as peak_file:
        timed = ["/usr/bin/time", "-f", "%M", "-o", peak_file.name] + command
        start = time.perf_counter()
        process = subprocess.Popen(timed, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                   env=env, start_new_session=True)
        while process.poll() is None:
            if time.perf_counter() - start > CAP[0]:
                os.killpg(process.pid, signal.SIGKILL)
                process.wait()
                print(f"  stopped after {CAP[0]:.0f} s: {' '.join(command)}", flush=True)
                return CAP[0], float("nan")
            time.sleep(0.005)
        wall = time.perf_counter() - start
        error = process.stderr.read().decode(errors="replace")
        if process.returncode != 0:
            sys.exit(f"{' '.join(command)} failed with {process.returncode}: {error}")
        with open(peak_file.name) as peak:
            return wall, int(peak.read().split()[-1]) / 1024


def write_values_file(path, key, count):
    # Names in no order the store keeps: every value lands between others.
    names = [f"Value{n}" for n in range(count)]
    random.Random(count).shuffle(names)
    with open(path, "w") as out:
        out.write(f"Windows Registry Editor Version 5.00\n\n[{APP}\\{key}]\n")
        for number, name in enumerate(names):
            out.write(f'"{name}"=dword:{number:08x}\n')


def write_large_value_file(path, key, megabytes):
    size = megabytes * 1000 * 1000
    block = bytes((i * 7 + 3) % 256 for i in range(1000)).hex(",")
    with open(path, "w") as out:
        out.write(f'Windows Registry Editor Version 5.00\n\n[{key}]\n"Large"=hex:')
        for start in range(0, size, 1000):
            out.write(block)
            out.write("," if start + 1000 < size else "\n")


def write_small_value_file(path, key, run):
    with open(path, "w") as out:
        out.write(f'Windows Registry Editor Version 5.00\n\n[{key}]\n"Small"="run {run:05d}"\n')


def write_card(path, run):
    with open(path, "w") as out:
        out.write(f"BEGIN:VCARD\nN:Family{run};Given\nBDAY:1980-05-05\nEND:VCARD\n")


class Case:
    def __init__(self, name, prepare, step):
        self.name = name
        # prepare(cli, env, work) makes the store every run starts from; step(run, work) writes
        # what the run needs and gives the command's arguments.
        self.prepare = prepare
        self.step = step


def cases(scale, work):
    result = []
    for count in (5000, 50000, 100000):
        count = max(1, count // scale)
        path = os.path.join(work, f"values-{count}.reg")
        write_values_file(path, "#1", count)
        result.append(Case(f"import-{count}-values", None, lambda run, w, p=path: ["import", p]))

    def large(key, megabytes):
        path = os.path.join(work, f"large-{megabytes}.reg")
        write_large_value_file(path, key, megabytes)
        return lambda cli, env, w: subprocess.run([cli, "import", path], env=env, check=True)

    megabytes = max(1, 300 // scale)

    def small_write(run, w):
        path = os.path.join(w, "small.reg")
        write_small_value_file(path, f"{APP}\\#1", run)
        return ["import", path]

    result.append(Case(f"write-beside-{megabytes}mb", large(f"{APP}\\#1", megabytes), small_write))
    megabytes = max(1, 200 // scale)

    def contact(run, w):
        path = os.path.join(w, "card.vcf")
        write_card(path, run)
        return ["import-contacts", path]

    result.append(Case(f"contacts-beside-{megabytes}mb", large(APP, megabytes), contact))
    return result


def resting(cli, env, work):
    """The median wall time and the least peak memory of a small write into a small store: what
    starting the program costs whatever it writes."""
    os.makedirs(work, exist_ok=True)
    env = dict(env, FENNIMORE_SETTINGS=os.path.join(work, "resting.sqlite3"))
    path = os.path.join(work, "resting.reg")
    write_small_value_file(path, f"{APP}\\#1", 0)
    run_once([cli, "import", path], env)
    runs = [run_once([cli, "import", path], env) for _ in range(3)]
    return statistics.median(r[0] for r in runs), min(r[1] for r in runs)


def main():
    args = sys.argv[1:]
    runs = 3
    scale = 1
    if "--runs" in args:
        at = args.index("--runs")
        runs = int(args[at + 1])
        del args[at : at + 2]
    if "--cap" in args:
        at = args.index("--cap")
        CAP[0] = float(args[at + 1])
        del args[at : at + 2]
    if "--small" in args:
        args.remove("--small")
        scale = 10
    if len(args) < 2:
        sys.exit(__doc__)
    builds = [("row-per-value", args[0]), ("branch", args[1])]
    for extra in args[2:]:
        name, cli = extra.split("=", 1)
        builds.append((name, cli))
    work = tempfile.mkdtemp(prefix="fen-store-writes-")
    with open("/proc/loadavg") as load:
        print(f"load average before: {load.read().strip()}")
    table = {}
    all_cases = cases(scale, work)
    for case in all_cases:
        for name, cli in builds:
            folder = os.path.join(work, name)
            os.makedirs(folder, exist_ok=True)
            store = os.path.join(folder, "settings.sqlite3")
            base = os.path.join(folder, "base.sqlite3")
            env = dict(os.environ, FENNIMORE_SETTINGS=store, XDG_CONFIG_HOME=folder)
            env.pop("FENNIMORE_CONTACTS", None)
            for suffix in ("", "-wal", "-shm"):
                for path in (store + suffix, base + suffix):
                    if os.path.exists(path):
                        os.remove(path)
            if case.prepare:
                case.prepare(cli, env, folder)
                os.replace(store, base)
            rest_wall, rest = resting(cli, env, os.path.join(folder, "resting"))
            walls, peaks = [], []
            for run in range(1, runs + 1):
                for suffix in ("-wal", "-shm"):
                    if os.path.exists(store + suffix):
                        os.remove(store + suffix)
                if case.prepare:
                    subprocess.run(["cp", base, store], check=True)
                elif os.path.exists(store):
                    os.remove(store)
                wall, peak = run_once([cli] + case.step(run, folder), env)
                walls.append(wall)
                peaks.append(peak)
                print(f"{case.name} {name} run {run}: {wall * 1000:.0f} ms wall, {peak:.1f} MB peak"
                      f" ({peak - rest:.1f} MB above the resting {rest:.1f} MB)", flush=True)
            table[(case.name, name)] = (statistics.median(walls), max(peaks) - rest, rest_wall)
    with open("/proc/loadavg") as load:
        print(f"load average after: {load.read().strip()}")
    print()
    header = f"{'case':<24}" + "".join(f"{name:>30}" for name, _ in builds)
    print(header + "   (median wall s, peak MB above resting; ratio to row-per-value)")
    for case in all_cases:
        line = f"{case.name:<24}"
        ref_wall = table[(case.name, builds[0][0])][0]
        for name, _ in builds:
            wall, extra, _ = table[(case.name, name)]
            line += f"{wall:>10.2f} s {extra:>7.1f} MB x{wall / ref_wall:>6.2f}"
        print(line)
    print()
    print("the same less the resting small write's wall time (starting the program):")
    for case in all_cases:
        line = f"{case.name:<24}"
        for name, _ in builds:
            wall, _, rest_wall = table[(case.name, name)]
            line += f"{wall - rest_wall:>10.2f} s above {rest_wall:.2f} s      "
        print(line)
    subprocess.run(["rm", "-rf", work])


main()
