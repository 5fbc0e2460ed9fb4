#!/usr/bin/env python3
"""Whether two text listings of `fennimore-cli list` show the same rows in the same order.

usage: same_listing.py LISTING OTHER

Rows that tie (the same name without regard to case, the same days to go) may come in either
order: the order of equal rows is not part of the listing. The days to go are read from the
English days phrase ("52 in 4 days", "Birthday tomorrow", "12 days to go"). Prints what it found and exits 1 when the
listings differ otherwise.
"""
import itertools
import re
import sys


def days_to_go(phrase):
    phrase = phrase.lower()
    if phrase.endswith("today"):
        return 0
    if phrase.endswith("tomorrow"):
        return 1
    return int(re.search(r"(\d+) days", phrase).group(1))


def tie_key(line):
    fields = line.split("\t")
    if len(fields) < 5:
        return line, None
    return fields[2].lower(), days_to_go(fields[4])


def main():
    with open(sys.argv[1], encoding="utf-8", errors="surrogateescape") as a, \
            open(sys.argv[2], encoding="utf-8", errors="surrogateescape") as b:
        ours, theirs = a.read().splitlines(), b.read().splitlines()
    if ours == theirs:
        print("the two builds list the same text")
        return 0
    if [tie_key(line) for line in ours] != [tie_key(line) for line in theirs]:
        print("the listings differ", file=sys.stderr)
        return 1
    reordered = 0
    at = 0
    for _, run in itertools.groupby(ours, key=tie_key):
        length = len(list(run))
        if ours[at:at + length] != theirs[at:at + length]:
            if sorted(ours[at:at + length]) != sorted(theirs[at:at + length]):
                print(f"the listings differ at line {at + 1}", file=sys.stderr)
                return 1
            reordered += 1
        at += length
    print(f"the two builds list the same rows; {reordered} runs of rows that tie "
          "(the same name, the same days to go) are in another order")
    return 0


sys.exit(main())
