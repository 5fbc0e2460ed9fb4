#!/usr/bin/python3
"""Writes N vCards for the CardDAV tests: one file per card in FOLDER and all of them in
COMBINED (the form a whole address book is uploaded in). Names are unique; some cards have no
year, some no birthday, some letters beyond ASCII.

  carddav_cards.py N FOLDER COMBINED
"""
import os
import sys

FIRST = ["Ann", "Bo", "Chloé", "Dmitri", "Eva", "Femi", "Günther", "Hana", "Ines", "Jonas"]
LAST = ["Smith", "Okafor", "Nguyen", "Müller", "García", "Ivanova", "Tanaka", "Haddad"]


def card(i):
    first = FIRST[i % len(FIRST)]
    last = f"{LAST[i % len(LAST)]}{i}"
    lines = ["BEGIN:VCARD", "VERSION:3.0", f"UID:card-{i:05d}", f"N:{last};{first};;;",
             f"FN:{first} {last}"]
    month, day = 1 + i % 12, 1 + i % 28
    if i % 25 == 7:
        pass  # no birthday: not imported
    elif i % 20 == 3:
        lines.append(f"BDAY:--{month:02d}{day:02d}")
    else:
        lines.append(f"BDAY:{1930 + i % 80}-{month:02d}-{day:02d}")
    lines.append("END:VCARD")
    return "\r\n".join(lines) + "\r\n"


def main():
    count, folder, combined = int(sys.argv[1]), sys.argv[2], sys.argv[3]
    os.makedirs(folder, exist_ok=True)
    with open(combined, "w", encoding="utf-8", newline="") as whole:
        for i in range(count):
            text = card(i)
            whole.write(text)
            with open(os.path.join(folder, f"card-{i:05d}.vcf"), "w", encoding="utf-8",
                      newline="") as f:
                f.write(text)


if __name__ == "__main__":
    main()
