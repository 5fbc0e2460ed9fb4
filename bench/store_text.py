#!/usr/bin/env python3
"""Writes a store of COUNT entries as registry text for `fennimore-cli import`, and the same
dates as a remind(1) file: random names, every day of the year in turn, 70% birthdays.

usage: store_text.py COUNT REGISTRY_TEXT [REMIND_FILE]

The same COUNT always gives the same text (a fixed seed). Names are made of random syllables,
so that sorting by name meets no pattern; the day of the year steps through all 366 days
(29 February with a leap or unknown year), so that every day has its share of entries.
"""
import random
import sys

MONTHS = ["Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"]
DAYS = [31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31]
SYLLABLES = ["an", "be", "ca", "do", "el", "fi", "ga", "ho", "is", "ja", "ke", "lo", "ma",
             "ne", "or", "pa", "qui", "ro", "sa", "te", "ul", "va", "wi", "xe", "yo", "za",
             "ber", "chen", "dor", "ent", "fal", "gun", "hil", "ist", "jor", "kas", "lin"]
BASE = "HKEY_CURRENT_USER\\Software\\Quillfeather\\Marrowby"


def word(rng, least, most):
    text = "".join(rng.choice(SYLLABLES) for _ in range(rng.randint(least, most)))
    return text.capitalize()


def main():
    count = int(sys.argv[1])
    rng = random.Random(20261217)
    dates = [(day, month) for month in range(1, 13) for day in range(1, DAYS[month - 1] + 1)]
    with open(sys.argv[2], "w", encoding="utf-8", newline="\n") as reg, \
            open(sys.argv[3] if len(sys.argv) > 3 else "/dev/null", "w") as rem:
        reg.write("Windows Registry Editor Version 5.00\n\n")
        for n in range(1, count + 1):
            day, month = dates[n % len(dates)]
            year = 0 if rng.random() < 0.1 else rng.randint(1930, 2020)
            if day == 29 and month == 2 and year:
                year -= year % 4
                year = 1960 if year % 100 == 0 else year
            lines = [f"[{BASE}\\#{n}]"]
            if rng.random() < 0.7:
                first, last = word(rng, 1, 3), word(rng, 2, 4)
                name = f"{first} {last}"
                lines += ['"Type"="Birthday"', f'"FirstName"="{first}"', f'"LastName"="{last}"',
                          f'"Schedule"=dword:{rng.randint(0, 3):08x}']
            else:
                name = f"{word(rng, 2, 3)} {word(rng, 1, 3).lower()}"
                task = rng.random() < 0.3
                lines += ['"Type"="Occasion"', f'"Description"="{name}"',
                          f'"Schedule"=dword:{4 if task else 0:08x}',
                          f'"SchedulePeriod"=dword:{rng.randint(1, 14):08x}',
                          f'"TaskText"="{word(rng, 1, 3) if task else ""}"']
            lines += [f'"DOBDay"=dword:{day:08x}', f'"DOBMonth"=dword:{month:08x}',
                      f'"DOBYear"=dword:{year:08x}']
            reg.write("\n".join(lines) + "\n\n")
            rem.write(f"REM {day} {MONTHS[month - 1]} MSG {name}\n")


main()
