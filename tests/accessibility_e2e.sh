#!/usr/bin/env bash
# What a screen reader finds in the program, end to end under `xvfb-run -a`: the list's rows and
# their names, the events of the selection, the keyboard's context menu, the bar's menus and the
# editors' labelled fields, as the accessibility bus (AT-SPI) shows them to pyatspi.
#
# usage: accessibility_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
set -u
# A session bus of the test's own, so that the accessibility bus it starts and the registry on
# it serve this program alone and go with the test.
if [ -z "${FEN_E2E_OWN_BUS:-}" ]; then
    FEN_E2E_OWN_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=e2e_lib.sh
. "$here/e2e_lib.sh"
e2e_setup "${1:?fennimore}" "${2:?fennimore-cli}"
fixture=${3:?fixture store}
# Qt joins the accessibility bus only when a screen reader is said to be running; the test is
# one.
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
walk() { /usr/bin/python3 "$here/accessibility_e2e.py" "$pid" "$program" "$window" "$@"; }

today='2030-03-10 12:00:00'

echo "# an empty list"
start "$today"
walk empty || failures=$((failures + 1))
stop

echo "# the fixture's four entries"
"$cli" import "$fixture" >/dev/null || fail "fixture imported"
start "$today"
walk || failures=$((failures + 1))
stop
e2e_finish
