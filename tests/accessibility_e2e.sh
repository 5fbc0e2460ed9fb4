#!/usr/bin/env bash
# What a screen reader finds in the program, end to end under `xvfb-run -a`: the list's rows and
# their names, the events of the selection, the keyboard's context menu, the bar's menus and the
# editors' labelled fields, as the accessibility bus (AT-SPI) shows them to pyatspi.
#
# usage: accessibility_e2e.sh FENNIMORE FENNIMORE_CLI FIXTURE.reg
set -u
# A session bus of the test's own, so that the accessibility bus it starts and the registry on
# it serve this program alone and go with the test. The services the bus starts keep caches
# (at-spi, dconf) in the user's folders: they get folders of the test's own.
if [ -z "${FEN_E2E_OWN_BUS:-}" ]; then
    bus_home=$(mktemp -d /tmp/fen-a11y-bus-XXXXXX)
    FEN_E2E_OWN_BUS=1 XDG_CACHE_HOME=$bus_home/cache XDG_CONFIG_HOME=$bus_home/config \
        XDG_DATA_HOME=$bus_home/data XDG_STATE_HOME=$bus_home/state \
        dbus-run-session -- "$0" "$@"
    status=$?
    rm -rf "$bus_home"
    exit $status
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
