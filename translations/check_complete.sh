#!/usr/bin/env bash
# Fails when a catalogue lacks a message of the sources or has one unfinished: lupdate brings
# copies of the catalogues up to date with the sources (a new message comes in unfinished),
# then every message of the copies must have its translation, every plural form filled in.
#
# usage: check_complete.sh LUPDATE SOURCE_ROOT LUPDATE_OPTIONS... -- FOLDERS...
set -u
lupdate=${1:?lupdate}; root=${2:?source root}; shift 2
options=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do options+=("$1"); shift; done
shift
work=$(mktemp -d /tmp/fen-translations-XXXXXX)
trap 'rm -rf "$work"' EXIT
failed=0
for catalogue in "$root"/translations/fennimore_*.ts; do
    copy=$work/$(basename "$catalogue")
    cp "$catalogue" "$copy"
    (cd "$root" && "$lupdate" -silent "${options[@]}" "$@" -ts "$copy") >"$work/lupdate.log" 2>&1 ||
        { cat "$work/lupdate.log"; exit 1; }
    # One line per message: its source and whether every translation of it is filled in.
    report=$(python3 - "$copy" <<'PY'
import sys
import xml.etree.ElementTree as tree
for context in tree.parse(sys.argv[1]).getroot().iter("context"):
    name = context.findtext("name")
    for message in context.iter("message"):
        translation = message.find("translation")
        forms = translation.findall("numerusform") if message.get("numerus") == "yes" else [translation]
        if translation.get("type") in ("unfinished", "vanished", "obsolete") or \
                any(not (form.text or "").strip() for form in forms):
            print("%s: %s" % (name, message.findtext("source")))
PY
)
    if [ -n "$report" ]; then
        echo "not ok - $(basename "$catalogue") lacks:"
        printf '    %s\n' "$report"
        failed=1
    else
        echo "ok - $(basename "$catalogue") is complete"
    fi
done
exit "$failed"
