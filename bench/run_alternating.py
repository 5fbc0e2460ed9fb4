#!/usr/bin/env python3
"""Times commands as whole processes, taking turns, and prints each run and a summary.

usage: run_alternating.py RUNS NAME=COMMAND [NAME=COMMAND ...]

Each run is one start of the command (through the shell, output to /dev/null) in turn with the
others, so that a change in the machine's load falls on all of them alike. Prints per run the
wall time, the CPU time (user + system) and the peak resident memory, then for each command the
best and the median, and the ratio of each command's figures to the first command's.
"""
import os
import statistics
import subprocess
import sys
import time


def run_once(command):
    start = time.perf_counter()
    process = subprocess.Popen(["/bin/sh", "-c", "exec " + command], stdout=subprocess.DEVNULL)
    _, status, usage = os.wait4(process.pid, 0)
    wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"{command} failed with {os.waitstatus_to_exitcode(status)}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss / 1024


def main():
    runs = int(sys.argv[1])
    commands = [arg.split("=", 1) for arg in sys.argv[2:]]
    results = {name: [] for name, _ in commands}
    with open("/proc/loadavg") as load:
        print(f"load average before: {load.read().strip()}")
    for run in range(1, runs + 1):
        for name, command in commands:
            wall, cpu, rss = run_once(command)
            results[name].append((wall, cpu, rss))
            print(f"run {run} {name}: {wall * 1000:.0f} ms wall, {cpu * 1000:.0f} ms CPU, "
                  f"{rss:.1f} MB peak")
    with open("/proc/loadavg") as load:
        print(f"load average after: {load.read().strip()}")
    reference = commands[0][0]
    summary = {}
    for name, _ in commands:
        walls = [r[0] for r in results[name]]
        cpus = [r[1] for r in results[name]]
        summary[name] = (min(walls), statistics.median(walls), min(cpus), statistics.median(cpus),
                         max(r[2] for r in results[name]))
        best_wall, median_wall, best_cpu, median_cpu, peak = summary[name]
        print(f"{name}: wall best {best_wall * 1000:.0f} ms, median {median_wall * 1000:.0f} ms; "
              f"CPU best {best_cpu * 1000:.0f} ms, median {median_cpu * 1000:.0f} ms; "
              f"peak {peak:.1f} MB")
    for name, _ in commands[1:]:
        ours, ref = summary[name], summary[reference]
        print(f"ratio {name} / {reference}: wall best {ours[0] / ref[0]:.2f}, "
              f"median {ours[1] / ref[1]:.2f}; CPU best {ours[2] / ref[2]:.2f}, "
              f"median {ours[3] / ref[3]:.2f}")


main()
