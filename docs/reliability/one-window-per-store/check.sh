#!/usr/bin/env bash
# quick: a second launch through a linked runtime folder, with the given build
set -u
. "$(dirname "$0")/../../../tests/e2e_lib.sh"
e2e_setup "$1/shell/fennimore" "$1/cli/fennimore-cli"
today='2030-03-10 12:00:00'
start "$today"
ln -s "$XDG_RUNTIME_DIR" "$work/run-link"; mkdir -m 700 "$work/tmp-private"
XDG_RUNTIME_DIR=$work/run-link TMPDIR=$work/tmp-private LD_PRELOAD=$libfaketime FAKETIME="@$today" timeout 30 "$program" &
l=$!; sleep 15
echo "windows: $(xdotool search --onlyvisible --name '^Reminders$' 2>/dev/null | wc -l)"
kill $l 2>/dev/null; wait $l; echo "launch exit: $?"
